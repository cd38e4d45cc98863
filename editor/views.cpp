/*
 * Builds, lays out, repaints and tears down the two board views of the PCB editor, and turns
 * pointer and key events over them into hover shapes, a coordinate readout, zooms and pans. Window
 * messages reach view_message, while pointer steps arrive through the trackers' callbacks. A key
 * pressed during a command is parked by view_pointer_callback and carried out by view_autopan,
 * which also performs the zoom that key may request. The views, trackers and splitters are shared
 * globals that exist between build_user_interface and destroy_user_interface. Layout code takes
 * sizes from the splitters and fills the space left by the frame.
 */
#include "editor/views.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/edithandle.h"
#include "core/strtable.h"
#include "core/units.h"
#include "editor/cmdinfo.h"
#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/keymap.h"
#include "editor/layerbar.h"
#include "editor/menubar.h"
#include "editor/pcbeditor.h"
#include "editor/pickerpanes.h"
#include "editor/placemodes.h"
#include "editor/rebarhost.h"
#include "editor/routepanes.h"
#include "editor/selectorpane.h"
#include "editor/sizebar.h"
#include "editor/statusbar.h"
#include "editor/toolbars.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "routing/drcerrors.h"
#include "view/coordformat.h"
#include "view/crosshair.h"
#include "view/inputstep.h"
#include "view/mousetrack.h"
#include "view/viewstate.h"

EDITVIEW* edit_view = nullptr;
EDITVIEW* overview = nullptr;
MOUSETRACK* edit_track = nullptr;
MOUSETRACK* overview_track = nullptr;
SIZEBAR* overview_width_bar = nullptr;
SIZEBAR* overview_height_bar = nullptr;

namespace {

constexpr int MARGIN = 4, GAP = 5;
// Used while the splitters do not exist yet or any more, and as their starting values. The
// positive width puts the overview column on the left.
constexpr int32_t OVERVIEW_WIDTH_DEFAULT = 120, OVERVIEW_HEIGHT_DEFAULT = 100;
constexpr int32_t OVERVIEW_FIT_LIMIT = 12700;
constexpr int32_t OVERVIEW_SNAP = 254000; // 0.1 inch
constexpr UINT BLINK_TIMER = 3;
constexpr UINT BLINK_PERIOD_MS = 1000;
constexpr COLORREF FALSE_ORIGIN_COLOUR = 0xC000C0;
// The view's visible area stays within these board coordinates.
constexpr int64_t COORDINATE_LIMIT = 1000000000;

// Alternates between 0 and 1 with each blink that is drawn; a skipped tick leaves it as it was.
int32_t blink_phase = 0;
// Null until build_user_interface loads them; view_hover leaves the pointer alone when the shape
// it picks is null.
HCURSOR selectable_shape = nullptr, plain_shape = nullptr;

// Matches by address, so a view that is neither of the two globals gives null. The result is also
// null while a view exists without its tracker, as during start-up and shut-down, so callers must
// allow for that.
MOUSETRACK* tracker_of(const EDITVIEW& view) {
    return &view == edit_view ? edit_track : &view == overview ? overview_track : nullptr;
}

} // namespace

EDITVIEW::EDITVIEW(HWND parent, int id, const BOX& pixels) : WINDVC(parent, id, pixels, 0, LENGTH_INCH) {}

// Messages for a window other than the view's own go straight to the base class; view_message
// hands back to the same base what it does not treat itself.
LRESULT EDITVIEW::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (hwnd == window) return view_message(*this, message, wparam, lparam);
    return WINDVC::handle_message(window, message, wparam, lparam);
}

