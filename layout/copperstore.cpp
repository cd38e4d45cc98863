/*
 * Creates the pad and track records in their pools and files them in a spatial index, which the
 * binding code and the box queries read instead of walking the pools. Deleting here means setting
 * a flag: the record keeps its memory until release_free_chunks compacts the pools or clear
 * empties them. A bound track end carries a flag and a radius taken from the pad it meets, and the
 * bind and unbind methods keep these in step with the pads. Edits that would refile or add records
 * gather their targets in a list first and act on them afterwards. Vertices or centres written
 * directly must be followed by track_moved or pad_moved, or later point queries look for the
 * record in its old place.
 */
#include "layout/copperstore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "layout/connectionlist.h"
#include "layout/layoutobject.h"
#include "layout/padstyle.h"
#include "layout/route.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"

COPPERSTORE::COPPERSTORE() = default;

COPPERSTORE::~COPPERSTORE() {
    // The body runs before the members are destroyed, so the pools still hold the records whose
    // nodes are freed here.
    free_attachments(0);
}

PADREC* COPPERSTORE::alloc_pads(int32_t n) {
    // A count of zero yields null, which realloc_pins relies on when an object loses all its pins:
    // it then copies nothing and returns null.
    if (n <= 0) return nullptr;
    auto* run = static_cast<PADREC*>(pads.alloc(static_cast<int32_t>(sizeof(PADREC)) * n));
    // The pads are filed before the caller has placed them, so a centre written straight into x
    // and y has to be reported with pad_moved, as copy_tagged_by does.
    index_.add_pads(run, n);
    return run;
}

PADREC* COPPERSTORE::alloc_pad() {
    return alloc_pads(1);
}

TRACK* COPPERSTORE::alloc_track(int layer, int square, int32_t n, const POINT* points) {
    // The caller must supply n + 1 points, since a track of n segments has one vertex more than it
    // has segments.
    if (layer < 0 || layer >= TRACK_STORES || n < 1 || points == nullptr) return nullptr;
    int32_t size = TRACK::size_for(n);
    if (size <= 0) return nullptr;
    auto* track = static_cast<TRACK*>(tracks[layer].alloc(size));
    track->init(layer, square, n, points);
    // The track is filed by its vertices, so this has to come after init has written them.
    index_.add_track(layer, track);
    return track;
}

TRACK* COPPERSTORE::copy_track(const TRACK& track) {
    TRACK* copy = alloc_track(track.layer, 0, track.segments, track.vertices());
    if (copy == nullptr) return nullptr;
    // Overwrites the whole record, head and vertices, so the square argument of 0 above has no
    // lasting effect. The flags come along too, and copy_tagged_by replaces them afterwards.
    std::memcpy(static_cast<void*>(copy), &track, static_cast<size_t>(track.size()));
    // With the copied pointer left in place, two records would name one attachment list and its
    // nodes would be released twice.
    copy->attachments = nullptr;
    track_moved(copy);
    return copy;
}

// Moves an object's pins to a new run of another length. With 8 old and 6 new pins, pins 0 to 5
// are copied and all 8 old ones are marked deleted; with 6 old and 8 new, the last two stay as
// allocated. The old run may be null only when old_count is 0, and the caller must use the
// returned run from then on.
PADREC* COPPERSTORE::realloc_pins(PADREC* run, int32_t old_count, int32_t new_count) {
    PADREC* fresh = alloc_pads(new_count);
    int32_t keep = old_count < new_count ? old_count : new_count;
    for (int32_t i = 0; i < keep; ++i) {
        fresh[i].copy(run[i]);
        // Whatever copy left here is dropped before the old pin's detach_all is handed the fresh
        // pin.
        fresh[i].attachments = nullptr;
        run[i].detach_all(&fresh[i]);
    }
    for (int32_t i = 0; i < old_count; ++i) {
        run[i].flags |= PAD_DELETED | PAD_CHANGED | PAD_ERASE;
        // The owner hears of each old pin with a null replacement, including those whose contents
        // went to the fresh run.
        if (run[i].owner != nullptr) run[i].owner->pad_replaced(&run[i], nullptr);
    }
    return fresh;
}

