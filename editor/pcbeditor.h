#pragma once
// The one editor object of the program. It is the design document the floors below work on
// (the layout's document data and the output area and origin of the board outputs), so the
// object the commands pass to layout_clear, output_render_board and the others is this one.
// What the editor does for those floors (its forms, views and status bar) it gives through
// their service interfaces, installed at start-up; the view state lives in view/viewstate.h.
#include "cam/outputeditor.h"

class PCBEDITOR : public OUTPUTEDITOR {};

extern PCBEDITOR pcb_editor;
