// The views' mapping, zoom and repaint: the edit view at the editor's zoom about its centre, the
// overview always showing the whole board area, the snap grid, and the painter of an area.
#include <algorithm>
#include <cstdint>

#include "core/drawmode.h"
#include "core/edithandle.h"
#include "core/units.h"
#include "editor/commands.h"
#include "editor/keymap.h"
#include "editor/menubar.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
#include "editor/views.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/forcevector.h"
#include "layout/objectlist.h"
#include "layout/undosnapshot.h"
#include "output/gstyle.h"
#include "view/coordformat.h"
#include "view/mousetrack.h"
#include "view/viewstate.h"

namespace {

constexpr int32_t ZOOM_MIN = 10, ZOOM_MAX = 10000;
constexpr int32_t PER_INCH = LENGTH_INCH; // the zoom counts pixels per inch
constexpr int32_t ZOOM_ALL_MARGIN = 1270000;
// Two coordinates inside this limit differ by at most 2,000,000,000, which still fits a signed
// 32-bit integer. It also ends the doubling of the grid spacing.
constexpr int32_t VIEW_LIMIT = 1000000000;
constexpr int32_t MIN_GRID_PIXELS = 8;
constexpr int32_t ORIGIN_ARM = 127000, ORIGIN_RADIUS = 88900;
constexpr int32_t BOARD_OUTLINE_COLOUR = 0xC00000;
constexpr int32_t ORIGIN_COLOUR = 0xC00000;
constexpr int32_t OUTPUT_AREA_COLOUR = 0x808080;
constexpr int32_t VISIBLE_AREA_COLOUR = 0x00C000;
constexpr int32_t TAG_BOX_COLOUR = 0xC0C000;
constexpr int32_t GRID_COLOUR = 0x808080;
// While the autorouter runs the ratsnest is left out.
constexpr int32_t AUTOROUTE = 0x69;

// The item number goes in from bit 12 up, so item 1 is 0x103B and item 3 is 0x303B.
constexpr int32_t SNAP_COMMAND = 0x3B;

int32_t view_width(const WINDVC& v) {
    return v.client_rect.right - v.client_rect.left;
}
int32_t view_height(const WINDVC& v) {
    return v.client_rect.bottom - v.client_rect.top;
}

// Half of a pixel count in world units at the zoom, for limits.
int64_t half_span(int32_t pixels, int32_t zoom) {
    // The product is formed in 64 bits because pixels times units per inch can pass 32 bits. The
    // floor of 1 keeps a zero zoom from dividing by zero.
    return static_cast<int64_t>(pixels) * PER_INCH / std::max(zoom, 1) / 2;
}

void outline(DVC& view, const BOX& box, int32_t colour) {
    // Callers pass boxes that may be unset, such as the tag box or the output area, and rely on
    // the empty ones drawing nothing.
    if (box.is_empty()) return;
    GSTYLE pen;
    pen.init_line(colour, 0);
    view.draw_box(box, pen, colour | DVC_COLOUR_PEN | DVC_COLOUR_NO_FILL);
}

void line(DVC& view, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    GSTYLE pen;
    pen.init_line(colour, 0);
    view.draw_line(x1, y1, x2, y2, pen, colour | DVC_COLOUR_PEN);
}

// The rectangle of the edit view's visible area drawn into the overview.
void visible_area_mark(DVC& overview_device) {
    if (edit_view == nullptr) return;
    BOX visible;
    edit_view->visible_area(visible);
    outline(overview_device, visible, VISIBLE_AREA_COLOUR);
}

// The box a handle is drawn as: its point grown by two pixels.
BOX handle_box(const EDITHANDLE& h, int32_t zoom) {
    // At zoom 100 this is a fiftieth of an inch plus one unit. Handles therefore keep their size
    // on the screen at each zoom, and the added unit keeps the box from collapsing when the
    // division gives 0.
    const int32_t r = static_cast<int32_t>(2LL * PER_INCH / std::max(zoom, 1)) + 1;
    return BOX::raw(h.position.x - r, h.position.y - r, h.position.x + r, h.position.y + r);
}

void grow_by_pixels(BOX& box, int32_t pixels, int32_t zoom) {
    // An empty box has to stay empty, since redraw_changes later tests emptiness to decide whether
    // there is anything to paint.
    if (box.is_empty()) return;
    box.inflate(std::max<int32_t>(
        1, static_cast<int32_t>(static_cast<int64_t>(pixels) * PER_INCH / std::max(zoom, 1))));
}

} // namespace

