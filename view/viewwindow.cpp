/*
 * Names the window class of the views and answers their paint, background and initialisation
 * messages without drawing, leaving other messages to the caller.
 */
#include "view/viewwindow.h"

#include "forms/windowclasses.h"

bool view_paint_stand_in(HWND window, UINT message, LRESULT& answer) {
    switch (message) {
    case WM_ERASEBKGND:
        answer = 1; // the device erases what it draws over
        return true;
    case WM_PAINT: {
        // BeginPaint validates the update region; without it WM_PAINT would keep coming.
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        answer = 0;
        return true;
    }
    case VIEW_INITIALISE:
        answer = 0;
        return true;
    default:
        return false;
    }
}

const char* view_window_class() {
    return window_class_name(WINDOWCLASS::OWNDC);
}
