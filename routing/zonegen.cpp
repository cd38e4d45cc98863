// Zone generation: collecting the obstacles near a zone's outline (user-interface thread), the
// four steps that turn the outline into islands with holes, reliefs and labels (any thread, on
// a ZONEJOB), the worker thread and the installing of its result, and the decision after each
// edit whether a zone must be generated again.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "core/disjointset.h"
#include "core/usermsg.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/msgtext.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/padstyle.h"
#include "layout/strategy.h"
#include "layout/track.h"
#include "platform/winbase.h"
#include "platform/winuser.h"
#include "routing/drccheck.h"
#include "routing/drcsearch.h"
#include "routing/polyboolean.h"
#include "routing/polymerge.h"
#include "routing/routinghooks.h"
#include "routing/segmenttree.h"
#include "routing/zone.h"
#include "routing/zonedone.h"
#include "routing/zonejob.h"
#include "routing/zonesettings.h"

// Message numbers of generation.
enum : int {
    MSG_ZONE_DONE = 8449,      // information: obstacles and seconds
    MSG_ZONE_CANCELLED = 8450, // warning
    MSG_ZONE_STEP = 8451,      // status: the step's text
};

namespace {

// One counter serves all zones, so a number names one job and not just one run of a zone. Only
// make_job raises it, on the user-interface thread, which is why it needs no atomic.
uint32_t generation_counter = 0;

// Body of the worker thread. It takes the job by value as a shared pointer, so the job outlives
// the zone's own hold on it, and it reaches the zone only through the posted message, which names
// it by id.
void zone_worker_main(std::shared_ptr<ZONEJOB> job) {
    const DWORD self = GetCurrentThreadId();
    job->thread_id.store(self);
    SetThreadPriorityOf(self, THREAD_PRIORITY_LOWEST);
    try {
        generate_zone_job(*job, nullptr);
    } catch (const std::exception&) {
        // Nothing may leave the thread: a generation that broke gives no copper.
        job->failed = 1;
        // The exception skipped the end of the run, so done is set here. The job then still posts
        // its message, and install takes the no-copper branch because failed is set.
        job->done = !job->cancel.load();
    }
    // A cancelled job stays silent: whoever cancelled it in stop_worker has already taken the
    // worker out of the zone and is waiting for the thread to end.
    if (!job->done || job->main_window == nullptr) return;
    ZONEDONE message;
    message.zone_id = job->zone_id;
    message.generation = job->generation;
    message.extent = job->extent;
    std::memcpy(message.net, job->net_name, sizeof message.net);
    PostMessageWithData(job->main_window, ZONE_DONE_MESSAGE, &message, sizeof message, 0);
}

// The net of a pad or track as its strategy's name lookup wants it.
const char* name_of(NET net) {
    return net != nullptr ? net : "";
}

// The clearance tracks of the net keep from one another (0 without a strategy).
int32_t track_clearance_of(NET net) {
    const STRATEGY* s = strategy_for_net(name_of(net));
    return s != nullptr ? s->same_kind_clearance(ITEM_TRACK) : 0;
}

// The zone-connection code of a pad: a pin's own, free pads and vias solid.
int zone_connection(const PADREC& pad) {
    return pad.is_owned() ? static_cast<int>((pad.flags & PAD_ZONE_CODE) >> 12) : ZONE_CONNECT_SOLID;
}

} // namespace

// ---- Collecting (user-interface thread) ----

