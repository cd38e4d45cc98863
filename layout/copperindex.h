#pragma once
// The copper store's spatial index: every pad, via and track of the store filed under where it
// lies, so that finding what is at a point or in a box does not walk the whole store. Answers
// come in the order of the store's walks: pads before tracks, tracks store by store (0-21), and
// within each pool in storage order, which is the order of allocation (chunks are only
// appended, and freeing keeps the order).
//
// What is filed is each record's skeleton: a pad's centre; a track's first and last vertex and
// the grid cells its segments pass through. Layers, nets, deletion and sizes are not filed: the
// callers test them on the records, as the walks do, so a change of those needs no refiling.
// The store files records when it allocates them (zero-filled: a pad at the origin) and drops
// them when their chunks are freed; whatever moves a centre or a vertex afterwards refiles the
// record (pad_moved, track_moved; the record methods that move them do it). Addresses that are
// not filed (pins of packages, records on the stack) are ignored.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/box.h"
#include "core/point.h"

struct PADREC;
struct TRACK;

class COPPERINDEX {
public:
    // The store of pads; tracks are in stores 0-21.
    static constexpr int PAD_STORE = -1;

    // Forgets everything (the store freed all its records).
    void clear();
    // Files a run of pads just allocated, in their order, after everything filed before.
    void add_pads(const PADREC* run, int32_t count);
    // Files a track just allocated in the store (0-21), after everything filed before.
    void add_track(int store, const TRACK* track);
    // Forgets a record whose chunk is being freed.
    void drop(const void* record);
    // Refiles a pad after its centre, or a track after its vertices, changed.
    void pad_moved(const PADREC* pad);
    void track_moved(const TRACK* track);
    bool holds(const void* record) const { return slot_of_.find(record_key(record)) != NONE; }
    int32_t count() const { return static_cast<int32_t>(slot_of_.size()); }

    // f(record, store) for every pad with its centre at the point and every track with its first
    // or last vertex there, in walk order (deleted ones too). f must not move or file records.
    template <class F> void for_each_at(POINT p, F f) const {
        for (uint32_t n = points_.find(point_key(p)); n != NONE; n = nodes_[n].next)
            f(nodes_[n].record, nodes_[n].store);
    }
    // The pads whose centre lies in the box, and the tracks of the store with a segment that
    // meets the box (edges belong to it), in storage order (deleted ones too).
    void pads_in_box(const BOX& box, std::vector<PADREC*>& out) const;
    void tracks_in_box(int store, const BOX& box, std::vector<TRACK*>& out) const;

private:
    static constexpr uint32_t NONE = 0xFFFFFFFFu;
    // Cells of 2^18 length units (about 2.6 mm): a few pads each on a dense board.
    static constexpr int CELL_SHIFT = 18;

    // Open addressing from a 64-bit key to a 32-bit value (NONE is no value).
    class TABLE {
    public:
        // NONE when the key is not there.
        uint32_t find(uint64_t key) const;
        // The key's value, NONE when the key is new; setting NONE is not allowed (erase).
        uint32_t& at(uint64_t key);
        void erase(uint64_t key);
        void clear();
        size_t size() const { return used_; }
        template <class F> void for_each(F f) const {
            for (const SLOT& s : slots_)
                if (s.value != NONE) f(s.key, s.value);
        }

    private:
        struct SLOT {
            uint64_t key;
            uint32_t value;
        };
        size_t home(uint64_t key) const;
        void grow();
        std::vector<SLOT> slots_;
        size_t used_ = 0;
    };
    // One filing of a slot in a list; the lists keep their slots in walk order. The record and
    // its store are copied in, so that a query reads no entry.
    struct NODE {
        const void* record;
        uint32_t slot;
        uint32_t next;
        int32_t store;
    };
    struct ENTRY {
        const void* record = nullptr; // null: a free slot
        uint64_t rank = 0;            // the walk order: store, then allocation
        int32_t store = PAD_STORE;
        int32_t ends = 0; // points filed: the centre, or the first and (when apart) the last vertex
        POINT end[2]{};
        std::vector<uint64_t> cells; // a track's cells, each once
    };

    static uint64_t record_key(const void* record) { return reinterpret_cast<uintptr_t>(record); }
    static uint64_t point_key(POINT p) {
        return static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32 | static_cast<uint32_t>(p.y);
    }
    static uint64_t cell_key(int store, int32_t cx, int32_t cy);
    static void track_cells(const TRACK& track, int store, std::vector<uint64_t>& out);

    uint32_t new_slot(const void* record, int store);
    void file(uint32_t slot);
    void unfile(uint32_t slot);
    void link(TABLE& table, uint64_t key, uint32_t slot);
    void unlink(TABLE& table, uint64_t key, uint32_t slot);
    // The slots filed in the cells of the store that the box covers, in storage order, each once.
    void slots_in_box(int store, const BOX& box, std::vector<uint32_t>& out) const;

    std::vector<ENTRY> entries_;
    std::vector<uint32_t> free_slots_;
    std::vector<NODE> nodes_;
    uint32_t free_nodes_ = NONE;
    TABLE slot_of_;
    TABLE points_;
    TABLE cells_;
    uint64_t next_order_ = 0;
};
