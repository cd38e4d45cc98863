/*
 * Opens the property form that suits the object under the cursor and writes the accepted values
 * back. edit_object_properties picks the editor by the object's run-time type; components and
 * dimensions then use the layer and point to tell a hit on a label or pin from one on the body.
 * Most forms fill local copies, so a cancelled form leaves the object as it was. Accepted edits
 * set the object's change flags and answer 1, which a form accepted with no value altered can do
 * too. While automatic naming is on, components and pads take the next name without a form.
 */
#include "editor/propertyforms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/usermsg.h"
#include "editor/padeditform.h"
#include "editor/pcbeditor.h"
#include "forms/dlgcontrol.h"
#include "forms/fileslct.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "layout/component.h"
#include "layout/dimension.h"
#include "layout/label.h"
#include "layout/layouthooks.h"
#include "layout/libcache.h"
#include "layout/msgtext.h"
#include "layout/netlistpart.h"
#include "layout/package.h"
#include "layout/padobject.h"
#include "layout/padrec.h"
#include "layout/scriptblock.h"
#include "layout/textblock.h"
#include "platform/winuser.h"

namespace {

constexpr int MSG_NO_PROPERTIES = 3083, MSG_NO_PACKAGE = 3084, MSG_RENAME_TERMINAL = 3085;
// Bit in the flags of label_edit_form: the visibility chosen in the form is then ignored.
constexpr int LABEL_KEEP_VISIBILITY = 4;

void mark_changed(LAYOUTOBJECT& o) {
    o.changed = o.erase_pending = o.dirty = 1;
}

// The body of a component: reference, value, package, side, rotation and the locked flag.
int component_form(COMPONENT& c) {
    char reference[LABEL::TEXT_MAX + 1], value[LABEL::TEXT_MAX + 1], package[sizeof c.package_name];
    std::snprintf(reference, sizeof reference, "%s", c.reference_label.text);
    std::snprintf(value, sizeof value, "%s", c.value_label.text);
    std::snprintf(package, sizeof package, "%s", c.package_text());
    const int32_t was_side = c.on_bottom() ? 1 : 0;
    int32_t side = was_side, locked = c.locked;
    TRANSFORM t = c.placement;
    // The remainder of a negative angle is negative in C++, so a turn is added and the remainder
    // taken again: -900 becomes -900 + 3600 = 2700. The form thus starts from 0-3599 tenths of a
    // degree.
    int16_t rotation = static_cast<int16_t>(((t.rotation % 3600) + 3600) % 3600);
    const int16_t was_rotation = rotation;
    if (!form_accepted("cpt_edit", reference, value, package, &side, &rotation, &locked)) return 0;
    // Names differing only in case count as the same package. An unknown name is reported, but the
    // other fields of the form are still applied with the old package kept.
    if (strcasecmp(package, c.package_text()) != 0) {
        auto* found = static_cast<PACKAGE*>(package_cache.get(package, nullptr, 0));
        if (found != nullptr)
            c.package_replaced(c.package, found);
        else
            error_by_id(MSG_NO_PACKAGE, package);
    }
    // A terminal's reference is what other designs know it by: renaming it must be confirmed.
    if (std::strcmp(reference, c.reference_label.text) != 0 && c.part != nullptr &&
        strcasecmp(c.part->device, "TERMINAL") == 0 &&
        !layout_hooks()->ask_question(
            MSG_RENAME_TERMINAL, message_text(MSG_RENAME_TERMINAL, "ss", c.reference_label.text, reference)))
        std::snprintf(reference, sizeof reference, "%s", c.reference_label.text);
    // After a declined terminal rename the buffer holds the old reference again, so this line
    // leaves the name alone while the remaining edits go through.
    c.reference_label.set_text(reference);
    c.value_label.set_text(value);
    c.locked = locked ? 1 : 0;
    // The mirror comes first and the rotation is then added as a difference, so whatever mirroring
    // does to the angle is kept. With no mirror, 2700 changed to 900 in the form gives (2700 + 900
    // - 2700 + 3600) % 3600 = 900.
    if (side != was_side) t.mirror(1);
    if (rotation != was_rotation)
        t.rotation = static_cast<int16_t>((t.rotation + rotation - was_rotation + 3600) % 3600);
    c.set_placement(LAYERSET(side ? LAYER_BOTTOM_SILK : LAYER_TOP_SILK), t);
    mark_changed(c);
    return 1;
}

// A pin of the component: its pad form, with the pin's name (after the reference) and net.
int pin_form(COMPONENT& c, PADREC& pin) {
    // The name shown is what follows the first colon of the description, or the whole description
    // when it has no colon.
    char full[64] = "";
    c.describe_pin(&pin, full, sizeof full, nullptr, 0);
    const char* colon = std::strchr(full, ':');
    return pad_edit_form(pin, 1, colon != nullptr ? colon + 1 : full, pin.net);
}

// Automatic naming wins over the hit test: a click anywhere on the component renames it. Otherwise
// the reference label, the value label and the pins are tried in that order, and the body form is
// the fallback. That form sets the change flags itself, hence its direct return.
int edit_component(COMPONENT& c, LAYERSET layer, int32_t x, int32_t y) {
    if (pcb_editor.automatic_naming) {
        c.reference_label.set_text(next_automatic_name().c_str());
        mark_changed(c);
        return 1;
    }
    LABEL* label = c.label_at(layer, x, y);
    int changed = 0;
    if (label == &c.reference_label)
        changed = label_edit_form(*label, "EDIT PART ID", 0);
    else if (label == &c.value_label)
        changed = label_edit_form(*label, "EDIT PART VALUE", 0);
    else if (PADREC* pin = c.pin_at(layer, x, y))
        changed = pin_form(c, *pin);
    else
        return component_form(c);
    if (changed) mark_changed(c);
    return changed;
}

int edit_pad(PADOBJECT& pad) {
    if (!pcb_editor.automatic_naming) {
        if (pad.pad == nullptr) return 0;
        const int changed = pad_edit_form(*pad.pad, 0, nullptr, pad.pad->net);
        if (changed) mark_changed(pad);
        return changed;
    }
    // Kept in a variable so that the pad and the message get the same name from a single call.
    const std::string name = next_automatic_name();
    pad.set_name(name.c_str());
    // An information message: a plain status message would go at the loop's next turn, unseen.
    info_message("ANG assigned: %s", name.c_str());
    mark_changed(pad);
    return 1;
}

} // namespace

