// The font dialogue.
#include <QFontDatabase>
#include <cmath>
#include <cstring>

#include "platform/cdlgimpl.h"
#include "platform/winobj.h"

using namespace cdlgimpl;

namespace {

// Lets the user pick a face, style, size, effects and colour, and converts between point sizes and
// LOGFONT heights. init loads the combos and starts from the caller's LOGFONT when asked to.
// accept checks the face and size and writes the answers into the dialogue's own lf, points and
// colour. ChooseFont rejects unusable records first and copies those values back after OK, so
// Cancel leaves the caller's font untouched. Heights depend on the device, so init and accept must
// take the resolution from the same source.
constexpr int sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The order is a code: add 1 for italic and 2 for bold. init selects by that sum and accept
// decodes it.
constexpr const char* styles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
constexpr struct {
    COLORREF c;
    const char* name;
} colours[] = {{RGB(0, 0, 0), "Black"},      {RGB(128, 0, 0), "Maroon"},    {RGB(0, 128, 0), "Green"},
               {RGB(128, 128, 0), "Olive"},  {RGB(0, 0, 128), "Navy"},      {RGB(128, 0, 128), "Purple"},
               {RGB(0, 128, 128), "Teal"},   {RGB(128, 128, 128), "Gray"},  {RGB(192, 192, 192), "Silver"},
               {RGB(255, 0, 0), "Red"},      {RGB(0, 255, 0), "Lime"},      {RGB(255, 255, 0), "Yellow"},
               {RGB(0, 0, 255), "Blue"},     {RGB(255, 0, 255), "Fuchsia"}, {RGB(0, 255, 255), "Aqua"},
               {RGB(255, 255, 255), "White"}};

// A given device context answers for itself. Without one, a temporary display context is asked and
// released, with 96 as the fallback for a useless answer.
int dpi_of(HDC dc) {
    if (dc) return GetDeviceCaps(dc, LOGPIXELSY);
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    int dpi = GetDeviceCaps(ic, LOGPIXELSY);
    DeleteDC(ic);
    return dpi > 0 ? dpi : 96;
}

class FONTDLG : public CDLG {
public:
    explicit FONTDLG(CHOOSEFONT* cf) : cf(cf) {}
    CHOOSEFONT* cf;
    // A working copy. Fields the dialogue does not offer, such as the character set, keep what the
    // caller's LOGFONT had.
    LOGFONT lf{};
    int points = 10;
    COLORREF colour = 0;

    bool limited() const { return (cf->Flags & CF_LIMITSIZE) != 0; }

