// The placement modes: components, packages, free pads and pad stacks, 2-D graphics, text,
// symbols and markers. Each mode shows the pane of what it places beside the edit view.
#include "editor/placemodes.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "core/arcdesc.h"
#include "core/pathutil.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "editor/cmdtable.h"
#include "editor/commands.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/selectorpane.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "forms/alert.h"
#include "forms/formopen.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/csmpadstyle.h"
#include "layout/designstyles.h"
#include "layout/dimension.h"
#include "layout/dpadstyle.h"
#include "layout/ecpadstyle.h"
#include "layout/garc.h"
#include "layout/gbox.h"
#include "layout/gcircle.h"
#include "layout/gline.h"
#include "layout/gpath.h"
#include "layout/graphicobject.h"
#include "layout/gsymbol.h"
#include "layout/gtext.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padobject.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/rsmpadstyle.h"
#include "layout/scriptblock.h"
#include "layout/spadstyle.h"
#include "layout/styletable.h"
#include "layout/symbol.h"
#include "layout/track.h"
#include "layout/undosnapshot.h"
#include "view/inputstep.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"
#include "view/viewstate.h"

// Places new objects on the board and makes the styles and parts they need. placement_mode_enter
// chooses the pane, callback and layer bar kind from the mode number; a press then drags a tagged
// object or runs place_new_object, which makes the object, lets the user drag it if it came from a
// pane, and only then attaches or merges it. The forms behind the pane buttons add parts, pad
// styles and pad stacks, then refill the pane and select the new entry. The panes' current entry
// is an untyped pointer, so mode and pane must match.
PLACEMENTPANES placement_panes;
// The kind of the pad mode entered last, 0 to 7. It keeps its value after the mode is left, and
// the new pad style form takes it as its starting choice.
int32_t pad_kind_index = 0;

namespace {

// The pad modes run in the order of the pad kinds, so mode minus 16 is the index into the panes,
// captions and name lists: mode 20 is kind 4, CIRC SMT. The last one, 23, is the stacks.
constexpr int32_t FIRST_PAD_MODE = 16, LAST_PAD_MODE = 23, STACK_MODE = 23;
constexpr int32_t FIRST_GRAPHIC_MODE = 32, MARKER_MODE = 39;

const char* const PAD_PANE_CAPTIONS[PAD_KINDS] = {"CIRC THRU", "SQR THRU", "DIL THRU", "EDGE CONS",
                                                  "CIRC SMT",  "RECT SMT", "POLY SMT", "PAD STACKS"};
// The pad panes' own name lists (the style names of their kind, digit-aware order).
STYLELIST pad_pane_names[PAD_KINDS];

// The placement modes' one command: the picker selection changed.
const CMDENTRY placement_commands[] = {
    {CMD_PICKER_CHANGED, set_stack_layer_kind, 0},
    {0, nullptr, 0},
};

// The layer bar's kind for the mode.
int layer_kind_of(int32_t mode) {
    // The tests go upward, so each needs just its upper bound: mode 17 gives 2, mode 20 gives 3
    // and mode 32 gives 8. A negative result tells placement_mode_enter to ask the selected stack
    // instead.
    if (mode < FIRST_PAD_MODE) return 0;
    if (mode <= 18) return 2;
    if (mode <= 22) return 3;
    if (mode == STACK_MODE) return -1; // chosen by the stack selected
    return 8;
}

bool pad_mode(int32_t mode);
void rebuild_pad_pane(int32_t kind);

} // namespace

void create_placement_panes(HWND frame) {
    PLACEMENTPANES& p = placement_panes;
    p.components = new SELECTORPANE(frame, "C", PANE_COMPONENTS_ID, "COMPONENTS", nullptr, &netlist_parts);
    p.packages = new LIBPICKER(frame, "PL", PANE_PACKAGES_ID, "PACKAGES", nullptr, {}, &package_cache, 0);
    // One index sets the window id, the caption and the name list, so these must stay in the order
    // of the pad kinds.
    for (int i = 0; i < PAD_KINDS; ++i)
        p.pads[i] = new SELECTORPANE(frame, "C!E", PANE_FIRST_PAD_ID + i, PAD_PANE_CAPTIONS[i], nullptr,
                                     &pad_pane_names[i]);
    p.symbols = new LIBPICKER(frame, "PL", PANE_SYMBOLS_ID, "SYMBOLS", nullptr, {}, &symbol_cache, 0);
    p.markers = new LIBPICKER(frame, "", PANE_MARKERS_ID, "MARKERS", "$MKR", {}, &symbol_cache, 0);
}

void destroy_placement_panes() {
    PLACEMENTPANES& p = placement_panes;
    // Cleared before the panes are deleted so that the editor is not left with a pointer to one of
    // them.
    pcb_editor.picker_pane = nullptr;
    delete p.components;
    delete p.packages;
    for (SELECTORPANE*& pane : p.pads) {
        delete pane;
        pane = nullptr;
    }
    delete p.symbols;
    delete p.markers;
    p = PLACEMENTPANES{};
    // The name lists are emptied after the deletes because the pad panes were built with pointers
    // to them.
    for (STYLELIST& names : pad_pane_names)
        empty_list(names);
}