// The sign of w picks the side, and 0 counts as the right. For an area of 0,0 to 800,600 with w =
// 120 and h = 100, the overview is 4,4 to 124,104, the picker 4,109 to 124,596 and the edit view
// 129,4 to 796,596. With w = -120 the overview spans x 676 to 796 and the edit view x 4 to 671.
// The edit view takes the full height in both cases.
PANEGEOMETRY compute_pane_geometry(const BOX& a, int32_t w, int32_t h) {
    PANEGEOMETRY g;
    if (w <= 0) {
        g.overview = BOX::raw(a.x2 + w - MARGIN, a.y1 + MARGIN, a.x2 - MARGIN, a.y1 + MARGIN + h);
        g.picker = BOX::raw(a.x2 + w - MARGIN, a.y1 + MARGIN + h + GAP, a.x2 - MARGIN, a.y2 - MARGIN);
        g.edit_view = BOX::raw(a.x1 + MARGIN, a.y1 + MARGIN, a.x2 + w - MARGIN - GAP, a.y2 - MARGIN);
    } else {
        g.overview = BOX::raw(a.x1 + MARGIN, a.y1 + MARGIN, a.x1 + MARGIN + w, a.y1 + MARGIN + h);
        g.picker = BOX::raw(a.x1 + MARGIN, a.y1 + MARGIN + h + GAP, a.x1 + MARGIN + w, a.y2 - MARGIN);
        g.edit_view = BOX::raw(a.x1 + MARGIN + w + GAP, a.y1 + MARGIN, a.x2 - MARGIN, a.y2 - MARGIN);
    }
    return g;
}

namespace {

void move_picker_pane(PCBEDITOR& editor, const BOX& area) {
    if (editor.picker_pane == nullptr) return;
    // The box corners are inclusive, hence the + 1: x from 4 to 124 is 121 pixels wide.
    editor.picker_pane->place(area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1);
}

} // namespace

// Repeats the geometry step of layout_panes for the picker alone, so that showing a pane neither
// resizes the views nor changes the zoom. Keep the two in step when the source of w and h changes.
void place_picker_pane(PCBEDITOR& editor) {
    if (main_frame == nullptr) return;
    BOX area;
    main_frame->layout(area);
    const int32_t w = overview_width_bar != nullptr ? overview_width_bar->value : OVERVIEW_WIDTH_DEFAULT;
    const int32_t h = overview_height_bar != nullptr ? overview_height_bar->value : OVERVIEW_HEIGHT_DEFAULT;
    move_picker_pane(editor, compute_pane_geometry(area, w, h).picker);
}

void layout_panes(PCBEDITOR& editor) {
    if (main_frame == nullptr || main_frame->minimised || edit_view == nullptr || overview == nullptr) return;
    BOX visible;
    // Taken before set_position below, since resizing the view changes what it shows and this area
    // is wanted again at the end.
    edit_view->visible_area(visible);
    BOX area;
    main_frame->layout(area);
    const int32_t w = overview_width_bar != nullptr ? overview_width_bar->value : OVERVIEW_WIDTH_DEFAULT;
    const int32_t h = overview_height_bar != nullptr ? overview_height_bar->value : OVERVIEW_HEIGHT_DEFAULT;
    const PANEGEOMETRY g = compute_pane_geometry(area, w, h);
    // The height splitter in the gap between the overview and the picker area, the width splitter
    // in the gap between the column and the edit view.
    if (overview_height_bar != nullptr)
        overview_height_bar->place(g.overview.x1, g.overview.x2, g.overview.y2 + 3, 0);
    // The splitter lies 3 pixels past the pane on its left, within the 5 pixel gap: for the
    // overview ending at x = 124 and the edit view starting at 129 it is placed at 127. With the
    // column on the right, the pane on its left is the edit view.
    if (overview_width_bar != nullptr)
        overview_width_bar->place(area.y1, area.y2, w <= 0 ? g.edit_view.x2 + 3 : g.overview.x2 + 3, 0);
    move_picker_pane(editor, g.picker);
    edit_view->set_position(g.edit_view, 0);
    overview->set_position(g.overview, 0);
    if (edit_track != nullptr) edit_track->refresh_client();
    if (overview_track != nullptr) overview_track->refresh_client();
    // Goes to the full view first, then back to the former area if that lies wholly inside it. A
    // former area that reaches outside leaves the full view in place. With a zoom of 0 the view is
    // not rescaled here.
    if (editor.zoom != 0) {
        editor.zoom_to_box(BOX::empty(), 0, 0);
        BOX now;
        edit_view->visible_area(now);
        if (!visible.is_empty() && now.contains_box(visible)) editor.zoom_to_box(visible, 0, 0);
    }
    editor.update_overview();
    edit_view->invalidate();
    overview->invalidate();
}

