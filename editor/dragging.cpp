// Moving things with the pointer: the handles of the edited object, and the drag of an object,
// one of its labels, one of its pins or a pad, turned by the drag keys and put back by Escape or
// the right button. What is dragged is drawn in exclusive-or over the view until the button goes
// up; the design changes for good only when the drag ends.
#include <algorithm>
#include <vector>

#include "core/drawmode.h"
#include "core/edithandle.h"
#include "core/usermsg.h"
#include "editor/keymap.h"
#include "editor/layerbar.h"
#include "editor/padeditform.h"
#include "editor/pcbeditor.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "layout/connection.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/forcevector.h"
#include "layout/label.h"
#include "layout/layoutobject.h"
#include "layout/padrec.h"
#include "layout/undosnapshot.h"
#include "output/gstyle.h"
#include "platform/wingdi.h"
#include "view/crosshair.h"
#include "view/inputstep.h"
#include "view/mousetrack.h"

namespace {

constexpr int MSG_READ_ONLY = 3332;
constexpr int MSG_LOCKED = 3333;
constexpr int32_t KEY_ESCAPE = 27;
constexpr int32_t CMD_DRAG_ROTATE_PLUS = 0x114, CMD_DRAG_ROTATE_MINUS = 0x115;
constexpr int32_t QUARTER = 900, FULL_TURN = 3600;

// What a drag moves.
enum : int { DRAG_LABEL = 0, DRAG_PAD = 1, DRAG_TAGGED = 2, DRAG_WHOLE = 3 };

// The modes whose drag takes a single pin of a tagged object: the pad modes and the components
// picker.
bool pin_mode(int32_t mode) {
    return (mode >= 16 && mode < 32) || mode == 7;
}

// Waits with the cross-hair shown until the snapped pointer moves, a button changes, a key comes
// or the tracker reports an edge.
void wait_for_change(MOUSETRACK& track) {
    const POINT p = track.snapped;
    const int32_t l = track.left, r = track.right;
    cursor_show();
    for (;;) {
        const int answer = track.poll(MOUSETRACK::POLL_KEEP_INSIDE, 0, 1);
        if (answer != 0 || !(track.snapped == p) || track.left != l || track.right != r || track.key != 0)
            break;
    }
    cursor_hide();
}

// Draws in exclusive-or on the view for as long as it lives.
class XORPEN {
public:
    explicit XORPEN(DVC& view) : dc_(view.hdc()) {
        if (dc_ != nullptr) old_ = SetROP2(dc_, R2_XORPEN);
    }
    ~XORPEN() {
        if (dc_ != nullptr) SetROP2(dc_, old_);
    }
    XORPEN(const XORPEN&) = delete;
    XORPEN& operator=(const XORPEN&) = delete;

private:
    HDC dc_;
    int old_ = R2_COPYPEN;
};

// The dragged thing as it is drawn while it moves: the label, or the pad or the object with the
// ratsnest lines of its pins and the object's force vector.
struct DRAGGED {
    int kind = DRAG_WHOLE;
    LAYOUTOBJECT* object = nullptr;
    LABEL* label = nullptr;
    PADREC* pad = nullptr;
    std::vector<CONNECTION*> connections;
    FORCEVECTOR* force = nullptr; // the object's arrow, drawn from where its pins are now

    void draw(DVC& view) const {
        XORPEN pen(view);
        if (kind == DRAG_LABEL) {
            const int32_t colour = LAYERSET(0).colour(DRAW_TAGGED);
            label->draw(view, DRAW_TAGGED, colour, colour);
            return;
        }
        if (kind == DRAG_PAD)
            pad->draw(view, DRAW_TAGGED);
        else
            object->draw(view, DRAW_TAGGED);
        if (!connections.empty()) {
            GSTYLE line;
            const int32_t colour = xor_colour(ratsnest_colour, view);
            line.init_line(colour, 0);
            for (const CONNECTION* c : connections)
                if (c->end_a != nullptr && c->end_b != nullptr)
                    view.draw_line(c->end_a->x, c->end_a->y, c->end_b->x, c->end_b->y, line, colour);
        }
        if (force != nullptr) {
            const int32_t normal = force_vector_colour;
            force_vector_colour = xor_colour(normal, view);
            force->draw(view);
            force_vector_colour = normal;
        }
    }