void COPPERSTORE::release_pins(PADREC* run, int32_t count) {
    for (int32_t i = 0; run != nullptr && i < count; ++i) {
        run[i].flags = (run[i].flags | PAD_DELETED) & ~PAD_MARKED;
        // The record stays in its pool after the object lets go of it, so it must not keep
        // pointing at that object.
        run[i].owner = nullptr;
    }
}

namespace {
bool in_run(const PADREC* pad, const PADREC* run, int32_t count) {
    // The addresses are compared as integers because C++ leaves the ordering of pointers into
    // different arrays unspecified. The range is half open: with a count of 3, the address of run
    // + 3 is outside.
    auto p = reinterpret_cast<uintptr_t>(pad), r = reinterpret_cast<uintptr_t>(run);
    return p >= r && p < r + sizeof(PADREC) * static_cast<size_t>(count);
}
} // namespace

// Each pin of the run in order, with the copper layers it is on; what a pin sets on a track
// is what the last pin of the run at that end sets, as when the tracks were walked.
void COPPERSTORE::bind_pins(PADREC* run, int32_t count) {
    if (run == nullptr || count <= 0) return;
    for (int32_t i = 0; i < count; ++i)
        check_index_at(LAYERSET(LAYERSET_ALL_COPPER), run[i].centre());
    // A free pad or via under a pin gives way to it.
    for (int32_t i = 0; i < count; ++i)
        for_each_pad_at(run[i].centre(), [&](PADREC* p) {
            // Pins of other objects stay because they are owned, and in_run spares this run's own
            // pins whatever their flags say. Layers must overlap as well: a pad on layer 15 alone
            // survives under a pin that is on layer 0 alone.
            if (!p->is_owned() && !in_run(p, run, count) && p->layers.intersects(run[i].layers))
                p->flags |= PAD_DELETED | PAD_ERASE | PAD_CHANGED;
        });
    for (int32_t i = 0; i < count; ++i) {
        PADREC& pin = run[i];
        for (int layer = 0; layer < COPPER_STORES; ++layer) {
            if (!pin.layers.has_layer(layer)) continue;
            for_each_track_end_at(layer, pin.centre(), [&](TRACK* t) {
                // Both ends are tested separately, not as alternatives, because a closed track has
                // its first and last vertex at the same point and then needs both ends bound.
                if (t->first() == pin.centre()) {
                    t->flags |= TRACK_START_BOUND;
                    t->start_radius = pin.drill_margin_radius();
                    pin.flags |= PAD_COPPER;
                }
                if (t->last() == pin.centre()) {
                    t->flags |= TRACK_END_BOUND;
                    t->end_radius = pin.drill_margin_radius();
                    pin.flags |= PAD_COPPER;
                }
            });
        }
    }
    for (int32_t i = 0; i < count; ++i)
        run[i].flags = (run[i].flags | PAD_CHANGED | PAD_REDRAW) & ~PAD_ERASE;
}

// Marks the pins deleted and clears the track ends at their centres. Unlike unbind_pad, it leaves
// the tracks' changed and redraw bits alone and does not mark a net dirty.
void COPPERSTORE::unbind_pins(PADREC* run, int32_t count) {
    if (run == nullptr || count <= 0) return;
    for (int32_t i = 0; i < count; ++i) {
        check_index_at(LAYERSET(LAYERSET_ALL_COPPER), run[i].centre());
        run[i].flags |= PAD_DELETED | PAD_MARKED | PAD_ERASE | PAD_CHANGED;
    }
    for (int32_t i = 0; i < count; ++i)
        for (int layer = 0; layer < COPPER_STORES; ++layer) {
            if (!run[i].layers.has_layer(layer)) continue;
            for_each_track_end_at(layer, run[i].centre(), [&](TRACK* t) {
                // Ends are matched by position, since a track records only that an end is bound
                // and with what radius, not which pad bound it.
                if (t->first() == run[i].centre()) {
                    t->flags &= ~TRACK_START_BOUND;
                    t->start_radius = 0;
                }
                if (t->last() == run[i].centre()) {
                    t->flags &= ~TRACK_END_BOUND;
                    t->end_radius = 0;
                }
            });
        }
}

