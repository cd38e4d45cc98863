// Dialogues from classic DLGTEMPLATE bytes: the reader of the template, the dialogue window and its
// controls, dialogue units, modal dialogue loops and EndDialog.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/ctlimpl.h"
#include "platform/memextent.h"
#include "platform/winbase.h"
#include "platform/winres.h"

using namespace winimpl;

namespace ctlimpl {

// The pixels a dialogue and its items may cover in all: 64 million, a hundred times the largest
// real dialogue.
constexpr int64_t DIALOG_PIXEL_BUDGET = int64_t(64) << 20;

// Rounds a*b/c to the nearest integer, halves going away from zero, with the product held in 64
// bits so that it cannot overflow before the division. With b = 6 and c = 4, a = 7 gives (42 + 2)
// / 4 = 11 and a = -7 gives (-42 - 2) / 4 = -11. The added half divisor assumes a positive c; a
// zero c yields -1.
int muldiv(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
    return int(q);
}

// Measures the horizontal and vertical base units in pixels on a screen information context; a
// null font stands for the system font. Both results are at least 1, so a failed measurement,
// which leaves the zeroed structures as they were, cannot collapse a dialogue to nothing.
void base_units(HFONT font, int& x, int& y) {
    HDC hdc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE sz{};
    GetTextExtentPoint32(hdc, letters, 52, &sz);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // The former font goes back before the context is deleted, so the measured one is no longer
    // selected anywhere here and its owner can delete it later.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    // Averages the 52 letters with rounding: an extent of 330 gives 330 / 26 = 12, then (12 + 1) /
    // 2 = 6.
    x = std::max(1, int((sz.cx / 26 + 1) / 2));
    y = std::max(1, int(tm.tmHeight));
}

// The stock font chosen for DS_FIXEDSYS is stored with ownFont false and must not be deleted here.
DLGDATA::~DLGDATA() {
    if (ownFont && font) DeleteObject(font);
}

} // namespace ctlimpl

using namespace ctlimpl;

namespace {

// A cursor over template bytes; every read is checked against the end.
struct TEMPLATEREADER {
    const BYTE* base;
    size_t size;
    size_t pos = 0;
    // Sticky: the first short read clears it and nothing sets it again, so a caller can read a run
    // of fields and test once at the end.
    bool ok = true;

    // Assembles the low byte first from single bytes, so the data needs no alignment. A short read
    // returns 0 and leaves pos where it was.
    WORD word() {
        if (pos + 2 > size) {
            ok = false;
            return 0;
        }
        WORD v = WORD(base[pos] | (base[pos + 1] << 8));
        pos += 2;
        return v;
    }
    DWORD dword() {
        WORD lo = word();
        WORD hi = word();
        return MAKELONG(lo, hi);
    }
    // A text of UTF-16 units up to the 0 unit; each unit's low byte is a character.
    std::string text() {
        std::string s;
        for (;;) {
            WORD c = word();
            // A text without its 0 unit stops at the end of the bytes with ok false, and what was
            // gathered so far is still returned.
            if (!ok || c == 0) break;
            s.push_back(char(c & 0xFF));
        }
        return s;
    }
    // A field that is empty, an ordinal (0xFFFF then a word) or a text.
    struct FIELD {
        bool ordinal = false;
        WORD id = 0;
        std::string text;
    };
    // Peeks at the first word without moving, because for a text that word is its first character
    // and text() has to read it again. An empty field is a lone 0 word, which text() consumes.
    FIELD field() {
        FIELD f;
        if (pos + 2 > size) {
            ok = false;
            return f;
        }
        WORD first = WORD(base[pos] | (base[pos + 1] << 8));
        if (first == 0xFFFF) {
            pos += 2;
            f.ordinal = true;
            f.id = word();
        } else {
            f.text = text();
        }
        return f;
    }
    // Rounds the offset up from the start of the template, not the address: 37 becomes 40 and 40
    // stays. The result may lie past size; the next read then fails.
    void align4() { pos = (pos + 3) & ~size_t(3); }
};

const char* ordinal_class(WORD id) {
    switch (id) {
    case 0x80:
        return WC_BUTTON;
    case 0x81:
        return WC_EDIT;
    case 0x82:
        return WC_STATIC;
    case 0x83:
        return WC_LISTBOX;
    case 0x84:
        return WC_SCROLLBAR;
    case 0x85:
        return WC_COMBOBOX;
    default:
        return nullptr;
    }
}

// What DefDlgProc takes on at WM_NCCREATE of a dialogue being made here.
thread_local DLGPROC pending_proc = nullptr;
// A flag apart from the procedure, since a dialogue may be created with a null procedure and must
// still be recognised as pending.
thread_local bool pending_dialog = false;

} // namespace

