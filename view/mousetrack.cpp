/*
 * Follows the pointer for each view and turns it into a world position, a grid-snapped point and
 * edge flags. Events arrive through update_all from the input step, or through poll, which runs
 * that step itself; both end in update_from_event, which maps the pixel, applies arrow keys,
 * snaps, runs the drag callback and then moves the cross-hair. The trackers share a circular list
 * and one current tracker, which the cross-hair code asks to draw. Scale, world reference and grid
 * must be set before an update, because it uses them at once.
 */
#include "view/mousetrack.h"

#include <algorithm>
#include <cstdlib>

#include "core/rounding.h"
#include "core/strtable.h"
#include "view/crosshair.h"
#include "view/inputstep.h"
#include "view/windvc.h"

namespace {

MOUSETRACK* ring = nullptr; // any member of the ring
MOUSETRACK* current_tracker = nullptr;

// Arrow keys as the input step codes them.
constexpr int32_t KEY_ENTER = 13, KEY_LEFT = 0x125, KEY_UP = 0x126, KEY_RIGHT = 0x127, KEY_DOWN = 0x128;

// The closest multiple of the step, halves away from zero.
int64_t snap_to(int64_t v, int64_t step) {
    step = std::llabs(step);
    if (step == 0) return v;
    int64_t q = v / step;
    const int64_t r = v % step;
    // With step 10, 24 leaves remainder 4 and gives 20, while -25 leaves -5, moves the quotient
    // from -2 to -3 and gives -30.
    if (2 * std::llabs(r) >= step) q += v < 0 ? -1 : 1;
    return q * step;
}

// numerator * offset / denominator, truncated; 0 for a zero denominator (no mapping yet).
int32_t scaled(int64_t numerator, int64_t offset, int64_t denominator) {
    if (denominator == 0) return 0;
    return saturate_to_int(std::trunc(static_cast<double>(numerator) * static_cast<double>(offset) /
                                      static_cast<double>(denominator)));
}

// The sum is formed in 64 bits, so it cannot wrap before it is brought back to 32.
int32_t plus(int64_t a, int64_t b) {
    return saturate_to_int(static_cast<double>(a + b));
}

} // namespace

// A new tracker is linked in just before the ring's entry point, so update_all reaches it last.
MOUSETRACK::MOUSETRACK(WINDVC& view) : window(view.hwnd) {
    if (ring == nullptr) {
        prev_ = next_ = this;
        ring = this;
    } else {
        next_ = ring;
        prev_ = ring->prev_;
        prev_->next_ = this;
        ring->prev_ = this;
    }
    refresh_client();
}

// Every shared reference to this tracker goes first: the current one, the cross-hair's and the
// ring's entry point, which moves to the next tracker or becomes null for the last one.
MOUSETRACK::~MOUSETRACK() {
    if (current_tracker == this) current_tracker = nullptr;
    cursor_tracker_gone(this);
    if (next_ == this) {
        ring = nullptr;
    } else {
        prev_->next_ = next_;
        next_->prev_ = prev_;
        if (ring == this) ring = next_;
    }
}

MOUSETRACK* MOUSETRACK::current() {
    return current_tracker;
}

void MOUSETRACK::update_all(const TRACKEVENT& event) {
    if (ring == nullptr) return;
    MOUSETRACK* t = ring;
    do {
        MOUSETRACK* next = t->next_;
        t->update_from_event(event);
        t = next;
    } while (ring != nullptr && t != ring);
}

// ---- Set-up ----

void MOUSETRACK::compute_reference() {
    // A new mapping puts another world point under the pointer: a position kept for a pointer
    // that has not moved no longer stands for it.
    seen_ = false;
    if (centred) {
        // The same pixel as the view's page centre.
        reference = {client.x1 + (client.x2 - client.x1 + 1) / 2,
                     client.y1 + (client.y2 - client.y1 + 1) / 2};
    } else {
        // A flipped axis starts at the opposite edge, matching the sign change in the two mapping
        // methods.
        reference = {flip_x ? client.x2 : client.x1, y_up ? client.y2 : client.y1};
    }
}

