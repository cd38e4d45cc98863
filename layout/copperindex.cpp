/*
 * Keeps hash tables from points and grid cells to lists of records, so that a point or box query
 * looks only at what is filed nearby. Each record has a slot in entries_, found by its address
 * through slot_of_; file links the slot into the lists of its points and cells, and unfile takes
 * it out again by the coordinates saved in the entry. A box query gathers the slots of the cells
 * it covers, sorts them by rank and then tests the records themselves. A record must be dropped
 * before its address is used for another.
 */
#include "layout/copperindex.h"

#include <algorithm>
#include <cmath>

#include "core/segment.h"
#include "layout/padrec.h"
#include "layout/track.h"

namespace {
// floor(v / 2^shift), negative values too (the shift is arithmetic).
int32_t cell_of(int32_t v, int shift) {
    return v >> shift;
}

// Lets the high bits of a key reach the low ones, which are all that home keeps. A point key has x
// in its upper half, so without this all points with the same y would start at the same table
// slot.
uint64_t mix(uint64_t k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ull;
    return k ^ (k >> 33);
}

// The walk order of a record: its store (pads first), then its allocation.
uint64_t rank_of(int store, uint64_t order) {
    // Pads have store -1 and so 0 in the top byte: a pad with order 9 ranks before a track of
    // store 0 with order 3.
    return static_cast<uint64_t>(store + 1) << 56 | order;
}
} // namespace

// ---- The table ----

size_t COPPERINDEX::TABLE::home(uint64_t key) const {
    // The mask stands for a modulo because the size is a power of two: 64 at first, then doubled.
    // The table must not be empty here.
    return static_cast<size_t>(mix(key)) & (slots_.size() - 1);
}

uint32_t COPPERINDEX::TABLE::find(uint64_t key) const {
    if (slots_.empty()) return NONE;
    // The loop needs no bound: at least half of the slots are free, so a probe for a missing key
    // ends at one.
    for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
        const SLOT& s = slots_[i];
        if (s.value == NONE) return NONE;
        if (s.key == key) return s.value;
    }
}

// Each key is placed anew, since its home depends on the table's size. The size is doubled before
// the refill, so the calls of at in here do not grow it again.
void COPPERINDEX::TABLE::grow() {
    std::vector<SLOT> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, SLOT{0, NONE});
    used_ = 0;
    for (const SLOT& s : old)
        if (s.value != NONE) at(s.key) = s.value;
}

// A new key is counted at once, while its value is still NONE, so the caller must store a value
// before the table is used again. The reference goes stale when a later call grows the table.
uint32_t& COPPERINDEX::TABLE::at(uint64_t key) {
    // At most half full: probes stay short.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
        SLOT& s = slots_[i];
        if (s.value == NONE) {
            s.key = key;
            ++used_;
            return s.value;
        }
        if (s.key == key) return s.value;
    }
}

void COPPERINDEX::TABLE::erase(uint64_t key) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t i = home(key);
    while (slots_[i].value != NONE && slots_[i].key != key)
        i = (i + 1) & mask;
    if (slots_[i].value == NONE) return;
    // Later members of the probe run move back into the gap when their home allows it.
    for (size_t j = (i + 1) & mask; slots_[j].value != NONE; j = (j + 1) & mask) {
        const size_t h = home(slots_[j].key);
        // A member stays when its home lies after the gap i and up to its own place j, counted
        // round the end of the table. In a table of 64 with i = 62 and j = 0, home 63 stays, while
        // home 61 moves back to 62; left at 0, it would be cut off from its home by the gap.
        const bool between = i <= j ? (h > i && h <= j) : (h > i || h <= j);
        if (between) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i].value = NONE;
    --used_;
}

void COPPERINDEX::TABLE::clear() {
    slots_.clear();
    used_ = 0;
}

// ---- Filing ----

uint64_t COPPERINDEX::cell_key(int store, int32_t cx, int32_t cy) {
    // Cells span at most 2^14 a side on 32-bit coordinates.
    return static_cast<uint64_t>(store + 1) << 40 | static_cast<uint64_t>(cx + (1 << 13)) << 20 |
           static_cast<uint64_t>(cy + (1 << 13));
}

