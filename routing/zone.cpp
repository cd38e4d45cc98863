/*
 * Keeps a zone's outline, the islands poured inside it and its links to the pads and tracks that
 * the islands join, and stores them all in layout and region files. The editable shape is
 * outline_path; flatten_outline derives the polygon outline from it and must follow every edit of
 * the path. The valid flag says whether the islands can be used: edits, style changes and net
 * changes clear it, and validate pours again on demand. Islands joined electrically share a label,
 * which reliefs and track ends also carry, so tracing and marking go by label. After read_binary,
 * resolve_references must run before pads and tracks can be reached.
 */
#include "routing/zone.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "core/edithandle.h"
#include "core/errortrap.h"
#include "core/recordbuf.h"
#include "core/stream.h"
#include "core/strfuncs.h"
#include "core/units.h"
#include "layout/connectionlist.h"
#include "layout/coordio.h"
#include "layout/copperstore.h"
#include "layout/dsnwriter.h"
#include "layout/layoutfile.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "layout/regionfile.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "layout/strategy.h"
#include "layout/style.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "layout/track.h"
#include "routing/drccheck.h"
#include "routing/polyboolean.h"
#include "routing/zonejob.h"

// Clearance for new zones whose net has no strategy, for zones copied from null and for files
// before format 308, which store none.
int32_t zone_default_clearance = 10 * LENGTH_MIL;
// If this is emptied, new zones still get the style name RELIEF but start with use_reliefs off.
char zone_default_relief_style[ZONE::STYLE_NAME_MAX + 1] = "RELIEF";

namespace {
// Being noreturn, this lets the readers below use a value right after their check, with no error
// path of their own.
[[noreturn]] void damaged(const char* what) {
    ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged zone record: %s.", what);
}

// Widens with the sign kept, so a stored -1 arrives as -1 and callers can range-check it.
int32_t read_int16_or_fail(STREAM& stream, const char* what) {
    int16_t v = 0;
    if (!stream_read_int16(stream, &v)) damaged(what);
    return v;
}

int read_byte_or_fail(STREAM& stream, const char* what) {
    const int c = stream.getc();
    if (c < 0) damaged(what);
    return c;
}

// The live zones by number (user-interface thread only).
std::unordered_map<uint32_t, ZONE*>& live_zones() {
    static std::unordered_map<uint32_t, ZONE*> zones;
    return zones;
}
// The last number handed out. Zero is never given to a zone, so it can stand for none.
uint32_t last_zone_id = 0;

// Tells whether the zone's fill has to be computed. Cutouts and half-tone areas have nothing to
// pour, so they count as valid from the start; clearing valid on them would ask for a pour they do
// not need.
bool is_generated_type(int32_t type) {
    return type != ZONE_CUTOUT && type != ZONE_HALFTONE;
}
} // namespace

ZONE::ZONE() {
    dirty = 1;
    register_id();
}

// Gives the zone a number that can be kept in place of a pointer. When the counter wraps from
// 4294967295 to 0, the second increment skips zero and the zone gets 1.
void ZONE::register_id() {
    id_ = ++last_zone_id;
    if (id_ == 0) id_ = ++last_zone_id;
    live_zones()[id_] = this;
}

// Returns null once the zone is deleted, because the destructor removes its entry. Code that holds
// a number across events can thus find out that the zone has gone.
ZONE* ZONE::find(uint32_t id) {
    const auto it = live_zones().find(id);
    return it != live_zones().end() ? it->second : nullptr;
}

// The order matters: the net name must be set before the strategy lookup, and the outline and zone
// style before get_bounds, which reads the polygon and the pen width. A layer outside 0 to 15
// becomes 0 and an unknown type becomes solid.
ZONE::ZONE(int32_t zone_layer, const PATH& path, int32_t type, const char* net, const char* style,
           int32_t plane) {
    dirty = 1;
    register_id();
    layer = zone_layer >= 0 && zone_layer < 16 ? zone_layer : 0;
    layers = LAYERSET(static_cast<uint32_t>(layer));
    outline_path.assign(path);
    flatten_outline();
    zone_type = type >= ZONE_SOLID && type <= ZONE_HALFTONE ? type : ZONE_SOLID;
    set_net_name(net);
    set_zone_style(style != nullptr && style[0] != '\0' ? style : "DEFAULT");
    if (zone_default_relief_style[0] == '\0') {
        set_relief_style("RELIEF");
        use_reliefs = 0;
    } else {
        set_relief_style(zone_default_relief_style);
        use_reliefs = 1;
    }
    hatch_step = 0;
    isolate_tracks = 0;
    drop_unconnected = 0;
    power_plane = plane;
    generate_pending = 1;
    valid = is_generated_type(zone_type) ? 0 : 1;
    clearance = zone_default_clearance;
    // A strategy for the net overrides the default clearance; a zone without a net keeps the
    // default.
    if (net_name[0] != '\0')
        if (const STRATEGY* s = strategy_for_net(net_name)) {
            int32_t c[6];
            s->clearances(ITEM_TRACK, c);
            clearance = c[1];
        }
    get_bounds(extent, BOUNDS_ALL);
}