LRESULT view_message(EDITVIEW& view, UINT message, WPARAM wparam, LPARAM lparam) {
    PCBEDITOR& editor = pcb_editor;
    HWND window = view.hwnd;
    switch (message) {
    case WM_PAINT: {
        RECT update{0, 0, 0, 0};
        // Must come before BeginPaint, which validates the window and so empties the update
        // region.
        const bool any = GetUpdateRect(window, &update, FALSE) != 0;
        PAINTSTRUCT ps;
        // The pair marks the window as painted; the drawing below does not use ps.hdc. BeginPaint
        // may send WM_ERASEBKGND, which sets erase_next_paint in time for this painting.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        if (&view == overview && editor.preview != nullptr && editor.overview_stale &&
            placement_preview_shown()) {
            // The overview shows the picked item: it is drawn again instead of the board.
            editor.preview(editor);
        } else if (any && update.right > update.left && update.bottom > update.top) {
            // The update rectangle excludes its right and bottom edges while BOX includes them, so
            // 1 is taken off both. The board box is then widened by one unit to cover rounding at
            // its borders.
            BOX board;
            view.client_box_to_world(board,
                                     BOX::raw(update.left, update.top, update.right - 1, update.bottom - 1));
            board.inflate(1);
            editor.paint_area(board, 1, view);
        }
        // Painting may have gone over the cross-hair, so this follows the drawing in both branches
        // and also when nothing was drawn.
        cursor_redraw_after_paint(tracker_of(view));
        view.erase_next_paint = 0;
        return 0;
    }
    // Returning 1 tells Windows that the background is dealt with; the flag keeps the request
    // until the end of the next WM_PAINT.
    case WM_ERASEBKGND:
        view.erase_next_paint = 1;
        return 1;
    case WM_SETCURSOR: {
        HWND frame = main_window();
        if (frame != nullptr)
            SendMessage(frame, FRAME_COMMAND_INFO, reinterpret_cast<WPARAM>(window),
                        MAKELPARAM(static_cast<uint16_t>(GetWindowLong(window, GWL_ID)),
                                   static_cast<uint16_t>(modes_toolbar_value())));
        // A shape chosen by the tracker, for instance by view_hover, comes first. Next, for the
        // edit view, is the null cursor if it was loaded, and last the general mouse cursor.
        MOUSETRACK* t = tracker_of(view);
        if (t != nullptr && t->cursor_set)
            SetCursor(t->cursor);
        else if (&view == edit_view && null_cursor() != nullptr)
            SetCursor(null_cursor()); // the cross-hair stands for the pointer
        else
            set_mouse_cursor(nullptr);
        if (frame != nullptr) SendMessage(frame, WM_SETCURSOR, wparam, lparam);
        // TRUE stops Windows from putting a default shape over the one just set.
        return TRUE;
    }
    case WM_MOUSEACTIVATE:
        // The click that brings the application to the front is swallowed, so it does not also act
        // on the board.
        if (main_window() != nullptr && GetActiveWindow() != main_window()) return MA_ACTIVATEANDEAT;
        return MA_ACTIVATE;
    case WM_TIMER:
        if (wparam == BLINK_TIMER && &view == edit_view) {
            // No blinking while a command runs or the frame is minimised. The tick still counts as
            // handled, so it does not reach the base class.
            if (!editor.command_in_progress && !(main_frame != nullptr && main_frame->minimised)) {
                blink_phase ^= 1;
                // The view's context is used again by later drawing, so pens, modes and colours
                // selected for the blink are undone afterwards.
                const int saved = SaveDC(view.context);
                copper_store.draw_flagged(view, blink_phase);
                RestoreDC(view.context, saved);
            }
            return 0;
        }
        break;
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0; // the trackers take the pointer through the input step
    default:
        break;
    }
    // The qualified name bypasses the virtual call, which would lead back through
    // EDITVIEW::handle_message to this function without end.
    return view.WINDVC::handle_message(window, message, wparam, lparam);
}

