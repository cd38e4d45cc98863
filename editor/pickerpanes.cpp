// The picker panes, their buttons, and the ratsnest mode's presses.
#include "editor/pickerpanes.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/usermsg.h"
#include "editor/cmdtable.h"
#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/selectorpane.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "forms/formopen.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/designfile.h"
#include "layout/layoutobject.h"
#include "layout/msgtext.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "layout/track.h"
#include "layout/undosnapshot.h"
#include "routing/gateswap.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"

// Turns presses and pane picks in the ratsnest, nets and components picker modes into tagging,
// joining, splitting and swapping. picker_pane_enter puts the mode's pane and callback into the
// editor, and the callback later reads that pane's current entry. A ratsnest press finds the pin,
// gathers its connections and lets their tags decide what happens. Changes to nets are made after
// an undo checkpoint, then repainted and shown again in the nets pane. The panes exist between
// create_picker_panes and destroy_picker_panes, and the functions that use them test for null.
PICKERPANES picker_panes;

namespace {

constexpr int MSG_NO_NETLIST_FILE = 3076;
constexpr int MSG_USER_NAMED_NET = 3077;
constexpr int MSG_CONNECTION_REFUSED = 3078;
constexpr int MSG_NOT_PLACED_NO_PACKAGE = 3081;
constexpr int MSG_NOT_PLACED = 3082;
constexpr int MSG_READ_ONLY = 3088;

// The zoom to a picked part leaves this much round it.
constexpr int32_t PART_ZOOM_MARGIN = 2540000;
constexpr LAYERSET EVERY_LAYER{0xFFFFFFFFu};

// Every pin of every live object.
template <class F> void for_each_pin(F f) {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        PADREC* first = nullptr;
        int32_t n = 0;
        // An object without pins, or one that hands back a null array, is passed over, and pins
        // marked deleted are skipped one by one, so f gets live pins.
        if (o->get_pins(first, n) && first != nullptr)
            for (int32_t i = 0; i < n; ++i)
                if (!first[i].is_deleted()) f(&first[i]);
    }
}

// The pin of an object under the point, else a free pad or via of the copper store.
PADREC* pad_under(const PCBEDITOR& editor, POINT at, bool pins_only) {
    // Pins of objects come first, so where a pin and a free via overlap the pin is the one
    // returned. With pins_only the search ends here, and null means no pin.
    if (PADREC* pin = object_list.pin_at(EVERY_LAYER, at.x, at.y)) return pin;
    if (pins_only) return nullptr;
    // The box grown by the tolerance just gathers candidates. The hit test below, made at the
    // exact point, decides, and the first pad to pass it wins.
    BOX near = BOX::from_corners(at, at);
    near.inflate(editor.hit_tolerance);
    std::vector<PADREC*> pads;
    copper_store.pads_in_box(near, pads);
    for (PADREC* pad : pads)
        if (pad->hit_test(EVERY_LAYER, at.x, at.y)) return pad;
    return copper_store.pad_at_point(EVERY_LAYER, at);
}

// The live connections at the pin that are not routed (state 3).
std::vector<CONNECTION*> connections_at(const PADREC* pin) {
    std::vector<CONNECTION*> out;
    for (int32_t i = 0; i < connection_list.count(); ++i) {
        CONNECTION* c = connection_list.at(i);
        if (!c->is_gone() && c->has_end(pin) && c->kind() != CONNECTION_FAILED) out.push_back(c);
    }
    return out;
}

// An empty list gives false, which is how a press on a pin without connections ends up in
// add_connection.
bool any_tagged(const std::vector<CONNECTION*>& list) {
    for (const CONNECTION* c : list)
        if (c->kind() == CONNECTION_TAGGED) return true;
    return false;
}