// Copies the shape and settings but not the islands, reliefs, track ends or cutouts, which belong
// to the source. A copy that needs a fill therefore starts invalid and pours its own. It also has
// its own number from the constructor. The caller owns the result, and a null source gives an
// empty zone rather than null.
ZONE* ZONE::ZONE_copy(const ZONE* source) {
    auto* zone = new ZONE();
    if (source == nullptr) {
        zone->clearance = zone_default_clearance;
        return zone;
    }
    zone->layer = source->layer;
    zone->layers = source->layers;
    zone->outline_path.assign(source->outline_path);
    zone->outline = source->outline;
    std::memcpy(zone->net_name, source->net_name, sizeof zone->net_name);
    std::memcpy(zone->zone_style, source->zone_style, sizeof zone->zone_style);
    std::memcpy(zone->relief_style, source->relief_style, sizeof zone->relief_style);
    zone->clearance = source->clearance;
    zone->hatch_step = source->hatch_step;
    zone->use_reliefs = source->use_reliefs;
    zone->isolate_tracks = source->isolate_tracks;
    zone->drop_unconnected = source->drop_unconnected;
    zone->zone_type = source->zone_type;
    zone->generate_pending = 1;
    // Without islands only a cutout or half-tone copy is complete, whatever the state of the
    // source.
    zone->valid = zone->zone_type == ZONE_CUTOUT || zone->zone_type == ZONE_HALFTONE;
    zone->extent = source->extent;
    return zone;
}

// The worker is stopped first so that it cannot deliver into lists being freed, and the number is
// withdrawn before the contents go. Attachments are dropped while the records that name the pads
// and tracks still exist.
ZONE::~ZONE() {
    stop_worker();
    live_zones().erase(id_);
    obstacles.delete_all();
    drop_attachments();
    free_islands();
    previous_islands.delete_all();
    cutouts.delete_all();
}

// Pads and tracks hold a link back to the zone, so each is told to let go before the records are
// deleted; otherwise they would keep a pointer to a zone that no longer lists them. A null pointer
// here is a reference read from file and not yet resolved.
void ZONE::drop_attachments() {
    for (int32_t i = 0; i < reliefs.count(); ++i)
        if (reliefs[i]->pad != nullptr) reliefs[i]->pad->detach_zone(this);
    for (int32_t i = 0; i < track_ends.count(); ++i)
        if (track_ends[i]->track != nullptr) track_ends[i]->track->detach_zone(this);
    reliefs.delete_all();
    track_ends.delete_all();
}

// The entries of island_holes are borrowed from the islands, so they are only taken out of the
// list, not deleted. Emptying that list first keeps it from pointing into freed islands.
void ZONE::free_islands() {
    while (island_holes.count() > 0)
        island_holes.remove_at(island_holes.count() - 1);
    islands.delete_all();
    delete[] island_labels;
    delete[] label_marks;
    island_labels = nullptr;
    label_marks = nullptr;
}

// Makes room for one label and one mark per island, all zero, and discards the old values. Call it
// after islands is filled, then write the labels: until then each island carries label 0 and would
// count as joined to the others. With no islands both pointers are null.
void ZONE::size_labels() {
    delete[] island_labels;
    delete[] label_marks;
    const int32_t n = islands.count();
    island_labels = n > 0 ? new int32_t[static_cast<size_t>(n)]() : nullptr;
    label_marks = n > 0 ? new int32_t[static_cast<size_t>(n)]() : nullptr;
}

// Rebuilds the flat list of holes from the islands. The pointers stay owned by the islands, so
// this has to run again whenever the island list is replaced.
void ZONE::collect_holes() {
    while (island_holes.count() > 0)
        island_holes.remove_at(island_holes.count() - 1);
    for (int32_t i = 0; i < islands.count(); ++i)
        for (int32_t h = 0; h < islands[i]->holes.count(); ++h)
            island_holes.insert(islands[i]->holes[h], -1);
}

// Curves in the path become straight pieces within FLATTEN_TOLERANCE. Bounds, obstacle tests and
// both exports work on this polygon, so a path edit without this call would leave them using the
// old shape.
void ZONE::flatten_outline() {
    outline.clear();
    outline_path.to_polygon(outline, FLATTEN_TOLERANCE);
    outline.simplify();
}

void ZONE::set_net_name(const char* name) {
    str_copy_limited(net_name, name, sizeof net_name - 1);
}

void ZONE::set_zone_style(const char* name) {
    str_copy_limited(zone_style, name, STYLE_NAME_MAX);
}

void ZONE::set_relief_style(const char* name) {
    str_copy_limited(relief_style, name, STYLE_NAME_MAX);
}

int32_t ZONE::pen_width() const {
    // A style that no longer exists falls back to the first of the table.
    const TRACESTYLE* pen = trace_styles.trace(trace_styles.find(zone_style, 0));
    return pen != nullptr ? pen->width : 0;
}

