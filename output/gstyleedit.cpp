/*
 * Runs the modal forms that edit a graphic style and holds the rules for what they may change.
 * Both forms work on the copy inside a GSTYLEEDIT and store it back only on acceptance, so a
 * cancelled form leaves the caller's style alone. The short form exchanges a few local variables
 * with its controls; in the full form each handled change goes through the callback into the
 * working style, and show_values then rewrites the controls from it. The callbacks find the
 * current run through file-level variables, set just before form_open and reset after it, so only
 * one run can be active at a time.
 */
#include "output/gstyleedit.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/strtable.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "forms/checkbtn.h"
#include "forms/colourctl.h"
#include "forms/combobox.h"
#include "forms/dlgcontrol.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/formshooks.h"
#include "forms/numedit.h"
#include "forms/static.h"
#include "output/dvc.h"
#include "output/outputhooks.h"
#include "platform/winctl.h"
#include "platform/winuser.h"

int GSTYLEEDIT::lock = 1;

GSTYLEEDIT::GSTYLEEDIT(const GSTYLE& style, GSTYLETABLE* table, int area)
    : working_(style), table_(table), area_(area), remembered_flags_(style.flags) {}

// A style without a parent is shown as the entry with the empty name; the answer is null when
// there is no table or the table has no such entry.
NAMEDGSTYLE* GSTYLEEDIT::selected_entry() const {
    if (working_.parent != nullptr) return working_.parent;
    return table_ != nullptr ? table_->find_name("") : nullptr;
}

// Only fields whose inherit bit is set take the new entry's values. With null the style keeps its
// present values. remembered_flags_ needs no update here, since the copy can change no flag but
// the opaque bit, which set_inherit masks out.
void GSTYLEEDIT::choose_parent(NAMEDGSTYLE* entry) {
    working_.parent = entry;
    if (entry != nullptr) working_.copy_inherited(entry->style, working_.flags);
}

void GSTYLEEDIT::set_inherit(uint16_t inherit_bits) {
    inherit_bits &= GSTYLE::INHERIT_ALL;
    // Bits set now but not at the last call. With 0x0100 remembered and 0x0300 given, this is
    // 0x0200, so only the width is fetched from the parent. A bit switched off copies nothing: the
    // field goes on with the inherited value as its own.
    const auto switched_on = static_cast<uint16_t>(inherit_bits & ~remembered_flags_ & GSTYLE::INHERIT_ALL);
    working_.flags = static_cast<uint16_t>((working_.flags & ~GSTYLE::INHERIT_ALL) | inherit_bits);
    if (working_.parent != nullptr) working_.copy_inherited(working_.parent->style, switched_on);
    remembered_flags_ = working_.flags;
}

// The width is not remembered: going from solid to dashed under the lock sets it to 0, and going
// back to solid leaves it there.
void GSTYLEEDIT::set_line_pattern(uint8_t pattern) {
    working_.line_pattern = pattern;
    // A patterned pen is always the thinnest.
    if (lock && pattern != GSTYLE::LINE_SOLID && pattern != GSTYLE::LINE_NONE) working_.width = 0;
}

void GSTYLEEDIT::set_lock(int on) {
    // The message comes only on the change from locked to unlocked, not when an open lock is
    // cleared again.
    if (lock && !on) info_by_id(MSG_UNLOCKED);
    lock = on ? 1 : 0;
}