// A rubber-band line from the pin to a second pin joins their nets.
int add_connection(PCBEDITOR& editor, PADREC* pin) {
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    SEGMENT line{};
    if (!rubber_band_line(line, *edit_view, *edit_track)) return 0;
    // The first pin is known from the press, so just the far end of the line is looked up. Ending
    // on empty board or back on the same pin changes nothing.
    PADREC* other = object_list.pin_at(EVERY_LAYER, line.b.x, line.b.y);
    if (other == nullptr || other == pin) return 0;
    // The checkpoint comes before the join because the join is what changes the design. A refused
    // join abandons it again, so the failed try leaves no step to undo.
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    if (!join_pad_nets(pin, other)) {
        error_by_id(MSG_CONNECTION_REFUSED);
        layout_undo_checkpoint(editor, UNDO_ABANDON);
        return 0;
    }
    editor.redraw_changes();
    refresh_nets_pane();
    return 1;
}

// The pin's connections carried with its outline to another pin: a swap when the two pins are
// equivalent, else the connections move to the new pin (not on user-named nets).
int move_connections(PCBEDITOR& editor, PADREC* pin, const std::vector<CONNECTION*>& collected) {
    if (netlist_file_missing(editor)) {
        error_by_id(MSG_NO_NETLIST_FILE);
        return 0;
    }
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    // The connections are shown highlighted while the pin's outline is carried.
    BOX shown = pin->extent_of(0);
    // The connections are drawn straight onto the view, so their boxes are added up here to know
    // afterwards which area must be repainted to remove the highlight.
    for (CONNECTION* c : collected) {
        c->draw(*edit_view, 4, 1, 0);
        shown.unite(BOX::from_corners(c->point_a, c->point_b));
    }
    POINT offset{0, 0};
    const int dropped = drag_outline(pin->extent_of(0), pin->centre(), offset, *edit_view, *edit_track);
    int done = 0;
    // The offset is the distance carried, not a position: a pin at (1000, 2000) with offset (300,
    // -500) looks for another pin at (1300, 1500). A cancelled drag leaves other null and falls
    // through to the clean-up.
    PADREC* other = dropped ? object_list.pin_at(EVERY_LAYER, pin->x + offset.x, pin->y + offset.y) : nullptr;
    if (other != nullptr && other != pin) {
        // The swap is tried before the test for user-named nets, so equivalent pins can be
        // exchanged on named nets too. The name test stops just the moving of connections.
        if (can_swap_pins(pin, other, SWAP_GATES)) {
            layout_undo_checkpoint(editor, UNDO_BEGIN);
            swap_pins(pin, other);
            done = 1;
        } else if (net_is_user_named(pin->net) || net_is_user_named(other->net)) {
            error_by_id(MSG_USER_NAMED_NET);
        } else {
            layout_undo_checkpoint(editor, UNDO_BEGIN);
            for (CONNECTION* c : collected) {
                // The far end is read before the split, since the connection is not consulted
                // after it. For a connection from A to B carried from A to C, the net is split at
                // A-B and then B is joined with C.
                PADREC* far_end = c->end_a == pin ? c->end_b : c->end_a;
                split_net_at_connection(c);
                join_pad_nets(far_end, other);
            }
            done = 1;
        }
    }
    // Reached after a swap or a move and also after a cancelled or refused carry, so the tags and
    // the highlighted lines are cleared in each case.
    copper_store.untag_all();
    editor.change_erase = shown;
    editor.change_draw = shown;
    editor.redraw_changes();
    if (done) refresh_nets_pane();
    return done;
}

} // namespace

void refresh_nets_pane() {
    if (picker_panes.nets != nullptr) picker_panes.nets->refresh(&net_table);
}

// The left button on a pin: without a tagged connection there, a rubber band to a second pin
// joins them; with one, the pin's connections are carried to another pin.
int ratsnest_press(PCBEDITOR& editor, POINT at) {
    PADREC* pin = pad_under(editor, at, true);
    if (pin == nullptr) return 0;
    const std::vector<CONNECTION*> collected = connections_at(pin);
    // One tagged connection is enough to choose the carry, and the whole list goes along: with
    // three connections at the pin and one tagged, all three move.
    if (!any_tagged(collected)) return add_connection(editor, pin);
    return move_connections(editor, pin, collected);
}