// An empty relief style gives width 0. A name no longer in the table falls back to the first
// style, as in pen_width.
int32_t ZONE::relief_width() const {
    if (relief_style[0] == '\0') return 0;
    const TRACESTYLE* spoke = trace_styles.trace(trace_styles.find(relief_style, 0));
    return spoke != nullptr ? spoke->width : 0;
}

// Pours only if the present fill is out of date, then clears the marks, so a valid zone costs no
// new pour here.
void ZONE::validate() {
    if (!valid) regenerate(ZONE_QUIET);
    untag();
}

// Marks are stored per label, not per island. With labels 0, 0, 2 and mark 0 set, the first island
// clears the mark and the second finds it already clear, so the zone is still flagged for
// redrawing once.
void ZONE::untag() {
    if (valid && label_marks != nullptr)
        for (int32_t i = 0; i < islands.count(); ++i)
            if (island_labels[i] >= 0 && island_labels[i] < islands.count() &&
                label_marks[island_labels[i]]) {
                label_marks[island_labels[i]] = 0;
                dirty = 1;
                erase_pending = 1;
            }
    // Read before the base class call below, which handles the tagged state itself.
    if (tagged) erase_pending = 1;
    handle_editing = 0;
    LAYOUTOBJECT::untag();
}

// On entry distance is the reach allowed; on a hit it is lowered to the distance found, so a
// caller can compare objects. An unpoured zone is tested by its outline path, a poured one by its
// island outlines.
int ZONE::hit_test(LAYERSET query, int32_t x, int32_t y, int32_t& distance) {
    if (!query.has_layer(layer)) return 0;
    if (islands.count() == 0) {
        int32_t best = distance;
        if (outline_path.hit_test(x, y, best) == 0 && best > distance) return 0;
        if (best > distance) return 0;
        distance = best;
        return 1;
    }
    int hit = 0;
    for (int32_t i = 0; i < islands.count(); ++i) {
        const int32_t d = islands[i]->outline.boundary_distance(POINT{x, y});
        // Each hit tightens the limit for the rest. With a reach of 20 and islands at 15, 18 and
        // 10, the first sets 15, the second is passed over and the third leaves 10.
        if (d <= distance) {
            distance = d;
            hit = 1;
        }
    }
    return hit;
}

// Leaves the buffer untouched when the point is not near the zone, so text from another object
// survives. The same choice between path and islands is made as in hit_test, but the search stops
// at the first island within reach.
void ZONE::status_text_at(int32_t x, int32_t y, int32_t distance, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return;
    bool near = false;
    if (islands.count() == 0) {
        int32_t best = distance;
        near = outline_path.hit_test(x, y, best) != 0 && best <= distance;
    } else {
        for (int32_t i = 0; i < islands.count() && !near; ++i)
            near = islands[i]->outline.boundary_distance(POINT{x, y}) <= distance;
    }
    if (near)
        std::snprintf(buffer, static_cast<size_t>(size), "Net - %s, Style - %s",
                      net_name[0] ? net_name : "<NONE>", zone_style);
}

int ZONE::get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) {
    selection_class = SELECT_ZONE;
    layer_set = layers;
    return 1;
}

int ZONE::get_handles(PTRARRAY& handles) {
    return outline_path.get_handles(handles);
}

// Both outputs are set even when the result is 0: net is null for an unnamed or unknown net. Only
// solid and hatched zones can serve as a power plane.
int ZONE::get_power_plane(NET& net, LAYERSET& layer_out) {
    net = net_name[0] != '\0' ? net_table.find_net(net_name) : nullptr;
    layer_out = LAYERSET(static_cast<uint32_t>(layer));
    return power_plane && (zone_type == ZONE_SOLID || zone_type == ZONE_HATCHED) && net != nullptr;
}

int ZONE::detach() {
    invalidate();
    return LAYOUTOBJECT::detach();
}

void ZONE::set_placement(LAYERSET new_layer, const TRANSFORM& t) {
    LAYOUTOBJECT::set_placement(new_layer, t);
    // A layer set comes either as a mask, from which the first layer is taken without its top bit,
    // or as a plain layer number.
    const int32_t to = new_layer.is_mask() ? static_cast<int32_t>(new_layer.first() & 0x7FFFFFFF)
                                           : static_cast<int32_t>(new_layer.value);
    // A target outside 0 to 15 leaves the zone where it is. A real change of layer makes the fill
    // stale, since the obstacles there are different.
    if (to != layer && to >= 0 && to < 16) {
        layer = to;
        layers = LAYERSET(static_cast<uint32_t>(layer));
        if (is_generated_type(zone_type)) valid = 0;
        changed = dirty = erase_pending = 1;
    }
}

