#include "output/gstyleedit.h"

#include "core/strtable.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "forms/dlgcontrol.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/formshooks.h"
#include "output/dvc.h"
#include "platform/winctl.h"
#include "platform/winuser.h"

int GSTYLEEDIT::lock = 1;

GSTYLEEDIT::GSTYLEEDIT(const GSTYLE& style, GSTYLETABLE* table, int area)
    : working_(style), table_(table), area_(area), remembered_flags_(style.flags) {}

NAMEDGSTYLE* GSTYLEEDIT::selected_entry() const {
    if (working_.parent != nullptr) return working_.parent;
    return table_ != nullptr ? table_->find_name("") : nullptr;
}

void GSTYLEEDIT::choose_parent(NAMEDGSTYLE* entry) {
    working_.parent = entry;
    if (entry != nullptr) working_.copy_inherited(entry->style, working_.flags);
}

void GSTYLEEDIT::set_inherit(uint16_t inherit_bits) {
    inherit_bits &= GSTYLE::INHERIT_ALL;
    const auto switched_on = static_cast<uint16_t>(inherit_bits & ~remembered_flags_ & GSTYLE::INHERIT_ALL);
    working_.flags = static_cast<uint16_t>((working_.flags & ~GSTYLE::INHERIT_ALL) | inherit_bits);
    if (working_.parent != nullptr) working_.copy_inherited(working_.parent->style, switched_on);
    remembered_flags_ = working_.flags;
}

void GSTYLEEDIT::set_line_pattern(uint8_t pattern) {
    working_.line_pattern = pattern;
    // A patterned pen is always the thinnest.
    if (lock && pattern != GSTYLE::LINE_SOLID && pattern != GSTYLE::LINE_NONE) working_.width = 0;
}

void GSTYLEEDIT::set_lock(int on) {
    if (lock && !on) info_by_id(MSG_UNLOCKED);
    lock = on ? 1 : 0;
}

int GSTYLEEDIT::enabled(CONTROL control) const {
    const uint8_t line = working_.line_pattern;
    const int fill = working_.fill_pattern & 0x0F;
    const bool hatched = fill == GSTYLE::FILL_HATCHED;
    const bool opaque = (working_.flags & GSTYLE::OPAQUE_HATCH) != 0;
    auto own = [&](uint16_t bit) { return !inherits(bit); };
    if (!lock) {
        switch (control) {
        case PSTYLE:
            return own(GSTYLE::INHERIT_LINE_PATTERN);
        case PWIDTH:
            return own(GSTYLE::INHERIT_WIDTH);
        case PCOLOUR:
            return own(GSTYLE::INHERIT_PEN_COLOUR);
        case BSTYLE:
            return area_ && own(GSTYLE::INHERIT_FILL_PATTERN);
        case BFGCOLOUR:
            return area_ && own(GSTYLE::INHERIT_FILL_COLOUR);
        case OPAQUE:
            return area_ && own(GSTYLE::INHERIT_OPAQUE);
        case BBKCOLOUR:
            return area_ && own(GSTYLE::INHERIT_HATCH_COLOUR);
        case FP_BSTYLE:
        case FP_BFGCOLOUR:
        case FP_OPAQUE:
        case FP_BBKCOLOUR:
            return area_;
        default:
            return 1;
        }
    }
    switch (control) {
    case PSTYLE:
        return own(GSTYLE::INHERIT_LINE_PATTERN);
    case PWIDTH:
        return line == GSTYLE::LINE_SOLID && own(GSTYLE::INHERIT_WIDTH);
    case FP_PWIDTH:
        return line == GSTYLE::LINE_SOLID;
    case PCOLOUR:
        return line != GSTYLE::LINE_NONE && own(GSTYLE::INHERIT_PEN_COLOUR);
    case FP_PCOLOUR:
        return line != GSTYLE::LINE_NONE;
    case FP_PSTYLE:
        return 1;
    case BSTYLE:
        return area_ && own(GSTYLE::INHERIT_FILL_PATTERN);
    case BFGCOLOUR:
        return area_ && fill != GSTYLE::FILL_NONE && own(GSTYLE::INHERIT_FILL_COLOUR);
    case OPAQUE:
        return area_ && hatched && own(GSTYLE::INHERIT_OPAQUE);
    case BBKCOLOUR:
        return area_ && hatched && opaque && own(GSTYLE::INHERIT_HATCH_COLOUR);
    case FP_BSTYLE:
        return area_;
    case FP_BFGCOLOUR:
        return area_ && fill != GSTYLE::FILL_NONE;
    case FP_OPAQUE:
        return area_ && hatched;
    case FP_BBKCOLOUR:
        return area_ && hatched && opaque;
    }
    return 0;
}

void GSTYLEEDIT::draw_sample(DVC& dvc) const {
    const int32_t h = area_ ? 4 * LENGTH_INCH : LENGTH_INCH;
    BOX view(-LENGTH_INCH, -h, LENGTH_INCH, h);
    view.inflate(LENGTH_INCH);
    dvc.begin_page(view, 0, 0);
    if (area_)
        dvc.draw_box(BOX(-LENGTH_INCH, -h, LENGTH_INCH, h), working_, 0);
    else
        dvc.draw_line(-LENGTH_INCH, -h, LENGTH_INCH, h, working_, 0);
}

