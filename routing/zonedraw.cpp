// How a zone draws its copper on an output device: the islands with their holes (solid,
// hatched or as outlines), the relief spokes, the previous islands while a worker regenerates,
// and the outline of a zone not generated.
#include <algorithm>

#include "core/drawmode.h"
#include "layout/connectionlist.h"
#include "layout/padrec.h"
#include "output/dvc.h"
#include "output/gstyle.h"
#include "routing/zone.h"
#include "routing/zonesettings.h"

// Picks one of several ways to show a zone, tried in order: the bare outline for the outline view,
// nothing for the resist to mechanical modes, finished copper, the previous islands, then the
// ungenerated outline. Each way returns once it has drawn, so a later one runs only when the
// earlier ones do not apply. The copper path ties islands and spokes together through labels, and
// label_marks decides which of them light up.
int32_t zone_cutout_colour = 0x202020;

namespace {

// A polygon through the device's outline operation (the device's polygon mode 2).
void outline_polygon(DVC& device, const POLYGON& polygon, int32_t colour) {
    // The device is shared with the caller, so its fill mode is put back; otherwise later fills
    // would come out as outlines.
    const int32_t mode = device.fill_mode;
    device.fill_mode = 2;
    device.fill_world_polygon(polygon, colour);
    device.fill_mode = mode;
}

void filled_polygon(DVC& device, const POLYGON& polygon, int32_t colour) {
    const int32_t mode = device.fill_mode;
    device.fill_mode = 0;
    device.fill_world_polygon(polygon, colour);
    device.fill_mode = mode;
}

} // namespace

void ZONE::draw_fill_pass(DVC& device, int mode) {
    const int m = mode & DRAW_MODE_MASK;
    const int32_t colour = LAYERSET(static_cast<uint32_t>(layer)).colour(mode);
    // Highlighting exists only in normal drawing; in other modes tagged copper keeps the layer's
    // colour.
    const int32_t highlight = m == DRAW_NORMAL ? colour_table_entry(DRAW_TAGGED) : colour;
    int32_t pen = pen_width();
    // This comparison relies on the order of the mode constants. The zero pen also brings the
    // spokes down to zero further on.
    if (zone_settings.fast_drawing && m <= DRAW_OUTLINE) pen = 0;
    if (m == DRAW_OUTLINE_VIEW) {
        outline_polygon(device, outline, colour_table_entry(DRAW_OUTLINE_VIEW));
        return;
    }
    if (m >= DRAW_RESIST && m <= DRAW_MECHANICAL) return;
    BOX view;
    device.visible_area(view);

    if (valid && islands.count() > 0) {
        for (int32_t i = 0; i < islands.count(); ++i) {
            const ISLAND& island = *islands[i];
            const int32_t label = island_labels != nullptr ? island_labels[i] : -1;
            // With no reliefs at all, unlabelled islands are still drawn, so a zone that joins no
            // pad does not vanish.
            if (drop_unconnected && reliefs.count() > 0 && label < 0) continue;
            if (!island.outline.bbox().overlaps(view)) continue;
            // Marks are looked up by label, not by island position: island 3 with label 1 lights
            // up when label_marks[1] is set.
            const bool marked = tagged || (label >= 0 && label < islands.count() && label_marks != nullptr &&
                                           label_marks[label]);
            const int32_t c = marked ? highlight : colour;
            if (zone_type == ZONE_POLYGON || m == DRAW_FIXED) {
                outline_polygon(device, island.outline, c);
                for (int32_t h = 0; h < island.holes.count(); ++h)
                    if (island.holes[h]->bbox().overlaps(view)) outline_polygon(device, *island.holes[h], c);
            } else {
                device.draw_area(island.outline, &island.holes, zone_type == ZONE_HATCHED ? hatch_step : 0,
                                 pen, c);
            }
        }
        if (relief_style[0] == '\0') return;
        int32_t spoke = relief_width();
        if ((zone_settings.fast_drawing && m == DRAW_NORMAL) || zone_type == ZONE_POLYGON) spoke = 0;
        // A spoke is never wider than the pen: relief 20 with pen 12 draws at 12.
        spoke = std::min(spoke, pen);
        for (int32_t i = 0; i < reliefs.count(); ++i) {
            const RELIEF& r = *reliefs[i];
            const int32_t start = r.pad != nullptr ? r.pad->drill_margin_radius() : 0;
            const bool marked =
                r.index >= 0 && r.index < islands.count() && label_marks != nullptr && label_marks[r.index];
            const int32_t c = marked ? highlight : colour;
            const POINT centre{r.x, r.y};
            // Ends and lengths share the order left, down, right, up and must stay in step. A
            // centre at (100, 100) with left 30 ends at (70, 100).
            const POINT ends[4] = {
                {r.x - r.left, r.y}, {r.x, r.y - r.down}, {r.x + r.right, r.y}, {r.x, r.y + r.up}};
            const int32_t lengths[4] = {r.left, r.down, r.right, r.up};
            for (int k = 0; k < 4; ++k) {
                if (lengths[k] == 0) continue;
                const POINT spoke_points[2] = {centre, ends[k]};
                device.draw_track(0, spoke, start, 0, 1, spoke_points, c);
            }
        }
        return;
    }
    // Labels describe the current islands, so the previous ones are drawn without highlight.
    if (worker_running() && previous_islands.count() > 0) {
        // The copper before this generation, sparsely, until the new copper comes.
        for (int32_t i = 0; i < previous_islands.count(); ++i) {
            const ISLAND& island = *previous_islands[i];
            if (island.outline.bbox().overlaps(view))
                device.draw_area(island.outline, &island.holes, ZONE_PENDING_HATCH, 0, colour);
        }
        return;
    }
    GSTYLE style;
    // On artwork only halftone zones leave a mark here; the outline of an ungenerated zone is a
    // screen aid and must not become copper.
    if (m == DRAW_ARTWORK) {
        if (zone_type != ZONE_HALFTONE) return;
        style.init_fill(pen, colour, colour);
        device.draw_path(outline_path, style, colour);
        return;
    }
    if (zone_type == ZONE_CUTOUT) {
        filled_polygon(device, outline, m == DRAW_NORMAL ? zone_cutout_colour : colour);
    } else if (zone_type == ZONE_HALFTONE) {
        style.init_halftone(pen, colour);
        device.draw_path(outline_path, style, colour);
    } else {
        outline_polygon(device, outline, colour);
    }
}