// Call this while the pins still have their old centres: the tracks are looked up there, and dx
// and dy are then added to the vertices that touch them.
void COPPERSTORE::drag_pin_tracks(PADREC* run, int32_t count, int32_t dx, int32_t dy) {
    if (run == nullptr || count <= 0) return;
    auto at_pin = [&](POINT p, int layer) {
        for (int32_t i = 0; i < count; ++i)
            if (run[i].centre() == p && run[i].layers.has_layer(layer)) return true;
        return false;
    };
    // The tracks ending at the pins (with their stores) are gathered first: moving them
    // refiles them. Each moves once, by what its ends met before anything moved.
    std::vector<std::pair<TRACK*, int>> ending;
    for (int32_t i = 0; i < count; ++i)
        check_index_at(LAYERSET(LAYERSET_ALL_COPPER), run[i].centre());
    for (int32_t i = 0; i < count; ++i)
        for (int layer = 0; layer < COPPER_STORES; ++layer)
            if (run[i].layers.has_layer(layer))
                for_each_track_end_at(layer, run[i].centre(),
                                      [&](TRACK* t) { ending.emplace_back(t, layer); });
    // A track joining two pins of the run is gathered once for each of them. Sorting brings the
    // equal pairs together for unique; otherwise a drag by 10 would move that track by 20.
    std::sort(ending.begin(), ending.end());
    ending.erase(std::unique(ending.begin(), ending.end()), ending.end());
    for (auto [t, layer] : ending) {
        const bool first = at_pin(t->first(), layer), last = at_pin(t->last(), layer);
        if (!first && !last) continue;
        POINT* v = t->vertices();
        if (first && last) {
            for (int32_t i = 0; i <= t->segments; ++i)
                v[i] = v[i].add({dx, dy});
        } else if (first) {
            // Only the end vertex follows the pin, so the first segment stretches. With dx 5 and
            // dy 0, the track (0,0) (10,0) (10,10) becomes (5,0) (10,0) (10,10).
            v[0] = v[0].add({dx, dy});
        } else {
            v[t->segments] = v[t->segments].add({dx, dy});
        }
        // The vertices were written directly, so the index still has the track under its old ends
        // until this call.
        track_moved(t);
        t->mark_redraw();
    }
}

void COPPERSTORE::unbind_pad(PADREC* pad) {
    if (pad == nullptr || pad->is_owned()) return;
    PTRARRAY found;
    tracks_at_point(pad->layers, pad->centre(), POINT_SEARCH_PLAIN, found);
    for (int32_t i = 0; i < found.count(); ++i) {
        auto* t = static_cast<TRACK*>(found.at(i));
        if (t->first() == pad->centre()) {
            t->flags &= ~TRACK_START_BOUND;
            t->start_radius = 0;
        }
        if (t->last() == pad->centre()) {
            t->flags &= ~TRACK_END_BOUND;
            t->end_radius = 0;
        }
        // The point search leaves the tracks it reached marked visited, and clearing that is the
        // caller's duty. The direction bit goes too, as track_to_route reads it to choose which
        // end to start from.
        t->flags = (t->flags | TRACK_CHANGED | TRACK_REDRAW) & ~(TRACK_VISITED | TRACK_FROM_START);
    }
    pad->flags |= PAD_DELETED | PAD_CHANGED | PAD_ERASE;
    connection_list.mark_net_dirty(pad->net);
}

void COPPERSTORE::delete_owned_tracks(const LAYOUTOBJECT* object) {
    // Without this test a null object would match the null owner of the free tracks and delete
    // them all.
    if (object == nullptr) return;
    for (int layer = 0; layer < COPPER_STORES; ++layer)
        for_each_track(layer, [&](TRACK* t) {
            if (t->owner != object) return;
            t->flags |= TRACK_DELETED | TRACK_CHANGED | TRACK_REDRAW;
            t->owner = nullptr;
        });
}

