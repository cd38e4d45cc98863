// The copper store's spatial index against the walks it replaces: on random boards that are
// edited through the store's own operations (moves, drags, deletions, copies, released chunks,
// reallocated pins, a clear), every point and box query answers what walking the whole store
// answers, in the same order, and the tracer finds the same pads and tracks in the same order
// as when it walks lists of every record.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/segment.h"
#include "layout/tests/design_fixture.h"

namespace {

constexpr int32_t GRID = 50800; // 20 th: ends meet often on a coarse grid
constexpr int32_t CELLS = 24;
// The stores the boards use: three copper layers, bottom copper and top silk.
const int STORES[] = {0, 1, 2, LAYER_BOTTOM_COPPER, LAYER_TOP_SILK};
constexpr uint32_t ALL_STORES = 0x803FFFFF; // layers 0-21

class RANDOMBOARD : public DESIGN {
protected:
    std::mt19937 rng;
    std::vector<NET> nets;
    std::vector<TESTOBJECT*> parts;
    std::vector<PADREC*> free_pads;
    std::vector<TRACK*> tracks;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    POINT grid_point() { return {pick(CELLS) * GRID - 6 * GRID, pick(CELLS) * GRID - 3 * GRID}; }
    LAYERSET some_layers() {
        switch (pick(4)) {
        case 0:
            return LAYERSET(LAYERSET_ALL_COPPER);
        case 1:
            return LAYERSET(static_cast<uint32_t>(STORES[pick(4)]));
        case 2:
            return LAYERSET(0x80000000u | 1u | 1u << 2);
        default:
            return LAYERSET(LAYERSET_TOP_SIDE);
        }
    }

    void build(unsigned seed) {
        rng.seed(seed);
        nets = {net_table.intern("A"), net_table.intern("B"), net_table.intern("C"), nullptr};
        for (int i = 0; i < 6; ++i) {
            auto* part = new TESTOBJECT(BOX(0, 0, 10, 10), "U");
            std::vector<POINT> at;
            for (int k = 0, n = 2 + pick(5); k < n; ++k)
                at.push_back(grid_point());
            part->add_pins(at, static_cast<uint16_t>(pick(2)), some_layers());
            for (size_t k = 0; k < at.size(); ++k)
                part->pin(static_cast<int>(k))->net = nets[static_cast<size_t>(pick(4))];
            part->attach();
            parts.push_back(part);
        }
        for (int i = 0; i < 40; ++i)
            add_track();
        for (int i = 0; i < 20; ++i) {
            const POINT p = grid_point();
            free_pads.push_back(free_pad(p.x, p.y, 2, some_layers(), nets[static_cast<size_t>(pick(4))]));
        }
        for (int i = 0; i < 40; ++i)
            add_track();
    }

    void add_track() {
        std::vector<POINT> v{grid_point()};
        for (int k = 0, n = 1 + pick(4); k < n; ++k)
            v.push_back(pick(3) == 0 ? POINT{v.back().x + GRID / 3, v.back().y + GRID / 2} : grid_point());
        TRACK* t = track(STORES[pick(5)], v, nets[static_cast<size_t>(pick(4))]);
        if (pick(6) == 0) t->start_link = static_cast<uint8_t>(1 + pick(2));
        if (pick(6) == 0) t->end_link = static_cast<uint8_t>(1 + pick(2));
        tracks.push_back(t);
    }

    template <class T> T* live(std::vector<T*>& list) {
        for (int tries = 0; tries < 20 && !list.empty(); ++tries) {
            T* r = list[static_cast<size_t>(pick(static_cast<int>(list.size())))];
            if (!r->is_deleted()) return r;
        }
        return nullptr;
    }