void ZONE::collect() {
    obstacles.delete_all();
    BOX search;
    get_bounds(search, BOUNDS_ALL);
    // The search box is widened by the larger of the design's largest clearance and the zone's
    // own, so an object lying outside the outline is still found when its clearance reaches in.
    search.inflate(std::max(largest_clearance(), clearance));
    const int32_t h = pen_width() / 2;
    // Growth for an ordinary obstacle. Half the pen width is added to the clearance because the
    // pen widens the copper's edge: with a clearance of 100 and a pen of 20, h is 10 and obstacles
    // grow by 110.
    const int32_t size = clearance + h;
    const NET net = net_name[0] != '\0' ? net_table.find_net(net_name) : nullptr;

    // Other zones, and whether each comes after this one in the object list.
    int later = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        if (o == this) {
            later = 1;
            continue;
        }
        if (o->extent.overlaps(search)) o->add_as_zone_obstacle(layer, outline, size, later, obstacles);
    }

    // Pads, in pool order.
    DRCSEARCH near(0);
    std::vector<PADREC*> pads;
    near.pads_in(search, pads);
    for (PADREC* pad : pads) {
        if (!pad->layers.has_layer(layer)) continue;
        const int code = zone_connection(*pad);
        const bool pin = pad->is_owned();
        // A zone on a generated net (no name of its own) also takes in the copper that has no
        // net yet; copper of another net never joins.
        const bool on_net = net != nullptr && pad->net == net;
        const bool generated = net_name[0] == '%' && pad->net == nullptr;
        // Two ways to join. Copper on the zone's net, or netless copper for a generated net, joins
        // unless it is a pin coded for no connection. A zone whose net was not found and is not
        // generated joins only pins whose own code asks for a solid or relief joint; the default
        // code is not enough there.
        const bool joins = ((on_net || generated) && !(pin && code == ZONE_CONNECT_NONE)) ||
                           (net == nullptr && !generated && pin &&
                            (code == ZONE_CONNECT_SOLID || code == ZONE_CONNECT_RELIEF));
        // Where this pad's obstacles will start in the list. Comparing the count with it
        // afterwards tells whether the style added any.
        const int32_t first = obstacles.count();
        int32_t growth = size;
        bool counts_on_net = on_net;
        // The default code follows the zone's use_reliefs switch, while the explicit relief code
        // gives a relief whatever the switch says.
        if (joins && code != ZONE_CONNECT_RELIEF && !(code == ZONE_CONNECT_DEFAULT && use_reliefs)) {
            // A solid joint: the copper reaches into the pad.
            growth = h - ZONE_SOLID_OVERLAP;
            // Without this, a solidly joined pad that is not on the net would have its growth
            // raised again by the next test, and a gap would open around it.
            counts_on_net = true;
        }
        // For copper not counted as on the net, the wider of the two clearances wins. With h 10, a
        // zone clearance of 100 and 150 for the pad's net, growth becomes max(110, 160) = 160.
        if (!counts_on_net) growth = std::max(growth, h + track_clearance_of(pad->net));
        if (const PADSTYLE* style = pad->style_object())
            style->add_zone_obstacle(layer, pad->placement(), growth, obstacles);
        if (joins) {
            // The relief names its pad's obstacle; a style that gave none leaves it without.
            const int32_t index = obstacles.count() > first ? first : -1;
            // The position in this list matters: make_job, the generation and install match
            // reliefs by index alone, so the list must not be reordered or changed while a job is
            // out.
            reliefs.insert(new RELIEF{0, 0, 0, 0, 0, 0, pad, index, 0}, -1);
            pad->attach_zone(this);
        }
    }

    // Tracks of the zone's layer, in store order.
    std::vector<TRACK*> tracks;
    near.tracks_in(layer, search, tracks);
    for (TRACK* t : tracks) {
        const bool own = net != nullptr && t->net == net;
        // The zone's own tracks are no obstacles unless isolate_tracks is set; the copper runs
        // over them. Only their ends inside the outline are noted, for the connectivity step, and
        // a track with both ends inside gives two entries.
        if (own && !isolate_tracks) {
            for (POINT end : {t->first(), t->last()})
                if (outline.count() > 0 && outline.contains(end)) {
                    track_ends.insert(new TRACKEND{end.x, end.y, t, -1, 0}, -1);
                    t->attach_zone(this);
                }
            continue;
        }
        int32_t growth = size;
        if (!own) growth = std::max(growth, h + track_clearance_of(t->net));
        // Growth applies on both sides, so it counts twice: a track 200 wide with growth 110 gives
        // 420. The sum is made in 64 bits and clamped, since it could overflow 32 bits.
        const int32_t width = static_cast<int32_t>(std::clamp<int64_t>(
            static_cast<int64_t>(t->width()) + 2 * static_cast<int64_t>(growth), 0, INT32_MAX));
        const POINT* v = t->vertices();
        // A track of n segments has n + 1 vertices, so v[i + 1] is in range on the last pass. A
        // segment of no length has no direction and becomes a circle instead.
        for (int32_t i = 0; i < t->segments; ++i) {
            if (v[i] == v[i + 1])
                obstacles.insert(new CIRCLEOBSTACLE(v[i], width), -1);
            else
                obstacles.insert(new SEGMENTOBSTACLE(v[i], v[i + 1], width), -1);
        }
    }
}