void COPPERINDEX::clear() {
    entries_.clear();
    free_slots_.clear();
    nodes_.clear();
    free_nodes_ = NONE;
    slot_of_.clear();
    points_.clear();
    cells_.clear();
    next_order_ = 0;
}

uint32_t COPPERINDEX::new_slot(const void* record, int store) {
    uint32_t slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    ENTRY& e = entries_[slot];
    e.record = record;
    // The rank is given once and kept through refiling. A reused slot gets a new one, so its
    // record sorts behind those of its store that are already filed.
    e.rank = rank_of(store, next_order_++);
    e.store = store;
    e.ends = 0;
    e.cells.clear();
    slot_of_.at(record_key(record)) = slot;
    return slot;
}

void COPPERINDEX::add_pads(const PADREC* run, int32_t count) {
    // An address that is still filed is skipped, so an entry left over from a freed record would
    // keep a new one at that address out.
    for (int32_t i = 0; run != nullptr && i < count; ++i)
        if (!holds(run + i)) file(new_slot(run + i, PAD_STORE));
}

void COPPERINDEX::add_track(int store, const TRACK* track) {
    if (track != nullptr && !holds(track)) file(new_slot(track, store));
}

// Works from the saved entry alone and does not read the record's memory.
void COPPERINDEX::drop(const void* record) {
    const uint32_t slot = slot_of_.find(record_key(record));
    if (slot == NONE) return;
    unfile(slot);
    slot_of_.erase(record_key(record));
    entries_[slot].record = nullptr;
    // The swap gives the memory back, which clear would keep in the free slot.
    std::vector<uint64_t>().swap(entries_[slot].cells);
    free_slots_.push_back(slot);
}

void COPPERINDEX::pad_moved(const PADREC* pad) {
    const uint32_t slot = slot_of_.find(record_key(pad));
    if (slot == NONE) return;
    const ENTRY& e = entries_[slot];
    // Only the centre decides where a pad is filed, so an unchanged centre needs no relinking.
    if (e.ends == 1 && e.end[0] == pad->centre()) return;
    unfile(slot);
    file(slot);
}

// There is no early return as in pad_moved, because inner vertices can change the cells while both
// ends stay put. Unfiling after the move works since the entry still holds the old ends and cells.
void COPPERINDEX::track_moved(const TRACK* track) {
    const uint32_t slot = slot_of_.find(record_key(track));
    if (slot == NONE) return;
    unfile(slot);
    file(slot);
}

void COPPERINDEX::link(TABLE& table, uint64_t key, uint32_t slot) {
    // The node is taken before pointers into nodes_ are made below, as push_back can move the
    // whole vector.
    uint32_t node;
    if (free_nodes_ != NONE) {
        node = free_nodes_;
        free_nodes_ = nodes_[node].next;
    } else {
        node = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back({});
    }
    nodes_[node].slot = slot;
    nodes_[node].record = entries_[slot].record;
    nodes_[node].store = entries_[slot].store;
    // The list stays in walk order; records are mostly filed in that order already, but lists
    // are short, so the insertion walk is cheap either way.
    const uint64_t rank = entries_[slot].rank;
    uint32_t& head = table.at(key);
    // Points at the link to change, not at a node, so inserting at the head, in the middle or at
    // the end is the same step.
    uint32_t* at = &head;
    while (*at != NONE && entries_[nodes_[*at].slot].rank < rank)
        at = &nodes_[*at].next;
    nodes_[node].next = *at;
    *at = node;
}

void COPPERINDEX::unlink(TABLE& table, uint64_t key, uint32_t slot) {
    const uint32_t first = table.find(key);
    if (first == NONE) return;
    // The walk changes a copy of the head; the table is written only when the first node was the
    // one removed.
    uint32_t head = first;
    for (uint32_t* at = &head; *at != NONE; at = &nodes_[*at].next)
        if (nodes_[*at].slot == slot) {
            const uint32_t node = *at;
            *at = nodes_[node].next;
            nodes_[node].next = free_nodes_;
            free_nodes_ = node;
            break;
        }
    // An emptied list must lose its key, because a value of NONE marks a free table slot and would
    // break the probe runs.
    if (head == NONE)
        table.erase(key);
    else if (head != first)
        table.at(key) = head;
}