void COPPERSTORE::take_tagged_vias(PTRARRAY& list) {
    for_each_pad([&](PADREC* p) {
        if (p->is_owned() || !p->is_tagged()) return;
        // From here on the free-pad tests in this class pass the via by. The list receives the
        // record itself, not a copy, and its owner pointer is not set here.
        p->flags |= PAD_OWNED;
        list.insert(p, -1);
    });
}

int32_t COPPERSTORE::delete_tagged() {
    // This local list hides the member of the same name for the rest of the method, while
    // for_each_pad still walks the member.
    std::vector<PADREC*> pads;
    for_each_pad([&](PADREC* p) {
        if (!p->is_owned() && p->is_tagged()) pads.push_back(p);
    });
    int32_t n = 0;
    // Tagged tracks go whether or not an object owns them, whereas only free pads were gathered
    // above. Three tagged tracks and two tagged vias make a result of 5.
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(layer, [&](TRACK* t) {
            if (!t->is_tagged()) return;
            t->flags |= TRACK_DELETED | TRACK_CHANGED | TRACK_ERASE;
            connection_list.mark_net_dirty(t->net);
            ++n;
        });
    for (PADREC* p : pads)
        unbind_pad(p);
    return n + static_cast<int32_t>(pads.size());
}

// The method is const although it writes to the track and to the pads it meets: these are reached
// by reference and pointer and are not members. Where several pads share an end's point and the
// track's layer, the last one visited sets the radius.
void COPPERSTORE::bind_track_ends(TRACK& t) const {
    t.flags &= ~(TRACK_START_BOUND | TRACK_END_BOUND);
    t.start_radius = t.end_radius = 0;
    // Tracks in stores 16 to 21 leave here with both ends unbound and zero radii.
    if (t.layer >= COPPER_STORES) return;
    for_each_pad_at(t.first(), [&](PADREC* p) {
        if (!p->layers.has_layer(t.layer)) return;
        t.flags |= TRACK_START_BOUND;
        t.start_radius = p->drill_margin_radius();
        p->flags |= PAD_COPPER;
    });
    for_each_pad_at(t.last(), [&](PADREC* p) {
        if (!p->layers.has_layer(t.layer)) return;
        t.flags |= TRACK_END_BOUND;
        t.end_radius = p->drill_margin_radius();
        p->flags |= PAD_COPPER;
    });
}

int32_t COPPERSTORE::copy_tracks_to_layer(int from, int to, const BOX* area, int move) {
    if (from < 0 || from >= TRACK_STORES || to < 0 || to >= TRACK_STORES || from == to) return 0;
    std::vector<TRACK*> found;
    for_each_track(from, [&](TRACK* t) {
        if (t->owner != nullptr) return;
        if (area != nullptr) {
            // One vertex outside the area is enough to leave the track out; its segments are never
            // cut at the edge.
            const POINT* v = t->vertices();
            for (int32_t i = 0; i <= t->segments; ++i)
                if (!area->contains(v[i])) return;
        }
        found.push_back(t);
    });
    int32_t n = 0;
    for (TRACK* t : found) {
        TRACK* copy = alloc_track(to, (t->flags & TRACK_SQUARE) != 0, t->segments, t->vertices());
        // Skipping here comes before the original is marked deleted, so in a move a track that
        // could not be copied stays on its layer.
        if (copy == nullptr) continue;
        copy->style = t->style;
        copy->net = t->net;
        // Only these two bits are inherited. The tag, the end bindings and the other state bits of
        // the original must not carry over, and the bindings are worked out anew below.
        copy->flags = (t->flags & (TRACK_SQUARE | TRACK_AUTOROUTED)) | TRACK_MARK_REDRAW;
        copy->extent = copy->extent_of();
        bind_track_ends(*copy);
        connection_list.mark_net_dirty(copy->net);
        if (move) {
            t->flags |= TRACK_DELETED | TRACK_CHANGED | TRACK_ERASE;
            connection_list.mark_net_dirty(t->net);
        }
        ++n;
    }
    return n;
}