// A value control needs its inherit bit clear, and the brush controls also need an area style. The
// lock adds the test whether the value matters. For a locked area style with a hatched fill and
// OPAQUE_HATCH clear, OPAQUE can be enabled but BBKCOLOUR cannot, as no hatch background is
// painted.
int GSTYLEEDIT::enabled(CONTROL control) const {
    const uint8_t line = working_.line_pattern;
    // The hatch style in the high four bits has to go before comparing: 0x32 gives 2,
    // FILL_HATCHED.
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
        // The pen's three FP_ boxes end here: without the lock they are enabled for lines and
        // areas alike.
        default:
            return 1;
        }
    }
    switch (control) {
    case PSTYLE:
        return own(GSTYLE::INHERIT_LINE_PATTERN);
    case PWIDTH:
        // Under the lock set_line_pattern holds a patterned pen at width 0, so the width is open
        // to a solid line only.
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

// Draws a box 2 inches wide and 8 high, or a diagonal across a square of 2 inches, within a larger
// view that leaves room around it. The page is begun here but not ended; the caller has to call
// end_page on the device.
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
// The button that ends the form and has the main window apply the style to the selection.
constexpr int ID_APPLY_TO_SELECTION = 162;
constexpr UINT WM_APPLY_STYLE_TO_SELECTION = 1331;

// The layout of the form being run: graphic style forms are modal and not nested.
int form_area = 0;
// edit_graphic_style_short sets both variables before form_open, because the callback reads them
// at DM_INITIALISE, and puts these defaults back afterwards.
int form_full = 1;

// A control the form lacks counts as unchecked, so callers can ask about it without testing for it
// first.
int checked(FORM* form, const char* name) {
    DLGCONTROL* c = form->control_by_name(name);
    return c != nullptr && SendMessage(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void enable_named(FORM* form, const char* name, int on) {
    if (DLGCONTROL* c = form->control_by_name(name)) EnableWindow(c->hwnd, on ? TRUE : FALSE);
}

// The compact layout: OK takes Cancel's size and row at the right edge of the style box and
// reads as the one button; the apply-to-selection button goes.
void make_compact(FORM* form) {
    HWND w = form->hwnd;
    HWND ok = GetDlgItem(w, IDOK), cancel = GetDlgItem(w, IDCANCEL);
    DLGCONTROL* box = form->control_by_name("LGBOX");
    if (ok != nullptr && cancel != nullptr && box != nullptr) {
        RECT c{}, b{};
        GetWindowRect(cancel, &c);
        GetWindowRect(box->hwnd, &b);
        // OK's right edge meets the box's: with the box ending at 500 and Cancel 80 wide, it
        // starts at 420. These are screen coordinates, which ScreenToClient turns into the client
        // coordinates MoveWindow expects for a child window.
        POINT at{b.right - (c.right - c.left), c.top};
        ScreenToClient(w, &at);
        MoveWindow(ok, at.x, at.y, c.right - c.left, c.bottom - c.top, TRUE);
        SetWindowText(ok, app_messages.text(MSG_COMPACT_OK));
    }
    if (HWND apply = GetDlgItem(w, ID_APPLY_TO_SELECTION)) {
        ShowWindow(apply, SW_HIDE);
        EnableWindow(apply, FALSE);
    }
}

// Ended with the apply-to-selection button: the main window applies the style to the selection.
// Sent, not posted: the style is the caller's and need not outlive this call.
void apply_to_selection(const GSTYLE& style) {
    if (HWND main = forms_hooks()->main_window())
        SendMessage(main, WM_APPLY_STYLE_TO_SELECTION, 0, reinterpret_cast<LPARAM>(&style));
}

// DM_INITIALISE fits the controls to the kind of style and the layout. It then goes on to the same
// last step as a button click, so the width field is right from the start and after each click.
int gstyle_edit_callback(FORM* form, UINT message, WPARAM, LPARAM) {
    if (message == DM_INITIALISE) {
        if (!form_full) make_compact(form);
        // Deleting index 2 until two entries remain keeps indexes 0 and 1, which match FILL_SOLID
        // and FILL_NONE. A line style keeps the whole list, but disabled.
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

int edit_graphic_style_short(GSTYLE& style, GSTYLETABLE* table, int area, int full) {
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
    // Only the low four bits go to the form. The hatch style stays in the working copy and is
    // joined to the choice afterwards: 0x32 is passed as 2, and choosing none stores 0x31.
    int32_t fill = w.fill_pattern & 0x0F;
    int32_t inherit_fill = (w.flags & GSTYLE::INHERIT_FILL_PATTERN) != 0;
    form_area = area;
    form_full = full;
    // The form gets the addresses of these locals, so after acceptance they hold the user's values
    // while the working style is still unchanged.
    const FORM_RESULT* r = form_open(NAME, &width, &inherit_width, &fill, &inherit_fill).result;
    form_area = 0;
    form_full = 1;
    if (r == nullptr || !r->accepted || r->result <= 0) return 0;
    // The short form has no boxes for the other inherit bits, so they are carried over. The fill
    // bit is rebuilt for areas only; a line style keeps the one it had.
    uint16_t bits = static_cast<uint16_t>(w.flags & GSTYLE::INHERIT_ALL & ~GSTYLE::INHERIT_WIDTH);
    if (inherit_width) bits |= GSTYLE::INHERIT_WIDTH;
    if (area) {
        bits = static_cast<uint16_t>(bits & ~GSTYLE::INHERIT_FILL_PATTERN);
        if (inherit_fill) bits |= GSTYLE::INHERIT_FILL_PATTERN;
    }
    // A width typed before inheritance was ticked is ignored, as set_inherit below fetches the
    // parent's; a negative one leaves the old width.
    if (!inherit_width && width >= 0) w.width = width;
    // A hatch the shortened list cannot show is kept while nothing else is chosen.
    if (area && !inherit_fill && (fill == GSTYLE::FILL_SOLID || fill == GSTYLE::FILL_NONE))
        w.fill_pattern = static_cast<uint8_t>((w.fill_pattern & 0xF0) | fill);
    edit.set_inherit(bits);
    // Storing comes before apply_to_selection, which sends the address of the caller's style and
    // so needs the edited values in it.
    edit.store(style);
    if (r->result == ID_APPLY_TO_SELECTION) apply_to_selection(style);
    return 1;
}

namespace {

// The full forms' run: one at a time (modal, not nested).
struct FULLFORM {
    // Points to the local GSTYLEEDIT of edit_graphic_style and is null between runs, when the
    // callback does nothing.
    GSTYLEEDIT* edit = nullptr;
    const char* title = nullptr;
    int full = 1;
    // Set while the form shows the values, so that the controls' own notifications of it are
    // not taken for the user's changes.
    bool showing = false;
};
FULLFORM full_form;

// The controls whose enabling follows the style, by name; value controls carry their label.
struct NAMEDCONTROL {
    GSTYLEEDIT::CONTROL control;
    const char* name;
    bool labelled;
};
// One table serves both the line and the area form, because show_values skips a name that the form
// does not have.
constexpr NAMEDCONTROL FOLLOWING[] = {
    {GSTYLEEDIT::PSTYLE, "PSTYLE", true},        {GSTYLEEDIT::PWIDTH, "PWIDTH", true},
    {GSTYLEEDIT::PCOLOUR, "PCOLOUR", true},      {GSTYLEEDIT::FP_PSTYLE, "FP_PSTYLE", false},
    {GSTYLEEDIT::FP_PWIDTH, "FP_PWIDTH", false}, {GSTYLEEDIT::FP_PCOLOUR, "FP_PCOLOUR", false},
    {GSTYLEEDIT::BSTYLE, "BSTYLE", true},        {GSTYLEEDIT::BFGCOLOUR, "BFGCOLOUR", true},
    {GSTYLEEDIT::OPAQUE, "OPAQUE", false},       {GSTYLEEDIT::BBKCOLOUR, "BBKCOLOUR", true},
    {GSTYLEEDIT::FP_BSTYLE, "FP_BSTYLE", false}, {GSTYLEEDIT::FP_BFGCOLOUR, "FP_BFGCOLOUR", false},
    {GSTYLEEDIT::FP_OPAQUE, "FP_OPAQUE", false}, {GSTYLEEDIT::FP_BBKCOLOUR, "FP_BBKCOLOUR", false},
};

// The inherit bit each FP_ box stands for.
struct INHERITBOX {
    const char* name;
    uint16_t bit;
};
// The seven bits together make up INHERIT_ALL, so a form with all the boxes decides the complete
// inherit mask.
constexpr INHERITBOX INHERIT_BOXES[] = {
    {"FP_PSTYLE", GSTYLE::INHERIT_LINE_PATTERN},    {"FP_PWIDTH", GSTYLE::INHERIT_WIDTH},
    {"FP_PCOLOUR", GSTYLE::INHERIT_PEN_COLOUR},     {"FP_BSTYLE", GSTYLE::INHERIT_FILL_PATTERN},
    {"FP_BFGCOLOUR", GSTYLE::INHERIT_FILL_COLOUR},  {"FP_OPAQUE", GSTYLE::INHERIT_OPAQUE},
    {"FP_BBKCOLOUR", GSTYLE::INHERIT_HATCH_COLOUR},
};

// The brush list's code for a fill pattern: a hatch with its style, solid and none alone.
uint8_t brush_code(uint8_t fill_pattern) {
    // Hatch bits left over from an earlier choice must not hide a plain fill from the list: 0x31
    // is looked up as 1, while 0x32 stays whole because its high bits tell which hatch it is.
    const uint8_t low = fill_pattern & 0x0F;
    return low == GSTYLE::FILL_HATCHED ? fill_pattern : low;
}

// The answer is null both for a missing control and for one of another class, so a single test
// covers the two cases.
template <class T> T* named(FORM* form, const char* name) {
    return dynamic_cast<T*>(form->control_by_name(name));
}

// The name of the control that sent a notification ("" when it has none).
const char* sender_name(FORM* form, WPARAM id) {
    DLGCONTROL* c = form->control_by_id(static_cast<int>(LOWORD(id)));
    return c != nullptr && c->name() != nullptr ? c->name() : "";
}

void show_check(FORM* form, const char* name, bool on) {
    if (CHECKBTN* box = named<CHECKBTN>(form, name)) box->set_check(on ? 1 : 0);
}

void show_colour(FORM* form, const char* name, int32_t colour) {
    if (COLOURBTN* button = named<COLOURBTN>(form, name)) button->set_colour(colour);
}

// A style code list shows the code; a code it does not offer selects nothing.
void show_code(FORM* form, const char* name, uint8_t code) {
    if (STYLECOMBO* list = named<STYLECOMBO>(form, name)) {
        const int index = list->find_code(code);
        if (index >= 0)
            list->select(index);
        else
            SendMessage(list->hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

// Each item carries the address of its table entry, which show_values compares and the callback
// casts back to a parent. The entries must therefore stay in the table while the form is open.
void fill_style_list(FORM* form, GSTYLETABLE* table) {
    COMBOBOX* list = named<COMBOBOX>(form, "STYLELIST");
    if (list == nullptr || table == nullptr) return;
    for (int32_t i = 0; i < table->count(); ++i) {
        NAMEDGSTYLE* entry = (*table)[i];
        list->add_with_data(entry->name, reinterpret_cast<LPARAM>(entry));
    }
}

// The values of the working style into the controls (all but the one being typed into), the
// enabling, and the sample drawn anew.
void show_values(FORM* form, int except_id) {
    const GSTYLEEDIT& edit = *full_form.edit;
    const GSTYLE& w = edit.working();
    // Raised before the first control is set and lowered only after the last is enabled or
    // disabled, so that the whole refresh counts as the program's own doing.
    full_form.showing = true;
    if (COMBOBOX* list = named<COMBOBOX>(form, "STYLELIST")) {
        const NAMEDGSTYLE* entry = edit.selected_entry();
        int index = -1;
        // Entries are matched by address, not by position, so the order of the list does not
        // matter; without a match the index stays -1.
        for (int i = 0; i < list->count() && entry != nullptr; ++i)
            if (reinterpret_cast<const NAMEDGSTYLE*>(list->item_data(i)) == entry) index = i;
        list->select(index);
    }
    show_check(form, "LOCK", GSTYLEEDIT::lock != 0);
    show_code(form, "PSTYLE", w.line_pattern);
    // Rewriting the field in use would disturb the text under the user's caret. Callers that want
    // every value shown pass 0 as the id.
    if (INTEDIT* width = named<INTEDIT>(form, "PWIDTH"); width != nullptr && width->id() != except_id)
        width->set_int(w.width, nullptr);
    show_colour(form, "PCOLOUR", w.pen_colour);
    show_code(form, "BSTYLE", brush_code(w.fill_pattern));
    show_colour(form, "BFGCOLOUR", w.fill_colour);
    show_check(form, "OPAQUE", (w.flags & GSTYLE::OPAQUE_HATCH) != 0);
    show_colour(form, "BBKCOLOUR", w.hatch_colour);
    for (const INHERITBOX& box : INHERIT_BOXES)
        show_check(form, box.name, (w.flags & box.bit) != 0);
    for (const NAMEDCONTROL& c : FOLLOWING) {
        DLGCONTROL* control = form->control_by_name(c.name);
        if (control == nullptr) continue;
        if (c.labelled)
            control->enable_with_label(edit.enabled(c.control));
        else
            EnableWindow(control->hwnd, edit.enabled(c.control) ? TRUE : FALSE);
    }
    full_form.showing = false;
    if (DLGCONTROL* sample = form->control_by_name("SAMPLE")) InvalidateRect(sample->hwnd, nullptr, TRUE);
}

bool checked_box(FORM* form, const char* name) {
    return checked(form, name) != 0;
}

// The inherit bits as the FP_ boxes show them; bits without a box stay as they are.
uint16_t inherit_from_boxes(FORM* form, uint16_t flags) {
    uint16_t bits = flags & GSTYLE::INHERIT_ALL;
    for (const INHERITBOX& box : INHERIT_BOXES) {
        // Without this a form lacking the brush boxes would read them as unchecked and clear the
        // brush's inherit bits.
        if (form->control_by_name(box.name) == nullptr) continue;
        bits = static_cast<uint16_t>(checked_box(form, box.name) ? bits | box.bit : bits & ~box.bit);
    }
    return bits;
}

// The sample on its control: a screen device on a black background, an inch a scale unit.
void draw_sample(HWND window, const GSTYLEEDIT& edit) {
    HDC dc = window != nullptr ? GetDC(window) : nullptr;
    if (dc == nullptr) return;
    {
        // The inner block destroys the device before ReleaseDC hands back the context it draws on.
        std::unique_ptr<DVC> device(output_hooks()->window_device(window, dc, LENGTH_INCH));
        if (device != nullptr) {
            device->background = 0;
            edit.draw_sample(*device);
            device->end_page();
        }
    }
    ReleaseDC(window, dc);
}

// Works in two stages: initialising and painting are answered first, even during a refresh, and
// then the user's changes are taken. A change that is handled leaves its case by break and reaches
// the full refresh at the end; anything else returns early and touches nothing.
int full_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    if (full_form.edit == nullptr) return 0;
    GSTYLEEDIT& edit = *full_form.edit;
    GSTYLE& w = edit.working();
    // Kept as a std::string so that the comparisons below test the text and not the pointers.
    const std::string sender = message == DM_INITIALISE ? "" : sender_name(form, wparam);
    switch (message) {
    case DM_INITIALISE:
        if (full_form.title != nullptr && *full_form.title != '\0')
            SetWindowText(form->hwnd, full_form.title);
        if (!full_form.full) make_compact(form);
        // The brush group makes an area form.
        edit.set_area(form->control_by_name("BRUSHGBOX") != nullptr);
        // The list has to be filled before show_values can select the parent in it, and the area
        // setting has to be known before it asks enabled.
        fill_style_list(form, edit.table());
        show_values(form, 0);
        return 0;
    case DM_STATICPAINT:
        if (sender == "SAMPLE") draw_sample(reinterpret_cast<HWND>(lparam), edit);
        return 1;
    default:
        break;
    }
    // Setting a control in show_values can send the same notification as the user's own action;
    // without this test the callback could call show_values again from inside itself.
    if (full_form.showing) return 0;
    switch (message) {
    case DM_CBSELCHANGE:
        if (sender == "STYLELIST") {
            COMBOBOX* list = named<COMBOBOX>(form, "STYLELIST");
            const int index = list->current();
            edit.choose_parent(index >= 0 ? reinterpret_cast<NAMEDGSTYLE*>(list->item_data(index)) : nullptr);
        } else if (sender == "PSTYLE" || sender == "BSTYLE") {
            STYLECOMBO* list = named<STYLECOMBO>(form, sender.c_str());
            const int index = list != nullptr ? list->current() : -1;
            if (index < 0) return 0;
            // The code comes from the item's data, not its index, and for a brush it can include
            // the hatch style. A pen code goes through set_line_pattern so that the lock's width
            // rule applies.
            const auto code = static_cast<uint8_t>(list->item_data(index));
            if (list->pens())
                edit.set_line_pattern(code);
            else
                w.fill_pattern = code;
        } else {
            return 0;
        }
        break;
    // A sender whose name starts with FP_ has all the inherit boxes read again; set_inherit then
    // finds which of them were newly ticked.
    case DM_BUTTONCLICK:
        if (sender == "LOCK")
            edit.set_lock(checked_box(form, "LOCK"));
        else if (sender == "OPAQUE")
            w.flags = static_cast<uint16_t>(checked_box(form, "OPAQUE") ? w.flags | GSTYLE::OPAQUE_HATCH
                                                                        : w.flags & ~GSTYLE::OPAQUE_HATCH);
        else if (sender.rfind("FP_", 0) == 0)
            edit.set_inherit(inherit_from_boxes(form, w.flags));
        else
            return 0;
        break;
    case DM_COLOURCHANGED:
        if (sender == "PCOLOUR")
            w.pen_colour = static_cast<int32_t>(lparam);
        else if (sender == "BFGCOLOUR")
            w.fill_colour = static_cast<int32_t>(lparam);
        else if (sender == "BBKCOLOUR")
            w.hatch_colour = static_cast<int32_t>(lparam);
        else
            return 0;
        break;
    case DM_INTCHANGED:
        if (sender == "PWIDTH") {
            int32_t width = 0;
            // While the field holds no usable number, or a negative one, the working style and the
            // sample keep the last good width.
            if (!named<INTEDIT>(form, "PWIDTH")->get_int(width, nullptr) || width < 0) return 0;
            w.width = width;
            // What is being typed stays as it is.
            show_values(form, static_cast<int>(LOWORD(wparam)));
        }
        // Returns instead of breaking, since the refresh at the end would write to the field being
        // typed in.
        return 0;
    default:
        return 0;
    }
    show_values(form, 0);
    return 0;
}

} // namespace

// The area argument picks the template, but once the full form opens, the presence of its brush
// group decides whether brush controls can be enabled. The short form used as a fallback does not
// get the title.
int edit_graphic_style(GSTYLE& style, const char* title, GSTYLETABLE* table, int area, int full) {
    const char* const name = area ? "sm_edit_gsa" : "sm_edit_gsp";
    if (!form_template_exists(name)) return edit_graphic_style_short(style, table, area, full);
    register_form_callback(name, full_form_callback);
    GSTYLEEDIT edit(style, table, area);
    full_form = FULLFORM{&edit, title, full, false};
    const FORM_RESULT* r = form_open(name).result;
    // Cleared as soon as the form is done, before any return, so that no pointer to the local edit
    // outlives this call.
    full_form = FULLFORM{};
    if (r == nullptr || !r->accepted || r->result <= 0) return 0;
    edit.store(style);
    if (r->result == ID_APPLY_TO_SELECTION) apply_to_selection(style);
    return 1;
}