// The slot must not be filed at this point; a refiling calls unfile first, or the old links would
// stay behind.
void COPPERINDEX::file(uint32_t slot) {
    ENTRY& e = entries_[slot];
    if (e.store == PAD_STORE) {
        const auto* pad = static_cast<const PADREC*>(e.record);
        e.ends = 1;
        e.end[0] = pad->centre();
        link(points_, point_key(e.end[0]), slot);
        // The cell is not saved in the entry. unfile works it out again from end[0], which must
        // therefore give the same cell as the pad's x and y.
        link(cells_, cell_key(PAD_STORE, cell_of(pad->x, CELL_SHIFT), cell_of(pad->y, CELL_SHIFT)), slot);
        return;
    }
    const auto* track = static_cast<const TRACK*>(e.record);
    e.end[0] = track->first();
    e.end[1] = track->last();
    // A closed track is filed once at its shared end, so a point query reports it once.
    e.ends = e.end[0] == e.end[1] ? 1 : 2;
    for (int i = 0; i < e.ends; ++i)
        link(points_, point_key(e.end[i]), slot);
    track_cells(*track, e.store, e.cells);
    for (uint64_t key : e.cells)
        link(cells_, key, slot);
}

void COPPERINDEX::unfile(uint32_t slot) {
    ENTRY& e = entries_[slot];
    for (int i = 0; i < e.ends; ++i)
        unlink(points_, point_key(e.end[i]), slot);
    if (e.store == PAD_STORE) {
        if (e.ends == 1)
            unlink(cells_,
                   cell_key(PAD_STORE, cell_of(e.end[0].x, CELL_SHIFT), cell_of(e.end[0].y, CELL_SHIFT)),
                   slot);
    } else {
        for (uint64_t key : e.cells)
            unlink(cells_, key, slot);
        e.cells.clear();
    }
    // With no ends and no cells left, unfiling the slot again changes nothing.
    e.ends = 0;
}

void COPPERINDEX::track_cells(const TRACK& track, int store, std::vector<uint64_t>& out) {
    out.clear();
    const POINT* v = track.vertices();
    // Neighbouring segments share cells: a look at the last few drops most repeats at once.
    auto add = [&](uint64_t key) {
        const auto from = out.size() > 4 ? out.end() - 4 : out.begin();
        if (std::find(from, out.end(), key) == out.end()) out.push_back(key);
    };
    // A track without segments gets no cells, so box queries do not return it until it is refiled
    // with some.
    for (int32_t i = 0; i < track.segments; ++i) {
        const POINT a = v[i], b = v[i + 1];
        const int32_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        const int32_t y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        const int32_t cx0 = cell_of(x0, CELL_SHIFT), cx1 = cell_of(x1, CELL_SHIFT);
        const int32_t cy0 = cell_of(y0, CELL_SHIFT), cy1 = cell_of(y1, CELL_SHIFT);
        if (cx0 == cx1 || cy0 == cy1 || (cx1 - cx0 == 1 && cy1 - cy0 == 1)) {
            // One row or column of cells, or a square of four: its box is the segment's cells
            // (or one more, which the query's exact test drops).
            for (int32_t cx = cx0; cx <= cx1; ++cx)
                for (int32_t cy = cy0; cy <= cy1; ++cy)
                    add(cell_key(store, cx, cy));
            continue;
        }
        // Going column by column keeps a long diagonal from being filed in its whole box. From (0,
        // 0) to (786432, 786432) the box has 4 by 4 cells; column 1 runs from y 262142 to 524289,
        // margins included, which is rows 0 to 2, and the four columns together give 10 cells
        // instead of 16.
        for (int32_t cx = cx0; cx <= cx1; ++cx) {
            // The segment's y extent over this column of cells, a little wider than exact: a
            // cell too many only gives a candidate that the query drops.
            int32_t lo = y0, hi = y1;
            if (a.x != b.x) {
                const double left = std::max<double>(x0, static_cast<double>(cx) * (1 << CELL_SHIFT));
                const double right =
                    std::min<double>(x1, static_cast<double>(cx + 1) * (1 << CELL_SHIFT) - 1);
                // The differences are taken in double because those of two 32-bit coordinates can
                // overflow 32 bits.
                const double slope = (static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x);
                const double ya = a.y + slope * (left - a.x), yb = a.y + slope * (right - a.x);
                // The clamp keeps the margin inside the segment's own y range, and with it the
                // value within what the cast can hold.
                lo = static_cast<int32_t>(
                    std::clamp(std::floor(std::min(ya, yb)) - 2, double(y0), double(y1)));
                hi =
                    static_cast<int32_t>(std::clamp(std::ceil(std::max(ya, yb)) + 2, double(y0), double(y1)));
            }
            for (int32_t cy = cell_of(lo, CELL_SHIFT); cy <= cell_of(hi, CELL_SHIFT); ++cy)
                add(cell_key(store, cx, cy));
        }
    }
    // Each cell once.
    if (out.size() > 4) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
}