int32_t COPPERSTORE::copy_tagged_by(int32_t dx, int32_t dy) {
    // Taken first: the copies go into the same pools.
    std::vector<PADREC*> pads;
    for_each_pad([&](PADREC* p) {
        if (!p->is_owned() && p->is_tagged()) pads.push_back(p);
    });
    std::vector<TRACK*> tracks_to_copy;
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(layer, [&](TRACK* t) {
            // Only unowned tracks are taken, so the owner that copy_track carries over is null.
            if (t->is_tagged() && t->owner == nullptr) tracks_to_copy.push_back(t);
        });
    // Pads are copied before any track end is bound. With dx 50 and dy 0, a via at (100,200) is
    // copied to (150,200), and a copied track ending there is bound to it if they share a copper
    // layer.
    for (PADREC* p : pads) {
        PADREC* copy = alloc_pad();
        copy->copy(*p);
        copy->attachments = nullptr;
        copy->x += dx;
        copy->y += dy;
        copy->owner = nullptr;
        copy->group = -1;
        // Assigning the flags outright also drops the tag, so the originals stay tagged and the
        // copies do not.
        copy->flags = PAD_MARK_REDRAW;
        copy->extent = copy->extent_of(0);
        pad_moved(copy);
        connection_list.mark_net_dirty(copy->net);
    }
    std::vector<TRACK*> copies;
    for (TRACK* t : tracks_to_copy) {
        TRACK* copy = copy_track(*t);
        if (copy == nullptr) continue;
        POINT* v = copy->vertices();
        for (int32_t i = 0; i <= copy->segments; ++i) {
            v[i].x += dx;
            v[i].y += dy;
        }
        copy->flags = (t->flags & (TRACK_SQUARE | TRACK_AUTOROUTED)) | TRACK_MARK_REDRAW;
        // The radii came from the original's pads. They go back to zero with the bound bits, and
        // bind_track_ends fills them in again where a pad lies.
        copy->start_radius = copy->end_radius = 0;
        copy->extent = copy->extent_of();
        // copy_track filed the copy at the original's place, so it has to be refiled once its
        // vertices have shifted.
        track_moved(copy);
        connection_list.mark_net_dirty(copy->net);
        copies.push_back(copy);
    }
    // A copy's end is bound where a pad on its layer lies (a copied via, a copied object's pin).
    for (TRACK* t : copies)
        bind_track_ends(*t);
    return static_cast<int32_t>(pads.size() + copies.size());
}

void COPPERSTORE::delete_vias_at(LAYERSET layers, int32_t x, int32_t y) {
    std::vector<PADREC*> hit;
    // Any free pad that the hit test accepts is taken, not only vias; pins of objects are left
    // alone.
    for_each_pad([&](PADREC* p) {
        if (!p->is_owned() && p->hit_test(layers, x, y)) hit.push_back(p);
    });
    for (PADREC* p : hit) {
        unbind_pad(p);
        p->flags |= PAD_MARKED;
    }
}

void COPPERSTORE::tag_in_area(const BOX& box, int options, LAYERSET layers) {
    if (options & TAG_AREA_FREE_PADS)
        for_each_pad([&](PADREC* p) {
            // The layer set is not consulted for pads, only for tracks further down. Tags are only
            // added here, so earlier ones remain.
            if (!p->is_owned() && box.contains(p->centre())) p->set_tagged(1);
        });
    if (options & TAG_AREA_TRACKS)
        for (int layer = 0; layer < TRACK_STORES; ++layer) {
            if (!layers.has_layer(layer)) continue;
            for_each_track(layer, [&](TRACK* t) {
                const POINT* v = t->vertices();
                // One vertex in the box is enough. A segment that crosses the box with both of its
                // ends outside does not get the track tagged.
                for (int32_t i = 0; i <= t->segments; ++i)
                    if (box.contains(v[i])) {
                        t->set_tagged(1);
                        break;
                    }
            });
        }
}

void COPPERSTORE::untag_all() {
    for_each_pad([](PADREC* p) { p->set_tagged(0); });
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(layer, [](TRACK* t) { t->set_tagged(0); });
    untagged_redraw = 1;
}

void COPPERSTORE::reset_tags() {
    // The order matters: untag_all raises untagged_redraw, and the next line takes it back, so the
    // tags go without that request.
    untag_all();
    untagged_redraw = 0;
}