void placement_mode_enter(PCBEDITOR& editor) {
    PLACEMENTPANES& p = placement_panes;
    const int32_t mode = editor.mode;
    SELECTORPANE* pane = nullptr;
    if (mode == MODE_COMPONENTS) {
        pane = p.components;
    } else if (mode == MODE_PACKAGES) {
        pane = p.packages;
    } else if (mode >= FIRST_PAD_MODE && mode <= LAST_PAD_MODE) {
        pad_kind_index = mode - FIRST_PAD_MODE;
        pane = p.pads[pad_kind_index];
        // The pane lists the styles of its kind as the table has them now (the list too: the
        // styles it held may have been replaced since).
        rebuild_pad_pane(pad_kind_index);
    } else if (mode >= FIRST_GRAPHIC_MODE) {
        // The line, box and other drawn modes show the symbols pane too, though make_new_object
        // takes nothing from it for them.
        pane = mode == MARKER_MODE ? p.markers : p.symbols;
    }
    editor.picker_pane = pane;
    if (mode == MODE_COMPONENTS)
        editor.picker_callback = component_pane_button;
    else if (pad_mode(mode))
        editor.picker_callback = pad_pane_button;
    else
        editor.picker_callback = nullptr;
    // These are the modes with something to show before it is placed: 0 and 1, the pad modes 16 to
    // 23, and 37 to 39. Primitives drawn by hand have no preview.
    if (mode <= MODE_PACKAGES || pad_mode(mode) || (mode >= 37 && mode <= MARKER_MODE))
        editor.preview = preview_selected_item;
    if (pane != nullptr) pane->enable_buttons(editor.read_only ? 0 : 0x7);
    const int kind = layer_kind_of(mode);
    if (kind >= 0) {
        if (layer_bar != nullptr) layer_bar->set_kind(kind);
    } else {
        // The refresh comes before set_stack_layer_kind because that call reads the pane's current
        // entry to choose the kind.
        if (pane != nullptr) pane->refresh(nullptr);
        set_stack_layer_kind(editor);
    }
}