namespace ctlimpl {
// Called by DefDlgProc at WM_NCCREATE: the procedure of the dialogue being created.
bool take_pending_dialog(DLGPROC& proc) {
    // Taking the procedure empties the slot, so a second dialogue window created while the first
    // is still being made does not pick it up as well.
    if (!pending_dialog) return false;
    proc = pending_proc;
    pending_dialog = false;
    pending_proc = nullptr;
    return true;
}
} // namespace ctlimpl

// Works in stages: read the header, derive font and base units, create the hidden window, create
// the items, then send WM_INITDIALOG and show. Program code runs during most of the later stages
// and may destroy the dialogue, hence the repeated IsWindow tests. Failure returns null with the
// partly built window destroyed.
HWND create_dialog_from_bytes(HINSTANCE inst, const void* bytes, size_t size, HWND owner, DLGPROC proc,
                              LPARAM init) {
    if (!bytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    TEMPLATEREADER rd{static_cast<const BYTE*>(bytes), size};
    DWORD style = rd.dword();
    DWORD exStyle = rd.dword();
    if (rd.ok && LOWORD(style) == 1 && HIWORD(style) == 0xFFFF) { // DLGTEMPLATEEX: not supported
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    WORD count = rd.word();
    // Coordinates are signed 16-bit values, so 0xFFFB is -5. The declarators are evaluated from
    // left to right, which keeps the reads in template order.
    SHORT x = SHORT(rd.word()), y = SHORT(rd.word()), cx = SHORT(rd.word()), cy = SHORT(rd.word());
    TEMPLATEREADER::FIELD menu = rd.field();
    TEMPLATEREADER::FIELD cls = rd.field();
    std::string caption = rd.text();
    WORD points = 0;
    std::string face;
    if (style & DS_SETFONT) {
        points = rd.word();
        face = rd.text();
    }
    // One test covers the whole header, and it comes before a font or window exists, so there is
    // nothing to release.
    if (!rd.ok) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }

    // The font and the dialogue units.
    HFONT font = nullptr;
    bool ownFont = false;
    if (style & DS_SETFONT) {
        LOGFONT lf{};
        // Falls back to 96 dots per inch when no screen context can be had. At 96, 8 points give
        // 768 / 72, rounded to 11; the negative sign asks for character height rather than cell
        // height.
        lf.lfHeight = -muldiv(points, 96, 72);
        if (HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr)) {
            lf.lfHeight = -muldiv(points, GetDeviceCaps(ic, LOGPIXELSY), 72);
            DeleteDC(ic);
        }
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        // Copying at most LF_FACESIZE - 1 characters leaves the last byte of the zeroed structure
        // as the terminator; a longer name is cut.
        std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        font = CreateFontIndirect(&lf);
        ownFont = font != nullptr;
    } else if (style & DS_FIXEDSYS) {
        font = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
    }
    int bx = 0, by = 0;
    base_units(font, bx, by);

    // The window: client size in dialogue units, placed relative to the owner's client area.
    DWORD winStyle = style & ~(WS_VISIBLE | DS_SETFONT | DS_FIXEDSYS);
    DWORD winEx = exStyle;
    if (style & DS_MODALFRAME) winEx |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTEXTHELP) winEx |= WS_EX_CONTEXTHELP;
    if (style & DS_CONTROL) {
        winStyle &= ~(WS_CAPTION | WS_SYSMENU);
        winEx |= WS_EX_CONTROLPARENT;
    }
    // A horizontal dialogue unit is a quarter of the base width and a vertical one an eighth of
    // the base height. With a base of 6 by 13, a size of 200 by 100 becomes 300 by 163 pixels.
    RECT r{0, 0, muldiv(cx, bx, 4), muldiv(cy, by, 8)};
    bool child = (winStyle & WS_CHILD) != 0;
    bool hasMenu = !child && (menu.ordinal || !menu.text.empty());
    // Widens the client rectangle to the outer window, so the width and height used for creation
    // are taken from r after this call.
    AdjustWindowRectEx(&r, winStyle, hasMenu, winEx);
    int px = muldiv(x, bx, 4), py = muldiv(y, by, 8);
    if (!child && !(style & DS_ABSALIGN) && IsWindow(owner)) {
        POINT o{0, 0};
        ClientToScreen(owner, &o);
        px += o.x;
        py += o.y;
    }
    int w = r.right - r.left, h = r.bottom - r.top;
    // Every window keeps a backing image of its size: a template whose windows would need more
    // than any dialogue ever does (a damaged size or font field) is refused, not allocated.
    int64_t pixels = int64_t(std::abs(w)) * std::abs(h);
    if (pixels > DIALOG_PIXEL_BUDGET) {
        if (ownFont) DeleteObject(font);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (!child && (style & DS_CENTER)) {
        RECT wa;
        SystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0);
        px = wa.left + (wa.right - wa.left - w) / 2;
        py = wa.top + (wa.bottom - wa.top - h) / 2;
    }
    HMENU hmenu = nullptr;
    if (hasMenu) {
        // The "#" form is the string spelling of a numbered resource: ordinal 101 is looked up as
        // "#101".
        std::string ordName = menu.ordinal ? "#" + std::to_string(menu.id) : menu.text;
        hmenu = LoadMenu(inst, ordName.c_str());
    }
    std::string className = cls.ordinal ? "#" + std::to_string(cls.id) : cls.text;
    if (className.empty()) className = "#32770";

    // The slot is filled right before creation and cleared right after it, because creation may
    // fail, or the class may never take the procedure, and a leftover would go to an unrelated
    // dialogue.
    pending_proc = proc;
    pending_dialog = true;
    HWND dlg = CreateWindowEx(winEx, className.c_str(), caption.c_str(), winStyle, px, py, w, h,
                              child ? owner : (IsWindow(owner) ? owner : nullptr), child ? nullptr : hmenu,
                              inst, reinterpret_cast<LPVOID>(init));
    pending_dialog = false;
    pending_proc = nullptr;
    if (!dlg) {
        if (ownFont) DeleteObject(font);
        if (hmenu) DestroyMenu(hmenu);
        return nullptr;
    }
    DLGDATA* dd = data<DLGDATA>(dlg);
    // The second lookup may still find nothing, which is why later uses of dd are guarded.
    if (!dd) { // a class of the program's whose procedure never reaches DefDlgProc
        SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
        dd = data<DLGDATA>(dlg);
    }
    if (dd) {
        // From here the font belongs to the dialogue's data, so the failure paths among the items
        // destroy the window and do not delete the font themselves.
        dd->font = font;
        dd->ownFont = ownFont;
        dd->baseX = bx;
        dd->baseY = by;
    }
    if (font) SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    // The items.
    for (WORD i = 0; i < count; ++i) {
        rd.align4();
        DWORD istyle = rd.dword();
        DWORD iex = rd.dword();
        SHORT ix = SHORT(rd.word()), iy = SHORT(rd.word()), icx = SHORT(rd.word()), icy = SHORT(rd.word());
        WORD id = rd.word();
        TEMPLATEREADER::FIELD icls = rd.field();
        TEMPLATEREADER::FIELD title = rd.field();
        size_t dataPos = rd.pos;
        WORD extra = rd.word();
        // The order matters: with ok true, pos is at most size, so the subtraction cannot wrap
        // around.
        if (!rd.ok || extra > rd.size - rd.pos) {
            DestroyWindow(dlg);
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        rd.pos += extra;
        // Items add to the same running total as the window, and the test comes before creation,
        // so an oversized control is not made.
        pixels += int64_t(std::abs(muldiv(icx, bx, 4))) * std::abs(muldiv(icy, by, 8));
        if (pixels > DIALOG_PIXEL_BUDGET) {
            DestroyWindow(dlg);
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        std::string icName;
        if (icls.ordinal) {
            const char* n = ordinal_class(icls.id);
            icName = n ? n : "#" + std::to_string(icls.id);
        } else {
            icName = icls.text;
        }
        LPCSTR titleArg = title.ordinal ? MAKEINTRESOURCE(title.id) : title.text.c_str();
        // The control's data starts at the size word itself, while extra counts the bytes after
        // it: with extra = 4 the pointer leads to 6 bytes, the count and then the data.
        LPVOID createData = extra ? const_cast<BYTE*>(rd.base + dataPos) : nullptr;
        HWND ctl = CreateWindowEx(iex | WS_EX_NOPARENTNOTIFY, icName.c_str(), titleArg,
                                  (istyle | WS_CHILD) & ~WS_POPUP, muldiv(ix, bx, 4), muldiv(iy, by, 8),
                                  muldiv(icx, bx, 4), muldiv(icy, by, 8), dlg,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), inst, createData);
        // Creating a control can run program code that destroys the dialogue; dlg and dd must not
        // be used after that.
        if (!IsWindow(dlg)) return nullptr;
        if (!ctl) {
            if (style & DS_NOFAILCREATE) continue;
            DestroyWindow(dlg);
            return nullptr;
        }
        if (font) SendMessage(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The first control that reports itself as the default push button wins; a defId of 0
        // counts as not set yet.
        if (dd && !dd->defId && (SendMessage(ctl, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) dd->defId = id;
    }
    if (!rd.ok) {
        DestroyWindow(dlg);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }

    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    LRESULT wantFocus = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init);
    if (!IsWindow(dlg)) return nullptr;
    // A nonzero answer leaves the focus to this code, while zero means the procedure has placed
    // it. A hidden dialogue cannot take the focus yet, so the control is remembered in focusSave
    // instead.
    if (wantFocus && first && IsWindow(first)) {
        if (IsWindowVisible(dlg))
            dlg_set_focus(dlg, first);
        else if (DLGDATA* d2 = existing<DLGDATA>(dlg))
            d2->focusSave = first;
    }
    // WS_VISIBLE was held back at creation, so the window appears with its items in place and
    // already initialised.
    if (style & WS_VISIBLE) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        if (IsWindow(dlg)) UpdateWindow(dlg);
    }
    return IsWindow(dlg) ? dlg : nullptr;
}

namespace {

// Asks the resource extent first, then the global memory block. The last resort is half the
// largest size, so that pos + 2 in the reader cannot wrap.
size_t template_extent(const DLGTEMPLATE* t) {
    if (size_t n = resource_extent(t)) return n;
    if (size_t n = global_extent(t)) return n;
    return std::numeric_limits<size_t>::max() / 2; // the program's own memory, read as it stands
}

// A DIALOG resource of the module, by name or number; null when absent.
const void* find_template(HINSTANCE inst, LPCSTR name, size_t& size) {
    RESNAME rn = IS_INTRESOURCE(name) ? RESNAME(int(reinterpret_cast<uintptr_t>(name))) : RESNAME(name);
    HRSRC r = FindResource(inst, rn, RESNAME(RT_DIALOG));
    size = 0;
    if (!r) return nullptr;
    size = SizeofResource(inst, r);
    return LockResource(LoadResource(inst, r));
}

// Pumps messages until EndDialog sets the ended flag, the window disappears or WM_QUIT arrives,
// then destroys the dialogue. The result is -1 unless EndDialog supplied one.
INT_PTR run_modal(HWND dlg, HWND owner) {
    DLGDATA* dd = existing<DLGDATA>(dlg);
    if (!dd) return -1;
    dd->modal = true;
    // The owner may be a child control, so its top-level window is the one disabled. It is
    // recorded only if it was enabled, so a window that was already disabled stays so afterwards.
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (top && IsWindowEnabled(top)) {
        EnableWindow(top, FALSE);
        dd->disabledOwner = top;
    }
    if (!IsWindowVisible(dlg)) ShowWindow(dlg, SW_SHOWNORMAL);
    INT_PTR result = -1;
    for (;;) {
        // Looked up afresh on each turn, since the message just dispatched may have destroyed the
        // dialogue together with its data.
        dd = existing<DLGDATA>(dlg);
        if (!dd || dd->ended) break;
        MSG m;
        if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) && !(GetWindowLong(dlg, GWL_STYLE) & DS_NOIDLEMSG) &&
            IsWindow(owner))
            SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
        if (!GetMessage(&m, nullptr, 0, 0)) {
            PostQuitMessage(int(m.wParam)); // left for the loop that owns it
            break;
        }
        if (!IsWindow(dlg) || !IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        if (!IsWindow(dlg)) break;
    }
    dd = existing<DLGDATA>(dlg);
    if (dd) {
        result = dd->ended ? dd->result : -1;
        // EndDialog clears disabledOwner, so this covers the remaining cases: WM_QUIT, or a
        // dialogue ended during WM_INITDIALOG before the owner was disabled.
        if (dd->disabledOwner && IsWindow(dd->disabledOwner)) EnableWindow(dd->disabledOwner, TRUE);
        dd->disabledOwner = nullptr;
    }
    if (IsWindow(dlg)) DestroyWindow(dlg);
    return result;
}

} // namespace

