#pragma once
// A group frame drawn by the toolkit (kind 0x96, over a "button" window of the group-box
// style): an etched frame with its title centred on the top edge, or joined to another control
// of the form that serves as its heading (a check box that switches the whole group, say).
// With the 3-D look the system's own frame is left.
//
// Parameters (after NAME,FLAGS): [0xID],TITLE  (ID the heading control's id, hexadecimal;
// without it the text after the comma is the title).
#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"

class GROUPBOX : public DLGCONTROL {
public:
    explicit GROUPBOX(const CONTROLSPEC& spec);
    // A wrapper around a common dialogue's group box.
    explicit GROUPBOX(HWND window);

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // The heading control's window, or null.
    HWND heading = nullptr;

private:
    void paint();
};

DLGCONTROL* make_group_box(const CONTROLSPEC& spec);
DLGCONTROL* wrap_group_box(HWND window);