// Picks the largest zoom at which the whole box fits the edit view, then centres on it through
// set_zoom. An empty box means "show everything": the bounds of the objects, or the work area when
// there are none, with the margin added whatever the margin argument says.
void PCBEDITOR::zoom_to_box(const BOX& box, int margin, int redraw) {
    if (edit_view == nullptr) return;
    BOX target = box;
    if (target.is_empty()) {
        if (!object_list.bounds(0, target)) target = work_area;
        target.inflate(ZOOM_ALL_MARGIN);
        zoom_back = 0;
    } else {
        if (margin) target.inflate(ZOOM_ALL_MARGIN);
        zoom_back = -1;
        // The box is kept as it was given, without the margin, so zooming to it again does not add
        // the margin twice.
        last_zoom_box = box;
    }
    // Widened before subtracting, as the difference of two 32-bit coordinates can overflow 32
    // bits.
    const int64_t w = static_cast<int64_t>(target.x2) - target.x1;
    const int64_t h = static_cast<int64_t>(target.y2) - target.y1;
    // A box 4 inches wide in a view 800 pixels wide gives 200 pixels per inch. A box without width
    // is treated as one unit wide, which gives a huge value, so the other direction or ZOOM_MAX
    // decides.
    const int64_t zx =
        w > 0 ? view_width(*edit_view) * int64_t(PER_INCH) / w : view_width(*edit_view) * int64_t(PER_INCH);
    const int64_t zy =
        h > 0 ? view_height(*edit_view) * int64_t(PER_INCH) / h : view_height(*edit_view) * int64_t(PER_INCH);
    // The smaller factor wins so that both directions fit: with 200 across and 300 down the zoom
    // is 200.
    const int64_t z = std::clamp<int64_t>(std::min(zx, zy), ZOOM_MIN, ZOOM_MAX);
    const POINT c = target.centre();
    set_zoom(c.x, c.y, static_cast<int32_t>(z), redraw);
}

