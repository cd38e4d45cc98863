// The device's default fills: scan-line fills of polygons with holes, and the rasters that
// font text and bitmaps become on devices that only draw lines.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/exactmath.h"
#include "core/polygon.h"
#include "core/ptrarray.h"
#include "output/dvc.h"
#include "output/dvcgraphics.h"

namespace {

// Shared by every device and set only through set_dvc_graphics. While it is null, bitmap and
// raster return without drawing; the polygon fills do not depend on it.
const DVCGRAPHICS* installed_graphics = nullptr;

// An edge in scan coordinates: s along the scan direction, t along the scan lines.
struct SCANEDGE {
    int64_t s1, t1, s2, t2;
    // The smaller and larger of s1 and s2. The ends themselves keep the outline's direction, so s1
    // may be above s2.
    int64_t lo, hi;
};

struct CROSSING {
    int64_t t;
    int tag; // 0 inside the edge, 1 at an end whose edge goes on beyond the line, 2 one that ends on it
};

} // namespace

const DVCGRAPHICS* dvc_graphics() {
    return installed_graphics;
}

// Swaps the pointer without copying the table, so the table must outlive its use here. Null
// uninstalls, and handing the answer back in a later call restores the earlier graphics.
const DVCGRAPHICS* set_dvc_graphics(const DVCGRAPHICS* graphics) {
    const DVCGRAPHICS* old = installed_graphics;
    installed_graphics = graphics;
    return old;
}

// Scans across the shorter side of the bounding box so that fewer, longer lines are drawn: with a
// raster step of 1, a shape 100 wide and 20 high takes 21 rows instead of 101 columns. The zero
// pen widths select thin lines.
void DVC::fill_polygon(const POLYGON& poly, const PTRARRAY* holes, int32_t colour) {
    const BOX& b = poly.bbox();
    if (static_cast<int64_t>(b.x2) - b.x1 >= static_cast<int64_t>(b.y2) - b.y1)
        fill_scan(poly, holes, 0, raster_step.y, 0, 0, colour);
    else
        fill_scan(poly, holes, 4, raster_step.x, 0, 0, colour);
}