namespace {

// COLORREF holds blue in the high byte and red in the low one, so the distance is shown in red and
// the angle in blue.
constexpr COLORREF POLAR_X_COLOUR = 0x0000C0, POLAR_Y_COLOUR = 0xC00000;
constexpr double ZOOM_KEY_STEP = 1.5;
constexpr int32_t ZOOM_KEY_MIN = 10, ZOOM_KEY_MAX = 10000;
constexpr uint32_t CMD_SNAP = 0x3B, CMD_PAN = 0x3C, CMD_ZOOM_IN = 0x3D, CMD_ZOOM_OUT = 0x3E,
                   CMD_ZOOM_ALL = 0x3F;
constexpr uint32_t CMD_UNITS = 0x34, CMD_FALSE_ORIGIN = 0x35, CMD_CURSOR_STYLE = 0x36, CMD_45_DEGREES = 0x61;

// The distance from the readout origin and the angle in degrees (0 at the origin itself), each
// as the readout shows it.
void polar_texts(POINT p, char* distance, char* angle, const char** unit) {
    // Converted to double before subtracting, so points far apart cannot overflow 32 bits, here or
    // in the squares below.
    const double dx = static_cast<double>(p.x) - view_state.readout_origin.x;
    const double dy = static_cast<double>(p.y) - view_state.readout_origin.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The test on d avoids a division by zero at the origin, and the clamp keeps a rounding error
    // from taking asin out of its domain.
    double a = d > 0 ? 180.0 / M_PI * std::asin(std::clamp(dy / d, -1.0, 1.0)) : 0.0;
    // asin covers just -90 to 90 degrees, so points left of the origin are mirrored. For dx = -3,
    // dy = 4 it gives 53.1, which becomes 126.9; for dx = -3, dy = -4 it gives -53.1, which
    // becomes -126.9. A point exactly to the left reads -180.
    if (dx < 0) a = dy > 0 ? 180.0 - a : -180.0 - a;
    if (view_state.metric_units) {
        std::snprintf(distance, COORD_TEXT_SIZE, "%+9.3f", d / LENGTH_MM);
        *unit = "mm";
    } else {
        std::snprintf(distance, COORD_TEXT_SIZE, "%+9.1f", d / LENGTH_MIL);
        *unit = "th";
    }
    std::snprintf(angle, COORD_TEXT_SIZE, "%+8.1f\xB0", a);
}

// A key pressed while a command tracks the pointer in the edit view: the view keys act at once
// (zooms about the pointer when the tracker next steps), other keys go to the layer bar.
void view_key(PCBEDITOR& editor, MOUSETRACK& tracker, int32_t key) {
    const KEYENTRY e = key_map.command_for_key(KEY_CONTEXT_MAIN, key);
    // The low 12 bits name the command and the 4 bits above them carry its argument. A value of
    // 0x203B is CMD_SNAP with grid index 2; 0x503B asks for index 5, which is clamped to 3.
    const uint32_t code = static_cast<uint32_t>(e.command) & 0xFFF;
    // The handlers below toggle their options themselves (no menu item set them).
    const int from_binding = main_menu != nullptr ? main_menu->from_binding : 0;
    if (main_menu != nullptr) main_menu->from_binding = 0;
    // Saved because a handler may need editor.command set to its own code, while the command that
    // is tracking the pointer must find its own value afterwards. Both ways out of this function
    // restore it.
    const int32_t command = editor.command;
    switch (code) {
    case CMD_SNAP:
        editor.grid_index = std::clamp((e.command >> 12) & 0xF, 0, 3);
        editor.update_snap_grid(view_state.readout_origin, 1);
        break;
    case CMD_PAN:
    case CMD_ZOOM_IN:
    case CMD_ZOOM_OUT:
    case CMD_ZOOM_ALL: {
        // CMD_PAN keeps the present zoom and so just recentres on the pointer. Zooming in takes
        // 100 to 150 and 8000 to the limit 10000; zooming out takes 150 to 100, and 10 would give
        // 7 but stays at 10. The factor 0 stands for the full view.
        int32_t z = editor.zoom;
        if (code == CMD_ZOOM_IN)
            z = std::min(ZOOM_KEY_MAX, static_cast<int32_t>(std::lround(z * ZOOM_KEY_STEP)));
        if (code == CMD_ZOOM_OUT)
            z = std::max(ZOOM_KEY_MIN, static_cast<int32_t>(std::lround(z / ZOOM_KEY_STEP)));
        if (code == CMD_ZOOM_ALL) z = 0;
        editor.rezoom_factor = z;
        editor.view_centre = tracker.position;
        // A request, not the zoom itself: view_autopan calls this function right before it tests
        // the flag, so the zoom follows within the same call.
        editor.rezoom_pending = 1;
        break;
    }
    case CMD_UNITS:
        cmd_units(editor);
        break;
    case CMD_FALSE_ORIGIN:
        editor.command = static_cast<int32_t>(CMD_FALSE_ORIGIN);
        cmd_origin(editor);
        break;
    case CMD_CURSOR_STYLE:
        cmd_cursor_style(editor);
        break;
    case CMD_45_DEGREES:
        editor.route_45_degrees = editor.route_45_degrees ? 0 : 1;
        editor.update_menus();
        break;
    default:
        // The key is deliberately left in input_state and in the tracker here, unlike for the view
        // keys, which clear it below.
        layer_bar_poll();
        editor.command = command;
        if (main_menu != nullptr) main_menu->from_binding = from_binding;
        return;
    }
    // The key has been acted on: the trackers following the view's change do not see it again.
    input_state.key = 0;
    tracker.key = 0;
    editor.command = command;
    if (main_menu != nullptr) main_menu->from_binding = from_binding;
}

// The hover feedback while no command runs: the mode's hover texts (without a hover callback the
// pads under the pointer are asked) and the pointer's shape: a handle's own shape over a handle of
// the edited object, else "ARROWS" over something selectable with the first cross-hair style,
// else "ARROWN".
void view_hover(PCBEDITOR& editor, MOUSETRACK& tracker) {
    HCURSOR selectable = hover_shape(1), plain = hover_shape(0);
    EDITHANDLE* handle = nullptr;
    if (editor.edited_object != nullptr)
        handle = handle_at(editor.handle_list, tracker.position, editor.zoom, editor.snap_grid / 2);
    // Cleared first so that a result from an earlier pointer position cannot survive; the hover
    // callback or picker_hover reports through it.
    editor.hover_state = 0;
    if (editor.hover != nullptr)
        editor.hover(editor);
    else
        picker_hover(editor);
    HCURSOR shape = editor.hover_state && editor.cursor_style == 0 ? selectable : plain;
    // Handle cursors are system resources, hence the null module. This shape wins over the hover
    // result, whatever the cross-hair style.
    if (handle != nullptr && handle->cursor != 0)
        shape = LoadCursor(nullptr, MAKEINTRESOURCE(static_cast<uintptr_t>(handle->cursor)));
    // Skipping an unchanged shape avoids setting it at each pointer event. Storing it in the
    // tracker matters as much as SetCursor, since WM_SETCURSOR would otherwise replace it.
    if (shape == nullptr || (tracker.cursor_set && tracker.cursor == shape)) return;
    tracker.cursor = shape;
    tracker.cursor_set = 1;
    SetCursor(shape);
}

} // namespace

