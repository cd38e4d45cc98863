#pragma once
// The pointer tracker of a view: turns the pointer and key input that the editor's input step
// takes into world positions. It follows the pointer, snaps it to a grid about an anchor, lets
// the arrow keys nudge it by a grid step, tells when the pointer is at an edge of the view (for
// automatic panning), draws the cross-hair and confines or shapes the mouse cursor. All
// trackers of the program form one ring, which the input step feeds every key and pointer
// message; the last one with a cursor kind that the pointer entered is the current one, which
// draws the editor's cross-hair.
#include <cstdint>

#include "core/box.h"
#include "core/point.h"
#include "platform/winuser.h"

class WINDVC;

// The input a tracker follows: the window the message went to (or none) and the pointer.
struct TRACKEVENT {
    HWND window = nullptr;
    POINT screen{0, 0};
};

// What the callbacks are told after every update.
struct DRAGRECORD {
    int32_t at_top = 0, at_bottom = 0, at_left = 0, at_right = 0; // at or beyond that client edge
    POINT position{0, 0};
    int32_t previous_inside = 0, inside = 0, any_edge = 0;
    int32_t key = 0; // the last key while key nudging is on, else 0
    intptr_t user = 0;
};

class MOUSETRACK {
public:
    using DRAGFN = int (*)(DRAGRECORD& record, MOUSETRACK& tracker);
    using EDGEFN = int (*)(DRAGRECORD& record);
    // Cursor kinds.
    enum : int16_t { CURSOR_NONE = 0, CURSOR_SMALL_CROSS = 1, CURSOR_CROSS_HAIR = 2 };
    // Poll modes.
    enum : int { POLL_NOTHING = 0, POLL_READ = 1, POLL_KEEP_INSIDE = 2 };

    explicit MOUSETRACK(WINDVC& view);
    ~MOUSETRACK();
    MOUSETRACK(const MOUSETRACK&) = delete;
    MOUSETRACK& operator=(const MOUSETRACK&) = delete;

    // Flags bit 0: x grows to the left; y mode 1: y grows upward; centred: the reference pixel
    // is the client centre, else the corner the flips give. Then polls once.
    void set_mapping(int flags, int y_mode, int is_centred);
    void set_anchor(POINT anchor_point, int32_t grid_x_step, int32_t grid_y_step, int32_t scale);
    void set_cursor_kind(int16_t kind);
    void set_callbacks(DRAGFN drag, EDGEFN edge, intptr_t user);
    // Re-reads the client area and recomputes the reference pixel.
    void refresh_client();
    int next_event(int wait_mode, DWORD timeout);
    // Reads one event through the input step (mode 1 and 2; waiting with the time-out, or
    // without one until a message comes, when wait is set; else peeking), follows the
    // pointer, and in mode 2 puts a pointer that is outside back on the closest client pixel.
    // Answers 1 when the wait ended without an event or the pointer is at an edge.
    int poll(int mode, DWORD timeout, int wait);
    // Follows one event; answers inside (the callback's answer is kept in callback_result).
    int update_from_event(const TRACKEVENT& event);
    // Puts the position (and the screen pointer, when the point is in view) on the point.
    void warp_pointer(POINT world);
    // At an edge, or when callback_pending was set, with an edge callback: its answer; else 0.
    int fire_drag_callback();
    // Polls (keeping the pointer inside) until a button is held, the cross-hair shown.
    void wait_press();
    // Polls until no button is held, the cross-hair shown.
    void wait_release();
    // The cross-hair in exclusive-or at a screen point in the client area.
    void draw_cursor(POINT screen);
    // Confines the screen pointer to the client area.
    void clip_cursor();
    // Null: the saved cursor comes back and the lock goes. Else, unless locked, the current
    // cursor is saved and the named one shown (names and ids below 0x4000 from the program's
    // resources, others the system's); a missing one shows no cursor.
    void set_cursor(LPCSTR name, int lock);

    // The mapping between client pixels and world points.
    POINT client_to_world(POINT client) const;
    POINT world_to_client(POINT world) const;
    bool in_client(POINT client) const;

    // The tracker drawing the cross-hair, or null.
    static MOUSETRACK* current();
    // Every tracker of the ring follows the event (the input step).
    static void update_all(const TRACKEVENT& event);

    POINT position{0, 0};
    POINT snapped{0, 0};
    int32_t left = 0, right = 0, middle = 0;
    int32_t inside = 0;
    int32_t key = 0;
    int32_t modifiers = 0; // the input step's modifier mask while inside
    HWND window;
    BOX client;                                              // pixels, right and bottom inclusive
    POINT reference{0, 0};                                   // the pixel showing the world reference
    int32_t scale_x = 1, scale_y = 1, scale_denominator = 1; // pixels per world unit
    POINT world_reference{0, 0};
    POINT anchor{0, 0};
    int32_t grid_x = 0, grid_y = 0; // snap spacing; 0: no snapping on that axis
    int32_t grid_scale = 1;
    int16_t cursor_kind = CURSOR_NONE;
    int32_t flip_x = 0, y_up = 0;
    int32_t centred = 0;
    DRAGFN drag_callback = nullptr;
    EDGEFN edge_callback = nullptr;
    DRAGRECORD drag;
    int32_t key_nudging = 1;
    HCURSOR saved_cursor = nullptr, cursor = nullptr;
    int32_t cursor_set = 0; // set_cursor chose the cursor shown while the pointer is inside
    int32_t cursor_locked = 0;
    int32_t callback_result = 0;
    // Set by a callback that wants the edge callback run at the next step wherever the pointer is.
    int32_t callback_pending = 0;

private:
    void compute_reference();
    MOUSETRACK* prev_;
    MOUSETRACK* next_;
    POINT last_screen_{0, 0};
    bool seen_ = false; // an event has been followed
};

// Releases the confinement of the screen pointer.
void release_cursor_clip();