void MOUSETRACK::refresh_client() {
    RECT r{0, 0, 0, 0};
    if (window != nullptr) GetClientRect(window, &r);
    // GetClientRect gives exclusive right and bottom edges: a width of 800 becomes pixels 0 to
    // 799. A null window or an empty area leaves x2 below x1.
    client = BOX::raw(r.left, r.top, r.right - 1, r.bottom - 1);
    compute_reference();
}

void MOUSETRACK::set_mapping(int flags, int y_mode, int is_centred) {
    flip_x = flags & 1;
    y_up = y_mode == 1;
    centred = is_centred != 0;
    compute_reference();
    // Takes no message; it only maps the known pointer again, so position and snapped fit the new
    // mapping at once. The drag callback runs here too.
    poll(POLL_NOTHING, 0, 0);
}

// Grid steps are counted in world units times the scale: step 25 with scale 10 means 2.5 world
// units. Nothing is polled, so the change shows at the next update.
void MOUSETRACK::set_anchor(POINT anchor_point, int32_t gx, int32_t gy, int32_t scale) {
    anchor = anchor_point;
    grid_x = gx;
    grid_y = gy;
    grid_scale = scale;
}

void MOUSETRACK::set_cursor_kind(int16_t kind) {
    if (kind == cursor_kind) return;
    cursor_kind = kind;
    poll(POLL_NOTHING, 0, 0);
}

void MOUSETRACK::set_callbacks(DRAGFN drag_fn, EDGEFN edge_fn, intptr_t user) {
    drag_callback = drag_fn;
    edge_callback = edge_fn;
    drag.user = user;
}

// ---- Mapping ----

POINT MOUSETRACK::client_to_world(POINT c) const {
    // Numerator and denominator trade places against world_to_client. Both directions truncate, so
    // a round trip can lose a pixel: at scale 3/1, pixel offset 10 gives world offset 3, which
    // maps back to 9.
    int32_t dx = scaled(scale_denominator, static_cast<int64_t>(c.x) - reference.x, scale_x);
    int32_t dy = scaled(scale_denominator, static_cast<int64_t>(c.y) - reference.y, scale_y);
    if (flip_x) dx = -dx;
    if (y_up) dy = -dy;
    return {plus(world_reference.x, dx), plus(world_reference.y, dy)};
}

POINT MOUSETRACK::world_to_client(POINT w) const {
    int32_t dx = scaled(scale_x, static_cast<int64_t>(w.x) - world_reference.x, scale_denominator);
    int32_t dy = scaled(scale_y, static_cast<int64_t>(w.y) - world_reference.y, scale_denominator);
    if (flip_x) dx = -dx;
    if (y_up) dy = -dy;
    return {plus(reference.x, dx), plus(reference.y, dy)};
}

bool MOUSETRACK::in_client(POINT c) const {
    return client.contains(c);
}

// ---- Following the input ----

int MOUSETRACK::next_event(int wait_mode, DWORD timeout) {
    return poll(wait_mode, timeout, 1);
}

int MOUSETRACK::poll(int mode, DWORD timeout, int wait) {
    UINT message = 0;
    if (mode != POLL_NOTHING) {
        int flags = INPUT_TRACKERS;
        if (wait) flags |= INPUT_WAIT | (timeout == 0 ? INPUT_GETMESSAGE : 0);
        message = input_next_event(flags, timeout);
    }
    // The input step has given its message to every tracker; otherwise follow the pointer over
    // whatever window it is.
    if (mode == POLL_NOTHING || !input_state.trackers_fed)
        update_from_event({WindowFromPoint(input_state.pointer), input_state.pointer});
    // The pointer is moved only if it lies beyond the client pixels; one over another window
    // covering the view stays put. The inside flag changes only when a later update follows the
    // moved pointer.
    if (mode == POLL_KEEP_INSIDE && !inside) {
        POINT c = input_state.pointer;
        if (window != nullptr) ScreenToClient(window, &c);
        // The inner max keeps the upper bound from falling below the lower one for an empty client
        // area, which std::clamp requires.
        const POINT closest{std::clamp(c.x, client.x1, std::max(client.x1, client.x2)),
                            std::clamp(c.y, client.y1, std::max(client.y1, client.y2))};
        if (!(closest == c) && window != nullptr) {
            POINT s = closest;
            ClientToScreen(window, &s);
            SetCursorPos(s.x, s.y);
        }
    }
    if (cursor_kind != CURSOR_NONE && inside) current_tracker = this;
    return ((mode != POLL_NOTHING && message == 0) || drag.any_edge) ? 1 : 0;
}