HCURSOR hover_shape(int selectable) {
    return selectable ? selectable_shape : plain_shape;
}

// Serves both trackers. Hover, view keys, polar coordinates and the false origin colour apply to
// the edit view; the overview gets the plain readout. The hover and key parts come before the info
// pane test, so they work without a pane.
int view_pointer_callback(DRAGRECORD& record, MOUSETRACK& tracker) {
    PCBEDITOR& editor = pcb_editor;
    if (editor.hover_feedback && &tracker == edit_track && record.inside && !editor.command_in_progress)
        view_hover(editor, tracker);
    if (editor.command_in_progress && &tracker == edit_track && tracker.key != 0 && tracker.inside) {
        // Acted on at the tracker's next step, when nothing is drawn over the view.
        editor.view_key_pending = tracker.key;
        tracker.callback_pending = 1;
    }
    if (main_frame == nullptr || main_frame->info_pane == nullptr) return 0;
    INFOPANE& pane = *main_frame->info_pane;
    // The view the pointer is not in leaves the readout to the other one, unless the pointer has
    // just left it.
    if (!record.inside && !record.previous_inside) return 0;
    // Reached with the pointer outside just after it has left, which blanks the readout once. A
    // snapped point outside the work area blanks it too, even with the pointer still in the view.
    if (!record.inside || !editor.work_area.contains(tracker.snapped)) {
        pane.set_readout("", "", "", static_cast<COLORREF>(-1), static_cast<COLORREF>(-1));
        return 0;
    }
    char x[COORD_TEXT_SIZE], y[COORD_TEXT_SIZE];
    const char* unit = "";
    COLORREF x_colour = static_cast<COLORREF>(-1), y_colour = static_cast<COLORREF>(-1);
    if (editor.polar_readout && &tracker == edit_track) {
        polar_texts(tracker.snapped, x, y, &unit);
        x_colour = POLAR_X_COLOUR;
        y_colour = POLAR_Y_COLOUR;
    } else {
        format_cursor_point(view_state, tracker.snapped.x, tracker.snapped.y, x, y, &unit);
        if (editor.false_origin && &tracker == edit_track) x_colour = y_colour = FALSE_ORIGIN_COLOUR;
    }
    char unit_text[8];
    std::snprintf(unit_text, sizeof unit_text, "(%s)", unit);
    pane.set_readout(x, y, unit_text, x_colour, y_colour);
    return 0;
}