// Sets the edit view's scale and centre and brings everything derived from them into line: the
// mouse tracking, the grid spacing and the overview. The zoom is stored first because the steps
// after it read the member, and the repaint comes last so that it uses the finished mapping.
void PCBEDITOR::set_zoom(int32_t x, int32_t y, int32_t factor, int redraw) {
    if (edit_view == nullptr) return;
    zoom = std::clamp(factor, ZOOM_MIN, ZOOM_MAX);
    edit_view->set_rotation(zoom, zoom, PER_INCH, 0, static_cast<int16_t>(view_mirror ? 1 : 0));
    // The visible area stays within the limits of the board's coordinates.
    const int64_t hw = half_span(view_width(*edit_view), zoom), hh = half_span(view_height(*edit_view), zoom);
    // With a half width of 200,000,000, a centre asked for at 900,000,000 would show up to
    // 1,100,000,000, so it moves back to 800,000,000. The sums are made in 64 bits to stay exact
    // before the limit applies.
    int64_t cx = x, cy = y;
    if (cx - hw < -VIEW_LIMIT) cx = hw - VIEW_LIMIT;
    if (cx + hw > VIEW_LIMIT) cx = VIEW_LIMIT - hw;
    if (cy - hh < -VIEW_LIMIT) cy = hh - VIEW_LIMIT;
    if (cy + hh > VIEW_LIMIT) cy = VIEW_LIMIT - hh;
    view_centre = {static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
    edit_view->set_origin(view_centre.x, view_centre.y);
    // The tracker must have the same scale, centre and mirroring as the view, or mouse positions
    // would read as other board points than those drawn under the pointer.
    if (edit_track != nullptr) {
        edit_track->scale_x = edit_track->scale_y = zoom;
        edit_track->scale_denominator = PER_INCH;
        edit_track->world_reference = view_centre;
        edit_track->set_mapping(view_mirror ? 1 : 0, 1, 1);
    }
    // The origin stays as it is; the call is for the dot spacing, which depends on the zoom. It
    // passes 0 for repaint because the redraw below covers the view.
    update_snap_grid(view_state.readout_origin, 0);
    update_overview();
    if (redraw) {
        redraw_view(*edit_view);
        // The overview is repainted too, because it carries the rectangle of the edit view's
        // visible area, which has just changed.
        if (overview != nullptr) redraw_view(*overview);
    }
}

// Stretches the work area over the whole overview window, so the two directions may have different
// scales. Sizes are raised to at least 1 to keep a window or board without extent from giving a
// zero scale or a division by zero.
void PCBEDITOR::update_overview() {
    if (overview == nullptr) return;
    const int64_t bw = std::max<int64_t>(1, static_cast<int64_t>(work_area.x2) - work_area.x1);
    const int64_t bh = std::max<int64_t>(1, static_cast<int64_t>(work_area.y2) - work_area.y1);
    const int64_t ow = std::max<int32_t>(1, view_width(*overview)),
                  oh = std::max<int32_t>(1, view_height(*overview));
    // Both directions fill the board area: x by ow / bw, y by oh / bh, over one denominator.
    const int32_t d = static_cast<int32_t>(std::min<int64_t>(bw, INT32_MAX));
    const int32_t nx = static_cast<int32_t>(ow);
    // For a board of 4000 by 2000 units in a window of 200 by 150 pixels, d is 4000, nx 200 and ny
    // 150 * 4000 / 2000 = 300. The height then maps to 2000 * 300 / 4000 = 150 pixels.
    const int32_t ny = static_cast<int32_t>(std::clamp<int64_t>(oh * d / bh, 1, INT32_MAX));
    overview->set_rotation(nx, ny, d, 0, static_cast<int16_t>(view_mirror ? 1 : 0));
    const POINT c = work_area.centre();
    overview->set_origin(c.x, c.y);
    if (overview_track != nullptr) {
        overview_track->scale_x = nx;
        overview_track->scale_y = ny;
        overview_track->scale_denominator = d;
        overview_track->world_reference = c;
        overview_track->set_mapping(view_mirror ? 1 : 0, 1, 1);
    }
}

// Takes over a new readout origin and works out what hangs on the grid choice, the units and the
// zoom: the menu texts, the snap step, the hit tolerance and the dot spacing. It has to run again
// when one of these changes.
void PCBEDITOR::update_snap_grid(POINT readout_origin, int repaint) {
    const POINT old_origin = view_state.readout_origin;
    const int32_t old_spacing = grid_spacing;
    view_state.readout_origin = readout_origin;
    // The Snap items show the grids in the current units, with their keys.
    if (main_menu != nullptr)
        for (int i = 0; i < 4; ++i) {
            // Steps 0 to 3 serve the one unit system and 4 to 7 the metric one, so item 2 reads
            // step 6 when metric units are on.
            const int32_t value = preference_grid_step((view_state.metric_units ? 4 : 0) + i);
            char length[COORD_TEXT_SIZE];
            const char* unit = "";
            format_length(view_state, value, length, &unit);
            const char* digits = length;
            while (*digits == ' ')
                ++digits;
            const std::string key =
                key_text(key_map.entry_for_command(KEY_CONTEXT_MAIN, SNAP_COMMAND | i << 12).key);
            // The tab sets the key text off in the menu's right-hand column; an item without a key
            // gets no tab.
            const std::string label =
                std::string("Snap ") + digits + " " + unit + (key.empty() ? std::string() : "\t" + key);
            main_menu->set_bound_texts(SNAP_COMMAND, i, label.c_str(), i);
        }
    const int32_t index = std::clamp(grid_index, 0, 3);
    snap_grid = preference_grid_step((view_state.metric_units ? 4 : 0) + index);
    // A step of 0 would divide by zero in the remainders below and would never grow in the
    // doubling loop.
    if (snap_grid == 0) snap_grid = 1;
    if (edit_track != nullptr) edit_track->set_anchor(readout_origin, snap_grid, snap_grid, 1);
    hit_tolerance = snap_grid / 2;
    // The dots are at least 8 pixels apart: the spacing doubles until they are.
    int64_t spacing = snap_grid;
    const int64_t least = static_cast<int64_t>(MIN_GRID_PIXELS) * PER_INCH / std::max(zoom, 1);
    // With a step of 100 and a least distance of 750 the spacing goes 100, 200, 400, 800. Doubling
    // keeps each dot on a snap position, though not every snap position has a dot.
    while (spacing < least && spacing < VIEW_LIMIT)
        spacing *= 2;
    grid_spacing = static_cast<int32_t>(spacing);
    if (!repaint || !grid_shown || edit_view == nullptr) return;
    const bool whole_steps = (readout_origin.x - old_origin.x) % snap_grid == 0 &&
                             (readout_origin.y - old_origin.y) % snap_grid == 0;
    if (whole_steps && grid_spacing == old_spacing) return;
    redraw_view(*edit_view);
}

void PCBEDITOR::redraw_view(DVC& view) {
    BOX visible;
    view.visible_area(visible);
    paint_area(visible, 1, view);
}

void PCBEDITOR::paint_box(const BOX& box, int mode, DVC& view) {
    if (box.is_empty()) return;
    // Only mode 2 clears the background first; other modes draw over what is already there.
    paint_area(box, mode == 2, view);
}

// Paints one area of a view in layers from back to front, so the order of the calls decides what
// covers what. The overview gets a reduced picture, without grid, ratsnest, force vectors or
// handles.
void PCBEDITOR::paint_area(const BOX& box, int erase, DVC& view) {
    if (box.is_empty()) return;
    // Erasing and clipping exist only for window devices; on another kind of device the pointer is
    // null and the drawing goes ahead without them.
    auto* screen = dynamic_cast<WINDVC*>(&view);
    if (screen != nullptr) {
        if (erase)
            screen->erase_area(box);
        else
            screen->set_clip(box);
    }
    if (&view == overview) {
        outline(view, work_area, BOARD_OUTLINE_COLOUR);
        copper_store.draw_area(box, 1, view, DRAW_NORMAL);
        object_list.draw(box, 1, PASS_ALL, view, DRAW_NORMAL);
        visible_area_mark(view);
    } else {
        // The grid, the origin mark and the outlines belong behind the objects. Without an erase
        // the objects are still on the screen, and drawing these now would put them on top.
        if (erase) {
            if (grid_shown && screen != nullptr)
                screen->draw_grid(view_state.readout_origin, grid_spacing, 1, R2_COPYPEN, GRID_COLOUR);
            line(view, true_origin.x - ORIGIN_ARM, true_origin.y, true_origin.x + ORIGIN_ARM, true_origin.y,
                 ORIGIN_COLOUR);
            line(view, true_origin.x, true_origin.y - ORIGIN_ARM, true_origin.x, true_origin.y + ORIGIN_ARM,
                 ORIGIN_COLOUR);
            GSTYLE pen;
            pen.init_line(ORIGIN_COLOUR, 0);
            view.draw_circle(true_origin.x, true_origin.y, ORIGIN_RADIUS, pen,
                             ORIGIN_COLOUR | DVC_COLOUR_PEN | DVC_COLOUR_NO_FILL);
            outline(view, work_area, BOARD_OUTLINE_COLOUR);
            outline(view, output_area, OUTPUT_AREA_COLOUR);
        }
        object_list.draw(box, 1, PASS_FILL, view, DRAW_NORMAL);
        object_list.draw(box, 1, PASS_PADS, view, DRAW_NORMAL);
        // Copper goes between the pads and the top pass, so it covers the fills and pads but not
        // what the top pass draws.
        copper_store.draw_area(box, 1, view, DRAW_NORMAL);
        object_list.draw(box, 1, PASS_TOP, view, DRAW_NORMAL);
        // The low 12 bits hold the command itself and the bits above its argument, so the mask
        // recognises the autorouter whatever the argument.
        if ((command & 0xFFF) != AUTOROUTE && ratsnest_shown)
            for (int32_t i = 0; i < connection_list.count(); ++i) {
                CONNECTION* c = connection_list.at(i);
                // Connections being dragged are left out here, as is the dragged force vector
                // below.
                if (std::find(dragged_connections.begin(), dragged_connections.end(), c) ==
                    dragged_connections.end())
                    c->draw(view, 0, ratsnest_shown, 1);
            }
        if ((command & 0xFFF) != AUTOROUTE && force_vectors)
            for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
                FORCEVECTOR* force = nullptr;
                if (o->get_force_vector(force) && force != nullptr && force != dragged_force)
                    force->draw_line(view, 0);
            }
        if (overlay_paint != nullptr) overlay_paint(*this, view, box);
        outline(view, tag_box, TAG_BOX_COLOUR);
        // Handles come last so that nothing drawn here hides them.
        if (edited_object != nullptr)
            for (int32_t i = 0; i < handle_list.count(); ++i) {
                const auto& h = *static_cast<EDITHANDLE*>(handle_list.at(i));
                view.fill_world_box(handle_box(h, zoom), h.colour);
            }
    }
    // The clip is reset so that later drawing on this view is not cut to this box.
    if (screen != nullptr) screen->set_clip(BOX::empty());
}