void COPPERSTORE::clear_track_work_bits() {
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(layer, [](TRACK* t) { t->flags &= ~TRACK_WORK_BITS; });
}

void COPPERSTORE::clear_void_nets() {
    NET void_net = net_void();
    // When there is no such net, going on would compare against null and match the records that
    // have no net at all.
    if (void_net == nullptr) return;
    for_each_pad([&](PADREC* p) {
        if (!p->is_owned() && p->net == void_net) p->set_net(nullptr);
    });
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(layer, [&](TRACK* t) {
            if (t->net != void_net) return;
            t->net = nullptr;
            // Sets the layer field to the number of the store in which the track was found.
            t->layer = static_cast<uint16_t>(layer);
            t->flags |= TRACK_CHANGED;
        });
}

void COPPERSTORE::transform_tagged(const BOX& box, const TRANSFORM& t) {
    for_each_pad([&](PADREC* p) {
        if (!p->is_owned() && p->is_tagged() && box.contains(p->centre())) p->transform(t);
    });
    // Collected first: committing a stretched track adds records to the stores being walked.
    std::vector<TRACK*> tagged;
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(layer, [&](TRACK* track) {
            if (track->is_tagged()) tagged.push_back(track);
        });
    for (TRACK* track : tagged) {
        // Each track gets its own empty route. It is committed only when transform returns
        // nonzero; on zero there is nothing further to do for the track.
        ROUTE route(0, 0);
        if (track->transform(&box, t, &route) && !route.commit(0, 1))
            track->flags &= ~TRACK_DELETED; // the stretch could not be written: the track stays
    }
}

void COPPERSTORE::remerge_flagged_tracks() {
    std::vector<TRACK*> flagged;
    for (int layer = 0; layer < COPPER_STORES; ++layer)
        for_each_track(layer, [&](TRACK* t) {
            if ((t->flags & TRACK_HIGHLIGHT) && !t->is_tagged()) flagged.push_back(t);
        });
    for (TRACK* t : flagged) {
        ROUTE route(0, 0);
        track_to_route(t, 1, 1, route);
        // The original is marked deleted before commit writes its replacement, and the mark is
        // taken off if commit fails, so the track is not lost.
        t->flags |= TRACK_DELETED;
        if (!route.commit(0, 1)) t->flags &= ~TRACK_DELETED;
    }
}

void COPPERSTORE::free_attachments(int deleted_only) {
    // The nodes only: the objects they name may be gone already (the design clear destroys the
    // objects first), and a pad's or track's zones are told when it is refreshed.
    auto drop = [](ATTACHMENT*& list) {
        // The parameter refers to the record's own field, so setting it to null afterwards keeps a
        // later call from releasing the same nodes again.
        attachments_release(list, nullptr);
        list = nullptr;
    };
    for_each_pad(
        [&](PADREC* p) {
            if (!deleted_only || p->is_deleted()) drop(p->attachments);
        },
        1);
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(
            layer,
            [&](TRACK* t) {
                // The walk includes deleted records, as the final argument of 1 asks, because they
                // hold their nodes until they are released here.
                if (!deleted_only || t->is_deleted()) drop(t->attachments);
            },
            1);
}

namespace {
// Drops the entries that point at deleted records.
template <class T> void drop_deleted(PTRARRAY& list) {
    // Runs from the end because a removal shifts the later entries down. Going forward over two
    // deleted entries, removing entry 0 would move the second into its place and the loop would
    // step past it.
    for (int32_t i = list.count() - 1; i >= 0; --i)
        if (static_cast<T*>(list.at(i))->is_deleted()) list.remove_at(i);
}
} // namespace

void COPPERSTORE::release_free_chunks() {
    // Nothing may keep pointing into the chunks about to go.
    free_attachments(1);
    // This and the four list sweeps come before compact, since the deleted flag has to be read
    // from the records while their memory still exists.
    connection_list.remove_deleted_ends();
    drop_deleted<PADREC>(flagged_pads);
    drop_deleted<TRACK>(flagged_tracks);
    drop_deleted<PADREC>(scope_pads_);
    drop_deleted<TRACK>(scope_tracks_);
    // Passed to compact so that the index forgets records whose chunks go. The queries read the
    // deleted flag through the index's pointers, so a stale entry would lead them into freed
    // memory.
    auto forget = [&](void* record) { index_.drop(record); };
    pads.compact(forget);
    for (TRACKPOOL& pool : tracks)
        pool.compact(forget);
}

