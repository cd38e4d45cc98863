// The print and print set-up dialogues, and the default printer they return without a dialogue.
#include <cstring>
#include <optional>

#include "platform/cdlgimpl.h"
#include "platform/printimpl.h"
#include "platform/winbase.h"

using namespace cdlgimpl;
using namespace printimpl;

namespace {

// A paper size as DEVMODE codes it, with the name the size list shows. The position in papers
// doubles as the index in the combo box, which is how accept() turns a selection back into a code.
struct PAPER {
    SHORT code;
    const char* name;
};
constexpr PAPER papers[] = {{DMPAPER_A4, "A4"},         {DMPAPER_LETTER, "Letter"},
                            {DMPAPER_LEGAL, "Legal"},   {DMPAPER_A3, "A3"},
                            {DMPAPER_A5, "A5"},         {DMPAPER_B4, "B4"},
                            {DMPAPER_B5, "B5"},         {DMPAPER_TABLOID, "Tabloid"},
                            {DMPAPER_LEDGER, "Ledger"}, {DMPAPER_EXECUTIVE, "Executive"}};

// The device name a names block holds, and a copy of the mode block, when they are sound.
std::string device_of(HGLOBAL names) {
    if (!names) return {};
    size_t size = GlobalSize(names);
    auto* dn = static_cast<const DEVNAMES*>(GlobalLock(names));
    std::string out;
    // wDeviceOffset counts characters from the start of the block, so it must land past the fixed
    // header and inside the allocation. strnlen then stops at the end of the block even when the
    // text has no terminator.
    if (dn && size > sizeof(DEVNAMES) && dn->wDeviceOffset >= sizeof(DEVNAMES) && dn->wDeviceOffset < size) {
        const char* base = reinterpret_cast<const char*>(dn);
        size_t n = strnlen(base + dn->wDeviceOffset, size - dn->wDeviceOffset);
        out.assign(base + dn->wDeviceOffset, n);
    }
    GlobalUnlock(names);
    return out;
}

std::optional<DEVMODE> mode_of(HGLOBAL mode) {
    // A block may be longer than DEVMODE, as drivers can append private data; the copy takes the
    // fixed part and leaves the rest.
    if (!mode || GlobalSize(mode) < sizeof(DEVMODE)) return std::nullopt;
    DEVMODE m;
    std::memcpy(&m, GlobalLock(mode), sizeof m);
    GlobalUnlock(mode);
    return m;
}

class PRINTDLGBOX : public CDLG {
public:
    PRINTDLGBOX(PRINTDLG* pd, bool setup) : pd(pd), setup(setup) {}
    PRINTDLG* pd;
    bool setup;
    std::vector<PRINTERDEF> list;
    size_t current = 0;
    DEVMODE mode{};
    std::optional<DEVMODE> given;

    // Makes printer i current and rebuilds the controls that depend on it. The mode starts from
    // that printer's defaults, and with keepMode the caller's settings are laid over them, so
    // default_mode has to run first.
    void choose(size_t i, bool keepMode) {
        current = i;
        default_mode(list[i], mode);
        if (keepMode && given) merge_mode(list[i], mode, *given);
        // choose() runs again when the printer changes, so without the reset the ten sizes would
        // be listed twice.
        send(cmb2, CB_RESETCONTENT);
        int sel = 0, n = 0;
        for (const PAPER& p : papers) {
            send(cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name));
            if (p.code == mode.dmPaperSize) sel = n;
            ++n;
        }
        send(cmb2, CB_SETCURSEL, WPARAM(sel));
        bool landscape = mode.dmOrientation == DMORIENT_LANDSCAPE;
        CheckRadioButton(dlg, rad1, rad2, landscape ? rad2 : rad1);
        EnableWindow(GetDlgItem(dlg, rad2), list[i].canTurn);
        std::string where = "Where: " + list[i].port;
        set_text(stc2, where);
        // The set-up template has no copies field.
        if (!setup) SetDlgItemInt(dlg, edt1, UINT(mode.dmCopies), FALSE);
    }

    void init() override {
        SetWindowText(dlg, setup ? "Print Setup" : "Print");
        list = printers();
        given = mode_of(pd->hDevMode);
        std::string want = device_of(pd->hDevNames);
        // dmDeviceName is a fixed array that a long name can fill without a terminator, hence the
        // bounded length.
        if (want.empty() && given)
            want.assign(reinterpret_cast<const char*>(given->dmDeviceName),
                        strnlen(reinterpret_cast<const char*>(given->dmDeviceName), CCHDEVICENAME));
        // With no name asked for, the default printer is picked; otherwise the name must match
        // exactly. When nothing matches, start stays 0 and the first printer is shown.
        size_t start = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            send(cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list[i].name.c_str()));
            if (want.empty() ? list[i].isDefault : list[i].name == want) start = i;
        }
        send(cmb4, CB_SETCURSEL, WPARAM(start));
        choose(start, true);
    }

    bool accept() override {
        LRESULT p = send(cmb2, CB_GETCURSEL);
        if (p >= 0 && size_t(p) < std::size(papers)) {
            DEVMODE ask = mode;
            // dmFields names the members of a DEVMODE that count, so this copy offers merge_mode
            // the paper size alone.
            ask.dmFields = DM_PAPERSIZE;
            ask.dmPaperSize = papers[p].code;
            merge_mode(list[current], mode, ask);
        }
        mode.dmOrientation = IsDlgButtonChecked(dlg, rad2) == BST_CHECKED && list[current].canTurn
                                 ? DMORIENT_LANDSCAPE
                                 : DMORIENT_PORTRAIT;
        if (!setup) {
            BOOL ok = FALSE;
            UINT copies = GetDlgItemInt(dlg, edt1, &ok, FALSE);
            // An empty field or 0 keeps the earlier count, and a larger one is cut to the
            // printer's limit: with maxCopies 99, typing 250 gives 99.
            if (ok && copies >= 1)
                mode.dmCopies = SHORT(std::min<UINT>(copies, UINT(list[current].maxCopies)));
        }
        return true;
    }

    INT_PTR handle(UINT msg, WPARAM wp, LPARAM) override {
        if (msg != WM_COMMAND) return FALSE;
        int id = LOWORD(wp), code = HIWORD(wp);
        if (end_on(id)) return TRUE;
        if (id == cmb4 && code == CBN_SELCHANGE) {
            LRESULT i = send(cmb4, CB_GETCURSEL);
            // Another printer starts from its own defaults; the settings the caller passed in are
            // not applied again.
            if (i >= 0 && size_t(i) < list.size()) choose(size_t(i), false);
            return TRUE;
        }
        return FALSE;
    }
};