// Sweeps a scan line over the polygon, keeping a list of the edges it currently meets, and pairs
// the sorted crossings into spans. The polygon is already in device units, while the holes are in
// world units and are mapped here. Hole edges join the same list, so the even-odd pairing leaves
// holes unfilled without separate handling.
void DVC::fill_scan(const POLYGON& poly, const PTRARRAY* holes, int axis, int32_t step, int32_t pen_x,
                    int32_t pen_y, int32_t colour) {
    if (poly.count() == 0) return;
    const bool rows = axis != 4;
    // A step of zero or less would keep the sweep from ever reaching its end.
    const int64_t increment = step > 0 ? step : 1;
    const BOX& b = poly.bbox();
    int64_t low = rows ? b.y1 : b.x1, high = rows ? b.y2 : b.x2;
    // An empty page box means the device has no page (the whole plane), as for visible_area.
    if (!page_box.is_empty()) {
        low = std::max<int64_t>(low, rows ? page_box.y1 : page_box.x1);
        high = std::min<int64_t>(high, rows ? page_box.y2 : page_box.x2);
    }
    if (low > high) return;

    std::vector<SCANEDGE> edges;
    auto add_ring = [&](const POINT* pts, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            const POINT a = pts[i], c = pts[(i + 1) % n];
            SCANEDGE e{rows ? a.y : a.x, rows ? a.x : a.y, rows ? c.y : c.x, rows ? c.x : c.y, 0, 0};
            // Dropping these also avoids a division by zero when crossings are computed. A flat
            // side is still drawn, because the neighbouring edges end at its two corners and those
            // crossings form a pair.
            if (e.s1 == e.s2) continue; // along the scan lines
            e.lo = std::min(e.s1, e.s2);
            e.hi = std::max(e.s1, e.s2);
            if (e.hi < low || e.lo > high) continue;
            edges.push_back(e);
        }
    };
    add_ring(poly.points(), poly.count());
    for (int32_t h = 0; holes != nullptr && h < holes->count(); ++h) {
        const auto* hole = static_cast<const POLYGON*>(holes->at(h));
        if (hole == nullptr || hole->count() == 0) continue;
        std::vector<POINT> mapped(static_cast<size_t>(hole->count()));
        for (int32_t i = 0; i < hole->count(); ++i)
            map_point(mapped[static_cast<size_t>(i)], hole->points()[i].x, hole->points()[i].y);
        add_ring(mapped.data(), hole->count());
    }
    // Ordered by lower end, so the sweep can take in new edges with a single index that only moves
    // forward.
    std::sort(edges.begin(), edges.end(), [](const SCANEDGE& x, const SCANEDGE& y) { return x.lo < y.lo; });

    // Turns scan coordinates back into x and y. By rows, m is the y of both ends; by columns it is
    // the x.
    auto emit = [&](int64_t m, int64_t t1, int64_t t2) {
        const int32_t sm = clamp32(m), a = clamp32(t1), c = clamp32(t2);
        const SEGMENT span = rows ? SEGMENT{{a, sm}, {c, sm}} : SEGMENT{{sm, a}, {sm, c}};
        if (pen_x != 0 || pen_y != 0)
            track(span, pen_x, pen_y, colour);
        else
            thin_line(span, colour);
    };

    std::vector<size_t> active;
    std::vector<CROSSING> crossings;
    size_t next = 0;
    // The last step is shortened to land on the far limit, so that border is drawn too: from 0 to
    // 10 with a step of 4, the lines are 0, 4, 8 and 10.
    for (int64_t m = low;; m = std::min(m + increment, high)) {
        while (next < edges.size() && edges[next].lo <= m)
            active.push_back(next++);
        crossings.clear();
        for (size_t k = 0; k < active.size();) {
            const SCANEDGE& e = edges[active[k]];
            // Edges are retired only once the line is past them, since one ending exactly on the
            // line still contributes its end. After an erase k stays put, as the next edge has
            // moved into its place.
            if (e.hi < m) {
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            if (m > e.lo && m < e.hi)
                crossings.push_back({e.t1 + (m - e.s1) * (e.t2 - e.t1) / (e.s2 - e.s1), 0});
            else if (m == e.s1)
                crossings.push_back({e.t1, m < e.s2 ? 1 : 2});
            else if (m == e.s2)
                crossings.push_back({e.t2, m < e.s1 ? 1 : 2});
            ++k;
        }
        std::sort(crossings.begin(), crossings.end(), [](const CROSSING& x, const CROSSING& y) {
            return x.t != y.t ? x.t < y.t : x.tag < y.tag;
        });
        // A vertex gives two crossings: where the outline passes through (tags differ) the
        // inside toggles; at a peak or a valley (tags equal) it does not, but the vertex
        // itself is drawn.
        bool inside = false;
        int64_t span_start = 0;
        // Points into crossings, which must not change while the pairs are being formed.
        const CROSSING* pending = nullptr;
        for (const CROSSING& c : crossings) {
            if (c.tag == 0) {
                if (!inside) {
                    span_start = pending ? pending->t : c.t;
                    inside = true;
                } else {
                    emit(m, span_start, c.t);
                    inside = false;
                }
                pending = nullptr;
            } else if (pending == nullptr) {
                pending = &c;
            } else {
                if (pending->tag != c.tag) {
                    if (!inside) {
                        span_start = pending->t;
                        inside = true;
                    } else {
                        emit(m, span_start, c.t);
                        inside = false;
                    }
                } else if (!inside) {
                    emit(m, pending->t, c.t);
                }
                pending = nullptr;
            }
        }
        if (pending != nullptr && !inside) emit(m, pending->t, pending->t);
        if (m >= high) break;
    }
}

