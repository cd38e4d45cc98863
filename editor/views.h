#pragma once
// The two views of the board and the geometry of the frame's client area: the edit view on one
// side and a column with the overview above the picker area on the other, sized by two
// splitters; the user interface built once at start-up around them.
//
// The overview column's width is the "Overview Width" splitter's signed value (negative: the
// column stands on the right, positive: on the left; default 120), the overview's height the
// "Overview Height" splitter's (default 100).
#include <cstdint>

#include "core/box.h"
#include "view/windvc.h"

class MOUSETRACK;
class PCBEDITOR;
class SIZEBAR;
struct DRAGRECORD;

// Window identifiers of the views and the splitters.
enum : int {
    EDIT_VIEW_ID = 0x201,
    OVERVIEW_ID = 0x202,
    OVERVIEW_WIDTH_ID = 0x20C,
    OVERVIEW_HEIGHT_ID = 0x20D,
};

// A view of the board: its window messages go to view_message.
class EDITVIEW : public WINDVC {
public:
    EDITVIEW(HWND parent, int id, const BOX& pixels);
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    int32_t erase_next_paint = 0;
};

extern EDITVIEW* edit_view;
extern EDITVIEW* overview;
extern MOUSETRACK* edit_track;
extern MOUSETRACK* overview_track;
extern SIZEBAR* overview_width_bar;
extern SIZEBAR* overview_height_bar;

struct PANEGEOMETRY {
    BOX edit_view, overview, picker;
};

// The rectangles from the frame's layout rectangle and the splitters' values (margin 4, gap 5).
PANEGEOMETRY compute_pane_geometry(const BOX& layout, int32_t width, int32_t height);
// Recomputes the geometry from the frame and applies it (not while the frame is minimised).
void layout_panes(PCBEDITOR& editor);
// Moves the editor's picker pane, when one is shown, into the picker area of the geometry now.
void place_picker_pane(PCBEDITOR& editor);
// The window procedure of both views.
LRESULT view_message(EDITVIEW& view, UINT message, WPARAM wparam, LPARAM lparam);
// The trackers' event callback: the coordinate readout in the info pane.
int view_pointer_callback(DRAGRECORD& record, MOUSETRACK& tracker);
// The edit view's pointer shapes of the hover feedback: something selectable under the pointer
// ("ARROWS") or nothing ("ARROWN").
HCURSOR hover_shape(int selectable);
// The edit view tracker's edge callback while a command tracks the pointer: a zoom asked for by a
// view key, else at an edge of the view a pan by a quarter of the view towards it.
int view_autopan(DRAGRECORD& record);

// Builds the editor's user interface on the frame: command information, key map, menu object,
// the views with their trackers, the splitters, the band layout, the editor defaults, an empty
// design and the pane geometry.
void build_user_interface(PCBEDITOR& editor);
// Destroys the views, their trackers and the splitters (shut-down).
void destroy_user_interface();