    // The colour that exclusive-or turns into c over the view's background.
    static int32_t xor_colour(int32_t c, const DVC& view) {
        return view.background >= 0 ? (c ^ view.background) & 0xFFFFFF : c;
    }
};

// The change that takes a thing placed at from to to.
TRANSFORM change_between(const TRANSFORM& from, const TRANSFORM& to) {
    TRANSFORM change{0, 0, 0, 0};
    from.inverse(change);
    change.compose(to);
    return change;
}

// Takes each pin (whose record before the drag is given) out of the copper store where it was and
// puts it back where it is now: tracks that ended at the old place are no longer bound to it,
// tracks at the new place are.
void refile_pin(PADREC& pin, const PADREC& before) {
    PADREC now{};
    now.copy_placement(pin);
    pin.copy_placement(before);
    copper_store.unbind_pins(&pin, 1);
    pin.flags &= ~(PAD_DELETED | PAD_MARKED);
    pin.copy_placement(now);
    copper_store.bind_pins(&pin, 1);
    connection_list.mark_net_dirty(pin.net);
}

// The pins moved by an offset without turning: the tracks ending at them follow.
void drag_pins(PADREC* pins, const std::vector<PADREC>& before, int32_t dx, int32_t dy) {
    const int32_t n = static_cast<int32_t>(before.size());
    std::vector<PADREC> now(before.size());
    for (int32_t i = 0; i < n; ++i) {
        now[i].copy_placement(pins[i]);
        pins[i].copy_placement(before[i]);
    }
    copper_store.drag_pin_tracks(pins, n, dx, dy);
    for (int32_t i = 0; i < n; ++i) {
        pins[i].copy_placement(now[i]);
        connection_list.mark_net_dirty(pins[i].net);
    }
}

bool same_placement(const PADREC& a, const PADREC& b) {
    return a.x == b.x && a.y == b.y && a.rotation == b.rotation && a.mirror == b.mirror &&
           a.layers == b.layers && a.style == b.style;
}

// Repaints a board box of the edit view through the view's paint message, which also looks after
// the cross-hair.
void repaint_in_view(const BOX& box) {
    if (box.is_empty() || edit_view == nullptr) return;
    POINT a, b;
    edit_view->map_point(a, box.x1, box.y1);
    edit_view->map_point(b, box.x2, box.y2);
    RECT r{std::min(a.x, b.x) - 3, std::min(a.y, b.y) - 3, std::max(a.x, b.x) + 4, std::max(a.y, b.y) + 4};
    InvalidateRect(edit_view->hwnd, &r, TRUE);
    UpdateWindow(edit_view->hwnd);
}

} // namespace

EDITHANDLE* handle_at(PTRARRAY& handles, POINT p, int32_t zoom, int32_t tolerance) {
    // A handle's area: its point grown by the tolerance, and by at least two pixels.
    const int32_t two_pixels = static_cast<int32_t>(5080000LL / std::max(zoom, 1)) + 1;
    const int32_t reach = std::max(two_pixels, tolerance);
    for (int32_t i = 0; i < handles.count(); ++i) {
        auto* h = static_cast<EDITHANDLE*>(handles.at(i));
        if (BOX::raw(h->position.x - reach, h->position.y - reach, h->position.x + reach,
                     h->position.y + reach)
                .contains(p))
            return h;
    }
    return nullptr;
}