int MOUSETRACK::update_from_event(const TRACKEVENT& event) {
    const INPUTSTATE& in = input_state;
    POINT c = event.screen;
    if (window != nullptr) ScreenToClient(window, &c);
    const POINT w = client_to_world(c);
    const int32_t was_inside = inside;

    // A pointer that stayed where it was on a snapped axis keeps a nudged position.
    if (!(seen_ && event.screen.x == last_screen_.x && was_inside && grid_x != 0)) position.x = w.x;
    // Each axis is judged alone. Without this, mapping the same pixel again would undo a nudge
    // smaller than a pixel. compute_reference clears seen_ to force a fresh mapping.
    if (!(seen_ && event.screen.y == last_screen_.y && was_inside && grid_y != 0)) position.y = w.y;
    if (in.entry_active) position = in.entry_position;
    last_screen_ = event.screen;
    seen_ = true;

    key = in.key;
    inside = (event.window == window || event.window == nullptr) && in_client(c);
    // Outside, buttons and modifiers keep their last values, so a release there is not noticed
    // until the pointer is inside again.
    if (inside) {
        left = in.left;
        right = in.right;
        middle = in.middle;
        modifiers = in.modifiers;
    }

    const POINT old_snapped = snapped;
    bool nudged = false;
    if (inside && (grid_x != 0 || grid_y != 0)) {
        // Offsets from the anchor are held in 64 bits and in scaled units until both axes are
        // snapped.
        int64_t o = (static_cast<int64_t>(position.x) - anchor.x) * grid_scale;
        int64_t m = (static_cast<int64_t>(position.y) - anchor.y) * grid_scale;
        if (key_nudging) {
            // Up must mean up on the screen, so the step is negative when world y grows downward.
            const int64_t up = y_up ? grid_y : -static_cast<int64_t>(grid_y);
            switch (key) {
            case KEY_ENTER:
                // Enter stands for a left press, which ends wait_press; the next update inside
                // overwrites it with the real button state.
                left = 1;
                break;
            case KEY_LEFT:
                // Codes carry modifier bits, so an arrow pressed with Shift, Ctrl or Alt matches
                // no case.
                o -= grid_x;
                nudged = true;
                break;
            case KEY_RIGHT:
                o += grid_x;
                nudged = true;
                break;
            case KEY_UP:
                m += up;
                nudged = true;
                break;
            case KEY_DOWN:
                m -= up;
                nudged = true;
                break;
            default:
                break;
            }
        }
        const int64_t gs = grid_scale != 0 ? grid_scale : 1;
        // The nudged position itself stays unsnapped: with step 10, scale 1 and anchor 0, Right
        // takes 23 to 33, and snapped goes from 20 to 30.
        if (nudged) position = {plus(anchor.x, o / gs), plus(anchor.y, m / gs)};
        if (grid_x != 0) o = snap_to(o, grid_x);
        if (grid_y != 0) m = snap_to(m, grid_y);
        snapped = {plus(anchor.x, o / gs), plus(anchor.y, m / gs)};
    } else {
        snapped = position;
    }

    drag.at_top = c.y <= client.y1;
    drag.at_bottom = c.y >= client.y2;
    drag.at_left = c.x <= client.x1;
    drag.at_right = c.x >= client.x2;
    // After the swap, left means the side of smaller world x. Top and bottom keep their screen
    // sense even when y grows upward.
    if (flip_x) std::swap(drag.at_left, drag.at_right);
    drag.position = position;
    drag.previous_inside = was_inside;
    drag.inside = inside;
    drag.any_edge = drag.at_top || drag.at_bottom || drag.at_left || drag.at_right;
    drag.key = key_nudging ? key : 0;
    // Runs before the cross-hair is placed, so a callback that changes snapped or inside affects
    // what follows.
    callback_result = drag_callback != nullptr ? drag_callback(drag, *this) : 0;

    if (inside) {
        if (cursor_kind != CURSOR_NONE) current_tracker = this;
        // Redrawing only on entry or when the snapped point changes spares needless exclusive-or
        // drawing while the pointer moves within one grid cell.
        if (!was_inside || !(snapped == old_snapped)) {
            POINT s = world_to_client(snapped);
            if (window != nullptr) ClientToScreen(window, &s);
            if (nudged)
                cursor_move_to(s);
            else
                cursor_draw_at(s.x, s.y, 1, 1);
        }
        if (cursor_set) SetCursor(cursor);
    } else if (current_tracker == this) {
        // Only the holder gives up the role: if another tracker was updated earlier and has become
        // current, it stays so.
        current_tracker = nullptr;
    }
    return inside;
}