// The path is edited first, and the rest runs only if something changed, so a miss costs no new
// pour. The fill is invalidated and the polygon rebuilt because both follow from the path. The
// handle_editing flag stays set until untag.
int ZONE::edit_at_point(int handle, int32_t x, int32_t y, int32_t tolerance, int operation, int modifiers,
                        POINT) {
    EDITHANDLE h;
    h.index = handle;
    h.position = POINT{x, y};
    const int result = outline_path.edit_handle(h, x, y, tolerance, operation, modifiers);
    if (result) {
        invalidate();
        flatten_outline();
        changed = erase_pending = dirty = 1;
        handle_editing = 1;
    }
    return result;
}

// Follows the same steps as edit_at_point for a handle being dragged: once the path has moved, the
// fill is dropped and the polygon rebuilt.
int ZONE::move_handle(EDITHANDLE& handle) {
    const int moved = outline_path.move_handle(handle);
    if (moved) {
        invalidate();
        flatten_outline();
        changed = erase_pending = dirty = 1;
        handle_editing = 1;
    }
    return moved;
}

// The copy gets exactly one layer even if the argument is a mask of several: the first is used,
// and one outside 0 to 15 becomes 0. The finished copy is handed to object_list.
void ZONE::copy_to_layer(LAYERSET to) {
    ZONE* copy = ZONE_copy(this);
    copy->layers = to;
    copy->layer =
        to.is_mask() ? static_cast<int32_t>(to.first() & 0x7FFFFFFF) : static_cast<int32_t>(to.value);
    if (copy->layer < 0 || copy->layer > 15) copy->layer = 0;
    copy->layers = LAYERSET(static_cast<uint32_t>(copy->layer));
    object_list.add(copy);
}

// The copy is moved and untagged before it joins object_list, so the list receives it in its final
// place.
void ZONE::duplicate(int32_t dx, int32_t dy) {
    ZONE* copy = ZONE_copy(this);
    copy->move_by(TRANSFORM{dx, dy, 0, 0});
    copy->untag();
    object_list.add(copy);
}

// Moves the path and every polygon derived from it by the same transform, so no flattening is
// needed. The valid flag is not cleared here, and the islands travel with the outline.
int ZONE::move_by(TRANSFORM t) {
    LAYOUTOBJECT::move_by(t);
    outline_path.transform(t);
    outline.transform(t);
    for (int32_t i = 0; i < cutouts.count(); ++i)
        cutouts[i]->transform(t);
    for (int32_t i = 0; i < islands.count(); ++i)
        islands[i]->transform(t);
    // The relief points must move with the islands, as they mark where the spokes meet the pads.
    for (int32_t i = 0; i < reliefs.count(); ++i) {
        POINT p{reliefs[i]->x, reliefs[i]->y};
        p.transform(t);
        reliefs[i]->x = p.x;
        reliefs[i]->y = p.y;
    }
    changed = 1;
    dirty = 1;
    return 1;
}

// A changed zone first widens the stored extent of its layer by its old extent and the path's
// present bounds. Both are needed after a move, so that the old place and the new one are covered.
void ZONE::collect_redraw_area(BOX& erase, BOX& redraw) {
    if (changed && layer >= 0 && layer < TRACK_STORES) {
        BOX& on_layer = copper_store.layer_extents[layer];
        on_layer.unite(extent);
        on_layer.unite(outline_path.bounds);
    }
    LAYOUTOBJECT::collect_redraw_area(erase, redraw);
}

// A null net means that any net may have changed, so the zone is poured again in that case as well
// as for its own net. A zone without a net ignores changes to a named one.
void ZONE::net_changed(NET net) {
    const NET own = net_name[0] != '\0' ? net_table.find_net(net_name) : nullptr;
    if (net == nullptr || net == own) {
        invalidate();
        regenerate(ZONE_QUIET);
    }
    LAYOUTOBJECT::net_changed(net);
}

// The pen draws half its width outside the outline, so a pen of 10 widens the box by 5 on each
// side. An unflattened zone uses the path's bounds. With BOUNDS_WITH_PINS the result is an empty
// box.
BOX& ZONE::get_bounds(BOX& out, int mode) {
    out = BOX();
    if (mode == BOUNDS_WITH_PINS) return out;
    out = outline.count() > 0 ? outline.bbox() : outline_path.bounds;
    out.inflate(pen_width() / 2);
    return out;
}

// Either style affects the fill: the zone style sets the pen width and the relief style the spoke
// width. The match is by name, since the zone stores names, not pointers to styles.
int ZONE::style_changed(STYLE* style) {
    if (style == nullptr) return 0;
    if (std::strcmp(style->name(), zone_style) == 0 || std::strcmp(style->name(), relief_style) == 0) {
        changed = 1;
        dirty = 1;
        erase_pending = 1;
        if (is_generated_type(zone_type)) valid = 0;
    }
    return changed;
}