namespace {

constexpr int MSG_PART_PLACED = 5889, MSG_NO_PART = 5890, MSG_NO_PACKAGE = 5891, MSG_NO_PAD_STYLE = 5892,
              MSG_NO_SYMBOL = 5893, MSG_NO_MARKER = 5894, MSG_BAD_POLYGON = 5898, MSG_NO_OUTLINE = 5899,
              MSG_REPLACE_STACK = 5900, MSG_STACK_CANNOT_REPLACE = 5901, MSG_REFERENCE_USED = 5902,
              MSG_PACKAGE_NOT_FOUND = 5903, MSG_REPLACE_STYLE = 5904, MSG_READ_ONLY = 5905;
constexpr const char* STYLE_FILE = "DEFAULT.STY";
// The sample text's mark in the preview, and its colours.
constexpr int32_t PREVIEW_MARK_COLOUR = 0xC00000, PREVIEW_TEXT_COLOUR = 0xC0C0C0;
// The pads of new pad styles: 60 th round, square, oblong and edge pads with 32 th holes.
constexpr int32_t NEW_PAD_SIZE = 60 * LENGTH_MIL, NEW_PAD_LENGTH = 100 * LENGTH_MIL,
                  NEW_HOLE_SIZE = 32 * LENGTH_MIL;
// Curves of a traced outline are flattened to within this length.
constexpr int32_t OUTLINE_TOLERANCE = LENGTH_MIL;

// Nonzero while the overview window holds a preview in place of the board. It lets
// preview_selected_item restore the board once and not on each call without a selection.
int32_t preview_on = 0;

bool ctrl_held() {
    return (input_state.modifiers & INPUT_CONTROL) != 0;
}

bool pad_mode(int32_t mode) {
    return mode >= FIRST_PAD_MODE && mode <= LAST_PAD_MODE;
}

POINT pointer_of(const PCBEDITOR& editor) {
    return edit_track != nullptr ? edit_track->snapped : editor.last_pointer;
}

// Where a new object goes: the pointer, the Orientation tool bar's angle, mirrored on the bottom.
TRANSFORM new_placement(const PCBEDITOR& editor) {
    // The position, angle and side are read afresh at each call, so a change on the tool bar or
    // layer bar counts for the next object. Without the tool bar the angle is 0.
    const POINT at = pointer_of(editor);
    const int32_t angle = orientation_toolbar != nullptr ? orientation_toolbar->angle : 0;
    return TRANSFORM{at.x, at.y, static_cast<int16_t>(angle),
                     static_cast<int16_t>(layer_bar_layer().is_bottom() ? 1 : 0)};
}

// Components go on Top Silk when the layer bar's layers hold it, else on Bottom Silk.
LAYERSET component_layer() {
    return LAYERSET(static_cast<uint32_t>(layer_bar_layer().has_layer(LAYER_TOP_SILK) ? LAYER_TOP_SILK
                                                                                      : LAYER_BOTTOM_SILK));
}

const char* first_graphic_style_name() {
    NAMEDGSTYLE* s = first_graphic_style();
    return s != nullptr ? s->name : "DEFAULT";
}

// The graphic style of a new path: the second one on the board layers, the first elsewhere.
const char* path_style_name(LAYERSET layer) {
    // The layer set is judged by its first layer alone. With two styles, a set starting at layer 3
    // takes the second style and one starting at layer 30 the first; with a single style both take
    // the first.
    const uint32_t first = layer.first();
    if (first <= 25 && graphic_styles.count() > 1)
        return static_cast<NAMEDGSTYLE*>(graphic_styles.at(1))->name;
    return first_graphic_style_name();
}

// The pad pane of the current kind lists the styles of that kind afresh.
void rebuild_pad_pane(int32_t kind) {
    STYLELIST& names = pad_pane_names[kind];
    // Emptied before it is collected again, so no entry is doubled and no pointer to a replaced
    // style remains. The pane reads the list in fill_list, which therefore comes last.
    empty_list(names);
    pad_styles.collect_type(kind, names);
    if (placement_panes.pads[kind] != nullptr) placement_panes.pads[kind]->fill_list();
}

void select_in_pad_pane(int32_t kind, const char* name) {
    if (placement_panes.pads[kind] != nullptr) placement_panes.pads[kind]->select(name, 1);
}

// The pins of the new object against those of the found one: whether a pair shares its place
// and a layer, with the indexes of the first such pair.
bool coinciding_pins(LAYOUTOBJECT& made, LAYOUTOBJECT& found, int32_t& made_index, int32_t& found_index) {
    PADREC *a = nullptr, *b = nullptr;
    int32_t na = 0, nb = 0;
    made.get_pins(a, na);
    found.get_pins(b, nb);
    if (a == nullptr || b == nullptr) return false;
    // Places are compared for exact equality, without a tolerance: pins one unit apart do not
    // coincide. The layers must also meet, so surface pads on opposite sides at the same spot are
    // no pair.
    for (int32_t i = 0; i < na; ++i)
        for (int32_t k = 0; k < nb; ++k)
            if (a[i].x == b[k].x && a[i].y == b[k].y && a[i].layers.intersects(b[k].layers)) {
                made_index = i;
                found_index = k;
                return true;
            }
    return false;
}

// Every other object with a pin where one of the component's pins is, on a common layer, leaves
// the design (to the deleted list: Undo brings it back).
void remove_objects_under_pins(LAYOUTOBJECT& component) {
    PADREC* pins = nullptr;
    int32_t n = 0;
    component.get_pins(pins, n);
    // The test for zero matters for the call below: the negative count asks about n pins, while an
    // index from 0 up replaces a pin, and -0 would be index 0.
    if (pins == nullptr || n <= 0) return;
    // The objects are gathered first and detached afterwards, because detaching takes them out of
    // the list being walked.
    std::vector<LAYOUTOBJECT*> doomed;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (o != &component && o->update_pin(-n, pins)) doomed.push_back(o);
    for (LAYOUTOBJECT* o : doomed)
        o->detach();
}

// The new object joins the design, or merges with the object under the pointer (pins of a new
// package or pad). Whether the new object itself stays.
bool merge_or_attach(PCBEDITOR& editor, LAYOUTOBJECT* made) {
    // Takes over the new object: on true it is in the design, on false it has been deleted and the
    // caller must not touch it again.
    const POINT at = pointer_of(editor);
    LAYOUTOBJECT* found =
        object_list.hit_test(LAYERSET(LAYERSET_ALL_COPPER), at.x, at.y, editor.hit_tolerance);
    int32_t mine = -1, theirs = -1;
    // The pins are compared last, after found is known not to be null, and the two indexes are
    // valid just when this whole test holds.
    const bool merging = found != nullptr && found != made &&
                         (editor.mode == MODE_PACKAGES || pad_mode(editor.mode)) &&
                         coinciding_pins(*made, *found, mine, theirs);
    if (!merging) {
        made->attach();
        return true;
    }
    // The object already there is offered the new package first. If it accepts, the new component
    // is not needed. Otherwise the component is attached and whatever has pins under its own is
    // removed.
    if (editor.mode == MODE_PACKAGES) {
        auto* component = static_cast<COMPONENT*>(made);
        if (found->package_replaced(nullptr, component->package) == 1) {
            delete made;
            return false;
        }
        made->attach();
        remove_objects_under_pins(*made);
        return true;
    }
    // A pad dropped on a pin becomes that pin's pad.
    PADREC* pads = nullptr;
    int32_t n = 0;
    made->get_pins(pads, n);
    // The call gets a pointer into the new object's own pads, so the object can be deleted only
    // after it.
    found->update_pin(theirs, &pads[mine]);
    delete made;
    return false;
}

// A primitive drawn with the rubber band for the graphic modes (null when cancelled).
GOBJECT* draw_primitive(PCBEDITOR& editor, LAYERSET layer) {
    // Gives the caller a new primitive it must own. Null covers a missing view, a cancelled
    // drawing and a mode that draws nothing.
    if (edit_view == nullptr || edit_track == nullptr) return nullptr;
    WINDVC& view = *edit_view;
    MOUSETRACK& track = *edit_track;
    switch (editor.mode) {
    case 32: {
        SEGMENT s;
        if (!rubber_band_line(s, view, track)) return nullptr;
        return new GLINE(s, first_graphic_style_name());
    }
    case 33: {
        BOX b;
        if (!drag_box(b, view, track, 0)) return nullptr;
        return new GBOX(b, first_graphic_style_name());
    }
    case 34: {
        CIRCLEDESC c;
        if (!rubber_band_circle(c, view, track)) return nullptr;
        return new GCIRCLE(c.centre.x, c.centre.y, c.radius, first_graphic_style_name());
    }
    case 35: {
        ARCDESC a;
        if (!rubber_band_arc(a, view, track, 0)) return nullptr;
        return new GARC(a, first_graphic_style_name());
    }
    case 36: {
        PATH path;
        const POINT start = pointer_of(editor);
        if (!rubber_band_path(path, view, track, nullptr, &start)) return nullptr;
        return new GPATH(path, path_style_name(layer));
    }
    default:
        return nullptr;
    }
}

// The object the mode makes at the pointer, or null (refused with its message, or cancelled).
LAYOUTOBJECT* make_new_object(PCBEDITOR& editor, bool& from_pane) {
    const TRANSFORM t = new_placement(editor);
    const LAYERSET layer = layer_bar_layer();
    SELECTORPANE* pane = editor.picker_pane;
    // The pointer has no type of its own; each branch below casts it to what the mode's pane
    // lists. Showing a different pane for a mode would make these casts wrong.
    void* chosen = pane != nullptr ? pane->current() : nullptr;
    const int32_t mode = editor.mode;
    // Objects picked from a pane still need a place, so the caller drags them. Text goes straight
    // to the pointer, and drawn primitives and dimensions already have their place from the rubber
    // band.
    from_pane = mode == MODE_COMPONENTS || mode == MODE_PACKAGES || pad_mode(mode) || mode == 38 ||
                mode == MARKER_MODE;
    if (mode == MODE_COMPONENTS) {
        auto* part = static_cast<NETLISTPART*>(chosen);
        if (part == nullptr) {
            error_by_id(MSG_NO_PART);
            return nullptr;
        }
        // A netlist part stands for one component, so a part that already has one is refused. The
        // package is tested next because the component is built from it.
        if (part->component != nullptr) {
            error_by_id(MSG_PART_PLACED, part->reference);
            return nullptr;
        }
        if (part->package == nullptr) {
            error_by_id(MSG_PACKAGE_NOT_FOUND, part->reference);
            return nullptr;
        }
        return new COMPONENT(part, component_layer(), t);
    }
    if (mode == MODE_PACKAGES) {
        // The library panes hand out LIBITEM pointers, so the untyped pointer is cast to that
        // first and then down to PACKAGE. Casting straight to PACKAGE would skip any adjustment
        // between base and derived class.
        auto* package = static_cast<PACKAGE*>(static_cast<LIBITEM*>(chosen));
        if (package == nullptr) {
            error_by_id(MSG_NO_PACKAGE);
            return nullptr;
        }
        return new COMPONENT(ctrl_held() ? package->name() : "", "", package, component_layer(), t);
    }
    if (pad_mode(mode)) {
        auto* style = static_cast<STYLE*>(chosen);
        // A pad refers to its style by its index in the table. A style that is no longer in the
        // table gives -1 and is treated like no selection.
        const int32_t index = style != nullptr ? pad_styles.index_of(style, -1) : -1;
        if (index < 0) {
            error_by_id(MSG_NO_PAD_STYLE);
            return nullptr;
        }
        // The angle goes in the low 16 bits and the mirror in the high 16: angle 90 mirrored is
        // 0x0001005A. The casts through uint16_t keep a negative angle from spreading into the
        // mirror half.
        const uint32_t orientation = static_cast<uint16_t>(t.rotation) |
                                     (static_cast<uint32_t>(static_cast<uint16_t>(t.mirror_flags)) << 16);
        return new PADOBJECT(layer, t.x, t.y, orientation, static_cast<uint16_t>(index));
    }
    if (mode >= 32 && mode <= 36) {
        GOBJECT* g = draw_primitive(editor, layer);
        return g != nullptr ? new GRAPHICOBJECT(layer, g) : nullptr;
    }
    if (mode == 37) {
        if (ctrl_held()) {
            auto* block = new SCRIPTBLOCK(layer, t.x, t.y, "");
            // Both kinds of text start out empty, so one that is still empty once it has been made
            // or edited counts as cancelled and is deleted.
            if (block->block.length() == 0) {
                delete block;
                return nullptr;
            }
            return block;
        }
        auto* text = new GTEXT(t, first_graphic_style_name(), "");
        text->edit_style();
        if (text->text[0] == '\0') {
            delete text;
            return nullptr;
        }
        return new GRAPHICOBJECT(layer, text);
    }
    if (mode == 38 || mode == MARKER_MODE) {
        auto* symbol = static_cast<SYMBOL*>(static_cast<LIBITEM*>(chosen));
        if (symbol == nullptr) {
            error_by_id(mode == 38 ? MSG_NO_SYMBOL : MSG_NO_MARKER);
            return nullptr;
        }
        return new GRAPHICOBJECT(layer, new GSYMBOL(t, symbol));
    }
    if (mode == 40) {
        SEGMENT s;
        if (edit_view == nullptr || edit_track == nullptr || !rubber_band_line(s, *edit_view, *edit_track))
            return nullptr;
        return new DIMENSION(layer, s.a, s.b);
    }
    return nullptr;
}

} // namespace

