#pragma once
// The editor's exclusive-or cross-hair cursor, drawn by the current pointer tracker (the last
// one with a cursor kind that the pointer was in), and the shape of the mouse cursor. Showing
// nests: the cross-hair is drawn at the first show and erased when the count returns to 0.
#include "core/point.h"
#include "platform/winuser.h"

class MOUSETRACK;

void cursor_show();
void cursor_hide();
// Erases the cross-hair where it is (erase_old) and draws it at the screen point (draw_new)
// while it is shown.
void cursor_draw_at(int x, int y, int erase_old, int draw_new);
// The cross-hair to the screen point; the mouse pointer follows when it is elsewhere.
void cursor_move_to(POINT screen);
// Shows the cursor (the arrow for null); answers the previous one.
HCURSOR set_mouse_cursor(HCURSOR cursor);
// A tracker going away stops drawing the cross-hair.
void cursor_tracker_gone(const MOUSETRACK* tracker);
// How often cursor_show has been called more than cursor_hide.
int cursor_show_count();