void COPPERSTORE::pads_in_box(const BOX& box, std::vector<PADREC*>& out) const {
    index_.pads_in_box(box, out);
    // Deleted records can still be filed in the index, so they are filtered out here; erase_if
    // keeps the order of the rest.
    std::erase_if(out, [](const PADREC* p) { return p->is_deleted(); });
}

void COPPERSTORE::tracks_in_box(int layer, const BOX& box, std::vector<TRACK*>& out) const {
    // Emptied before the layer test, so a layer outside 0 to 21 gives an empty result and not the
    // caller's earlier contents.
    out.clear();
    if (layer < 0 || layer >= TRACK_STORES) return;
    index_.tracks_in_box(layer, box, out);
    std::erase_if(out, [](const TRACK* t) { return t->is_deleted(); });
}

double COPPERSTORE::total_track_length() const {
    double total = 0;
    // All 22 stores count, so the sum includes tracks on the layers above the copper ones.
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(layer, [&](TRACK* t) { total += t->length(); });
    return total;
}

int COPPERSTORE::extent(int tagged_only, BOX& out) const {
    out = BOX();
    for_each_pad([&](PADREC* p) {
        // The stored extents are used as they are, so code that changes a record's geometry has to
        // renew its extent first, as copy_tagged_by does.
        if (!tagged_only || p->is_tagged()) out.unite(p->extent);
    });
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(layer, [&](TRACK* t) {
            if (!tagged_only || t->is_tagged()) out.unite(t->extent);
        });
    return !out.is_empty();
}

int COPPERSTORE::find_at_point(LAYERSET layers, POINT p, PADREC** pad, TRACK** track, NET* net) const {
    int found = 0;
    NET last_net = nullptr;
    if (pad != nullptr) {
        *pad = nullptr;
        POOLCURSOR c(1);
        for (void* r = c.begin(pads); r != nullptr; r = c.next()) {
            auto* q = static_cast<PADREC*>(r);
            if (!q->hit_test(layers, p.x, p.y)) continue;
            // The first hit is kept unless a tagged one turns up later. With an untagged pad met
            // first and a tagged one second, the second is returned and the search stops.
            if (*pad == nullptr || q->is_tagged()) {
                *pad = q;
                last_net = q->net;
                found = 1;
            }
            if (q->is_tagged()) break;
        }
    }
    if (track != nullptr) {
        *track = nullptr;
        bool tagged_found = false;
        // An untagged hit does not end the search over the layers. A track on layer 0 gives way to
        // a tagged one on layer 5, and the layers after 5 are then not looked at.
        for (int layer = 0; layer < TRACK_STORES && !tagged_found; ++layer) {
            if (!layers.has_layer(layer)) continue;
            POOLCURSOR c(1);
            for (void* r = c.begin(tracks[layer]); r != nullptr; r = c.next()) {
                auto* t = static_cast<TRACK*>(r);
                if (!t->hit_test(p)) continue;
                if (*track == nullptr || t->is_tagged()) {
                    *track = t;
                    last_net = t->net;
                    found = 1;
                }
                if (t->is_tagged()) {
                    tagged_found = true;
                    break;
                }
            }
        }
    }
    // When both a pad and a track were hit, this is the track's net, as the tracks are searched
    // last. Null can mean no hit or a hit without a net; the return value tells them apart.
    if (net != nullptr) *net = last_net;
    return found;
}

// Masking first drops layers with no store, which would index past the array. Each step then
// clears the lowest set bit: a mask of 10 grows layer 1, becomes 8, grows layer 3 and ends at 0.
void COPPERSTORE::grow_layer_extents(const BOX& box, LAYERSET layers) {
    // The set's layers among the stores, lowest first.
    for (uint32_t bits = layers.mask() & ((1u << TRACK_STORES) - 1); bits != 0; bits &= bits - 1)
        layer_extents[std::countr_zero(bits)].unite(box);
}