    // One random edit through the store's operations.
    void edit() {
        const TRANSFORM step{GRID * (pick(3) - 1), GRID * (pick(3) - 1), 0, 0};
        switch (pick(10)) {
        case 0:
            if (PADREC* p = live(free_pads)) p->transform(step);
            break;
        case 1:
            if (TRACK* t = live(tracks)) t->transform(nullptr, step, nullptr);
            break;
        case 2: {
            TESTOBJECT* part = parts[static_cast<size_t>(pick(static_cast<int>(parts.size())))];
            PADREC* first = nullptr;
            int32_t n = 0;
            if (!part->get_pins(first, n)) break;
            copper_store.drag_pin_tracks(first, n, step.x, step.y);
            for (int32_t i = 0; i < n; ++i)
                first[i].transform(step);
            break;
        }
        case 3:
            if (TRACK* t = live(tracks)) t->flags |= TRACK_DELETED;
            if (PADREC* p = live(free_pads)) p->flags |= PAD_DELETED;
            break;
        case 4:
            // Each of these is a chunk of its own: a deleted one goes with the release.
            std::erase_if(tracks, [](TRACK* t) { return t->is_deleted(); });
            std::erase_if(free_pads, [](PADREC* p) { return p->is_deleted(); });
            copper_store.release_free_chunks();
            break;
        case 5:
            if (TRACK* t = live(tracks)) tracks.push_back(copper_store.copy_track(*t));
            break;
        case 6:
            add_track();
            break;
        case 7: {
            if (parts.size() < 2) break;
            const auto at = parts.begin() + pick(static_cast<int>(parts.size()));
            (*at)->detach();
            parts.erase(at);
            object_list.free_deleted(); // as a committed step does, before chunks are released
            break;
        }
        case 8:
            if (PADREC* p = live(free_pads)) p->set_placement({p->x + GRID, p->y, 900, 0});
            break;
        default: {
            const POINT p = grid_point();
            free_pads.push_back(free_pad(p.x, p.y, 2, some_layers(), nullptr));
            break;
        }
        }
    }

    // What the walks find at the point: the live pads with their centre there, then the live
    // tracks of stores 0-21 with an end there, store by store.
    static std::vector<void*> walked_at(POINT p) {
        std::vector<void*> out;
        copper_store.for_each_pad([&](PADREC* pad) {
            if (pad->centre() == p) out.push_back(pad);
        });
        for (int layer = 0; layer < TRACK_STORES; ++layer)
            copper_store.for_each_track(layer, [&](TRACK* t) {
                if (t->first() == p || t->last() == p) out.push_back(t);
            });
        return out;
    }
    static std::vector<void*> indexed_at(POINT p) {
        std::vector<void*> out;
        copper_store.for_each_pad_at(p, [&](PADREC* pad) { out.push_back(pad); });
        copper_store.for_each_track_end_in(LAYERSET(ALL_STORES), p, [&](TRACK* t) { out.push_back(t); });
        return out;
    }