// The right button: tags the connections at the pin (or the one under the pointer), deletes
// them once all are tagged, or tags those inside a box.
int ratsnest_right_press(PCBEDITOR& editor, POINT at) {
    std::vector<CONNECTION*> collected;
    // A pin takes precedence over a connection line passing under the same point. The line is
    // looked for when no pin is hit, and then the list holds at most that one.
    if (PADREC* pin = pad_under(editor, at, true)) {
        collected = connections_at(pin);
    } else if (CONNECTION* c = connection_list.hit_test(at, editor.hit_tolerance)) {
        if (c->kind() != CONNECTION_FAILED) collected.push_back(c);
    }
    if (collected.empty()) {
        // Old tags go before the box is drawn, so the box starts a new selection. They stay
        // cleared when the box is cancelled, which is why that path repaints as well.
        editor.untag_all();
        if (edit_view == nullptr || edit_track == nullptr) return 0;
        BOX box;
        if (!drag_box(box, *edit_view, *edit_track, 1)) {
            editor.redraw_changes();
            return 0;
        }
        for (int32_t i = 0; i < connection_list.count(); ++i) {
            CONNECTION* c = connection_list.at(i);
            // Both ends must lie in the box. A connection that crosses it, or has one end inside,
            // stays untagged.
            if (!c->is_gone() && c->kind() != CONNECTION_FAILED && box.contains(c->point_a) &&
                box.contains(c->point_b))
                c->tag();
        }
        editor.redraw_changes();
        return 1;
    }
    // Deleting takes a second press: with three connections of which two are tagged, the first
    // press tags the third and the next one finds all tagged and splits them.
    bool all_tagged = true;
    for (const CONNECTION* c : collected)
        if (c->kind() != CONNECTION_TAGGED) all_tagged = false;
    if (!all_tagged) {
        for (CONNECTION* c : collected)
            c->tag();
        editor.redraw_changes();
        return 1;
    }
    // The read-only test stands here and not at the top because tagging is allowed in a read-only
    // design. Just the split below changes it.
    if (editor.read_only) {
        error_by_id(MSG_READ_ONLY);
        return 0;
    }
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    for (CONNECTION* c : collected)
        split_net_at_connection(c);
    editor.redraw_changes();
    refresh_nets_pane();
    return 1;
}

void create_picker_panes(HWND frame) {
    picker_panes.components =
        new SELECTORPANE(frame, "T", PANE_PICK_COMPONENTS_ID, "COMPONENTS", nullptr, &netlist_parts);
    picker_panes.nets = new SELECTORPANE(frame, "T", PANE_PICK_NETS_ID, "NETS", nullptr, &net_table);
}

void destroy_picker_panes() {
    // The editor's pointer is cleared before the deletes so that it can't point at a dead pane. A
    // pane belonging to another mode is left in place.
    if (pcb_editor.picker_pane == picker_panes.components || pcb_editor.picker_pane == picker_panes.nets)
        pcb_editor.picker_pane = nullptr;
    delete picker_panes.components;
    delete picker_panes.nets;
    // With both pointers null again, a late refresh_nets_pane or show_net_in_pane does nothing.
    picker_panes = PICKERPANES{};
}