// Needs a fresh collect, because it takes the zone's obstacles away and reads each relief's index
// as an obstacle number.
std::unique_ptr<ZONEJOB> ZONE::make_job(int) {
    auto job = std::make_unique<ZONEJOB>();
    job->zone_id = id_;
    job->generation = ++generation_counter;
    job->outline = outline;
    for (int32_t i = 0; i < obstacles.count(); ++i)
        job->obstacles.insert(obstacles.at(i), -1);
    // Ownership has passed to the job, whose destructor deletes the obstacles. The zone's list is
    // emptied without deleting; left filled, the next collect would delete them a second time.
    while (obstacles.count() > 0)
        obstacles.remove_at(obstacles.count() - 1);
    for (int32_t i = 0; i < reliefs.count(); ++i)
        job->relief_obstacles.push_back(reliefs[i]->index);
    for (int32_t i = 0; i < track_ends.count(); ++i)
        job->track_end_points.push_back({track_ends[i]->x, track_ends[i]->y});
    get_bounds(job->extent, BOUNDS_ALL);
    std::memcpy(job->net_name, net_name, sizeof job->net_name);
    job->main_window = routing_hooks()->main_window();
    return job;
}

// ---- The four steps (any thread) ----

namespace {

// Holds references to the job and the progress callback, so both must outlive it. The steps hand
// data on through holes_ and hole_of_, and everything the caller gets is written into the job.
class GENERATION {
public:
    GENERATION(ZONEJOB& job, const ZONEPROGRESS& progress) : job_(job), progress_(progress) {}