// Carries a connection trace from one island group to everything else on it. A label below 0 means
// no island, so nothing is followed. The entry is the relief or track end that the trace came in
// by; it is skipped so that the trace does not turn straight back. It is compared only by address,
// hence the untyped pointer.
void ZONE::trace_label(int32_t label, const void* entry, PTRARRAY& found_pads, PTRARRAY& found_tracks) {
    if (label < 0) return;
    for (int32_t i = 0; i < reliefs.count(); ++i) {
        RELIEF* r = reliefs[i];
        if (r != entry && r->index == label && r->pad != nullptr)
            r->pad->trace_visit(this, found_pads, found_tracks);
    }
    for (int32_t i = 0; i < track_ends.count(); ++i) {
        TRACKEND* e = track_ends[i];
        if (e == entry || e->label != label || e->track == nullptr) continue;
        // Tells the track which of its ends lies on the zone, so that the trace can go on from
        // there.
        const int from_start = e->track->first() == POINT{e->x, e->y};
        e->track->trace_visit(this, found_pads, found_tracks, from_start);
    }
}

// The labels mean something only for a current fill, so an invalid zone connects nothing. The
// first relief of this pad that has a label chooses the group to follow.
void ZONE::trace_from_pad(PADREC* pad, PTRARRAY& found_pads, PTRARRAY& found_tracks) {
    if (!valid) return;
    for (int32_t i = 0; i < reliefs.count(); ++i)
        if (reliefs[i]->pad == pad && reliefs[i]->index >= 0) {
            trace_label(reliefs[i]->index, reliefs[i], found_pads, found_tracks);
            return;
        }
}

void ZONE::trace_from_track(TRACK* track, PTRARRAY& found_pads, PTRARRAY& found_tracks) {
    if (!valid) return;
    for (int32_t i = 0; i < track_ends.count(); ++i)
        if (track_ends[i]->track == track && track_ends[i]->label >= 0) {
            trace_label(track_ends[i]->label, track_ends[i], found_pads, found_tracks);
            return;
        }
}

// With a new track the pointer is swapped in place, so positions in the list stay as a running
// worker knows them. With null the entry is removed, which is why that case cannot go ahead during
// a pour.
void ZONE::track_replaced(TRACK* old_track, TRACK* new_track) {
    // A worker's result names the track ends by their place: one going away drops it.
    if (new_track == nullptr && worker_running()) {
        invalidate();
        return;
    }
    // The record's attachment list has already been handed over or dropped.
    for (int32_t i = track_ends.count() - 1; i >= 0; --i) {
        if (track_ends[i]->track != old_track) continue;
        if (new_track != nullptr)
            track_ends[i]->track = new_track;
        else
            delete static_cast<TRACKEND*>(track_ends.remove_at(i));
    }
}

// Works as track_replaced does, for reliefs: swap in place for a new pad, remove the record for a
// deleted one, and give up the pour if a worker is counting on the positions.
void ZONE::pad_replaced(PADREC* old_pad, PADREC* new_pad) {
    if (new_pad == nullptr && worker_running()) {
        invalidate();
        return;
    }
    for (int32_t i = reliefs.count() - 1; i >= 0; --i) {
        if (reliefs[i]->pad != old_pad) continue;
        if (new_pad != nullptr)
            reliefs[i]->pad = new_pad;
        else
            delete static_cast<RELIEF*>(reliefs.remove_at(i));
    }
}

// Sets the mark of the label, not of one island, so all islands joined to the track are marked
// together: with labels 0, 0, 2 a track on label 0 marks the first two. The range check matters
// because label_marks has one entry per island.
void ZONE::mark_island_by_track(TRACK* track) {
    for (int32_t i = 0; i < track_ends.count(); ++i)
        if (track_ends[i]->track == track && track_ends[i]->label >= 0 &&
            track_ends[i]->label < islands.count() && label_marks != nullptr) {
            label_marks[track_ends[i]->label] = 1;
            dirty = 1;
        }
}

void ZONE::mark_island_by_pad(PADREC* pad) {
    for (int32_t i = 0; i < reliefs.count(); ++i)
        if (reliefs[i]->pad == pad && reliefs[i]->index >= 0 && reliefs[i]->index < islands.count() &&
            label_marks != nullptr) {
            label_marks[reliefs[i]->index] = 1;
            dirty = 1;
        }
}

// Only clears the flag; the new pour waits until validate or another caller asks for it.
void ZONE::clear_netlist_link(SORTEDARRAY*) {
    if (is_generated_type(zone_type)) valid = 0;
}

void ZONE::add_clearance_shapes(SHAPELIST&) {}

// Adds this zone, grown by the needed gap, to the obstacles of another zone on the same layer.
// Wholly inside the other outline it counts in any case. Where the two cross, it counts only if it
// is a cutout or comes later in the object list, so of two crossing solid zones just the earlier
// one gives way.
void ZONE::add_as_zone_obstacle(int on_layer, const POLYGON& generating, int32_t growth, int later,
                                PTRARRAY& list) {
    if (on_layer != layer || outline.count() < 3 || generating.count() < 3) return;
    offset_outline = outline;
    // The outline is the middle of the pen stroke, so half the pen width is added. With a growth
    // of 12 and a pen of 8, the offset is 16.
    offset_outline.offset(growth + pen_width() / 2);
    const int code = polygon_test(generating, outline);
    if (code == POLYGON_SECOND_INSIDE || (code == POLYGON_CROSSING && (zone_type == ZONE_CUTOUT || later)))
        list.insert(new ZONEOBSTACLE(offset_outline), -1);
}