HWND CreateDialogIndirectParam(HINSTANCE inst, const DLGTEMPLATE* tmpl, HWND owner, DLGPROC proc,
                               LPARAM init) {
    if (!tmpl) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return create_dialog_from_bytes(inst, tmpl, template_extent(tmpl), owner, proc, init);
}

HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init) {
    size_t size;
    const void* bytes = find_template(inst, name, size);
    if (!bytes) return nullptr;
    return create_dialog_from_bytes(inst, bytes, size, owner, proc, init);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE inst, const DLGTEMPLATE* tmpl, HWND owner, DLGPROC proc,
                               LPARAM init) {
    HWND dlg = CreateDialogIndirectParam(inst, tmpl, owner, proc, init);
    return dlg ? run_modal(dlg, owner) : -1;
}

INT_PTR DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init) {
    HWND dlg = CreateDialogParam(inst, name, owner, proc, init);
    return dlg ? run_modal(dlg, owner) : -1;
}

// Records the result and hides the window without destroying it, because the caller is often the
// dialogue's own procedure; run_modal destroys it once that call has returned.
BOOL EndDialog(HWND dlg, INT_PTR result) {
    DLGDATA* dd = existing<DLGDATA>(dlg);
    if (!dd) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    dd->ended = true;
    dd->result = result;
    // The owner comes back before the dialogue goes, so the activation returns to it.
    if (dd->disabledOwner && IsWindow(dd->disabledOwner)) EnableWindow(dd->disabledOwner, TRUE);
    dd->disabledOwner = nullptr;
    ShowWindow(dlg, SW_HIDE);
    PostMessage(dlg, WM_NULL, 0, 0); // wakes the modal loop
    return TRUE;
}

// Converts in place with the base units of this dialogue's own font: with baseX = 6 a left of 10
// becomes 15.
BOOL MapDialogRect(HWND dlg, RECT* rc) {
    DLGDATA* dd = existing<DLGDATA>(dlg);
    if (!dd || !rc) return FALSE;
    rc->left = muldiv(rc->left, dd->baseX, 4);
    rc->right = muldiv(rc->right, dd->baseX, 4);
    rc->top = muldiv(rc->top, dd->baseY, 8);
    rc->bottom = muldiv(rc->bottom, dd->baseY, 8);
    return TRUE;
}

// Packs the system font's units, width in the low word and height in the high: 8 and 16 give
// 0x00100008.
LONG GetDialogBaseUnits() {
    int x = 0, y = 0;
    base_units(nullptr, x, y);
    return LONG(MAKELONG(WORD(x), WORD(y)));
}
