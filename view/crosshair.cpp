#include "view/crosshair.h"

#include "view/mousetrack.h"

namespace {

struct CROSSHAIR {
    int count = 0;
    POINT at{0, 0};                 // screen point of the cross-hair
    MOUSETRACK* drawn_by = nullptr; // the tracker that drew it, null while it is not on screen
};

CROSSHAIR crosshair;

void erase() {
    if (crosshair.drawn_by != nullptr) crosshair.drawn_by->draw_cursor(crosshair.at);
    crosshair.drawn_by = nullptr;
}

void draw() {
    MOUSETRACK* t = MOUSETRACK::current();
    if (t == nullptr || crosshair.drawn_by != nullptr) return;
    t->draw_cursor(crosshair.at);
    crosshair.drawn_by = t;
}

} // namespace

void cursor_show() {
    if (++crosshair.count == 1) draw();
}

void cursor_hide() {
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
    return SetCursor(cursor != nullptr ? cursor : LoadCursor(nullptr, IDC_ARROW));
}

void cursor_tracker_gone(const MOUSETRACK* tracker) {
    if (crosshair.drawn_by == tracker) crosshair.drawn_by = nullptr;
}

int cursor_show_count() {
    return crosshair.count;
}