    void run() {
        const auto start = std::chrono::steady_clock::now();
        const int32_t n = job_.obstacles.count();
        // Saved now because the obstacles are deleted before the run ends, and the closing message
        // reports the count.
        job_.obstacle_count = n;
        // Results are sized to their inputs before the first step, so install can match them by
        // index.
        job_.reliefs.assign(job_.relief_obstacles.size(), RELIEFSPOKES{});
        job_.track_end_labels.assign(job_.track_end_points.size(), -1);
        merge_holes();
        if (!cancelled()) make_reliefs();
        if (!cancelled()) build_islands();
        if (!cancelled() && !job_.failed) analyse_connectivity();
        hole_of_.clear();
        holes_.delete_all();
        job_.obstacles.delete_all();
        // A failed job still counts as done unless it was cancelled. That lets the worker post its
        // message and the zone settle without copper instead of waiting.
        job_.done = !cancelled();
        if (job_.failed || !job_.done) job_.islands.delete_all();
        job_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    // Relaxed order is enough: the flag only asks the loops to stop, and no other data is handed
    // over through it.
    bool cancelled() const { return job_.cancel.load(std::memory_order_relaxed); }
    void step(const char* format, int32_t count) {
        if (!progress_) return;
        char text[256];
        std::snprintf(text, sizeof text, format, count);
        progress_(text);
    }
    void tick() {
        if (progress_) progress_(nullptr);
    }
    // The hole polygon of an obstacle's entry, or null.
    POLYGON* hole_of(int32_t obstacle) const {
        if (obstacle < 0 || obstacle >= static_cast<int32_t>(hole_of_.size())) return nullptr;
        // Several obstacles can give the same hole, since merging unites them; a negative entry
        // means the obstacle has none.
        const int32_t h = hole_of_[static_cast<size_t>(obstacle)];
        return h >= 0 ? holes_[h] : nullptr;
    }

    // Each obstacle that reaches the outline becomes a hole; holes whose boxes meet are united.
    void merge_holes() {
        const int32_t n = job_.obstacles.count();
        step("Merging %d Holes", n);
        // Slots keep the obstacles' numbers. One that is skipped or misses the outline leaves a
        // null slot, so that hole_of can later be asked by obstacle number.
        std::vector<std::unique_ptr<POLYGON>> polygons(static_cast<size_t>(n));
        std::vector<BOX> boxes(static_cast<size_t>(n));
        const POLYGON& outline = job_.outline;
        for (int32_t i = 0; i < n && !cancelled(); ++i) {
            const OBSTACLE* o = job_.obstacles[i];
            boxes[static_cast<size_t>(i)] = o->box;
            auto p = std::make_unique<POLYGON>();
            o->build_polygon(*p);
            if (p->count() < 3 || outline.count() < 3) continue;
            bool reaches = false;
            // The cheap test first: one vertex inside the outline settles it. The polygon test
            // below is needed for shapes with no vertex inside, such as a long track crossing the
            // whole zone.
            for (int32_t k = 0; k < p->count() && !reaches; ++k)
                reaches = outline.contains(p->points()[k]) != 0;
            if (!reaches) {
                const int code = polygon_test(outline, *p);
                // An answer without a ring is counted for the later warning, and the obstacle is
                // still treated as reaching the outline, because only a disjoint answer drops it.
                if (code == POLYGON_NO_RING) ++job_.no_ring;
                reaches = code != POLYGON_DISJOINT;
            }
            if (reaches) polygons[static_cast<size_t>(i)] = std::move(p);
        }
        if (cancelled()) return;
        MERGEDHOLES merged;
        const int whole = merge_polygons(polygons, boxes, merged, [&] {
            tick();
            return !cancelled();
        });
        job_.no_ring += merged.no_ring;
        if (!whole) return;
        hole_of_ = std::move(merged.hole_of);
        // Taken from the front and added at the end, the holes keep their order, so the numbers in
        // hole_of_ stay right.
        while (merged.holes.count() > 0)
            holes_.insert(merged.holes.remove_at(0), -1);
    }

    // The spokes from each joining pad's centre to the edge of its hole, where that edge is
    // copper's boundary inside the outline.
    void make_reliefs() {
        step("Generating %d Reliefs", static_cast<int32_t>(job_.reliefs.size()));
        for (size_t r = 0; r < job_.reliefs.size(); ++r) {
            const int32_t k = job_.relief_obstacles[r];
            if (k < 0 || k >= job_.obstacles.count()) continue;
            RELIEFSPOKES& spokes = job_.reliefs[r];
            POINT c{0, 0};
            int32_t xs[2] = {}, ys[2] = {};
            if (!job_.obstacles[k]->relief_ends(c, xs, ys)) continue;
            spokes.x = c.x;
            spokes.y = c.y;
            const POLYGON* hole = hole_of(k);
            if (hole == nullptr || hole->count() == 0) continue;
            // A spoke needs its end on the edge of the united hole. If a neighbour's hole has
            // swallowed that end, there is no copper to meet and the length stays 0. For a centre
            // y of 1000 and ends at 800 and 1200, down and up are 200 each, or up is 0 when the
            // point at 1200 is swallowed.
            auto ok = [&](POINT p) { return hole->on_boundary(p) && job_.outline.contains(p); };
            if (ok({c.x, ys[0]})) spokes.down = c.y - ys[0];
            if (ok({c.x, ys[1]})) spokes.up = ys[1] - c.y;
            if (ok({xs[0], c.y})) spokes.left = c.x - xs[0];
            if (ok({xs[1], c.y})) spokes.right = xs[1] - c.x;
        }
    }

    // Starts from the whole outline as one island and applies the holes one by one. Holes wholly
    // inside an island are set aside and attached only at the end, because a later hole may still
    // split that island.
    void build_islands() {
        step("Generating Boundary Graphs", 0);
        // Holes whose first point lies in another hole: emptied, and gone after the reliefs
        // have lost their spokes to them.
        std::vector<SEGMENTTREE::ITEM> items;
        for (int32_t i = 0; i < holes_.count(); ++i)
            items.push_back({holes_[i]->bbox(), i});
        SEGMENTTREE by_box;
        by_box.build(std::move(items));
        std::vector<char> nested(static_cast<size_t>(holes_.count()), 0);
        std::vector<int32_t> near;
        for (int32_t i = 0; i < holes_.count(); ++i) {
            POLYGON* hole = holes_[i];
            // Holes must have at least one point here. A hole is emptied only in its own pass, so
            // its first point is still there when its turn comes.
            const POINT first = hole->points()[0];
            near.clear();
            by_box.query(BOX::raw(first.x, first.y, first.x, first.y), near);
            std::sort(near.begin(), near.end());
            for (int32_t other : near) {
                const POLYGON* o = holes_[other];
                // Emptied holes no longer swallow others. If holes 3 and 7 each contain the
                // other's first point, 3 is emptied first, then 7 skips it and survives.
                if (other == i || o->count() == 0) continue;
                if (o->bbox().contains(first) && o->contains(first)) {
                    hole->clear();
                    // The hole is flagged rather than removed from holes_, since hole_of_ refers
                    // to holes by position and the reliefs are looked up through it below.
                    nested[static_cast<size_t>(i)] = 1;
                    break;
                }
            }
            tick();
        }
        for (size_t r = 0; r < job_.reliefs.size(); ++r) {
            const POLYGON* hole = hole_of(job_.relief_obstacles[r]);
            if (hole == nullptr || hole->count() == 0) {
                RELIEFSPOKES& s = job_.reliefs[r];
                s.left = s.right = s.down = s.up = 0;
            }
        }
        // A list of borrowed pointers: holes_ still owns the polygons, so delete_all must not be
        // called on this one.
        POLYGONLIST holes;
        for (int32_t i = 0; i < holes_.count(); ++i)
            if (!nested[static_cast<size_t>(i)]) holes.insert(holes_[i], -1);

        ISLANDLIST& islands = job_.islands;
        islands.delete_all();
        if (job_.outline.count() < 3) return;
        islands.insert(new ISLAND(job_.outline), -1);
        std::vector<const POLYGON*> kept;
        for (int32_t h = 0; h < holes.count(); ++h) {
            const POLYGON& hole = *holes[h];
            // found means the hole lies inside some island; cut means it crossed the edge of one.
            // Only a hole that was found and cut nothing is kept as an inner hole, as a crossing
            // has already shaped the new outlines.
            bool found = false, cut = false;
            POLYGONLIST pieces;
            // The index moves on only when the island stays. After a removal the next island has
            // slid into the same position.
            for (int32_t i = 0; i < islands.count();) {
                const POLYGON& island = islands[i]->outline;
                // Boxes apart: the two are disjoint, as the engine would answer.
                if (!island.bbox().overlaps(hole.bbox())) {
                    ++i;
                    continue;
                }
                const int code = polygon_difference(island, hole, pieces);
                if (code == POLYGON_SECOND_INSIDE) {
                    found = true;
                } else if (code == POLYGON_FIRST_INSIDE || code == POLYGON_CROSSING) {
                    // Both cases remove the island: one wholly inside the hole disappears, one
                    // that is crossed is replaced by the pieces the difference gave. The island
                    // reference is dead after this, so the loop goes straight on.
                    delete static_cast<ISLAND*>(islands.remove_at(i));
                    cut = cut || code == POLYGON_CROSSING;
                    continue;
                } else if (code == POLYGON_NO_RING || code == POLYGON_BAD_RING) {
                    // The hole could not be cut out: leaving it out would put copper over the
                    // obstacle (another net's pad), so the zone gets no copper.
                    if (code == POLYGON_NO_RING) ++job_.no_ring;
                    job_.failed = 1;
                    pieces.delete_all();
                    return;
                }
                ++i;
            }
            if (cancelled()) {
                pieces.delete_all();
                islands.delete_all();
                return;
            }
            // The pieces join the list only after the pass over the islands, so a hole is not
            // tested against the pieces it has just made.
            for (int32_t k = 0; k < pieces.count(); ++k)
                islands.insert(new ISLAND(*pieces[k]), -1);
            pieces.delete_all();
            if (found && !cut) kept.push_back(&hole);
        }
        // Each hole kept goes into the island around it.
        for (const POLYGON* hole : kept) {
            // With a single island no point test is needed. With several, the hole's first point
            // decides which outline surrounds it.
            if (islands.count() == 1) {
                islands[0]->holes.insert(new POLYGON(*hole), -1);
                continue;
            }
            const POINT first = hole->points()[0];
            for (int32_t i = 0; i < islands.count(); ++i)
                if (islands[i]->outline.contains(first)) islands[i]->holes.insert(new POLYGON(*hole), -1);
        }
    }

    // The first island whose outline holds the point.
    int32_t island_at_spoke(POINT p) const {
        // Holes are deliberately not looked at: a spoke ends on the edge of a hole, so a test
        // against the holes could reject the very point that touches the copper.
        for (int32_t i = 0; i < job_.islands.count(); ++i)
            if (job_.islands[i]->outline.contains(p)) return i;
        return -1;
    }
    // The first island whose outline holds the point, -1 when the point lies in its holes.
    int32_t island_at(POINT p) const {
        for (int32_t i = 0; i < job_.islands.count(); ++i) {
            const ISLAND& island = *job_.islands[i];
            if (!island.outline.contains(p)) continue;
            // A point in a hole of this island ends the search at once; later islands are not
            // tried.
            for (int32_t h = 0; h < island.holes.count(); ++h)
                if (island.holes[h]->contains(p)) return -1;
            return i;
        }
        return -1;
    }

    // Finds which islands are electrically one. Islands touched by spokes of the same pad are
    // joined through that pad, and the labels are read once all joins are made.
    void analyse_connectivity() {
        step("Analysing Connectivity", 0);
        const int32_t n = job_.islands.count();
        DISJOINTSET sets(n, 1);
        // -1 marks an island that no pad or track end has given a label.
        job_.island_labels.assign(static_cast<size_t>(n), -1);
        std::vector<int32_t> island_of(job_.reliefs.size(), -1);
        for (size_t r = 0; r < job_.reliefs.size(); ++r) {
            const RELIEFSPOKES& s = job_.reliefs[r];
            const POINT ends[4] = {
                {s.x - s.left, s.y}, {s.x, s.y - s.down}, {s.x + s.right, s.y}, {s.x, s.y + s.up}};
            const int32_t lengths[4] = {s.left, s.down, s.right, s.up};
            for (int k = 0; k < 4; ++k) {
                if (lengths[k] == 0) continue;
                const int32_t i = island_at_spoke(ends[k]);
                if (i < 0) continue;
                // The first island a pad's spokes meet becomes its anchor and the others are
                // joined to it. If the left spoke ends on island 0 and the right one on island 2,
                // the two share one label afterwards.
                if (island_of[r] < 0)
                    island_of[r] = i;
                else
                    sets.join(island_of[r], i);
            }
        }
        // A separate pass, because a join made for a later relief can change the label of an
        // island met earlier.
        for (size_t r = 0; r < job_.reliefs.size(); ++r) {
            job_.reliefs[r].label = -1;
            if (island_of[r] < 0) continue;
            const int32_t label = sets.label(island_of[r]);
            job_.island_labels[static_cast<size_t>(island_of[r])] = label;
            job_.reliefs[r].label = label;
        }
        for (size_t e = 0; e < job_.track_end_points.size(); ++e) {
            const int32_t i = island_at(job_.track_end_points[e]);
            if (i < 0) continue;
            const int32_t label = sets.label(i);
            job_.island_labels[static_cast<size_t>(i)] = label;
            job_.track_end_labels[e] = label;
        }
    }

    ZONEJOB& job_;
    // A reference, which is enough even when the caller passes nullptr: the temporary function
    // made from it lives until the call to generate_zone_job ends.
    const ZONEPROGRESS& progress_;
    POLYGONLIST holes_;
    // One entry per obstacle: the position of its hole in holes_, or negative for none.
    std::vector<int32_t> hole_of_;
};

} // namespace

void generate_zone_job(ZONEJOB& job, const ZONEPROGRESS& progress) {
    GENERATION(job, progress).run();
}

// ---- Installing, the worker and the zone's side (user-interface thread) ----

int ZONE::install(ZONEJOB& job) {
    // The old copper goes first, on success or not, together with the copper kept on view during a
    // background run.
    free_islands();
    previous_islands.delete_all();
    const bool whole = job.done && !job.failed;
    if (whole) {
        while (job.islands.count() > 0)
            islands.insert(job.islands.remove_at(0), -1);
        size_labels();
        for (int32_t i = 0; i < islands.count() && i < static_cast<int32_t>(job.island_labels.size()); ++i)
            island_labels[i] = job.island_labels[static_cast<size_t>(i)];
        for (int32_t i = 0; i < reliefs.count() && i < static_cast<int32_t>(job.reliefs.size()); ++i) {
            const RELIEFSPOKES& s = job.reliefs[static_cast<size_t>(i)];
            RELIEF& r = *reliefs[i];
            r.x = s.x;
            r.y = s.y;
            r.left = s.left;
            r.right = s.right;
            r.down = s.down;
            r.up = s.up;
            // From here on the relief's index holds its island label and no longer its obstacle
            // number, so another job needs the reliefs collected anew.
            r.index = s.label;
        }
        for (int32_t i = 0; i < track_ends.count() && i < static_cast<int32_t>(job.track_end_labels.size());
             ++i)
            track_ends[i]->label = job.track_end_labels[static_cast<size_t>(i)];
        collect_holes();
        valid = 1;
    } else {
        // No copper: nothing may join through it.
        drop_attachments();
        // Cutouts and halftones carry no generated copper and so count as valid; other zones stay
        // invalid and may be generated again at a later update.
        valid = zone_type == ZONE_CUTOUT || zone_type == ZONE_HALFTONE;
    }
    copper_changed();
    // Warned about here because the generation may have run on the worker, which only counts these
    // answers.
    if (job.no_ring > 0) warning_by_id(POLYGON_NO_RING_MESSAGE, "");
    return whole ? 1 : 0;
}

// Generates on the calling thread and returns when the result is installed. The zone must have
// been collected before.
int ZONE::generate(int mode) {
    std::unique_ptr<ZONEJOB> job = make_job(mode);
    ZONEPROGRESS progress;
    if (mode == ZONE_WITH_REPORT)
        progress = [](const char* step) {
            if (step != nullptr)
                status_by_id(MSG_ZONE_STEP, step);
            else
                status_activity_tick(10);
        };
    generate_zone_job(*job, progress);
    install(*job);
    if (mode == ZONE_WITH_REPORT) {
        status_activity_tick(-1);
        if (!job->done)
            warning_by_id(MSG_ZONE_CANCELLED, "");
        else
            info_by_id(MSG_ZONE_DONE, static_cast<int>(job->obstacle_count), job->seconds);
    }
    return valid;
}

// Ends a running generation and drops its result. The worker leaves worker_ first, so a completion
// message already in the queue finds no matching job and is ignored.
void ZONE::stop_worker() {
    if (worker_ == nullptr) return;
    std::unique_ptr<ZONEWORKER> worker = std::move(worker_);
    worker->job->cancel.store(true);
    // Raised, so that the wait is short (where the system lets it be raised).
    if (const DWORD tid = worker->job->thread_id.load()) SetThreadPriorityOf(tid, THREAD_PRIORITY_HIGHEST);
    // The join must come before the worker is destroyed, because destroying a std::thread that is
    // still joinable ends the program.
    if (worker->thread.joinable()) worker->thread.join();
}

void ZONE::invalidate() {
    stop_worker();
    obstacles.delete_all();
    drop_attachments();
    free_islands();
    valid = zone_type == ZONE_CUTOUT || zone_type == ZONE_HALFTONE;
    changed = 1;
    copper_changed();
}

void ZONE::copper_changed() {
    if (const NET net = net_name[0] != '\0' ? net_table.find_net(net_name) : nullptr)
        connection_list.mark_net_dirty(net);
    dirty = 1;
    erase_pending = 1;
}

void ZONE::regenerate(int mode) {
    // Skipped while a worker runs: the islands were already moved when it was started, and
    // clearing previous_islands would take the copper off the screen.
    if (mode == ZONE_BACKGROUND && !worker_running()) {
        // The copper on view stays drawn (sparsely) while the new copper is made.
        previous_islands.delete_all();
        while (islands.count() > 0)
            previous_islands.insert(islands.remove_at(0), -1);
    }
    // Has to follow the move above, since it frees whatever is still in islands. It also stops a
    // running worker before the obstacles are collected again.
    invalidate();
    if (zone_type == ZONE_CUTOUT || zone_type == ZONE_HALFTONE) return;
    collect();
    const HWND main_window = routing_hooks()->main_window();
    // Without a main window nobody would hear the worker's message: generate at once.
    if (mode == ZONE_BACKGROUND && zone_settings.background_threshold != 0 &&
        obstacles.count() >= zone_settings.background_threshold && main_window != nullptr) {
        auto worker = std::make_unique<ZONEWORKER>();
        worker->job = std::shared_ptr<ZONEJOB>(make_job(mode).release());
        worker->thread = std::thread(zone_worker_main, worker->job);
        // Setting this after the thread has started is in time: the completion message is handled
        // on this same thread, so it cannot be acted on before this function returns.
        worker_ = std::move(worker);
        return;
    }
    // Background requests below the threshold are generated here without messages. With a
    // threshold of 1000, 999 obstacles run at once and 1000 go to the worker.
    generate(mode == ZONE_BACKGROUND ? ZONE_QUIET : mode);
}

// Answers the worker's message. The result is dropped with 0 when the zone is gone, has no worker,
// or has started a newer job since. The join makes sure that the thread has finished with the job
// before it is read.
int zone_generation_done(const ZONEDONE& done) {
    ZONE* zone = ZONE::find(done.zone_id);
    if (zone == nullptr || zone->worker_ == nullptr || zone->worker_->job->generation != done.generation)
        return 0;
    std::unique_ptr<ZONEWORKER> worker = std::move(zone->worker_);
    if (worker->thread.joinable()) worker->thread.join();
    zone->install(*worker->job);
    return 1;
}

// The box test rejects most distant changes cheaply. Any answer other than disjoint counts as
// touching, including one without a ring.
bool ZONE::change_touches(const BOX& box) const {
    if (outline.count() < 3 || !box.overlaps(outline_path.bounds)) return false;
    const POLYGON area = POLYGON::from_box(box);
    return polygon_test(outline, area) != POLYGON_DISJOINT;
}

void ZONE::update_after_change(BOX& erase, BOX& redraw) {
    // The layer is checked against both ends of the store before it indexes layer_extents. Zones
    // that are already invalid with no worker skip the test, as they are due for generation
    // anyway.
    if (zone_type != ZONE_CUTOUT && zone_type != ZONE_HALFTONE && (valid || worker_running()) && layer >= 0 &&
        layer < TRACK_STORES) {
        BOX changed_box = copper_store.layer_extents[layer];
        if (!changed_box.is_empty()) {
            // Widened by the farthest distance at which a change can alter the copper. The extra 1
            // makes up for the halving of an odd pen width: clearances of 100 and 150 with a pen
            // of 21 give 150 + 10 + 1 = 161.
            changed_box.inflate(std::max(clearance, largest_clearance()) + pen_width() / 2 + 1);
            if (change_touches(changed_box)) {
                if (worker_running()) {
                    // The worker is using a snapshot taken before the change, so its result is
                    // already out of date and the run is stopped.
                    invalidate();
                } else {
                    const POLYGON area = POLYGON::from_box(changed_box);
                    bool in_hole = false;
                    // A change that lies wholly inside one hole, clearance included, does not
                    // reach the copper, and the zone stays valid.
                    for (int32_t i = 0; i < island_holes.count() && !in_hole; ++i) {
                        const auto* hole = static_cast<const POLYGON*>(island_holes.at(i));
                        in_hole = hole->bbox().overlaps(changed_box) &&
                                  polygon_test(*hole, area) == POLYGON_SECOND_INSIDE;
                    }
                    if (!in_hole) {
                        erase_pending = 1;
                        dirty = 1;
                        // Only the flag falls; the islands stay, so that regenerate can keep them
                        // on view while new copper is made.
                        valid = 0;
                    }
                }
            }
        }
    }
    // Generation waits while the zone's handles are being edited. generate_pending is a single
    // request that is honoured even with automatic regeneration switched off.
    if (!valid && !worker_running() && !handle_editing &&
        (zone_settings.auto_regenerate || generate_pending)) {
        regenerate(ZONE_BACKGROUND);
        generate_pending = 0;
    }
    // The base class runs last, so it sees the dirty and erase flags set above.
    LAYOUTOBJECT::update_after_change(erase, redraw);
}

void zone_stop_all_workers() {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* zone = dynamic_cast<ZONE*>(o)) zone->stop_generation();
    // Deleted objects are kept in a list of their own and a zone there may still have a worker, so
    // both lists are walked.
    for (LAYOUTOBJECT* o = object_list.deleted_head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* zone = dynamic_cast<ZONE*>(o)) zone->stop_generation();
}