void MOUSETRACK::warp_pointer(POINT world) {
    const POINT c = world_to_client(world);
    inside = in_client(c);
    if (inside && window != nullptr) {
        POINT s = c;
        ClientToScreen(window, &s);
        SetCursorPos(s.x, s.y);
    }
    // The exact point is stored without snapping, even when it is out of view and the pointer is
    // left alone.
    position = snapped = world;
}

int MOUSETRACK::fire_drag_callback() {
    const bool pending = callback_pending != 0;
    // Cleared before the call, so an edge callback can set it again to ask for another run.
    callback_pending = 0;
    if (edge_callback != nullptr && (drag.any_edge || pending)) return edge_callback(drag);
    return 0;
}

void MOUSETRACK::wait_press() {
    cursor_show();
    // Returns at once if a button is already held; show and hide still balance.
    while (!left && !right && !middle)
        poll(POLL_KEEP_INSIDE, 0, 1);
    cursor_hide();
}

void MOUSETRACK::wait_release() {
    cursor_show();
    while (left || right || middle)
        poll(POLL_KEEP_INSIDE, 0, 1);
    cursor_hide();
}

// ---- The cursor ----

void MOUSETRACK::draw_cursor(POINT screen) {
    if (window == nullptr || cursor_kind == CURSOR_NONE) return;
    POINT c = screen;
    ScreenToClient(window, &c);
    if (!in_client(c)) return;
    HDC dc = GetDC(window);
    if (dc == nullptr) return;
    const int old_rop = SetROP2(dc, R2_XORPEN);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
    if (cursor_kind == CURSOR_SMALL_CROSS) {
        MoveToEx(dc, c.x - 5, c.y - 5, nullptr);
        // LineTo leaves out its end point, so +6 makes each arm reach +5, as far as it starts on
        // the other side. The full cross-hair adds 1 to the inclusive edges likewise.
        LineTo(dc, c.x + 6, c.y + 6);
        MoveToEx(dc, c.x - 5, c.y + 5, nullptr);
        LineTo(dc, c.x + 6, c.y - 6);
    } else {
        MoveToEx(dc, client.x1, c.y, nullptr);
        LineTo(dc, client.x2 + 1, c.y);
        MoveToEx(dc, c.x, client.y1, nullptr);
        LineTo(dc, c.x, client.y2 + 1);
    }
    SelectObject(dc, old_pen);
    SetROP2(dc, old_rop);
    ReleaseDC(window, dc);
}

void MOUSETRACK::clip_cursor() {
    if (window == nullptr) return;
    // ClipCursor takes exclusive right and bottom edges, hence the added 1.
    POINT a{client.x1, client.y1}, b{client.x2 + 1, client.y2 + 1};
    ClientToScreen(window, &a);
    ClientToScreen(window, &b);
    const RECT r{a.x, a.y, b.x, b.y};
    ClipCursor(&r);
}

void release_cursor_clip() {
    ClipCursor(nullptr);
}

void MOUSETRACK::set_cursor(LPCSTR name, int lock) {
    if (name == nullptr) {
        cursor = saved_cursor;
        cursor_set = saved_cursor != nullptr;
        cursor_locked = 0;
        SetCursor(saved_cursor);
        return;
    }
    if (cursor_locked) return;
    saved_cursor = GetCursor();
    // The first test tells a numeric id from a pointer to a name, which would also exceed 0x4000.
    // IDC_ARROW, id 0x7F00, counts as a system cursor.
    const bool system = IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) >= 0x4000;
    cursor = LoadCursor(system ? nullptr : strtable_module(), name);
    cursor_set = 1;
    cursor_locked = lock;
    SetCursor(cursor);
}