namespace {

// Moves the edit view's picture by a board offset: the pixels that stay in view move, only the
// strip that comes into view is painted. The editor and the tracker take the new centre; the
// overview repaints where its rectangle of the visible area was and is now.
void scroll_edit_view(PCBEDITOR& editor, MOUSETRACK& tracker, int32_t dx, int32_t dy) {
    BOX before;
    edit_view->visible_area(before);
    // The cross-hair does not move with the picture: it goes first and comes back at the pointer.
    POINT screen = tracker.world_to_client(tracker.position);
    ClientToScreen(edit_view->hwnd, &screen);
    cursor_draw_at(screen.x, screen.y, 1, 0);
    // scroll_by changes the view's centre pixel; the tracker's reference is shifted by the same
    // difference below, so that its pixel to board conversion stays in step with the view.
    const POINT old_pixel = edit_view->centre;
    POINT centre{0, 0};
    edit_view->scroll_by(dx, dy, centre);
    tracker.reference.x += edit_view->centre.x - old_pixel.x;
    tracker.reference.y += edit_view->centre.y - old_pixel.y;
    editor.view_centre = centre;
    // Paints the newly exposed strip at once, before the overview is brought up to date.
    UpdateWindow(edit_view->hwnd);
    if (overview != nullptr) {
        BOX after;
        edit_view->visible_area(after);
        after.unite(before);
        after.inflate(1);
        editor.paint_area(after, 1, *overview);
    }
}

} // namespace