    // Every point query at every grid point and at every record's own points, every box query
    // on a few boxes, and the traces from every live pad and track.
    void expect_index_is_the_walk(const char* when) {
        SCOPED_TRACE(when);
        std::vector<POINT> points;
        for (int x = 0; x < CELLS; ++x)
            for (int y = 0; y < CELLS; ++y)
                points.push_back({x * GRID - 6 * GRID, y * GRID - 3 * GRID});
        copper_store.for_each_pad([&](PADREC* p) { points.push_back(p->centre()); }, 1);
        for (int layer = 0; layer < TRACK_STORES; ++layer)
            copper_store.for_each_track(layer, [&](TRACK* t) {
                points.push_back(t->first());
                points.push_back(t->last());
            });
        for (POINT p : points)
            ASSERT_EQ(indexed_at(p), walked_at(p)) << p.x << ", " << p.y;

        for (int i = 0; i < 12; ++i) {
            const POINT a = grid_point(), b = grid_point();
            BOX box = BOX::from_corners(a, b);
            if (i == 0) box = BOX::universe();
            if (i == 1) box = BOX::raw(a.x, a.y, a.x, a.y);
            std::vector<PADREC*> pads, pads_walked;
            copper_store.pads_in_box(box, pads);
            copper_store.for_each_pad([&](PADREC* p) {
                if (box.contains(p->centre())) pads_walked.push_back(p);
            });
            ASSERT_EQ(pads, pads_walked);
            for (int layer : STORES) {
                std::vector<TRACK*> found, walked;
                copper_store.tracks_in_box(layer, box, found);
                copper_store.for_each_track(layer, [&](TRACK* t) {
                    for (int32_t k = 0; k < t->segments; ++k)
                        if (box.clip_test(SEGMENT{t->vertices()[k], t->vertices()[k + 1]})) {
                            walked.push_back(t);
                            break;
                        }
                });
                ASSERT_EQ(found, walked) << "layer " << layer;
            }
        }

        // The tracer given lists of every record walks them; without lists it uses the index.
        PTRARRAY all_pads, all_tracks;
        copper_store.for_each_pad([&](PADREC* p) { all_pads.insert(p, -1); });
        for (int layer = 0; layer < TRACK_STORES; ++layer)
            copper_store.for_each_track(layer, [&](TRACK* t) { all_tracks.insert(t, -1); });
        auto both_ways = [&](auto trace) {
            PTRARRAY pads_a, tracks_a, pads_b, tracks_b;
            trace(pads_a, tracks_a);
            copper_store.set_trace_scope_lists(all_pads, all_tracks);
            trace(pads_b, tracks_b);
            copper_store.clear_trace_scope();
            EXPECT_EQ(items(pads_a), items(pads_b));
            EXPECT_EQ(items(tracks_a), items(tracks_b));
        };
        for (int32_t i = 0; i < all_pads.count(); ++i) {
            auto* pad = static_cast<PADREC*>(all_pads.at(i));
            both_ways([&](PTRARRAY& p, PTRARRAY& t) { copper_store.trace_from_pad(pad, p, t); });
        }
        for (int32_t i = 0; i < all_tracks.count(); ++i) {
            auto* track = static_cast<TRACK*>(all_tracks.at(i));
            both_ways([&](PTRARRAY& p, PTRARRAY& t) { copper_store.trace_from_track(track, p, t); });
        }
        for (int32_t i = 0; i + 1 < all_pads.count(); i += 3) {
            auto* a = static_cast<PADREC*>(all_pads.at(i));
            auto* b = static_cast<PADREC*>(all_pads.at(i + 1));
            both_ways([&](PTRARRAY& p, PTRARRAY& t) { copper_store.trace_pad_to_pad(a, b, p, t); });
        }
    }
};

} // namespace

TEST_F(RANDOMBOARD, PointBoxAndTraceQueriesAnswerAsTheWalksOnRandomEditedBoards) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        reset_design();
        SetUp();
        parts.clear();
        free_pads.clear();
        tracks.clear();
        build(seed);
        expect_index_is_the_walk("built");
        for (int round = 0; round < 6; ++round) {
            for (int k = 0; k < 15; ++k)
                edit();
            expect_index_is_the_walk("edited");
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(RANDOMBOARD, RecordsThatAreNotTheStoresAreNotFiledAndAClearForgetsAll) {
    PADREC outside{};
    outside.init(LAYER_TOP_COPPER, 0, 0, 0, 0); // a pad of no store (a package's, say)
    PADREC* pad = free_pad(0, 0);
    TRACK* t = track(0, {{0, 0}, {GRID, 0}});
    EXPECT_EQ(indexed_at({0, 0}), (std::vector<void*>{pad, t}));
    outside.set_placement({GRID, 0, 0, 0});
    EXPECT_EQ(indexed_at({GRID, 0}), (std::vector<void*>{t}));
    // A pad moved by hand is refiled once the store is told.
    pad->x = GRID;
    copper_store.pad_moved(pad);
    EXPECT_EQ(indexed_at({GRID, 0}), (std::vector<void*>{pad, t}));
    EXPECT_EQ(indexed_at({0, 0}), (std::vector<void*>{t}));
    copper_store.clear();
    EXPECT_TRUE(indexed_at({GRID, 0}).empty());
    PADREC* again = free_pad(GRID, 0); // the address may come back: it is filed anew
    EXPECT_EQ(indexed_at({GRID, 0}), (std::vector<void*>{again}));
}