    void init() override {
        SetWindowText(dlg, "Font");
        int dpi = dpi_of((cf->Flags & CF_PRINTERFONTS) ? cf->hDC : nullptr);
        for (const QString& f : QFontDatabase::families())
            send(cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(winimpl::to_ansi(f).c_str()));
        for (const char* s : styles)
            send(cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // Under CF_LIMITSIZE the list offers the sizes inside the caller's range, both ends
        // included.
        for (int s : sizes)
            if (!limited() || (s >= cf->nSizeMin && s <= cf->nSizeMax))
                send(cmb3, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(s).c_str()));
        for (const auto& c : colours) {
            LRESULT at = send(cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name));
            // The colour travels with its row, so accept can read it back without knowing the row
            // order.
            send(cmb4, CB_SETITEMDATA, WPARAM(at), LPARAM(c.c));
        }
        // The defaults come first because the caller's LOGFONT may replace them whole. At 96 dpi,
        // 10 points are 13.33 pixels, stored as -13; the minus sign means character height, not
        // cell height.
        lf.lfHeight = -std::lround(10.0 * dpi / 72);
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "Arial");
        if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont) lf = *cf->lpLogFont;
        // The caller's name may fill the array without a terminator, and it is used as a C string
        // below.
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        // The way back: 13 pixels at 96 dpi are 9.75 points, rounded to 10. A zero height means no
        // preference and leaves the 10 points set above.
        if (lf.lfHeight != 0) points = int(std::lround(std::abs(lf.lfHeight) * 72.0 / dpi));
        set_text(cmb1, lf.lfFaceName);
        LRESULT face = send(cmb1, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(lf.lfFaceName));
        // A face that is not installed keeps its name in the edit part with no row selected.
        if (face >= 0) send(cmb1, CB_SETCURSEL, WPARAM(face));
        // Bold italic is 1 + 2 = 3, the last entry of styles. Weights below FW_BOLD count as
        // regular.
        int style = (lf.lfItalic ? 1 : 0) + (lf.lfWeight >= FW_BOLD ? 2 : 0);
        send(cmb2, CB_SETCURSEL, WPARAM(style));
        set_text(cmb3, std::to_string(points));
        bool effects = (cf->Flags & CF_EFFECTS) != 0;
        // The label goes with its controls, so no lone "Color:" stays behind without CF_EFFECTS.
        for (int id : {chx1, chx2, cmb4, stc4})
            ShowWindow(GetDlgItem(dlg, id), effects ? SW_SHOW : SW_HIDE);
        CheckDlgButton(dlg, chx1, lf.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, chx2, lf.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
        // Drops the top byte so that the value can equal an entry of the table, whose colours have
        // three components.
        colour = cf->rgbColors & 0xFFFFFF;
        // A colour outside the table selects the first row, Black.
        int sel = 0;
        for (size_t i = 0; i < std::size(colours); ++i)
            if (colours[i].c == colour) sel = int(i);
        send(cmb4, CB_SETCURSEL, WPARAM(sel));
    }

    // Text in the control wins over the selection, since a typed face or size need not match a
    // row. The selected row is used when the text is empty.
    std::string combo_text(int id) const {
        LRESULT i = send(id, CB_GETCURSEL);
        std::string typed = text_of(id);
        if (!typed.empty() || i < 0) return typed;
        char buf[256] = {};
        if (send(id, CB_GETLBTEXTLEN, WPARAM(i)) < LRESULT(sizeof buf))
            send(id, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
        return buf;
    }

    bool accept() override {
        std::string face = combo_text(cmb1);
        // The name must be shorter than LF_FACESIZE to leave room for its terminator. Being in the
        // list is required only under CF_FORCEFONTEXIST.
        if (face.empty() || face.size() >= LF_FACESIZE ||
            ((cf->Flags & CF_FORCEFONTEXIST) &&
             send(cmb1, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(face.c_str())) < 0)) {
            ask("There is no font with that name.\nChoose a font from the list of fonts.",
                MB_OK | MB_ICONWARNING);
            return false;
        }
        std::string size = combo_text(cmb3);
        char* end = nullptr;
        long p = std::strtol(size.c_str(), &end, 10);
        // The whole text must be a number: "12.5" stops at the dot and is refused, as is "12pt".
        // An empty text is tested separately, because strtol reports it as 0 with nothing left
        // over.
        bool ok = !size.empty() && end && *end == 0 && p >= 1 && p <= 1638;
        if (ok && limited()) ok = p >= cf->nSizeMin && p <= cf->nSizeMax;
        if (!ok) {
            std::string text = limited() ? "Size must be between " + std::to_string(cf->nSizeMin) + " and " +
                                               std::to_string(cf->nSizeMax) + " points."
                                         : std::string("Size must be a number.");
            ask(text, MB_OK | MB_ICONWARNING);
            return false;
        }
        points = int(p);
        int dpi = dpi_of((cf->Flags & CF_PRINTERFONTS) ? cf->hDC : nullptr);
        // Zeroing the array first supplies the terminator that the copy below leaves out.
        std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
        std::memcpy(lf.lfFaceName, face.data(), face.size());
        // 12 points at 96 dpi give 16 pixels, stored as -16.
        lf.lfHeight = -LONG(std::lround(points * double(dpi) / 72));
        // Zero lets the system choose the natural width; the old width would stretch the face at
        // its new height.
        lf.lfWidth = 0;
        LRESULT style = send(cmb2, CB_GETCURSEL);
        // Without a selection the index is negative, so neither test holds and the font becomes
        // regular and upright.
        lf.lfItalic = (style == 1 || style == 3) ? 1 : 0;
        lf.lfWeight = (style == 2 || style == 3) ? FW_BOLD : FW_NORMAL;
        // With the controls hidden, strikeout, underline and colour keep their initial values.
        if (cf->Flags & CF_EFFECTS) {
            lf.lfStrikeOut = IsDlgButtonChecked(dlg, chx1) == BST_CHECKED;
            lf.lfUnderline = IsDlgButtonChecked(dlg, chx2) == BST_CHECKED;
            LRESULT c = send(cmb4, CB_GETCURSEL);
            if (c >= 0) colour = COLORREF(send(cmb4, CB_GETITEMDATA, WPARAM(c)));
        }
        return true;
    }

    INT_PTR handle(UINT msg, WPARAM wp, LPARAM) override {
        if (msg != WM_COMMAND) return FALSE;
        int id = LOWORD(wp);
        if (end_on(id)) return TRUE;
        return FALSE;
    }
};

} // namespace

