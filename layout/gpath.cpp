/*
 * Presents a PATH as a board graphic: hit testing, handle editing and transforms go straight to
 * the path, while the base class contributes the style and the record framing. A binary record
 * holds the path itself, but region text holds only a flattened polygon, so curves do not survive
 * a trip through text. Clearance shapes are built from a flattened outline too, except for
 * occupancy, which takes the bounding box.
 */
#include "layout/gpath.h"

#include "core/polygon.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "layout/clearpoly.h"
#include "layout/clearrect.h"
#include "layout/designsettings.h"
#include "layout/designstyles.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "output/dvc.h"

GPATH::GPATH() : GOBJECT(PATH_KIND, SIZE) {}

GPATH::GPATH(const PATH& outline, const char* style_name)
    : GOBJECT(PATH_KIND, SIZE, style_name), path(outline) {}

GOBJECT* GPATH::clone(int) const {
    return new GPATH(*this);
}

BOX& GPATH::bounds(BOX& out) const {
    out = path.bounds;
    return widened(out);
}

int GPATH::hit_test(POINT p, int32_t& best) const {
    return path.hit_test(p.x, p.y, best) != 0;
}

int GPATH::get_handles(PTRARRAY& handles) const {
    return path.get_handles(handles);
}

int GPATH::edit_handle(const EDITHANDLE& handle, int32_t x, int32_t y, int32_t tolerance, int operation,
                       int modifiers) {
    return path.edit_handle(handle, x, y, tolerance, operation, modifiers);
}

int GPATH::move_handle(const EDITHANDLE& handle) {
    return path.move_handle(handle);
}

void GPATH::transform(const TRANSFORM& t) {
    path.transform(t);
}

void GPATH::draw(const TRANSFORM& t, DVC& device, int32_t colour) const {
    // The transform goes onto a copy, because drawing must leave the stored path in its own frame.
    PATH placed(path);
    placed.transform(t);
    device.draw_path(placed, style, colour);
}

int GPATH::edit_style() {
    return run_style_form("Path", 1);
}

int GPATH::add_to_path(PATH& target, const TRANSFORM& t, int) const {
    if (target.count() == 0) {
        target.assign(path);
        target.transform(t);
    }
    return 1;
}

void GPATH::write_binary(RECORDBUF& buffer) const {
    const int32_t start = begin_record(buffer, SIZE, 1);
    path.write(buffer);
    end_record(buffer, start);
}

void GPATH::read_binary(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_record(reader, &length);
    RECORDBUF record;
    record.from_packed(r, static_cast<size_t>(length), 1);
    // Skips the 10 bytes in front of the style. Style and path are then read from the same moving
    // position, so their order is fixed.
    record.take(10);
    style.unpack(record, &graphic_styles);
    path.read(record);
    object_size = SIZE;
}

void GPATH::scale(int32_t, int32_t) {}

int GPATH::read_text(REGIONREADER& file) {
    int32_t n = 0;
    // A count outside 0..MAX_POINTS is refused before the old path is cleared.
    if (!file.read_int(n) || n < 0 || n > PATH::MAX_POINTS) return 0;
    path.clear();
    for (int32_t i = 0; i < n; ++i) {
        POINT p{0, 0};
        // Coordinates that run out end the list early without failing: a count of 5 followed by
        // three full pairs gives a closed path of three points and a result of 1.
        if (!file.read_int(p.x) || !file.read_int(p.y)) break;
        path.append_point(p);
    }
    path.close();
    style.set_colour(TEXT_COLOUR, 0);
    return 1;
}

void GPATH::write_text(REGIONWRITER& file) const {
    POLYGON outline;
    path.to_polygon(outline, TEXT_TOLERANCE);
    // The count is that of the flattened outline, which can differ from the number of points in
    // the path.
    file.printf("PATH %d", outline.count());
    for (int32_t i = 0; i < outline.count(); ++i)
        file.printf(" %d %d", outline.points()[i].x, outline.points()[i].y);
    file.printf("\n");
}

void GPATH::make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t, SHAPELIST& shapes) const {
    if (shape_kind == SHAPE_OCCUPANCY) {
        // The plain path bounds are used here, without the widening that bounds() applies.
        BOX b = path.bounds;
        if (!b.is_empty()) shapes.add(new CLEARRECT(shape_kind, nullptr, layers, b, t, 1, 0));
        return;
    }
    POLYGON outline;
    path.to_polygon(outline, curve_tolerance);
    if (outline.count() == 0) return;
    // On one copper layer a path is an area of copper; as an edge of every copper layer (board
    // edge, keep-out) only its outline counts.
    const int fill = layers != LAYERSET(LAYERSET_ALL_COPPER);
    shapes.add(
        new CLEARPOLY(shape_kind, nullptr, layers, t, outline.points(), outline.count(), fill, style.width));
}