int view_autopan(DRAGRECORD& record) {
    PCBEDITOR& editor = pcb_editor;
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    MOUSETRACK& tracker = *edit_track;
    if (editor.view_key_pending != 0) {
        // Copied and cleared before use, so one key press acts once even if handling it leads back
        // here.
        const int32_t key = editor.view_key_pending;
        editor.view_key_pending = 0;
        view_key(editor, tracker, key);
    }
    if (editor.rezoom_pending) {
        // A view key asked for a new zoom about the pointer.
        editor.rezoom_pending = 0;
        // Board coordinates, copied before the view changes. Warping back to them afterwards keeps
        // the pointer on the same board point, which now lies at another pixel.
        const POINT at = record.position;
        if (editor.rezoom_factor <= 0)
            editor.zoom_to_box(BOX::empty(), 0, 1);
        else
            editor.set_zoom(editor.view_centre.x, editor.view_centre.y, editor.rezoom_factor, 1);
        tracker.warp_pointer(at);
    } else if (record.any_edge && editor.work_area.contains(record.position)) {
        // At an edge the view moves by a quarter of its size towards that side, not past the
        // coordinate limits.
        BOX visible;
        edit_view->visible_area(visible);
        // Worked out in 64 bits so that neither the span nor the distances to the limits below can
        // overflow; the limited result fits in 32 bits again.
        const int64_t w = static_cast<int64_t>(visible.x2) - visible.x1;
        const int64_t h = static_cast<int64_t>(visible.y2) - visible.y1;
        int64_t dx = 0, dy = 0;
        if (record.at_left) dx -= w / 4;
        if (record.at_right) dx += w / 4;
        // The sign depends on whether board y grows upwards, so that the top edge reveals what
        // lies above it in either case. In a corner both axes move together.
        const int64_t up = tracker.y_up ? h / 4 : -h / 4;
        if (record.at_top) dy += up;
        if (record.at_bottom) dy -= up;
        // Cuts the step to what is left before the limit. With the right side at 999999000 and a
        // step of 5000, dx becomes 1000; at the limit it becomes 0 and no scroll takes place.
        dx = std::max<int64_t>(std::min<int64_t>(dx, COORDINATE_LIMIT - visible.x2),
                               -COORDINATE_LIMIT - visible.x1);
        dy = std::max<int64_t>(std::min<int64_t>(dy, COORDINATE_LIMIT - visible.y2),
                               -COORDINATE_LIMIT - visible.y1);
        if (dx != 0 || dy != 0) {
            const POINT at = record.position;
            scroll_edit_view(editor, tracker, static_cast<int32_t>(dx), static_cast<int32_t>(dy));
            // The pointer travels with its board point, after a full step a quarter of the view
            // away from the edge. Left where it was, it would still touch the edge and pan again
            // at the next step.
            tracker.warp_pointer(at);
            input_flush();
        }
    }
    UpdateWindow(edit_view->hwnd);
    return 0;
}

