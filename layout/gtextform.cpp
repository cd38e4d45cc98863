// The full text form "text_edit". Its controls work on one working copy of the text (made at the
// first form, gone with the program), which goes back into the object only when the form is
// confirmed: a cancelled form leaves the object as it was. The copy follows every change, so the
// sample shows the text as it will be.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/exactmath.h"
#include "core/fontlist.h"
#include "core/strfuncs.h"
#include "core/stringlist.h"
#include "core/units.h"
#include "forms/checkbtn.h"
#include "forms/colourctl.h"
#include "forms/combobox.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/spinedit.h"
#include "forms/static.h"
#include "layout/designstyles.h"
#include "layout/gtext.h"
#include "layout/layouthooks.h"
#include "output/dvc.h"
#include "output/namedgstyle.h"
#include "output/outputhooks.h"
#include "platform/winuser.h"

namespace {

constexpr const char* TEMPLATE = "text_edit";
constexpr const char* SAMPLE_TEXT = "ABC abc XYZ xyz 123";
// Centred both ways; the old-library bit is only carried along.
constexpr uint16_t SAMPLE_JUSTIFICATION = 0x100A;

std::unique_ptr<GTEXT> working_copy;

// What the running form keeps besides the copy (text forms are modal and never nested).
struct FORMSTATE {
    GTEXT* object = nullptr;
    int loading = 0; // the controls are being filled: their notifications change nothing
    // The pen width and colour as the form opened, put back when their inherit box is cleared,
    // and the inherit boxes as last seen.
    int32_t remembered_width = 0;
    int32_t remembered_colour = 0;
    int inherit_width = 0;
    int inherit_colour = 0;
};
FORMSTATE state;

DLGCONTROL* named(FORM* form, const char* name) {
    return form->control_by_name(name);
}

template <class T> T* named_as(FORM* form, const char* name) {
    return dynamic_cast<T*>(form->control_by_name(name));
}

int checked(FORM* form, const char* name) {
    auto* box = named_as<CHECKBTN>(form, name);
    return box != nullptr && box->value == 1;
}

// The bit a check box of the template stands for.
uint32_t mask_of(FORM* form, const char* name) {
    auto* box = named_as<CHECKFLAG>(form, name);
    return box != nullptr ? box->mask : 0;
}

void set_check(FORM* form, const char* name, int on) {
    if (auto* box = named_as<CHECKBTN>(form, name)) box->set_check(on ? 1 : 0);
}

void enable(FORM* form, const char* name, bool on) {
    if (DLGCONTROL* c = named(form, name)) EnableWindow(c->hwnd, on ? TRUE : FALSE);
}

void show_length(FORM* form, const char* name, int32_t value) {
    if (DLGCONTROL* c = named(form, name)) c->set_int(value, nullptr);
}

void read_length(FORM* form, const char* name, int32_t& out) {
    int32_t v = 0;
    if (DLGCONTROL* c = named(form, name); c != nullptr && c->get_int(v, nullptr)) out = v;
}

void read_bits(FORM* form, const char* name, uint32_t& bits) {
    const uint32_t mask = mask_of(form, name);
    if (checked(form, name))
        bits |= mask;
    else
        bits &= ~mask;
}

// The font the text is drawn in: "Default Font" stands for the vector font.
bool vector_font_in_force(const GTEXT& text) {
    const char* font = std::strcmp(text.font, DEFAULT_FONT_NAME) == 0 ? VECTOR_FONT_NAME : text.font;
    return std::strcmp(font, VECTOR_FONT_NAME) == 0;
}

NAMEDGSTYLE* chosen_style(FORM* form) {
    auto* list = named_as<COMBOBOX>(form, "STYLELIST");
    const int at = list != nullptr ? list->current() : -1;
    return at >= 0 && at < graphic_styles.count() ? graphic_styles[at] : nullptr;
}

// The fonts offered: the default font, the vector font, then those of the printer; a font of
// the text that is not among them is offered too, so that confirming the form never loses it.
void fill_fonts(COMBOBOX& list, const char* font) {
    std::vector<std::string> names = {DEFAULT_FONT_NAME, VECTOR_FONT_NAME};
    STRINGLIST installed;
    enum_fonts(installed, 0);
    for (int32_t i = 0; i < installed.count(); ++i)
        if (std::strcmp(installed[i], DEFAULT_FONT_NAME) != 0 &&
            std::strcmp(installed[i], VECTOR_FONT_NAME) != 0)
            names.emplace_back(installed[i]);
    int selected = -1;
    for (size_t i = 0; i < names.size() && selected < 0; ++i)
        if (names[i] == font) selected = static_cast<int>(i);
    if (selected < 0 && font[0] != '\0') {
        names.emplace_back(font);
        selected = static_cast<int>(names.size()) - 1;
    }
    std::vector<const char*> items;
    for (const std::string& n : names)
        items.push_back(n.c_str());
    list.set_items(items.data(), static_cast<int32_t>(items.size()), selected);
}

void fill_styles(COMBOBOX& list, const NAMEDGSTYLE* parent) {
    std::vector<const char*> items;
    int selected = COMBO_SELECT_NONE;
    for (int32_t i = 0; i < graphic_styles.count(); ++i) {
        items.push_back(graphic_styles[i]->name);
        if (graphic_styles[i] == parent) selected = static_cast<int>(i);
    }
    list.set_items(items.data(), static_cast<int32_t>(items.size()), selected);
}

void load_controls(FORM* form, const GTEXT& w) {
    state.loading = 1;
    if (DLGCONTROL* c = named(form, "STRING")) SetWindowText(c->hwnd, w.text);
    if (auto* list = named_as<COMBOBOX>(form, "FONTFACE")) fill_fonts(*list, w.font);
    if (auto* list = named_as<COMBOBOX>(form, "STYLELIST")) fill_styles(*list, w.style.parent);
    int across = 0, down = 0;
    GTEXT::indices_of(w.justification, across, down);
    if (auto* list = named_as<COMBOBOX>(form, "HJUST")) list->select(across);
    if (auto* list = named_as<COMBOBOX>(form, "VJUST")) list->select(down);
    show_length(form, "HEIGHT", w.height);
    show_length(form, "WIDTH", w.width);
    show_length(form, "PWIDTH", w.style.width);
    if (auto* colour = named_as<COLOURBTN>(form, "PCOLOUR")) colour->set_colour(w.style.pen_colour);
    for (const char* name : {"FP_PWIDTH", "FP_PCOLOUR"})
        set_check(form, name, (w.style.flags & mask_of(form, name)) != 0);
    for (const char* name : {"BOLD", "ITALIC", "STRIKEOUT", "UNDERLINE"})
        set_check(form, name, (static_cast<uint32_t>(w.text_flags) & mask_of(form, name)) != 0);
    state.loading = 0;
}

// The working copy takes what the controls show.
void read_controls(FORM* form, GTEXT& w) {
    if (DLGCONTROL* c = named(form, "STRING")) {
        char buffer[GTEXT::TEXT_MAX + 1] = {};
        GetWindowText(c->hwnd, buffer, sizeof buffer);
        std::memset(w.text, 0, sizeof w.text);
        str_copy_limited(w.text, buffer, GTEXT::TEXT_MAX);
    }
    if (auto* list = named_as<COMBOBOX>(form, "FONTFACE"); list != nullptr && list->current() >= 0)
        w.set_font(list->current_text());
    int across = 0, down = 0;
    GTEXT::indices_of(w.justification, across, down);
    if (auto* list = named_as<COMBOBOX>(form, "HJUST"); list != nullptr && list->current() >= 0)
        across = list->current();
    if (auto* list = named_as<COMBOBOX>(form, "VJUST"); list != nullptr && list->current() >= 0)
        down = list->current();
    w.justification = static_cast<uint16_t>((w.justification & ~0xF) | GTEXT::justification_of(across, down));
    read_length(form, "HEIGHT", w.height);
    read_length(form, "WIDTH", w.width);
    read_length(form, "PWIDTH", w.style.width);
    if (auto* colour = named_as<COLOURBTN>(form, "PCOLOUR"))
        w.style.pen_colour = static_cast<int32_t>(colour->colour);
    uint32_t style_bits = w.style.flags;
    read_bits(form, "FP_PWIDTH", style_bits);
    read_bits(form, "FP_PCOLOUR", style_bits);
    w.style.flags = static_cast<uint16_t>(style_bits);
    auto text_bits = static_cast<uint32_t>(static_cast<uint16_t>(w.text_flags));
    for (const char* name : {"BOLD", "ITALIC", "STRIKEOUT", "UNDERLINE"})
        read_bits(form, name, text_bits);
    w.text_flags = static_cast<int16_t>(text_bits);
}

// With the vector font the character width and the pen width count, otherwise the font's own
// bold, italic, underline and strike-out; a value that follows the style is not typed.
void update_enabling(FORM* form, const GTEXT& w) {
    const bool vector = vector_font_in_force(w);
    enable(form, "WIDTH", vector);
    enable(form, "FP_PWIDTH", vector);
    for (const char* name : {"BOLD", "ITALIC", "UNDERLINE", "STRIKEOUT"})
        enable(form, name, !vector);
    enable(form, "PWIDTH", vector && (w.style.flags & GSTYLE::INHERIT_WIDTH) == 0);
    enable(form, "PCOLOUR", (w.style.flags & GSTYLE::INHERIT_PEN_COLOUR) == 0);
}

void draw_sample(FORM* form, const GTEXT& w) {
    DLGCONTROL* c = named(form, "SAMPLE");
    if (c == nullptr || c->hwnd == nullptr) return;
    HDC dc = GetDC(c->hwnd);
    if (dc == nullptr) return;
    {
        std::unique_ptr<DVC> device(output_hooks()->window_device(c->hwnd, dc, LENGTH_INCH));
        if (device != nullptr) {
            GTEXT sample(w);
            sample.set_string(SAMPLE_TEXT);
            sample.placement = TRANSFORM{0, 0, 0, 0};
            sample.justification = SAMPLE_JUSTIFICATION;
            BOX box;
            sample.bounds(box);
            const POINT centre = box.centre();
            const int64_t half_x = (static_cast<int64_t>(box.x2) - box.x1) * 6 / 10,
                          half_y = (static_cast<int64_t>(box.y2) - box.y1) * 6 / 10;
            const BOX shown = BOX::raw(clamp32(centre.x - half_x), clamp32(centre.y - half_y),
                                       clamp32(centre.x + half_x), clamp32(centre.y + half_y));
            device->begin_page(shown, centre.x, centre.y);
            sample.placement = TRANSFORM{centre.x, centre.y, 0, 0};
            sample.draw(TRANSFORM{0, 0, 0, 0}, *device, 0);
            device->end_page();
        }
    }
    ReleaseDC(c->hwnd, dc);
}

// An inherit box that was set takes the chosen style's value into its control; one that was
// cleared puts back the value the form opened with.
void follow_inherit_box(FORM* form, const char* box, int& was_set, const char* control, int32_t inherited,
                        int32_t remembered) {
    const int now = checked(form, box);
    if (now == was_set) return;
    was_set = now;
    const int32_t value = now ? inherited : remembered;
    state.loading = 1;
    if (auto* colour = named_as<COLOURBTN>(form, control))
        colour->set_colour(value);
    else
        show_length(form, control, value);
    state.loading = 0;
}

void on_change(FORM* form, int control_id) {
    if (state.loading || working_copy == nullptr) return;
    GTEXT& w = *working_copy;
    read_controls(form, w);
    NAMEDGSTYLE* parent = chosen_style(form);
    DLGCONTROL* list = named(form, "STYLELIST");
    if (list != nullptr && control_id == list->id() && parent != nullptr && parent != w.style.parent) {
        // A new parent: the fields that follow it change with it, and so do their controls.
        w.style.parent = parent;
        w.style.copy_inherited(parent->style, w.style.flags);
        state.loading = 1;
        if (w.style.flags & GSTYLE::INHERIT_WIDTH) show_length(form, "PWIDTH", w.style.width);
        if (auto* colour = named_as<COLOURBTN>(form, "PCOLOUR");
            colour != nullptr && (w.style.flags & GSTYLE::INHERIT_PEN_COLOUR))
            colour->set_colour(w.style.pen_colour);
        state.loading = 0;
    }
    const GSTYLE& source = w.style.parent != nullptr ? w.style.parent->style : w.style;
    follow_inherit_box(form, "FP_PWIDTH", state.inherit_width, "PWIDTH", source.width,
                       state.remembered_width);
    follow_inherit_box(form, "FP_PCOLOUR", state.inherit_colour, "PCOLOUR", source.pen_colour,
                       state.remembered_colour);
    read_controls(form, w);
    update_enabling(form, w);
    draw_sample(form, w);
}

int text_edit_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case DM_INITIALISE: {
        FORMVARIABLE object;
        if (!form->args.take_variable(object, sizeof(GTEXT), "the text")) return 3;
        state = FORMSTATE{};
        state.object = static_cast<GTEXT*>(object.pointer);
        if (working_copy == nullptr) working_copy = std::make_unique<GTEXT>();
        GTEXT& w = *working_copy;
        w = *state.object;
        load_controls(form, w);
        state.remembered_width = w.style.width;
        state.remembered_colour = w.style.pen_colour;
        state.inherit_width = checked(form, "FP_PWIDTH");
        state.inherit_colour = checked(form, "FP_PCOLOUR");
        update_enabling(form, w);
        return 0;
    }
    case DM_TEXTCHANGED:
    case DM_SPINCHANGED:
    case DM_INTCHANGED:
    case DM_CBSELCHANGE:
    case DM_BUTTONCLICK:
    case DM_COLOURCHANGED:
        on_change(form, static_cast<int>(wparam));
        return 0;
    case DM_STATICPAINT:
        if (working_copy != nullptr) draw_sample(form, *working_copy);
        return 1;
    case DM_UPDATEARGS:
        if (working_copy != nullptr && state.object != nullptr) {
            read_controls(form, *working_copy);
            *state.object = *working_copy;
        }
        return 2;
    case DM_TERMINATE:
        state.object = nullptr;
        return 0;
    default:
        return 0;
    }
}

} // namespace

int run_text_edit_form(GTEXT& text) {
    register_form_callback(TEMPLATE, text_edit_callback);
    GTEXT* object = &text;
    return form_accepted(TEMPLATE, object) ? 1 : 0;
}