int edit_style_saving(STYLE& style, int offer_save) {
    STYLEEDITCONTEXT context;
    context.save_to_file = offer_save;
    std::snprintf(context.file_name, sizeof context.file_name, "%s", STYLE_FILE);
    return style.edit_and_save(context);
}

namespace {

// The stack selected in the stacks pane, when it is one.
PADSTACK* selected_stack() {
    SELECTORPANE* pane = placement_panes.pads[PAD_KINDS - 1];
    auto* style = pane != nullptr ? static_cast<STYLE*>(pane->current()) : nullptr;
    // The type code is tested before the cast, because set_stack_layer_kind goes on to call a
    // member of PADSTACK.
    if (style == nullptr || style->type_code() != STYLE_STACK) return nullptr;
    return static_cast<PADSTACK*>(style);
}

// The silk tracks of one silk layer (Top Silk while the layer bar shows Top Copper, else Bottom
// Silk) that begin or end inside the new object are marked changed and their nets queued for
// rebuilding; nothing in a Gerber view or on a board without silk tracks.
void mark_silk_tracks(PCBEDITOR& editor, LAYOUTOBJECT& made) {
    char base[DOC_PATH_SIZE] = "";
    path_base_name(base, sizeof base, editor.file_name);
    if (strcasecmp(base, "GERBVIEW") == 0) return;
    bool any = false;
    // A first pass only asks whether there is silk at all, so a board without it returns before
    // bounds are worked out.
    for (const int layer : {LAYER_TOP_SILK, LAYER_BOTTOM_SILK})
        copper_store.for_each_track(layer, [&](TRACK*) { any = true; });
    if (!any) return;
    // This asks for Top Copper exactly, not for a set containing it: with Top Copper and another
    // layer together, Bottom Silk is taken.
    const int layer = layer_bar_layer() == LAYERSET(static_cast<uint32_t>(LAYER_TOP_COPPER))
                          ? LAYER_TOP_SILK
                          : LAYER_BOTTOM_SILK;
    BOX bounds;
    made.get_bounds(bounds, 0);
    copper_store.for_each_track(layer, [&](TRACK* t) {
        // One end inside the bounds is enough. A track that crosses the object with both ends
        // outside is not marked.
        if (!bounds.contains(t->first()) && !bounds.contains(t->last())) return;
        t->flags |= TRACK_CHANGED;
        connection_list.mark_net_dirty(t->net);
    });
}

} // namespace