// ---- Box queries ----

void COPPERINDEX::slots_in_box(int store, const BOX& box, std::vector<uint32_t>& out) const {
    out.clear();
    if (box.is_empty()) return;
    const int32_t cx0 = cell_of(box.x1, CELL_SHIFT), cx1 = cell_of(box.x2, CELL_SHIFT);
    const int32_t cy0 = cell_of(box.y1, CELL_SHIFT), cy1 = cell_of(box.y2, CELL_SHIFT);
    const uint64_t covered = static_cast<uint64_t>(cx1 - cx0 + 1) * static_cast<uint64_t>(cy1 - cy0 + 1);
    auto take = [&](uint32_t first) {
        for (uint32_t n = first; n != NONE; n = nodes_[n].next)
            out.push_back(nodes_[n].slot);
    };
    // The size counts the filled cells of all stores. A box over the full coordinate range covers
    // 2^28 cells, so with 500 filled ones the other branch is taken.
    if (covered <= cells_.size()) {
        for (int32_t cx = cx0; cx <= cx1; ++cx)
            for (int32_t cy = cy0; cy <= cy1; ++cy)
                take(cells_.find(cell_key(store, cx, cy)));
    } else {
        // A box over more cells than are filled: the filled ones are fewer to look at.
        const uint64_t lo = cell_key(store, cx0, cy0), hi = cell_key(store, cx1, cy1);
        cells_.for_each([&](uint64_t key, uint32_t first) {
            // Keys order by store, then column, then row, so this range settles the store and the
            // columns. Inner columns pass with any row, which is why cy is tested separately.
            if (key < lo || key > hi) return;
            const auto cy = static_cast<int32_t>(key & 0xFFFFF) - (1 << 13);
            if (cy >= cy0 && cy <= cy1) take(first);
        });
    }
    // A track comes in once for each of its cells that the box covers. Ranks are unique, so
    // sorting by them puts the repeats side by side for unique to remove.
    std::sort(out.begin(), out.end(),
              [&](uint32_t a, uint32_t b) { return entries_[a].rank < entries_[b].rank; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void COPPERINDEX::pads_in_box(const BOX& box, std::vector<PADREC*>& out) const {
    out.clear();
    std::vector<uint32_t> slots;
    slots_in_box(PAD_STORE, box, slots);
    for (uint32_t slot : slots) {
        auto* pad = const_cast<PADREC*>(static_cast<const PADREC*>(entries_[slot].record));
        // The cells reach beyond the box, so the candidates are tested against the box itself.
        if (box.contains(pad->centre())) out.push_back(pad);
    }
}

void COPPERINDEX::tracks_in_box(int store, const BOX& box, std::vector<TRACK*>& out) const {
    out.clear();
    std::vector<uint32_t> slots;
    slots_in_box(store, box, slots);
    for (uint32_t slot : slots) {
        auto* track = const_cast<TRACK*>(static_cast<const TRACK*>(entries_[slot].record));
        const POINT* v = track->vertices();
        // The test is on the line between vertices and leaves out the track's width. The first
        // segment that meets the box ends the loop, so a track is returned once.
        for (int32_t i = 0; i < track->segments; ++i)
            if (box.clip_test(SEGMENT{v[i], v[i + 1]}) != 0) {
                out.push_back(track);
                break;
            }
    }
}
