// The colour dialogue.
#include <algorithm>

#include "platform/cdlgimpl.h"

using namespace cdlgimpl;

namespace {

// The 48 basic colours, row by row as the system's dialogue shows them.
constexpr COLORREF basic[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
    RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
    RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
    RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
    RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255)};

class COLOURDLG : public CDLG {
public:
    explicit COLOURDLG(CHOOSECOLOR* cc) : cc(cc) {
        if (cc->lpCustColors) std::copy(cc->lpCustColors, cc->lpCustColors + 16, custom);
    }
    CHOOSECOLOR* cc;
    COLORREF current = 0;
    COLORREF custom[16] = {};
    int customAt = 0;
    bool updating = false;

    void init() override {
        SetWindowText(dlg, "Color");
        set_colour((cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0);
        EnableWindow(GetDlgItem(dlg, COLOR_MIX), !(cc->Flags & CC_PREVENTFULLOPEN));
    }

    void set_colour(COLORREF c) {
        current = c & 0xFFFFFF;
        updating = true;
        SetDlgItemInt(dlg, COLOR_RED, GetRValue(current), FALSE);
        SetDlgItemInt(dlg, COLOR_GREEN, GetGValue(current), FALSE);
        SetDlgItemInt(dlg, COLOR_BLUE, GetBValue(current), FALSE);
        updating = false;
        InvalidateRect(GetDlgItem(dlg, COLOR_CURRENT), nullptr, TRUE);
    }

    COLORREF colour_of(int id) const {
        if (id >= COLOR_BOX1 && id < COLOR_BOX1 + 48) return basic[id - COLOR_BOX1];
        if (id >= COLOR_CUSTOM1 && id < COLOR_CUSTOM1 + 16) return custom[id - COLOR_CUSTOM1];
        return current;
    }

    INT_PTR handle(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_DRAWITEM) {
            auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            HBRUSH b = CreateSolidBrush(colour_of(int(di->CtlID)));
            FillRect(di->hDC, &di->rcItem, b);
            DeleteObject(b);
            if (di->itemState & ODS_FOCUS) DrawFocusRect(di->hDC, &di->rcItem);
            return TRUE;
        }
        if (msg != WM_COMMAND) return FALSE;
        int id = LOWORD(wp), code = HIWORD(wp);
        if (end_on(id)) return TRUE;
        if (id >= COLOR_BOX1 && id < COLOR_BOX1 + 48) {
            set_colour(basic[id - COLOR_BOX1]);
            return TRUE;
        }
        if (id >= COLOR_CUSTOM1 && id < COLOR_CUSTOM1 + 16) {
            customAt = id - COLOR_CUSTOM1;
            set_colour(custom[customAt]);
            return TRUE;
        }
        if (id == COLOR_ADD) {
            custom[customAt] = current;
            InvalidateRect(GetDlgItem(dlg, COLOR_CUSTOM1 + customAt), nullptr, TRUE);
            customAt = (customAt + 1) % 16;
            return TRUE;
        }
        if ((id == COLOR_RED || id == COLOR_GREEN || id == COLOR_BLUE) && code == EN_CHANGE && !updating) {
            auto part = [&](int which) {
                BOOL ok = FALSE;
                UINT v = GetDlgItemInt(dlg, which, &ok, FALSE);
                return BYTE(ok ? std::min<UINT>(v, 255) : 0);
            };
            current = RGB(part(COLOR_RED), part(COLOR_GREEN), part(COLOR_BLUE));
            InvalidateRect(GetDlgItem(dlg, COLOR_CURRENT), nullptr, TRUE);
            return TRUE;
        }
        return FALSE;
    }
};

} // namespace

BOOL ChooseColor(CHOOSECOLOR* cc) {
    if (!check_record(cc)) return FALSE;
    TEMPLATE t("", 300, 170);
    t.label(stc1, "&Basic colors:", 6, 4, 140, 8);
    for (int i = 0; i < 48; ++i)
        t.button(COLOR_BOX1 + i, "", 6 + (i % 8) * 17, 14 + (i / 8) * 13, 14, 11, BS_OWNERDRAW);
    t.label(stc2, "&Custom colors:", 6, 96, 140, 8);
    for (int i = 0; i < 16; ++i)
        t.button(COLOR_CUSTOM1 + i, "", 6 + (i % 8) * 17, 106 + (i / 8) * 13, 14, 11, BS_OWNERDRAW);
    t.button(COLOR_MIX, "&Define Custom Colors >>", 6, 136, 140, 14);
    t.button(COLOR_CURRENT, "", 160, 14, 60, 40, BS_OWNERDRAW | WS_DISABLED);
    t.label(stc3, "&Red:", 230, 16, 24, 8);
    t.edit(COLOR_RED, 256, 14, 30, 12, ES_NUMBER);
    t.label(stc4, "&Green:", 230, 32, 24, 8);
    t.edit(COLOR_GREEN, 256, 30, 30, 12, ES_NUMBER);
    t.label(stc5, "Bl&ue:", 230, 48, 24, 8);
    t.edit(COLOR_BLUE, 256, 46, 30, 12, ES_NUMBER);
    t.button(COLOR_ADD, "&Add to Custom Colors", 160, 70, 126, 14);
    t.button(IDOK, "OK", 160, 152, 60, 14, BS_DEFPUSHBUTTON);
    t.button(IDCANCEL, "Cancel", 226, 152, 60, 14);
    COLOURDLG d(cc);
    LPCCHOOKPROC hook = (cc->Flags & CC_ENABLEHOOK) ? cc->lpfnHook : nullptr;
    INT_PTR r = d.run("colour", cc->hwndOwner, t, hook, reinterpret_cast<LPARAM>(cc));
    if (!answered_ok(r)) return FALSE;
    cc->rgbResult = d.current;
    if (cc->lpCustColors) std::copy(d.custom, d.custom + 16, cc->lpCustColors);
    return TRUE;
}