// Edits copies of the label's values and stores them only on acceptance. The label has no change
// flags set here, so the caller must mark the object that owns it. The angle goes back normalised:
// a stored -900 returns as 2700 even if untouched.
int label_edit_form(LABEL& label, const char* title, int flags) {
    char text[LABEL::TEXT_MAX + 1];
    std::snprintf(text, sizeof text, "%s", label.text);
    int32_t visible = label.is_visible() ? 1 : 0;
    int16_t angle = static_cast<int16_t>(((label.placement.rotation % 3600) + 3600) % 3600);
    int32_t height = label.style.height, width = label.style.width;
    if (!form_accepted("label_edit", title, text, &visible, &angle, &height, &width)) return 0;
    label.set_text(text);
    if (!(flags & LABEL_KEEP_VISIBILITY)) label.style.set_visible(visible, 0);
    label.style.set_height(height, 0);
    label.style.set_width(width, 0);
    label.placement.rotation = angle;
    return 1;
}

namespace {

constexpr int ID_IMPORT_TEXT = 400;
// The justification codes of the block form's indexes: horizontal (bits 0-1) left, centre,
// right; vertical (bits 2-3) top, bottom.
constexpr uint8_t HORIZONTAL_CODES[3] = {0, 2, 1};
// These values already sit in bits 2-3, so they are compared with flags & 0xC and combined without
// a shift.
constexpr uint8_t VERTICAL_CODES[2] = {4, 0};

// A code not in the table answers index 0, so horizontal bits of 3 show as left and vertical bits
// of 8 or 12 as top.
int index_of_code(const uint8_t* codes, int n, uint8_t code) {
    for (int i = 0; i < n; ++i)
        if (codes[i] == code) return i;
    return 0;
}

// The text-import button: a text file's contents replace the block's text in the form.
int block_edit_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    // Other messages answer 0. The import command answers 1 even when the file choice is cancelled
    // or the file cannot be opened, and the text then stays as it is.
    if (message != WM_COMMAND || LOWORD(wparam) != ID_IMPORT_TEXT) return 0;
    FILESLCT selector("Import Text", 0, "Text Files/*.txt/All Files/*.*", 1);
    if (selector.open("", nullptr) == nullptr) return 1;
    std::FILE* f = std::fopen(selector.file, "rb");
    if (f == nullptr) return 1;
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    // Only the control's text is replaced; this callback does not touch the block.
    if (DLGCONTROL* props = form->control_by_name("PROPS")) SetWindowText(props->hwnd, text.c_str());
    return 1;
}

} // namespace