// Writes the plane's polygon and then one window for each obstacle, so the router sees the
// openings and not the poured islands. Zones that are neither solid nor hatched write nothing.
void ZONE::write_dsn_structure(DSNWRITER& writer) {
    if (zone_type != ZONE_SOLID && zone_type != ZONE_HATCHED) return;
    const int32_t width = pen_width();
    const char* code = layer_code(layer);
    dsn_open(writer, "(plane %n\n", net_name);
    dsn_write(writer, "(polygon %s %c", code, width);
    for (int32_t i = 0; i < outline.count(); ++i)
        dsn_write(writer, " %p", outline.points()[i].x, outline.points()[i].y);
    dsn_write(writer, ")\n");
    BOX reach;
    get_bounds(reach, BOUNDS_ALL);
    // A coarse filter for the loop below: objects farther off than the largest clearance are
    // skipped without a polygon test.
    reach.inflate(std::max(largest_clearance(), clearance));
    OBSTACLELIST windows;
    int later = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        if (o == this) {
            // Objects met from here on lie after this zone in the list, which settles who gives
            // way when two zones cross.
            later = 1;
            continue;
        }
        if (o->extent.overlaps(reach))
            o->add_as_zone_obstacle(layer, outline, clearance + width / 2, later, windows);
    }
    for (int32_t w = 0; w < windows.count(); ++w) {
        POLYGON p;
        windows[w]->build_polygon(p);
        dsn_write(writer, "(window (polygon %s %c", code, width);
        for (int32_t i = 0; i < p.count(); ++i)
            dsn_write(writer, " %p", p.points()[i].x, p.points()[i].y);
        dsn_write(writer, "))\n");
    }
    // The obstacle records were allocated for this list alone, so they are freed here.
    windows.delete_all();
    dsn_close(writer);
}

// The zone line of region files: the layer, the option word (the kind in bits 0-3, reliefs in
// bit 6, isolated tracks in bit 7), the zone pad style, the outline's points and, unless the
// zone is a half-tone area, the relief style, the net and the clearance and hatch step. Files
// before 410 hold no option word or style (half-tone areas, both options off).
int ZONE::read_region(REGIONREADER& reader) {
    // Old links and islands go first, since they belong to the shape about to be replaced.
    drop_attachments();
    free_islands();
    LAYERSET on;
    if (!read_layerset_text(reader, on, 0)) return 0;
    layer = on.is_mask() ? static_cast<int32_t>(on.first() & 0x7FFFFFFF) : static_cast<int32_t>(on.value);
    if (layer < 0 || layer > 15) layer = 0;
    layers = LAYERSET(static_cast<uint32_t>(layer));
    // Files before 410 skip the block below, so this value alone makes their zones half-tone areas
    // with reliefs and isolation off.
    uint32_t option = ZONE_HALFTONE;
    set_zone_style("DEFAULT");
    set_relief_style("RELIEF");
    int whole = 1;
    if (reader.version() >= 410) {
        char word[16];
        char text[256];
        whole = reader.read_word(word, sizeof word);
        char* end = nullptr;
        option = static_cast<uint32_t>(std::strtoul(word, &end, 16));
        if (whole) whole = end != word && reader.read_quoted(text, sizeof text - 1);
        if (whole) set_zone_style(text);
    }
    // For example, 00C1 gives kind 1 with both reliefs and isolated tracks on. A kind above the
    // last known one is read as solid.
    zone_type = static_cast<int32_t>(option & 0xF);
    if (zone_type > ZONE_HALFTONE) zone_type = ZONE_SOLID;
    use_reliefs = (option & 0x40) != 0;
    isolate_tracks = (option & 0x80) != 0;
    int32_t n = 0;
    // Once whole is 0 the later reads are skipped, but the code still goes on to the end, so a
    // cut-off line leaves a zone with matching path, polygon and bounds and a result of 0.
    if (whole) whole = reader.read_int(n) && n >= 0 && n <= PATH::MAX_POINTS;
    POLYGON points;
    for (int32_t i = 0; whole && i < n; ++i) {
        int32_t x = 0, y = 0;
        whole = reader.read_int(x) && reader.read_int(y);
        if (whole) points.append(POINT{reader.scale(x), reader.scale(y)});
    }
    if (whole && zone_type != ZONE_HALFTONE) {
        char relief[256], net[256];
        int32_t a = 0, b = 0;
        whole = reader.read_quoted(relief, sizeof relief - 1) && reader.read_quoted(net, sizeof net - 1) &&
                reader.read_int(a) && reader.read_int(b);
        // The four values are stored only if all were read, so a broken line does not leave half
        // of them changed.
        if (whole) {
            set_relief_style(relief);
            set_net_name(net);
            clearance = reader.scale(a);
            hatch_step = reader.scale(b);
        }
    }
    // The points are the flattened outline already; the path follows them.
    outline_path.clear();
    if (points.count() > 0) outline_path.from_polygon(points);
    outline = points;
    valid = !is_generated_type(zone_type);
    generate_pending = !valid;
    get_bounds(extent, BOUNDS_ALL);
    return whole;
}