int set_stack_layer_kind(PCBEDITOR& editor) {
    if (editor.mode != STACK_MODE) return 1;
    PADSTACK* stack = selected_stack();
    // Without a selected stack the kind is 4, the same as for a stack with a hole. Just a stack
    // without a hole gives 3.
    const int kind = stack == nullptr || stack->has_hole() ? 4 : 3;
    if (layer_bar != nullptr) layer_bar->set_kind(kind);
    return 1;
}

int place_new_object(PCBEDITOR& editor) {
    bool from_pane = false;
    LAYOUTOBJECT* made = make_new_object(editor, from_pane);
    if (made == nullptr) return 0;
    // Set before the drag, so the object has its units while it is being moved.
    made->set_units(view_state.metric_units ? LENGTH_MM : LENGTH_MIL);
    // The object is not in the design yet and no undo step is open, so a cancelled drag needs just
    // the delete. The editor's pointers to it are cleared first.
    if (from_pane && !editor.drag_object(made, nullptr, 0)) {
        // A cancelled drag places nothing.
        if (editor.current_object == made) editor.current_object = nullptr;
        if (editor.edited_object == made) editor.edited_object = nullptr;
        delete made;
        editor.redraw_changes();
        return 0;
    }
    // Cleared before the merge, which may delete the object and would leave this pointer dangling.
    if (editor.current_object == made) editor.current_object = nullptr;
    // Opened after the drag and before the first change to the design, so the step to undo is the
    // placing itself.
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    if (merge_or_attach(editor, made)) mark_silk_tracks(editor, *made);
    editor.redraw_changes();
    if (editor.picker_pane != nullptr) editor.picker_pane->refresh(nullptr);
    return 1;
}