int PCBEDITOR::edit_handles() {
    if (read_only) {
        error_by_id(MSG_READ_ONLY);
        return 0;
    }
    if (edited_object == nullptr || edit_view == nullptr || edit_track == nullptr) return 0;
    MOUSETRACK& track = *edit_track;
    const POINT at = track.snapped;
    if (handle_list.count() == 0) edited_object->get_handles(handle_list);
    EDITHANDLE* grabbed = handle_at(handle_list, at, zoom, hit_tolerance);
    const bool alt = (input_state.modifiers & INPUT_ALT) != 0;
    int32_t distance = hit_tolerance;
    const LAYERSET layers =
        tag_layer < 0 ? LAYERSET(0xFFFFFFFFu) : LAYERSET(static_cast<uint32_t>(tag_layer));
    const int hit = edited_object->hit_test(layers, at.x, at.y, distance);
    if (grabbed == nullptr && !(alt && hit == 1)) return 0;

    LAYOUTOBJECT* const object = edited_object;
    const EDITHANDLE handle = grabbed != nullptr ? *grabbed : EDITHANDLE{};
    edited_object = nullptr;
    redraw_changes();
    layout_undo_checkpoint(*this, UNDO_BEGIN);
    const int left = track.left;
    if (grabbed == nullptr) {
        object->edit_at_point(-1, at.x, at.y, hit_tolerance, left ? 3 : 4, input_state.modifiers, at);
    } else if (left) {
        EDITHANDLE moving = handle;
        track.clip_cursor();
        while (track.left) {
            {
                XORPEN pen(*edit_view);
                object->draw(*edit_view, DRAW_TAGGED);
            }
            wait_for_change(track);
            {
                XORPEN pen(*edit_view);
                object->draw(*edit_view, DRAW_TAGGED);
            }
            if (!(track.snapped == moving.position)) {
                moving.position = track.snapped;
                object->move_handle(moving);
            }
            track.fire_drag_callback();
        }
        release_cursor_clip();
    } else {
        object->edit_at_point(handle.index, at.x, at.y, hit_tolerance, 2, input_state.modifiers, at);
    }
    edited_object = object;
    redraw_changes();
    return 1;
}