// Must write the fields in the order read_region takes them. The points come from the flattened
// outline, so curves are stored as straight pieces. A zone of kind 1 with reliefs on has the
// option word 0041.
void ZONE::write_region(REGIONWRITER& writer) {
    if (outline.count() == 0) flatten_outline();
    const uint32_t option =
        (static_cast<uint32_t>(zone_type) & 0xF) | (use_reliefs ? 0x40u : 0u) | (isolate_tracks ? 0x80u : 0u);
    writer.printf("ZONE %s %04X ", layer_code(layer), option);
    writer.write_quoted(zone_style);
    writer.printf(" %d", outline.count());
    for (int32_t i = 0; i < outline.count(); ++i)
        writer.printf(" %d %d", outline.at(i).x, outline.at(i).y);
    if (zone_type != ZONE_HALFTONE) {
        writer.printf(" ");
        writer.write_quoted(relief_style);
        writer.printf(" ");
        writer.write_quoted(net_name);
        writer.printf(" %d %d", clearance, hatch_step);
    }
    writer.printf("\n");
}

// The field order is the file format and must match read_binary. Islands, reliefs and track ends
// follow only for a valid zone; an invalid one ends at the state word, and is poured again after
// loading.
void ZONE::write_binary(STREAM& stream) {
    stream.putc(1);
    stream.putc(layer & 0xFF);
    write_path(stream, outline_path);
    stream_write_string(net_name, stream);
    stream_write_string(zone_style, stream);
    stream_write_string(relief_style, stream);
    write_coord(stream, clearance);
    write_coord(stream, hatch_step);
    stream_write_int16(stream, static_cast<int16_t>(use_reliefs));
    stream.putc(isolate_tracks & 0xFF);
    stream.putc(drop_unconnected & 0xFF);
    stream.putc(power_plane & 0xFF);
    stream_write_int16(stream, static_cast<int16_t>(zone_type));
    stream_write_int16(stream, static_cast<int16_t>(valid ? 1 : 0));
    if (!valid) return;
    write_island_list(islands, stream);
    for (int32_t i = 0; i < islands.count(); ++i)
        stream_write_int32(stream, island_labels != nullptr ? island_labels[i] : -1);
    stream_write_int32(stream, reliefs.count());
    for (int32_t i = 0; i < reliefs.count(); ++i) {
        const RELIEF* r = reliefs[i];
        write_point(stream, POINT{r->x, r->y});
        write_coord(stream, r->left);
        write_coord(stream, r->right);
        write_coord(stream, r->down);
        write_coord(stream, r->up);
        // Pointers mean nothing in a file, so pads and tracks are stored by number, with -1 for
        // none. resolve_references turns the numbers back into pointers.
        stream_write_int32(stream, r->pad != nullptr ? r->pad->number : -1);
        stream_write_int32(stream, r->index);
    }
    stream_write_int32(stream, track_ends.count());
    for (int32_t i = 0; i < track_ends.count(); ++i) {
        const TRACKEND* e = track_ends[i];
        write_point(stream, POINT{e->x, e->y});
        stream_write_int32(stream, e->track != nullptr ? e->track->number : -1);
        stream_write_int32(stream, e->label);
    }
}

void ZONE::read_old_outline(STREAM& stream, int format) {
    POLYGON points;
    if (!read_point_list(stream, points)) damaged("outline");
    // These polygons are not kept, but they have to be read to bring the stream to the next field.
    if (format > 302) {
        POLYGONLIST discarded;
        if (!read_polygon_list(discarded, stream)) damaged("outline polygons");
        discarded.delete_all();
    }
    outline_path.clear();
    outline_path.from_polygon(points);
}