namespace {

constexpr int MSG_FORM_MISSING = 0xE300;
constexpr int MSG_COMPACT_OK = 0xE380;
// The button that ends the form and asks the main window to open the named styles.
constexpr int ID_NAMED_STYLES = 162;
constexpr UINT WM_EDIT_NAMED_STYLES = 1331;

// The layout of the form being run: graphic style forms are modal and not nested.
int form_area = 0;
int form_full = 1;

int checked(FORM* form, const char* name) {
    DLGCONTROL* c = form->control_by_name(name);
    return c != nullptr && SendMessage(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void enable_named(FORM* form, const char* name, int on) {
    if (DLGCONTROL* c = form->control_by_name(name)) EnableWindow(c->hwnd, on ? TRUE : FALSE);
}

// The compact layout: OK takes Cancel's size and row at the right edge of the style box and
// reads as the one button; the named styles button goes.
void make_compact(FORM* form) {
    HWND w = form->hwnd;
    HWND ok = GetDlgItem(w, IDOK), cancel = GetDlgItem(w, IDCANCEL);
    DLGCONTROL* box = form->control_by_name("LGBOX");
    if (ok != nullptr && cancel != nullptr && box != nullptr) {
        RECT c{}, b{};
        GetWindowRect(cancel, &c);
        GetWindowRect(box->hwnd, &b);
        POINT at{b.right - (c.right - c.left), c.top};
        ScreenToClient(w, &at);
        MoveWindow(ok, at.x, at.y, c.right - c.left, c.bottom - c.top, TRUE);
        SetWindowText(ok, app_messages.text(MSG_COMPACT_OK));
    }
    if (HWND named = GetDlgItem(w, ID_NAMED_STYLES)) {
        ShowWindow(named, SW_HIDE);
        EnableWindow(named, FALSE);
    }
}

int gstyle_edit_callback(FORM* form, UINT message, WPARAM, LPARAM) {
    if (message == DM_INITIALISE) {
        if (!form_full) make_compact(form);
        if (DLGCONTROL* fill = form->control_by_name("BSTYLE")) {
            if (form_area) {
                // Areas are filled or not: the list keeps solid and none.
                while (SendMessage(fill->hwnd, CB_GETCOUNT, 0, 0) > 2)
                    SendMessage(fill->hwnd, CB_DELETESTRING, 2, 0);
            } else {
                EnableWindow(fill->hwnd, FALSE);
            }
        }
        if (!form_area) enable_named(form, "FGBSTYLE", 0);
    } else if (message != DM_BUTTONCLICK) {
        return 0;
    }
    enable_named(form, "PWIDTH", !checked(form, "FGPWIDTH"));
    return 0;
}

} // namespace

int edit_graphic_style(GSTYLE& style, const char*, GSTYLETABLE* table, int area, int full) {
    static const char* const NAME = "gstyle_edit";
    if (!form_template_exists(NAME)) {
        error_by_id(MSG_FORM_MISSING);
        return 0;
    }
    register_form_callback(NAME, gstyle_edit_callback);
    GSTYLEEDIT edit(style, table, area);
    GSTYLE& w = edit.working();
    int32_t width = w.width;
    int32_t inherit_width = (w.flags & GSTYLE::INHERIT_WIDTH) != 0;
    int32_t fill = w.fill_pattern & 0x0F;
    int32_t inherit_fill = (w.flags & GSTYLE::INHERIT_FILL_PATTERN) != 0;
    form_area = area;
    form_full = full;
    const FORM_RESULT* r = form_open(NAME, &width, &inherit_width, &fill, &inherit_fill).result;
    form_area = 0;
    form_full = 1;
    if (r == nullptr || !r->accepted || r->result <= 0) return 0;
    uint16_t bits = static_cast<uint16_t>(w.flags & GSTYLE::INHERIT_ALL & ~GSTYLE::INHERIT_WIDTH);
    if (inherit_width) bits |= GSTYLE::INHERIT_WIDTH;
    if (area) {
        bits = static_cast<uint16_t>(bits & ~GSTYLE::INHERIT_FILL_PATTERN);
        if (inherit_fill) bits |= GSTYLE::INHERIT_FILL_PATTERN;
    }
    if (!inherit_width && width >= 0) w.width = width;
    // A hatch the shortened list cannot show is kept while nothing else is chosen.
    if (area && !inherit_fill && (fill == GSTYLE::FILL_SOLID || fill == GSTYLE::FILL_NONE))
        w.fill_pattern = static_cast<uint8_t>((w.fill_pattern & 0xF0) | fill);
    edit.set_inherit(bits);
    edit.store(style);
    if (r->result == ID_NAMED_STYLES) {
        if (HWND main = forms_hooks()->main_window())
            PostMessage(main, WM_EDIT_NAMED_STYLES, 0, reinterpret_cast<LPARAM>(&style));
    }
    return 1;
}