int PCBEDITOR::drag_object(LAYOUTOBJECT* object, PADREC* pad, int snapshot) {
    if (edit_view == nullptr || edit_track == nullptr || (object == nullptr && pad == nullptr)) return 0;
    MOUSETRACK& track = *edit_track;
    LAYOUTOBJECT* const was_edited = edited_object;
    if (edited_object != nullptr) {
        edited_object = nullptr;
        redraw_changes();
    }
    const POINT start = track.snapped;
    if (snapshot) layout_undo_checkpoint(*this, UNDO_BEGIN);
    const LAYERSET layer = layer_bar_layer();

    DRAGGED dragged;
    dragged.object = object;
    TRANSFORM start_placement{start.x, start.y, 0, 0};
    PADREC* pins = nullptr;
    int32_t pin_count = 0;
    uint8_t label_flags = 0;
    if (object != nullptr) {
        current_object = object->get_placement(start_placement) ? object : nullptr;
        object->get_pins(pins, pin_count);
        if (pins == nullptr) pin_count = 0;
        if (object->tagged) {
            dragged.kind = DRAG_TAGGED;
            PADREC* pin = nullptr;
            if ((dragged.label = object->label_at(layer, start.x, start.y)) != nullptr) {
                dragged.kind = DRAG_LABEL;
                start_placement = dragged.label->placement;
                label_flags = dragged.label->flags;
            } else if (pin_mode(mode) && pin_count != 1 && (pin = object->pin_at(layer, start.x, start.y))) {
                dragged.kind = DRAG_PAD;
                dragged.pad = pin;
                start_placement = pin->placement();
            }
        }
    } else {
        dragged.kind = DRAG_PAD;
        dragged.pad = pad;
        start_placement = pad->placement();
        pins = pad;
        pin_count = 1;
    }
    if (dragged.kind == DRAG_PAD && object != nullptr) {
        pins = dragged.pad;
        pin_count = 1;
    }
    const bool tagged_thing = object != nullptr ? object->tagged != 0 : (pad->flags & PAD_TAGGED) != 0;

    // The pins as they were, to put them back; the ratsnest lines that follow them.
    std::vector<PADREC> before(static_cast<size_t>(pin_count));
    for (int32_t i = 0; i < pin_count; ++i)
        before[i].copy_placement(pins[i]);
    if (dragged.kind != DRAG_LABEL)
        for (int32_t i = 0; i < connection_list.count(); ++i) {
            CONNECTION* c = connection_list.at(i);
            if (c->is_gone()) continue;
            for (int32_t k = 0; k < pin_count; ++k)
                if (c->has_end(&pins[k])) {
                    dragged.connections.push_back(c);
                    break;
                }
        }
    if (force_vectors && object != nullptr && (dragged.kind == DRAG_TAGGED || dragged.kind == DRAG_WHOLE)) {
        FORCEVECTOR* force = nullptr;
        if (object->get_force_vector(force) && force != nullptr && force->count > 0) dragged.force = force;
    }
    // The lines and the arrow leave the picture while they move with the drag.
    BOX hidden;
    for (const CONNECTION* c : dragged.connections)
        if (c->end_a != nullptr && c->end_b != nullptr)
            hidden.unite(BOX::from_corners(POINT{c->end_a->x, c->end_a->y}, POINT{c->end_b->x, c->end_b->y}));
    if (dragged.force != nullptr) hidden.unite(dragged.force->extent());
    dragged_connections = dragged.connections;
    dragged_force = dragged.force;
    repaint_in_view(hidden);

    TRANSFORM placed = start_placement;
    int32_t rotation = start_placement.rotation;
    bool rotated = false, moved = false, cancelled = false;
    auto apply = [&](const TRANSFORM& to) {
        switch (dragged.kind) {
        case DRAG_LABEL:
            dragged.label->set_placement(to, label_flags);
            object->erase_pending = object->dirty = object->changed = 1;
            break;
        case DRAG_PAD:
            dragged.pad->set_placement(to);
            dragged.pad->flags |= PAD_MARK_REDRAW;
            if (object != nullptr) object->erase_pending = object->dirty = object->changed = 1;
            break;
        default:
            object->move_by(change_between(placed, to));
            break;
        }
        placed = to;
    };

    track.clip_cursor();
    while (track.left && !cancelled) {
        dragged.draw(*edit_view);
        wait_for_change(track);
        dragged.draw(*edit_view);
        if (track.right || track.key == KEY_ESCAPE) {
            cancelled = true;
            break;
        }
        if (track.key != 0) {
            const int32_t code = key_map.command_for_key(KEY_CONTEXT_DRAG, track.key).command;
            if (code == CMD_DRAG_ROTATE_PLUS || code == CMD_DRAG_ROTATE_MINUS) {
                rotation = (rotation + (code == CMD_DRAG_ROTATE_PLUS ? QUARTER : -QUARTER)) % FULL_TURN;
                rotated = true;
                if (orientation_toolbar != nullptr)
                    orientation_toolbar->set_orientation(rotation, start_placement.mirror_flags);
            }
        }
        const TRANSFORM to{start_placement.x + (track.snapped.x - start.x),
                           start_placement.y + (track.snapped.y - start.y), static_cast<int16_t>(rotation),
                           start_placement.mirror_flags};
        if (!(to == placed)) {
            if (object != nullptr && object->locked) {
                error_by_id(MSG_LOCKED);
                cancelled = true;
                break;
            }
            apply(to);
            moved = true;
        }
        track.fire_drag_callback();
    }
    release_cursor_clip();
    dragged_connections.clear();
    dragged_force = nullptr;

    if (cancelled) {
        if (!(placed == start_placement)) apply(start_placement);
        for (int32_t i = 0; i < pin_count; ++i)
            if (!same_placement(pins[i], before[i])) pins[i].copy_placement(before[i]);
        if (orientation_toolbar != nullptr && rotated)
            orientation_toolbar->set_orientation(start_placement.rotation, start_placement.mirror_flags);
        // Nothing changed: the drag leaves no step to undo.
        if (snapshot) layout_undo_checkpoint(*this, UNDO_ABANDON);
    } else if (tagged_thing) {
        const int32_t dx = placed.x - start_placement.x, dy = placed.y - start_placement.y;
        if (!moved && !rotated) {
            if (object != nullptr) {
                object->edit_properties(layer, start.x, start.y);
                for (int32_t i = 0; i < pin_count; ++i)
                    if (!same_placement(pins[i], before[i])) refile_pin(pins[i], before[i]);
            } else if (pad_edit_form(*pad, 0, nullptr, pad->net) && !same_placement(*pad, before[0])) {
                // A free pad or via: its own form.
                refile_pin(*pad, before[0]);
            }
        } else if (placed.rotation != start_placement.rotation) {
            for (int32_t i = 0; i < pin_count; ++i)
                refile_pin(pins[i], before[i]);
        } else if (dx != 0 || dy != 0) {
            drag_pins(pins, before, dx, dy);
        }
    }
    // The lines come back; the arrow too where it has not moved (a moved one is drawn again with
    // the ratsnest of the changed nets).
    repaint_in_view(hidden);
    if (dragged.force != nullptr && edit_view != nullptr && (cancelled || (!moved && !rotated)))
        dragged.force->draw_line(*edit_view, 0);
    edited_object = was_edited;
    if (dragged.kind != DRAG_WHOLE || cancelled) redraw_changes();
    return cancelled ? 0 : 1;
}
