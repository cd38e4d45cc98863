#pragma once
// A dockable pane of the frame: a child window of the program's plain class that lives in a
// band of one of the frame's rebar hosts (editor/rebarhost.h). Its gripper drags it along its
// host or into another host; a pane that does not allow vertical hosts stays out of the left
// and right ones. The pane object belongs to its window: destroying the window deletes it.
#include <cstdint>

#include "forms/window.h"

class REBARHOST;

class CHILDWINDOW : public WINDOW {
public:
    // A pane of the given size (pixels) as a child of the parent.
    CHILDWINDOW(HWND parent, int id, int32_t width, int32_t height, int vertical_allowed);
    ~CHILDWINDOW() override;

    // ---- Operations after those of WINDOW ----
    // Docks into the host at the band position (-1: the end); only when not docked yet.
    virtual void dock(REBARHOST& host, int position);
    // The pane's own rectangle in its parent's client coordinates.
    virtual void pane_box(BOX& out);
    // The length along the host: the height on a vertical host, else the width.
    virtual int32_t length();
    // Starts the drag of the pane's band (the frame calls it on the rebar's begin-drag).
    virtual void begin_drag();

    // Shows or hides the pane: through its band when docked.
    void show(int show_command);
    // The size across the host (the width on a vertical host, else the height).
    int32_t thickness() const;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    REBARHOST* host = nullptr;
    int32_t vertical_allowed = 0;
    int32_t dragging = 0;
    HWND drag_target = nullptr; // the host the pane goes to when let go
    HCURSOR restore_cursor = nullptr;
    int32_t width = 0, height = 0; // the pane's natural size

protected:
    // Draws the pane (WM_PAINT); the base fills it with the face colour.
    virtual void paint(HDC device, const RECT& client);
};