// Gathers what changed since the last call and repaints just that. Box a collects the areas to
// erase and b the areas to draw; both are widened for the edit view, while the overview is painted
// from a and b alone.
int PCBEDITOR::redraw_changes() {
    BOX a = BOX::empty(), b = BOX::empty();
    BOX overview_extra = BOX::empty();
    if (overlay_extent != nullptr) overlay_extent(*this, a, overview_extra);
    copper_store.refresh(a, b);
    object_list.update_all(a, b);
    grow_by_pixels(a, 1, zoom);
    grow_by_pixels(b, 1, zoom);
    BOX erase = a, draw = b;
    if (!change_erase.is_empty()) erase.unite(change_erase);
    if (!change_draw.is_empty()) draw.unite(change_draw);
    // The handles of the edited object are drawn with it; handles no longer wanted are erased.
    if (edited_object != nullptr) {
        // The handles are fetched only while the list is empty; a filled list is used as it
        // stands.
        if (handle_list.count() == 0) edited_object->get_handles(handle_list);
        for (int32_t i = 0; i < handle_list.count(); ++i)
            draw.unite(handle_box(*static_cast<EDITHANDLE*>(handle_list.at(i)), zoom));
    } else if (handle_list.count() > 0) {
        // The boxes must be collected before the list is emptied, since the handles' positions go
        // with it.
        for (int32_t i = 0; i < handle_list.count(); ++i)
            erase.unite(handle_box(*static_cast<EDITHANDLE*>(handle_list.at(i)), zoom));
        handle_list.delete_all();
    }
    int redraw = 0;
    connection_list.update(erase, draw, redraw, edit_view, ratsnest_shown, force_vectors);
    if (edit_view != nullptr && (!erase.is_empty() || !draw.is_empty())) {
        // Overlapping areas are painted once as their union, so that the shared part is not
        // cleared and drawn twice.
        if (!erase.is_empty() && !draw.is_empty() && erase.overlaps(draw)) {
            BOX both = erase;
            both.unite(draw);
            paint_area(both, 1, *edit_view);
        } else {
            paint_area(erase, 1, *edit_view);
            // Either box may be empty here, which paint_area ignores. The draw area is erased
            // first when objects, copper or pending changes put something in it; if only handles
            // did, they are drawn over the existing picture.
            paint_area(draw, !b.is_empty() || !change_draw.is_empty(), *edit_view);
        }
    }
    // Handles and connections do not show in the overview, so a change in them alone causes no
    // repaint of it.
    if (overview != nullptr && (!a.is_empty() || !b.is_empty())) {
        BOX both = a;
        if (both.is_empty())
            both = b;
        else if (!b.is_empty())
            both.unite(b);
        paint_area(both, 1, *overview);
    }
    change_erase = erase;
    change_draw = draw;
    // Reached on each call, even when there was nothing to paint.
    layout_undo_checkpoint(*this, UNDO_COMMIT);
    return 0;
}

int cmd_redraw_changes(PCBEDITOR& editor) {
    editor.redraw_changes();
    return 0;
}
