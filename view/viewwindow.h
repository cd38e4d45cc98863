#pragma once
// The window class of the board views (the edit view, the overview, the previews): the
// program's own-DC class ("XJ_QUOR_OwnDC"), whose procedure hands each message to the view's
// window object. Until the views paint themselves, a view answers the paint and background
// messages with view_paint_stand_in, so that what the device drew stays on the screen until the
// editor repaints it.
#include "platform/winuser.h"

// The message a screen device sends to a window it has just created: the view's
// initialisation.
constexpr UINT VIEW_INITIALISE = 1281;

// The class name (the classes are registered on first use when nobody has registered them).
const char* view_window_class();
// Paint, background and initialisation of a view: true (with the answer) when it took the
// message.
bool view_paint_stand_in(HWND window, UINT message, LRESULT& answer);
