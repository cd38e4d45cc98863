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
// while it is shown; nothing is drawn while the wait cursor is in force.
void cursor_draw_at(int x, int y, int erase_old, int draw_new);
// The cross-hair to the screen point; the mouse pointer follows when it is elsewhere.
void cursor_move_to(POINT screen);
// Shows the cursor (the arrow for null); answers the previous one. While the wait cursor is in
// force (forms/toolkit.h busy_cursor) nothing changes and the wait cursor is answered.
HCURSOR set_mouse_cursor(HCURSOR cursor);
// Erases the cross-hair, gives the pointer the arrow again and draws the cross-hair anew.
void cursor_reset();
// The blank cursor "NULLCURSOR" of the resources library, shown while the cross-hair stands for
// the pointer: 1 when loaded; a missing one is reported ("Unable To Load NULLCURSOR resource!").
int load_null_cursor();
HCURSOR null_cursor();
// The system's arrow and wait cursors.
void load_standard_cursors();
HCURSOR arrow_cursor();
HCURSOR wait_cursor();
// The tracker's view was painted over: the cross-hair it had drawn is gone from the picture and
// is drawn again.
void cursor_redraw_after_paint(const MOUSETRACK* tracker);
// A tracker going away stops drawing the cross-hair.
void cursor_tracker_gone(const MOUSETRACK* tracker);
// How often cursor_show has been called more than cursor_hide.
int cursor_show_count();