BOOL ChooseFont(CHOOSEFONT* cf) {
    if (!check_record(cf)) return FALSE;
    if (!cf->lpLogFont) {
        set_error(CDERR_INITIALIZATION);
        return FALSE;
    }
    // An inverted range would accept no size at all, so it is reported as an error before the
    // window opens.
    if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
        set_error(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }
    if (QFontDatabase::families().isEmpty()) {
        set_error(CFERR_NOFONTS);
        return FALSE;
    }
    TEMPLATE t("", 250, 150);
    t.label(stc1, "&Font:", 6, 4, 100, 8);
    // CBS_DROPDOWN gives the face and size combos an edit part, which is what allows a name or
    // size outside the list.
    t.combo(cmb1, 6, 14, 100, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT);
    t.label(stc2, "Font st&yle:", 112, 4, 70, 8);
    t.combo(cmb2, 112, 14, 70, 60);
    t.label(stc3, "&Size:", 188, 4, 40, 8);
    t.combo(cmb3, 188, 14, 40, 80, CBS_DROPDOWN);
    t.button(grp1, "Effects", 6, 36, 100, 60, BS_GROUPBOX);
    t.button(chx1, "Stri&keout", 12, 48, 80, 10, BS_AUTOCHECKBOX);
    t.button(chx2, "&Underline", 12, 60, 80, 10, BS_AUTOCHECKBOX);
    t.label(stc4, "&Color:", 12, 72, 40, 8);
    t.combo(cmb4, 12, 80, 88, 80);
    t.button(IDOK, "OK", 188, 36, 50, 14, BS_DEFPUSHBUTTON);
    t.button(IDCANCEL, "Cancel", 188, 54, 50, 14);
    FONTDLG d(cf);
    LPCFHOOKPROC hook = (cf->Flags & CF_ENABLEHOOK) ? cf->lpfnHook : nullptr;
    INT_PTR r = d.run("font", cf->hwndOwner, t, hook, reinterpret_cast<LPARAM>(cf));
    if (!answered_ok(r)) return FALSE;
    *cf->lpLogFont = d.lf;
    // The record counts in tenths of a point, so 12 points are returned as 120.
    cf->iPointSize = d.points * 10;
    // Without CF_EFFECTS the caller's colour is not written, not even with its top byte cleared.
    if (cf->Flags & CF_EFFECTS) cf->rgbColors = d.colour;
    cf->nFontType = WORD(SCREEN_FONTTYPE | (d.lf.lfWeight >= FW_BOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                         (d.lf.lfItalic ? ITALIC_FONTTYPE : 0));
    return TRUE;
}