void DVC::raster(HDC context, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) {
    const DVCGRAPHICS* g = installed_graphics;
    if (g == nullptr || g->get_pixel == nullptr || width <= 0 || height <= 0) return;
    // Runs follow the longer side, which keeps the number of scan lines down.
    const bool by_columns = width < height;
    const int32_t lines = by_columns ? width : height, length = by_columns ? height : width;
    for (int32_t l = 0; l < lines; ++l) {
        int32_t run = -1;
        // Goes one index past the end, where lit stays false, so a run touching the edge is closed
        // as well. With x 100 and a step of 2, lit pixels 3 to 5 become a line from 106 to 112.
        for (int32_t i = 0; i <= length; ++i) {
            bool lit = false;
            if (i < length) {
                const COLORREF px = by_columns ? g->get_pixel(context, l, i) : g->get_pixel(context, i, l);
                lit = px >= 0xC0C0C0;
            }
            if (lit && run < 0) {
                run = i;
            } else if (!lit && run >= 0) {
                // From the run's first pixel to the one after its last (or the edge).
                const int64_t a = run, c = i;
                SEGMENT s;
                if (by_columns) {
                    const int32_t cx = clamp32(x + static_cast<int64_t>(l) * raster_step.x);
                    s = {{cx, clamp32(y + a * raster_step.y)}, {cx, clamp32(y + c * raster_step.y)}};
                } else {
                    const int32_t cy = clamp32(y + static_cast<int64_t>(l) * raster_step.y);
                    s = {{clamp32(x + a * raster_step.x), cy}, {clamp32(x + c * raster_step.x), cy}};
                }
                thin_line(s, colour);
                run = -1;
            }
        }
    }
}

void DVC::bitmap(const POINT* corners, const void* bits, const BITMAPINFO* info, int32_t colour) {
    const DVCGRAPHICS* g = installed_graphics;
    if (g == nullptr || g->raster_begin == nullptr || g->draw_bitmap == nullptr || g->raster_end == nullptr)
        return;
    BOX area;
    for (int i = 0; i < 4; ++i)
        area.extend(corners[i]);
    int32_t w, h;
    HDC raster_context = open_raster(area, w, h);
    if (raster_context == nullptr) return;
    const int32_t sx = std::max<int32_t>(1, raster_step.x), sy = std::max<int32_t>(1, raster_step.y);
    POINT pixels[4];
    for (int i = 0; i < 4; ++i)
        pixels[i] = {(corners[i].x - area.x1) / sx, (corners[i].y - area.y1) / sy};
    // Drawn in white so that its pixels pass the brightness test in raster; the requested colour
    // is applied only to the resulting lines.
    g->draw_bitmap(raster_context, pixels, bits, info, 0xFFFFFF);
    raster(raster_context, area.x1, area.y1, w, h, colour);
    g->raster_end(raster_context);
}

// On failure w and h are left unset, so callers must test the result first. On success the caller
// has to release the context with raster_end.
HDC DVC::open_raster(const BOX& area, int32_t& w, int32_t& h) {
    // One raster pixel per raster step, one pixel more each way for the last row and column.
    const int32_t sx = std::max<int32_t>(1, raster_step.x), sy = std::max<int32_t>(1, raster_step.y);
    // A box from 0 to 100 with a step of 4 gives 26 pixels, indices 0 to 25, and the raster is
    // created 27 wide.
    const int64_t width = (static_cast<int64_t>(area.x2) - area.x1) / sx + 1;
    const int64_t height = (static_cast<int64_t>(area.y2) - area.y1) / sy + 1;
    // The size limit keeps w + 1 and h + 1 within 32 bits.
    if (installed_graphics == nullptr || installed_graphics->raster_begin == nullptr || area.is_empty() ||
        width > INT32_MAX - 1 || height > INT32_MAX - 1)
        return nullptr;
    w = static_cast<int32_t>(width);
    h = static_cast<int32_t>(height);
    return installed_graphics->raster_begin(w + 1, h + 1);
}
