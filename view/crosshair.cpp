/*
 * Keeps one cross-hair for the whole program, drawn in exclusive-or through whichever tracker is
 * current. Drawing the same lines twice restores the picture, so the recorded tracker and point
 * must tell exactly what is on screen: erase repeats the drawing there, and draw refuses a second
 * one. Shows are counted even during the busy state, in which draw does nothing.
 */
#include "view/crosshair.h"

#include "core/strtable.h"
#include "forms/alert.h"
#include "forms/toolkit.h"
#include "view/mousetrack.h"

namespace {

struct CROSSHAIR {
    int count = 0;
    POINT at{0, 0};                 // screen point of the cross-hair
    MOUSETRACK* drawn_by = nullptr; // the tracker that drew it, null while it is not on screen
};

CROSSHAIR crosshair;
HCURSOR null_shape = nullptr, arrow_shape = nullptr, wait_shape = nullptr;

bool waiting() {
    return busy_cursor_depth() > 0;
}

// Must run before the recorded point changes, since the second drawing has to hit the same pixels
// as the first.
void erase() {
    if (crosshair.drawn_by != nullptr) crosshair.drawn_by->draw_cursor(crosshair.at);
    crosshair.drawn_by = nullptr;
}

void draw() {
    MOUSETRACK* t = MOUSETRACK::current();
    if (t == nullptr || crosshair.drawn_by != nullptr || waiting()) return;
    t->draw_cursor(crosshair.at);
    crosshair.drawn_by = t;
}

} // namespace

void cursor_show() {
    if (++crosshair.count == 1) draw();
}

void cursor_hide() {
    // A surplus hide is ignored, so the count stays at 0 and the next show still draws.
    if (crosshair.count == 0) return;
    if (--crosshair.count == 0) erase();
}

void cursor_draw_at(int x, int y, int erase_old, int draw_new) {
    if (erase_old) erase();
    crosshair.at = {x, y};
    if (draw_new && crosshair.count > 0) draw();
}

void cursor_move_to(POINT screen) {
    cursor_draw_at(screen.x, screen.y, 1, 1);
    POINT now{0, 0};
    if (GetCursorPos(&now) && !(now == screen)) SetCursorPos(screen.x, screen.y);
}

HCURSOR set_mouse_cursor(HCURSOR cursor) {
    if (waiting()) return wait_cursor();
    return SetCursor(cursor != nullptr ? cursor : arrow_cursor());
}

void cursor_reset() {
    erase();
    set_mouse_cursor(nullptr);
    if (crosshair.count > 0) draw();
}

int load_null_cursor() {
    null_shape = LoadCursor(strtable_module(), "NULLCURSOR");
    if (null_shape == nullptr) {
        alert_warning("Unable To Load NULLCURSOR resource!");
        return 0;
    }
    return 1;
}

HCURSOR null_cursor() {
    return null_shape;
}

void load_standard_cursors() {
    arrow_shape = LoadCursor(nullptr, IDC_ARROW);
    wait_shape = LoadCursor(nullptr, IDC_WAIT);
}

HCURSOR arrow_cursor() {
    if (arrow_shape == nullptr) load_standard_cursors();
    return arrow_shape;
}

HCURSOR wait_cursor() {
    if (wait_shape == nullptr) load_standard_cursors();
    return wait_shape;
}

// Painting has already removed the lines, so the tracker is forgotten without erasing; one more
// exclusive-or would leave stray lines behind.
void cursor_redraw_after_paint(const MOUSETRACK* tracker) {
    if (tracker == nullptr || crosshair.drawn_by != tracker) return;
    crosshair.drawn_by = nullptr;
    if (crosshair.count > 0) draw();
}

// Forgetting the tracker keeps a later erase from calling a destroyed object.
void cursor_tracker_gone(const MOUSETRACK* tracker) {
    if (crosshair.drawn_by == tracker) crosshair.drawn_by = nullptr;
}

int cursor_show_count() {
    return crosshair.count;
}