int placement_mode_press(PCBEDITOR& editor) {
    if (editor.read_only) {
        error_by_id(MSG_READ_ONLY);
        return 0;
    }
    const POINT at = pointer_of(editor);
    LAYOUTOBJECT* hit = object_list.hit_test(layer_bar_layer(), at.x, at.y, editor.hit_tolerance);
    // An untagged object under the pointer does not stop the placing. That is what lets a pad or
    // package be dropped on an existing pin and merge with it.
    if (hit != nullptr && hit->tagged) return editor.drag_object(hit, nullptr, 1);
    return place_new_object(editor);
}

void preview_selected_item(PCBEDITOR& editor) {
    if (overview == nullptr) return;
    SELECTORPANE* pane = editor.picker_pane;
    void* chosen = pane != nullptr ? pane->current() : nullptr;
    const int32_t mode = editor.mode;
    TRANSFORM t = new_placement(editor);
    // The item is shown about the origin, so of the placement just the angle and the mirror are
    // kept.
    t.x = t.y = 0;
    // The newly selected stack may differ in having a hole, so the layer bar is set before its
    // layers are read for the preview pad below.
    if (mode == STACK_MODE) set_stack_layer_kind(editor);
    // Text mode shows a fixed sample and needs no selection. In the other modes an empty selection
    // brings the board back if a preview had replaced it.
    if (chosen == nullptr && mode != 37) {
        if (preview_on) {
            editor.update_overview();
            editor.redraw_view(*overview);
            editor.overview_stale = 0;
            preview_on = 0;
        }
        return;
    }
    DVC& view = *overview;
    if (mode == MODE_COMPONENTS) {
        auto* part = static_cast<NETLISTPART*>(chosen);
        if (part->package == nullptr) return;
        part->package->draw(t, &view);
    } else if (mode == MODE_PACKAGES || mode == 38 || mode == MARKER_MODE) {
        static_cast<LIBITEM*>(chosen)->draw(t, &view);
    } else if (pad_mode(mode)) {
        const int32_t index = pad_styles.index_of(static_cast<STYLE*>(chosen), -1);
        if (index < 0) return;
        const uint32_t orientation = static_cast<uint16_t>(t.rotation);
        PADOBJECT pad(layer_bar_layer(), 0, 0, orientation, static_cast<uint16_t>(index));
        BOX b;
        pad.get_bounds(b, 0);
        // Grows the page by half of the 60 th pad size, 30 th, so that the pad does not touch the
        // edge.
        b.inflate(NEW_PAD_SIZE / 2);
        view.begin_page(b, 0, 0);
        pad.draw(view, 0);
        view.end_page();
    } else if (mode == 37) {
        GTEXT sample(TRANSFORM{0, 0, t.rotation, 0}, first_graphic_style_name(), "TEXT");
        BOX b;
        sample.bounds(b);
        b.inflate(4 * LENGTH_MIL);
        view.begin_page(b, 0, 0);
        NAMEDGSTYLE* style = first_graphic_style();
        GSTYLE pen = style != nullptr ? style->style : GSTYLE{};
        view.line(SEGMENT{POINT{-2, -2}, POINT{2, 2}}, pen, PREVIEW_MARK_COLOUR);
        view.line(SEGMENT{POINT{-2, 2}, POINT{2, -2}}, pen, PREVIEW_MARK_COLOUR);
        // The angle is already in the sample's own placement, so it is drawn here with a zero
        // transform.
        sample.draw(TRANSFORM{0, 0, 0, 0}, view, PREVIEW_TEXT_COLOUR);
        view.end_page();
    } else {
        return;
    }
    // Reached just when something was drawn. The stale mark records that the overview no longer
    // shows the board.
    preview_on = 1;
    editor.overview_stale = 1;
}

bool placement_preview_shown() {
    return preview_on != 0;
}