// Fills pd->hDC when the flags ask for a context and succeeds at once when they do not. With both
// flags set, PD_RETURNDC wins over PD_RETURNIC.
bool make_dc(PRINTDLG* pd, const PRINTERDEF& p, const DEVMODE& m) {
    if (!(pd->Flags & (PD_RETURNDC | PD_RETURNIC))) return true;
    pd->hDC = (pd->Flags & PD_RETURNDC) ? CreateDC(p.driver.c_str(), p.name.c_str(), p.port.c_str(), &m)
                                        : CreateIC(p.driver.c_str(), p.name.c_str(), p.port.c_str(), &m);
    return pd->hDC != nullptr;
}

} // namespace

BOOL PrintDlg(PRINTDLG* pd) {
    if (!check_record(pd)) return FALSE;
    if (pd->Flags & PD_RETURNDEFAULT) {
        // PD_RETURNDEFAULT creates both blocks itself, so handles passed in are refused rather
        // than overwritten.
        if (pd->hDevMode || pd->hDevNames) {
            set_error(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        std::optional<PRINTERDEF> p = find_printer(nullptr);
        if (!p) {
            set_error(PDERR_NODEFAULTPRN);
            return FALSE;
        }
        DEVMODE m;
        default_mode(*p, m);
        pd->hDevNames = names_block(*p);
        pd->hDevMode = mode_block(m);
        return make_dc(pd, *p, m) ? TRUE : FALSE;
    }
    if (printers().empty()) {
        set_error(PDERR_NODEFAULTPRN);
        return FALSE;
    }
    bool setup = (pd->Flags & PD_PRINTSETUP) != 0;
    // The copies row takes 18 units, which both the height and y allow for: the buttons run from
    // 86 to 100 of 110 in set-up and from 104 to 118 of 128 in print, leaving 10 below.
    TEMPLATE t("", 220, setup ? 110 : 128);
    t.button(grp1, "Printer", 6, 4, 208, 40, BS_GROUPBOX);
    t.label(stc1, "&Name:", 12, 16, 30, 8);
    t.combo(cmb4, 44, 14, 164, 80);
    t.label(stc2, "", 44, 30, 164, 8);
    t.button(grp1 + 1, "Paper", 6, 48, 110, 30, BS_GROUPBOX);
    t.label(stc3, "Si&ze:", 12, 61, 20, 8);
    t.combo(cmb2, 34, 59, 76, 80);
    t.button(grp1 + 2, "Orientation", 122, 48, 92, 30, BS_GROUPBOX);
    t.button(rad1, "P&ortrait", 128, 58, 80, 8, BS_AUTORADIOBUTTON | WS_GROUP);
    t.button(rad2, "L&andscape", 128, 68, 80, 8, BS_AUTORADIOBUTTON);
    int y = 86;
    if (!setup) {
        t.label(stc4, "Number of &copies:", 6, y + 2, 70, 8);
        t.edit(edt1, 80, y, 30, 12, ES_NUMBER);
        y += 18;
    }
    t.button(IDOK, "OK", 108, y, 50, 14, BS_DEFPUSHBUTTON);
    t.button(IDCANCEL, "Cancel", 164, y, 50, 14);
    PRINTDLGBOX d(pd, setup);
    LPOFNHOOKPROC hook = setup ? ((pd->Flags & PD_ENABLESETUPHOOK) ? pd->lpfnSetupHook : nullptr)
                               : ((pd->Flags & PD_ENABLEPRINTHOOK) ? pd->lpfnPrintHook : nullptr);
    INT_PTR r = d.run(setup ? "printsetup" : "print", pd->hwndOwner, t, hook, reinterpret_cast<LPARAM>(pd));
    if (!answered_ok(r)) return FALSE;
    const PRINTERDEF& p = d.list[d.current];
    // Both new blocks must exist before the old ones are freed; if one fails, the other is
    // released and the caller's record keeps its handles.
    HGLOBAL names = names_block(p), mode = mode_block(d.mode);
    if (!names || !mode) {
        if (names) GlobalFree(names);
        if (mode) GlobalFree(mode);
        set_error(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (pd->hDevNames) GlobalFree(pd->hDevNames);
    if (pd->hDevMode) GlobalFree(pd->hDevMode);
    pd->hDevNames = names;
    pd->hDevMode = mode;
    if (!setup) pd->nCopies = WORD(d.mode.dmCopies);
    return make_dc(pd, p, d.mode) ? TRUE : FALSE;
}