// Reads every supported format, each test on format marking a field that exists only from, or only
// before, that number. A wrong bound would shift all later fields. Damage ends the read through
// damaged.
void ZONE::read_binary(STREAM& stream) {
    const int32_t format = record_form(stream).format;
    drop_attachments();
    free_islands();
    if (format <= 302) {
        // The oldest zones: a layer set and a point list, drawn as a plain outline.
        LAYERSET set;
        if (!read_file_layerset(stream, set)) damaged("layers");
        layer = static_cast<int32_t>(set.first() & 0x7FFFFFFF);
        read_old_outline(stream, format);
        set_zone_style("DEFAULT");
        set_relief_style("RELIEF");
        zone_type = ZONE_HALFTONE;
        valid = 1;
    } else {
        int32_t file_layer = 0;
        if (!read_file_layer(stream, file_layer)) damaged("layer");
        layer = file_layer;
        if (format >= 363) {
            if (!read_path(stream, outline_path)) damaged("outline");
        } else {
            read_old_outline(stream, format);
        }
        char text[256];
        stream_read_string(text, stream);
        set_net_name(text);
        if (format >= 308) {
            stream_read_string(text, stream);
            set_zone_style(text);
        } else {
            set_zone_style("DEFAULT");
        }
        stream_read_string(text, stream);
        set_relief_style(text);
        if (format >= 308) {
            if (!read_coord(stream, clearance) || !read_coord(stream, hatch_step)) damaged("clearance");
        } else {
            clearance = zone_default_clearance;
            hatch_step = 0;
        }
        // Options missing from a file keep the values they had. Format 320, for example, stores
        // isolate_tracks and power_plane, but neither use_reliefs nor drop_unconnected.
        if (format >= 362) use_reliefs = read_int16_or_fail(stream, "options");
        if (format >= 310) {
            isolate_tracks = read_byte_or_fail(stream, "options");
            if (format >= 602) drop_unconnected = read_byte_or_fail(stream, "options");
            power_plane = read_byte_or_fail(stream, "options");
        }
        zone_type = read_int16_or_fail(stream, "type");
        if (zone_type < ZONE_SOLID || zone_type > ZONE_HALFTONE) zone_type = ZONE_SOLID;
        valid = read_int16_or_fail(stream, "state") != 0;
        if (valid) {
            if (!read_island_list(islands, stream)) damaged("islands");
            // The arrays must match the new island count before the labels are read into them.
            size_labels();
            const int32_t n = islands.count();
            for (int32_t i = 0; i < n; ++i) {
                int32_t label = -1;
                if (!stream_read_int32(stream, &label)) damaged("island labels");
                // A label indexes the marks, which hold one entry per island.
                island_labels[i] = label >= 0 && label < n ? label : -1;
            }
            int32_t count = 0;
            if (!stream_read_int32(stream, &count) || count < 0) damaged("reliefs");
            for (int32_t i = 0; i < count; ++i) {
                auto r = std::make_unique<RELIEF>();
                POINT p{0, 0};
                if (!read_point(stream, p) || !read_coord(stream, r->left) || !read_coord(stream, r->right) ||
                    !read_coord(stream, r->down) || !read_coord(stream, r->up) ||
                    !stream_read_int32(stream, &r->reference) || !stream_read_int32(stream, &r->index))
                    damaged("reliefs");
                r->x = p.x;
                r->y = p.y;
                // The pad itself may not be known yet, so only its number is kept in reference
                // until resolve_references runs.
                r->pad = nullptr;
                // The index is an island label and later indexes label_marks, so one out of range
                // becomes -1, meaning no island.
                if (r->index < -1 || r->index >= n) r->index = -1;
                reliefs.insert(r.release(), -1);
            }
            if (format >= 650) {
                if (!stream_read_int32(stream, &count) || count < 0) damaged("track ends");
                for (int32_t i = 0; i < count; ++i) {
                    auto e = std::make_unique<TRACKEND>();
                    POINT p{0, 0};
                    if (!read_point(stream, p) || !stream_read_int32(stream, &e->reference) ||
                        !stream_read_int32(stream, &e->label))
                        damaged("track ends");
                    e->x = p.x;
                    e->y = p.y;
                    e->track = nullptr;
                    if (e->label < -1 || e->label >= n) e->label = -1;
                    track_ends.insert(e.release(), -1);
                }
            }
            collect_holes();
        }
        if (format < 308) {
            POLYGONLIST discarded;
            if (!read_polygon_list(discarded, stream)) damaged("polygons");
            discarded.delete_all();
        }
    }
    if (layer < 0 || layer > 15) layer = 0;
    layers = LAYERSET(static_cast<uint32_t>(layer));
    // The polygon is not stored in the file. It must be built before get_bounds below, which uses
    // it together with the zone style.
    flatten_outline();
    // These kinds have no fill to wait for, so they are valid whatever state was stored.
    if (zone_type == ZONE_CUTOUT || zone_type == ZONE_HALFTONE) valid = 1;
    get_bounds(extent, BOUNDS_ALL);
}

// Second step of loading, for when the pads and tracks exist. Each number is turned into a pointer
// and the zone attached to that pad or track, the counterpart of drop_attachments. A number that
// matches nothing removes the record. Entries already resolved are skipped, so a second call
// attaches nothing twice.
void ZONE::resolve_references(const PTRARRAY* pad_lists, const PTRARRAY& tracks) {
    for (int32_t i = reliefs.count() - 1; i >= 0; --i) {
        RELIEF* r = reliefs[i];
        if (r->pad != nullptr) continue;
        r->pad = pad_from_reference(pad_lists, r->reference);
        if (r->pad == nullptr)
            delete static_cast<RELIEF*>(reliefs.remove_at(i));
        else
            r->pad->attach_zone(this);
    }
    for (int32_t i = track_ends.count() - 1; i >= 0; --i) {
        TRACKEND* e = track_ends[i];
        if (e->track != nullptr) continue;
        e->track = track_from_reference(tracks, e->reference);
        if (e->track == nullptr)
            delete static_cast<TRACKEND*>(track_ends.remove_at(i));
        else
            e->track->attach_zone(this);
    }
}