int edit_script_block(TEXTBLOCK& block, const char* title) {
    // Registered before the form opens, so that the import button works while it is shown.
    register_form_callback("block_edit", block_edit_callback);
    const uint8_t flags = block.label.flags;
    // The form offers two directions only: 900 and above counts as turned, and acceptance stores
    // exactly 0 or 900. A block at 1800 therefore becomes 900.
    int32_t rotation = (block.label.placement.rotation % 3600 + 3600) % 3600 >= 900 ? 1 : 0;
    int32_t horizontal = index_of_code(HORIZONTAL_CODES, 3, flags & 3);
    int32_t vertical = index_of_code(VERTICAL_CODES, 2, flags & 0xC);
    // The form gets the block itself for its text rather than a copy, which is why no text is
    // copied back below.
    PROPERTYTEXT* text = &block;
    if (!form_accepted("block_edit", title, text, &rotation, &horizontal, &vertical)) return 0;
    TRANSFORM t = block.label.placement;
    t.rotation = static_cast<int16_t>(rotation ? 900 : 0);
    // The upper four flag bits survive and the clamps keep the indexes inside the tables. Flags
    // 0x16 (centre, top) changed to right and bottom give 0x10 | 1 | 0 = 0x11.
    const uint8_t justification =
        static_cast<uint8_t>((flags & ~0xF) | HORIZONTAL_CODES[std::clamp(horizontal, 0, 2)] |
                             VERTICAL_CODES[std::clamp(vertical, 0, 1)]);
    block.label.placement = t;
    block.label.flags = justification;
    return 1;
}

namespace {

// A dimension: its label's own form on a hit on the label, else the dimension form (the label's
// format, the text height and width, the arrowheads' length and width, the unit).
int edit_dimension(DIMENSION& d, LAYERSET layer, int32_t x, int32_t y) {
    int accepted = 0;
    if (d.label_at(layer, x, y) != nullptr) {
        accepted = label_edit_form(d.label, "EDIT DIMENSION", LABEL_KEEP_VISIBILITY);
    } else {
        char format[DIMENSION::FORMAT_MAX + 1];
        std::snprintf(format, sizeof format, "%s", d.format);
        int32_t height = d.label.style.height, width = d.label.style.width;
        int32_t arrow_length = d.arrow_length, arrow_width = d.arrow_width;
        int32_t metric = d.unit == DIMENSION::UNIT_MM ? 1 : 0;
        accepted =
            form_accepted("dim_edit", format, &height, &width, &arrow_length, &arrow_width, &metric) ? 1 : 0;
        if (accepted) {
            std::snprintf(d.format, sizeof d.format, "%s", format);
            d.label.style.set_height(height, 0);
            d.label.style.set_width(width, 0);
            d.arrow_length = arrow_length;
            d.arrow_width = arrow_width;
            d.set_units(metric ? DIMENSION::UNIT_MM : DIMENSION::UNIT_THOU);
        }
    }
    if (!accepted) return 0;
    mark_changed(d);
    // Runs after either form, once the new format and unit are in place.
    d.update_text(0);
    return 1;
}

} // namespace

int edit_object_properties(LAYOUTOBJECT& object, LAYERSET layer, int32_t x, int32_t y) {
    if (auto* d = dynamic_cast<DIMENSION*>(&object)) return edit_dimension(*d, layer, x, y);
    if (auto* c = dynamic_cast<COMPONENT*>(&object)) return edit_component(*c, layer, x, y);
    if (auto* p = dynamic_cast<PADOBJECT*>(&object)) return edit_pad(*p);
    if (auto* b = dynamic_cast<SCRIPTBLOCK*>(&object)) {
        // edit_script_block knows only the text block, so the change flags of the object around it
        // are set here.
        const int changed = edit_script_block(b->block, "EDIT SCRIPT BLOCK");
        if (changed) mark_changed(*b);
        return changed;
    }
    error_by_id(MSG_NO_PROPERTIES);
    return 0;
}