void COPPERSTORE::refresh(BOX& erase, BOX& draw) {
    while (flagged_pads.count() > 0)
        flagged_pads.remove_at(flagged_pads.count() - 1);
    while (flagged_tracks.count() > 0)
        flagged_tracks.remove_at(flagged_tracks.count() - 1);
    // Emptied before the tracks receive the array below, so that the reach of moved or deleted
    // copper does not linger in it.
    for (BOX& b : layer_extents)
        b = BOX();
    // Deleted pads are visited too, since their old image still has to be erased.
    for_each_pad([&](PADREC* p) { p->refresh(erase, draw); }, 1);
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        for_each_track(
            layer, [&](TRACK* t) { t->refresh(erase, draw, layer_extents); }, 1);
}

void COPPERSTORE::clear() {
    clear_trace_scope();
    // The nodes are reached through the records, so they must be freed before the pools let the
    // records go.
    free_attachments(0);
    pads.free_all();
    for (TRACKPOOL& pool : tracks)
        pool.free_all();
    index_.clear();
    // These entries now point at freed records; they are removed without being followed.
    while (flagged_pads.count() > 0)
        flagged_pads.remove_at(flagged_pads.count() - 1);
    while (flagged_tracks.count() > 0)
        flagged_tracks.remove_at(flagged_tracks.count() - 1);
    highlight_phase = 0;
    viewer_mode = 0;
    for (BOX& b : layer_extents)
        b = BOX();
}

void COPPERSTORE::track_to_route(TRACK* track, int with_first, int append, ROUTE& route) {
    if (track == nullptr) return;
    const POINT* v = track->vertices();
    const int32_t n = track->segments;
    const bool forward = (track->flags & TRACK_FROM_START) != 0;
    // The walk starts at the end where the tracer entered the track.
    for (int32_t k = with_first ? 0 : 1; k <= n; ++k) {
        // For a track v0 v1 v2 entered at its last vertex, with_first 0 adds v1 and then v0, and
        // v2 is taken to be in the route already.
        POINT p = v[forward ? k : n - k];
        if (append)
            route.append_vertex(p.x, p.y, track->layer, track->style, track);
        else
            route.prepend_vertex(p.x, p.y, track->layer, track->style, track);
    }
    // The walk's last vertex is the track's last one when it went forward; its first vertex is
    // n steps back along the route (a vertex the route had already when it was not added).
    ROUTEVERTEX* walk_end = append ? route.last : route.first;
    // In that same example two steps back from v0 lead to v2. If the route has no such vertex,
    // this becomes null, which is why the uses below test for it.
    ROUTEVERTEX* walk_start = walk_end;
    for (int32_t k = 0; k < n && walk_start != nullptr; ++k)
        walk_start = append ? walk_start->prev : walk_start->next;
    auto take_end = [&](ROUTEVERTEX* r, bool last_vertex) {
        if (r == nullptr) return;
        r->bound = (track->flags & (last_vertex ? TRACK_END_BOUND : TRACK_START_BOUND)) != 0;
        r->end_radius = last_vertex ? track->end_radius : track->start_radius;
        r->end_link = last_vertex ? track->end_link : track->start_link;
    };
    take_end(walk_end, forward);
    // When the first vertex was not added it belongs to what the route held before, so its
    // binding, radius and link are left as they were.
    if (with_first) take_end(walk_start, !forward);
    if (walk_end != nullptr) walk_end->is_break = 1;
    if (walk_start != nullptr) walk_start->is_break = 1;
    if ((track->flags & TRACK_SQUARE) && walk_start != nullptr && walk_end != nullptr) {
        // The mark follows the route's direction: the earlier vertex starts the square track.
        (append ? walk_start : walk_end)->end_marks |= ROUTE_SQUARE_START;
        (append ? walk_end : walk_start)->end_marks |= ROUTE_SQUARE_END;
    }
    route.add_net(track->net);
    // Owner and refused are overwritten on each call, so in a route built from several tracks the
    // last one added decides both.
    route.owner = track->owner;
    route.refused = (track->flags & TRACK_HIGHLIGHT) != 0;
}