int new_component_form(PCBEDITOR& editor) {
    char reference[NETLISTPART::REFERENCE_MAX + 1] = "";
    char value[NETLISTPART::VALUE_MAX + 1] = "";
    char package_name[LIBITEM::NAME_CHARS + 1] = "";
    // The form writes into the three buffers. A value may be left empty, but a reference and a
    // package name are required.
    const FORM_RESULT* r = form_open("ed_ncf", reference, value, package_name).result;
    if (r == nullptr || !r->accepted || reference[0] == '\0' || package_name[0] == '\0') return 0;
    // Both part lists are keyed by the reference, so a second part of that name is refused before
    // anything is made.
    if (netlist_parts.find(reference) != nullptr) {
        error_by_id(MSG_REFERENCE_USED, reference);
        return 0;
    }
    // Held by a unique_ptr until the package is found, so the early return below frees the part.
    auto part = std::make_unique<NETLISTPART>(reference);
    auto* package = static_cast<PACKAGE*>(package_cache.get(package_name, nullptr, 0));
    if (package == nullptr) {
        error_by_id(MSG_PACKAGE_NOT_FOUND, package_name);
        return 0;
    }
    part->set_value(value);
    part->set_package(package);
    part->clear_pin_map();
    // From here the raw pointer is shared: both lists hold the same part, keyed by the reference
    // stored inside it.
    NETLISTPART* kept = part.release();
    netlist_parts.insert(kept->reference, kept);
    unplaced_parts.insert(kept->reference, kept);
    if (editor.mode != MODE_COMPONENTS) {
        // The mode is switched before the selection, because entering the mode is what installs
        // the pane in which the part is selected.
        editor.set_mode(MODE_COMPONENTS);
        if (placement_panes.components != nullptr) placement_panes.components->select(kept->reference, 1);
    } else if (placement_panes.components != nullptr) {
        placement_panes.components->select(kept->reference, 1);
    }
    return 1;
}

void apply_changed_style(PCBEDITOR& editor, STYLE* style) {
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    // Each object is told of the style before the repaint, so that it is drawn from the changed
    // style.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        o->style_changed(style);
    // The pads and tracks drawn from the style: the whole board is drawn again.
    if (editor.change_draw.is_empty())
        editor.change_draw = editor.work_area;
    else
        editor.change_draw.unite(editor.work_area);
    editor.redraw_changes();
}

int new_pad_style_form(PCBEDITOR& editor) {
    char name[STYLE_NAME_MAX + 1] = "";
    // Coming from the stacks pane, whose kind this form can't make, the choice starts at kind 0.
    int32_t kind = pad_kind_index < STYLE_STACK ? pad_kind_index : 0;
    const FORM_RESULT* r = form_open("ed_npf", name, &kind).result;
    // The upper bound matters to the switch below, where the default branch makes a polygonal pad
    // and must be reached by kind 6 alone.
    if (r == nullptr || !r->accepted || name[0] == '\0' || kind < 0 || kind > 6) return 0;
    if (pad_styles.find(name, -1) >= 0 && !alert_ask_id(MSG_REPLACE_STYLE, name)) return 0;
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    std::unique_ptr<STYLE> style;
    switch (kind) {
    case 0:
        style = std::make_unique<CPADSTYLE>(name, NEW_PAD_SIZE, NEW_HOLE_SIZE);
        break;
    case 1:
        style = std::make_unique<SPADSTYLE>(name, NEW_PAD_SIZE, NEW_HOLE_SIZE);
        break;
    case 2:
        style = std::make_unique<DPADSTYLE>(name, NEW_PAD_LENGTH, NEW_PAD_SIZE, NEW_HOLE_SIZE);
        break;
    case 3:
        style = std::make_unique<ECPADSTYLE>(name, NEW_PAD_SIZE, NEW_PAD_LENGTH);
        break;
    case 4:
        style = std::make_unique<CSMPADSTYLE>(name, NEW_PAD_SIZE);
        break;
    case 5:
        style = std::make_unique<RSMPADSTYLE>(name, NEW_PAD_SIZE, NEW_PAD_LENGTH);
        break;
    default: {
        // A polygonal pad traced from the tagged objects, its origin at a "$MKRORIGIN" marker.
        PATH outline;
        if (!object_list.trace_outline(1, LAYERSET(0xFFFFFFFFu), outline)) {
            alert_warning_id(MSG_NO_OUTLINE);
            layout_undo_checkpoint(editor, UNDO_ABANDON);
            return 0;
        }
        BOX bounds = outline.bounds;
        // The centre of the outline serves as origin unless a marker is found: x1 = 100 and x2 =
        // 300 give 200. Halving the difference avoids the sum x1 + x2, which could overflow.
        POINT origin{bounds.x1 + (bounds.x2 - bounds.x1) / 2, bounds.y1 + (bounds.y2 - bounds.y1) / 2};
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
            // An untagged marker is ignored, and of several tagged ones the first in the list with
            // a placement sets the origin.
            if (!o->tagged) continue;
            const char* symbol = o->get_property("SYMBOL");
            TRANSFORM at{0, 0, 0, 0};
            if (symbol != nullptr && std::strcmp(symbol, "$MKRORIGIN") == 0 && o->get_placement(at)) {
                origin = POINT{at.x, at.y};
                break;
            }
        }
        POLYGON shape;
        outline.to_polygon(shape, OUTLINE_TOLERANCE);
        auto pad = std::make_unique<PSMPADSTYLE>(name);
        pad->set_shape(shape, origin);
        // Checked while the pad is still owned here, so a rejected shape is freed on return and
        // never reaches the style table.
        if (!pad->is_valid()) {
            alert_warning_id(MSG_BAD_POLYGON);
            layout_undo_checkpoint(editor, UNDO_ABANDON);
            return 0;
        }
        style = std::move(pad);
        break;
    }
    }
    // The result is not looked at: leaving the form without changes still adds the style with the
    // sizes given above.
    edit_style_saving(*style, 1);
    STYLE* made = style.get();
    // On failure the unique_ptr still owns the style and frees it. It is released just after the
    // table has accepted it, and the plain pointer serves the steps that follow.
    if (pad_styles.add_or_replace(made) < 0) {
        layout_undo_checkpoint(editor, UNDO_ABANDON);
        return 0;
    }
    style.release();
    // Kind 4 leads to mode 20. The list is rebuilt before the selection so that the new name is
    // there to be found.
    editor.set_mode(FIRST_PAD_MODE + kind);
    rebuild_pad_pane(kind);
    select_in_pad_pane(kind, made->name());
    apply_changed_style(editor, made);
    return 1;
}