void picker_pane_enter(PCBEDITOR& editor) {
    SELECTORPANE* pane = nullptr;
    PICKERFN callback = nullptr;
    if (editor.mode == MODE_PICK_COMPONENTS) {
        pane = picker_panes.components;
        callback = zoom_to_picked_part;
    } else if (editor.mode == MODE_PICK_NETS || editor.mode == MODE_PICK_RATSNEST) {
        pane = picker_panes.nets;
        callback = tag_picked_net;
    }
    // Assigned even when both are null, so a mode without a picker pane drops the pane and
    // callback of the mode before it.
    editor.picker_pane = pane;
    editor.picker_callback = callback;
    // Read-only, only the nets pane keeps its first button (tagging changes nothing).
    if (pane != nullptr) pane->enable_buttons(!editor.read_only ? 0x7 : pane == picker_panes.nets ? 0x1 : 0);
}

void show_net_in_pane(NET net) {
    if (picker_panes.nets != nullptr && net_is_user_named(net)) picker_panes.nets->select(net, 0);
}

int picker_hover_text(PCBEDITOR& editor, POINT at, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    // The buffer is ended first, so the caller gets an empty string when nothing is found.
    buffer[0] = '\0';
    // Free pads and vias count here, unlike in the presses. A pad that writes no text falls
    // through to the connection test of the ratsnest mode.
    if (PADREC* pad = pad_under(editor, at, false))
        if (pad->hover_text(at, 0, buffer, size)) return 1;
    if (editor.mode == MODE_PICK_RATSNEST)
        if (CONNECTION* c = connection_list.hit_test(at, editor.hit_tolerance))
            return c->hover_text(at, editor.hit_tolerance, buffer, size);
    return 0;
}

void picker_hover(PCBEDITOR& editor) {
    char text[300];
    const POINT at = edit_track != nullptr ? edit_track->snapped : editor.last_pointer;
    const int found = picker_hover_text(editor, at, text, sizeof text);
    editor.hover_state = found;
    if (main_frame != nullptr && main_frame->status_bar != nullptr)
        main_frame->status_bar->set_help_text(found ? text : nullptr);
}

void zoom_to_picked_part(PCBEDITOR& editor, int) {
    SELECTORPANE* pane = picker_panes.components;
    auto* part = pane != nullptr ? static_cast<NETLISTPART*>(pane->current()) : nullptr;
    if (part == nullptr) return;
    // A part in the netlist need not be on the board. The message then depends on whether it at
    // least has a package to be placed with.
    if (part->component == nullptr) {
        error_by_id(part->package != nullptr ? MSG_NOT_PLACED : MSG_NOT_PLACED_NO_PACKAGE, part->reference);
        return;
    }
    BOX box;
    part->component->get_bounds(box, 0);
    box.inflate(PART_ZOOM_MARGIN);
    editor.zoom_to_box(box, 0, 1);
    part->component->tag();
    editor.redraw_changes();
}

void tag_picked_net(PCBEDITOR& editor, int) {
    SELECTORPANE* pane = picker_panes.nets;
    NET net = pane != nullptr ? static_cast<NET>(pane->current()) : nullptr;
    if (net == nullptr) return;
    if (editor.mode == MODE_PICK_RATSNEST) {
        for (int32_t i = 0; i < connection_list.count(); ++i) {
            CONNECTION* c = connection_list.at(i);
            if (c->is_gone() || c->kind() == CONNECTION_FAILED) continue;
            // One end on the net is enough, and either end pointer may be null, so each is tested
            // before its net is read.
            if ((c->end_a != nullptr && c->end_a->net == net) ||
                (c->end_b != nullptr && c->end_b->net == net))
                c->tag();
        }
    } else {
        // Pins belong to the layout objects while free pads, vias and tracks sit in the copper
        // store, so tagging a whole net takes all three passes.
        for_each_pin([&](PADREC* pin) {
            if (pin->net == net) pin->set_tagged(1);
        });
        copper_store.for_each_pad([&](PADREC* pad) {
            if (pad->net == net) pad->set_tagged(1);
        });
        for (int layer = 0; layer < TRACK_STORES; ++layer)
            copper_store.for_each_track(layer, [&](TRACK* t) {
                if (t->net == net) t->set_tagged(1);
            });
    }
    editor.redraw_changes();
}