void build_user_interface(PCBEDITOR& editor) {
    // The frame must exist before this call. The order below matters: key map before menu,
    // splitters before geometry, views before their trackers.
    FRAMEWINDOW& frame = *main_frame;
    load_null_cursor();
    load_standard_cursors();
    selectable_shape = LoadCursor(strtable_module(), "ARROWS");
    plain_shape = LoadCursor(strtable_module(), "ARROWN");
    cmdinfo_load("CMDINFO", command_info);
    key_map.clear();
    key_map.load_resource(DEFAULT_KEYS);
    key_map.load_settings(KEY_TRANSLATIONS);
    // The menu's bound items, in the order the menu names them.
    main_menu = new MENUBAR(frame.hwnd, {{&view_state.metric_units},
                                         {&editor.false_origin},
                                         {&editor.cursor_style},
                                         {&editor.polar_readout},
                                         {&editor.grid_index},
                                         {&editor.automatic_naming},
                                         {&editor.zone_option}});
    // Needs the key map filled and the menu object made, both done above.
    key_map.put_keys_on_menu(KEY_CONTEXT_MAIN, GetMenu(frame.hwnd));
    menu_apply_images(GetMenu(frame.hwnd), 1, KEY_CONTEXT_MAIN, command_info);
    frame.menu = main_menu;
    frame.build_command_info(command_info);
    // The report windows of the checks, hidden until a report comes.
    drc_errors().create_window(frame.hwnd);
    conn_errors().create_window(frame.hwnd);

    // The unit field: the wider of "(mm)" and "(th)" in the default font, plus 4.
    if (frame.info_pane != nullptr) {
        HDC dc = GetDC(frame.info_pane->hwnd);
        SIZE mm{0, 0}, th{0, 0};
        GetTextExtentPoint32(dc, "(mm)", 4, &mm);
        GetTextExtentPoint32(dc, "(th)", 4, &th);
        ReleaseDC(frame.info_pane->hwnd, dc);
        frame.info_pane->set_unit_width(std::max(mm.cx, th.cx) + 4);
    }

    // The views over their first rectangles.
    BOX area;
    frame.layout(area);
    overview_width_bar =
        new SIZEBAR(frame.hwnd, OVERVIEW_WIDTH_ID, "Overview Width", OVERVIEW_WIDTH_DEFAULT, 1);
    overview_height_bar =
        new SIZEBAR(frame.hwnd, OVERVIEW_HEIGHT_ID, "Overview Height", OVERVIEW_HEIGHT_DEFAULT, 0);
    const PANEGEOMETRY g = compute_pane_geometry(area, overview_width_bar->value, overview_height_bar->value);
    edit_view = new EDITVIEW(frame.hwnd, EDIT_VIEW_ID, g.edit_view);
    overview = new EDITVIEW(frame.hwnd, OVERVIEW_ID, g.overview);
    overview->zoom_limit = OVERVIEW_FIT_LIMIT;
    // With no timer procedure given, the ticks arrive as WM_TIMER in view_message, which checks
    // the identifier.
    SetTimer(edit_view->hwnd, BLINK_TIMER, BLINK_PERIOD_MS, nullptr);

    edit_track = new MOUSETRACK(*edit_view);
    edit_track->set_callbacks(view_pointer_callback, view_autopan, 0);
    edit_track->set_cursor_kind(MOUSETRACK::CURSOR_CROSS_HAIR);
    overview_track = new MOUSETRACK(*overview);
    // No step callback for the overview, so pointing at its edges does not pan and no view keys
    // are carried out there.
    overview_track->set_callbacks(view_pointer_callback, nullptr, 0);
    overview_track->set_anchor(POINT{editor.work_area.x1, editor.work_area.y1}, OVERVIEW_SNAP, OVERVIEW_SNAP,
                               1);

    create_toolbars(frame.hwnd);
    create_layer_bar(frame.hwnd);
    create_placement_panes(frame.hwnd);
    create_picker_panes(frame.hwnd);
    create_routing_panes(frame.hwnd);
    frame.restore_bands();
    dock_toolbars();
    dock_layer_bar();
    editor.set_defaults();
    layout_clear(editor);
    // Comes last because restoring and docking the bands can change the area the frame leaves
    // free; the rectangles given to the views above were provisional.
    layout_panes(editor);
}

void destroy_user_interface() {
    destroy_placement_panes();
    destroy_picker_panes();
    destroy_routing_panes();
    destroy_toolbars();
    destroy_layer_bar();
    drc_errors().destroy_window();
    conn_errors().destroy_window();
    // The trackers were built on references to the views, so they go first. With their pointers
    // null, tracker_of gives null for messages sent while the view windows are being destroyed.
    delete edit_track;
    delete overview_track;
    edit_track = overview_track = nullptr;
    delete edit_view;
    delete overview;
    edit_view = overview = nullptr;
    delete overview_width_bar;
    delete overview_height_bar;
    overview_width_bar = overview_height_bar = nullptr;
    // The frame holds the same pointer as main_menu, so its copy is cleared before the object is
    // deleted.
    if (main_frame != nullptr) main_frame->menu = nullptr;
    delete main_menu;
    main_menu = nullptr;
}