int new_pad_stack_form(PCBEDITOR& editor) {
    char name[STYLE_NAME_MAX + 1] = "";
    int32_t from_selected = 0;
    const FORM_RESULT* r = form_open("ed_nsf", name, &from_selected).result;
    if (r == nullptr || !r->accepted || name[0] == '\0') return 0;
    const int32_t existing = pad_styles.find(name, -1);
    if (existing >= 0) {
        auto* old = static_cast<STYLE*>(pad_styles.at(existing));
        // A stack may replace another stack, after a question, but not a pad style of another kind
        // that has the same name.
        if (old->type_code() != STYLE_STACK) {
            alert_warning_id(MSG_STACK_CANNOT_REPLACE, name);
            return 0;
        }
        if (!alert_ask_id(MSG_REPLACE_STACK, name)) return 0;
    }
    // Opened after the questions, so a refused or declined name returns with nothing to abandon.
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    // The option starts every layer of the stack with the pad style selected in the pad pane.
    PADSTYLE* base = nullptr;
    // The stacks pane is left out because its entries are stacks, and the cast below needs a plain
    // pad style. In the other cases base stays null.
    if (from_selected && editor.picker_pane != nullptr && pad_mode(editor.mode) && editor.mode != STACK_MODE)
        base = static_cast<PADSTYLE*>(static_cast<STYLE*>(editor.picker_pane->current()));
    auto stack = std::make_unique<PADSTACK>(name, base);
    edit_style_saving(*stack, 1);
    STYLE* made = stack.get();
    if (pad_styles.add_or_replace(made) < 0) {
        layout_undo_checkpoint(editor, UNDO_ABANDON);
        return 0;
    }
    stack.release();
    editor.set_mode(STACK_MODE);
    rebuild_pad_pane(STYLE_STACK);
    select_in_pad_pane(STYLE_STACK, made->name());
    apply_changed_style(editor, made);
    // Run once the new stack is selected, so that the layer bar follows its hole and not that of
    // the stack selected before.
    set_stack_layer_kind(editor);
    return 1;
}

void pad_pane_button(PCBEDITOR& editor, int button) {
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    int changed = 0;
    // The buttons arrive as bits: bit 1 makes a new style or stack, according to the pane's kind,
    // and bit 2 edits the selected one. If both are set, the first wins.
    if (button & 1) {
        changed = pad_kind_index < STYLE_STACK ? new_pad_style_form(editor) : new_pad_stack_form(editor);
    } else if (button & 2) {
        auto* style =
            editor.picker_pane != nullptr ? static_cast<STYLE*>(editor.picker_pane->current()) : nullptr;
        if (style != nullptr && edit_style_saving(*style, 0)) {
            // The name is copied after the edit and before the list is rebuilt, so the entry is
            // selected again under the name it has now.
            const std::string name = style->name();
            rebuild_pad_pane(pad_kind_index);
            select_in_pad_pane(pad_kind_index, name.c_str());
            apply_changed_style(editor, style);
            changed = 1;
        }
    }
    // A cancelled form leaves no empty undo step behind.
    if (!changed) layout_undo_checkpoint(editor, UNDO_ABANDON);
    // Run on the cancelled path too. Outside the stacks mode it returns at once.
    set_stack_layer_kind(editor);
}

void component_pane_button(PCBEDITOR& editor, int button) {
    if (button & 1) new_component_form(editor);
}

int cmd_new_component(PCBEDITOR& editor) {
    return new_component_form(editor);
}
int cmd_new_pad_style(PCBEDITOR& editor) {
    return new_pad_style_form(editor);
}
int cmd_new_pad_stack(PCBEDITOR& editor) {
    return new_pad_stack_form(editor);
}
// The placement modes: the enter callback chooses the pane; the right button tags and deletes.
void setup_placement_mode(PCBEDITOR& editor) {
    // Only what is the same for all placement modes is set here. The pane, its callback and the
    // preview depend on the mode number and are set by placement_mode_enter.
    editor.mode_enter = placement_mode_enter;
    editor.left_button = placement_mode_press;
    editor.right_button = mode_tag_or_delete;
    editor.mode_commands = placement_commands;
    editor.tag_layer = -1;
    editor.tag_kinds = 0xFFFFFFFF;
}
