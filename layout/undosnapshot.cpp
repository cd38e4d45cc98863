/*
 * Keeps undo and redo as two lists of whole-design snapshots. A step begins by writing the design,
 * as it is before the change, into four memory streams; committing it turns those streams into
 * blocks, shared with the preceding snapshot where the bytes agree. Undo and redo take the last
 * snapshot off one list, save the present design on the other, then clear the design and read the
 * snapshot back. Parts must be read in the order and grouping in which capture wrote them.
 */
#include "layout/undosnapshot.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/errortrap.h"
#include "core/usermsg.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/layoutfile.h"
#include "layout/layouthooks.h"
#include "layout/layoutreader.h"
#include "layout/layoutwriter.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"

namespace {
// Content-defined cuts: a rolling hash over the bytes since the last cut (each shifts the
// hash by one bit, so its top bits stand for the last 64 bytes), whose top 12 bits all zero
// mark a cut, so that the cuts follow the bytes and not their offsets. The top bits, not the
// bottom ones: records repeat most of their bytes, and 12 bytes of them rarely tell two apart.
// Blocks are about 4 kB (a dozen component records), never under 512 bytes nor over 16 kB.
constexpr size_t BLOCK_MIN = 512;
constexpr size_t BLOCK_MAX = 16384;
constexpr int CUT_BITS = 12;

// Each call advances the caller's state, so repeated calls give a fixed sequence. The table is
// therefore the same for every snapshot, without which equal bytes would not be cut alike.
constexpr uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct GEAR {
    uint64_t value[256];
    constexpr GEAR() : value() {
        uint64_t state = 0x5EED0F0B10C4C075ull;
        for (uint64_t& v : value)
            v = splitmix(state);
    }
};
constexpr GEAR gear;

uint64_t block_hash(const unsigned char* p, size_t n) {
    // Seeding with the length separates blocks that differ only in size. The hash merely finds
    // candidates; commit compares the bytes before it shares anything.
    uint64_t h = 0xCBF29CE484222325ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        // Copied rather than read through a cast, because a block may start at any address.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        // Multiplication carries differences only upwards; the shift brings them back to the low
        // bits.
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// The lengths of the blocks the bytes are cut into.
std::vector<size_t> cut(const unsigned char* p, size_t n) {
    std::vector<size_t> lengths;
    size_t start = 0;
    uint64_t h = 0;
    for (size_t i = 0; i < n; ++i) {
        h = (h << 1) + gear.value[p[i]];
        const size_t length = i + 1 - start;
        // 40000 bytes without a hash match give 16384, 16384 and a rest of 7232. The rest may be
        // shorter than the minimum, and empty input gives no block.
        if ((length >= BLOCK_MIN && (h >> (64 - CUT_BITS)) == 0) || length >= BLOCK_MAX) {
            lengths.push_back(length);
            start = i + 1;
            // Starting afresh means that two versions of a part which once cut at the same byte go
            // on cutting alike for as long as their bytes agree.
            h = 0;
        }
    }
    if (start < n) lengths.push_back(n - start);
    return lengths;
}

constexpr int32_t BLOCK_REF_BYTES = static_cast<int32_t>(sizeof(std::shared_ptr<const UNDOBLOCK>));
} // namespace

UNDOSNAPSHOT::UNDOSNAPSHOT() {
    for (MEMSTREAM& part : written_)
        part.set_flags(STREAM_SELECTION);
}

int UNDOSNAPSHOT::capture(DESIGNDOC& editor) {
    LAYOUTWRITER writer(editor);
    int ok = writer.write_settings(written_[0]) && writer.write_strategies(written_[0]);
    ok = ok && writer.write_objects(written_[1]);
    ok = ok && writer.write_copper(written_[2]);
    ok = ok && writer.write_connections(written_[3]);
    return ok;
}

void UNDOSNAPSHOT::commit(UNDOSNAPSHOT* previous, const BOX& step_extent) {
    for (int i = 0; i < UNDO_PARTS; ++i) {
        // The previous snapshot's blocks of this part by their hashes.
        std::unordered_multimap<uint64_t, const std::shared_ptr<const UNDOBLOCK>*> theirs;
        // The map points into the previous snapshot's own vectors, so these must not change during
        // the loop. An uncommitted previous snapshot has no blocks to offer.
        if (previous != nullptr && previous->committed)
            for (const auto& b : previous->blocks_[i])
                theirs.emplace(b->hash, &b);
        const unsigned char* p = written_[i].data();
        auto& mine = blocks_[i];
        mine.clear();
        for (size_t length : cut(p, static_cast<size_t>(written_[i].size()))) {
            const uint64_t h = block_hash(p, length);
            const std::shared_ptr<const UNDOBLOCK>* same = nullptr;
            for (auto [at, end] = theirs.equal_range(h); at != end && same == nullptr; ++at) {
                const UNDOBLOCK& b = **at->second;
                if (b.bytes.size() == length && std::memcmp(b.bytes.data(), p, length) == 0)
                    same = at->second;
            }
            if (same != nullptr) {
                mine.push_back(*same);
            } else {
                auto fresh = std::make_shared<UNDOBLOCK>();
                fresh->hash = h;
                fresh->bytes.assign(p, p + length);
                mine.push_back(std::move(fresh));
            }
            p += length;
        }
        written_[i].attach(nullptr, 0, 1);
    }
    // From here on part_size and part_bytes read the blocks instead of the streams, which were
    // given up above.
    committed = 1;
    extent = step_extent;
    recount(previous);
}

void UNDOSNAPSHOT::recount(const UNDOSNAPSHOT* previous) {
    // Blocks are compared by address and across all parts, so only truly shared ones count as
    // held.
    std::unordered_set<const UNDOBLOCK*> held;
    if (previous != nullptr)
        for (const auto& part : previous->blocks_)
            for (const auto& b : part)
                held.insert(b.get());
    int64_t own = 0;
    for (const auto& part : blocks_) {
        // References are paid for even when the block is shared. With 16-byte references, 10
        // blocks of which 2 are new at 4096 bytes count 160 + 8192 = 8352.
        own += static_cast<int64_t>(part.size()) * BLOCK_REF_BYTES;
        for (const auto& b : part)
            if (!held.count(b.get())) own += static_cast<int64_t>(b->bytes.size());
    }
    size = own > INT32_MAX ? INT32_MAX : static_cast<int32_t>(own);
}

bool UNDOSNAPSHOT::shares(const UNDOSNAPSHOT& other, int i) const {
    if (i < 0 || i >= UNDO_PARTS || !committed || !other.committed || blocks_[i].empty()) return false;
    // Compares the block pointers, not the bytes, so equal content held in separate blocks does
    // not count as shared.
    return blocks_[i] == other.blocks_[i];
}

int32_t UNDOSNAPSHOT::part_size(int i) const {
    if (i < 0 || i >= UNDO_PARTS) return 0;
    if (!committed) return written_[i].size();
    int64_t n = 0;
    for (const auto& b : blocks_[i])
        n += static_cast<int64_t>(b->bytes.size());
    return static_cast<int32_t>(n);
}

void UNDOSNAPSHOT::part_bytes(int i, MEMSTREAM& out) const {
    out.clear();
    out.set_flags(STREAM_SELECTION);
    if (i < 0 || i >= UNDO_PARTS) return;
    if (!committed) {
        out.write(written_[i].data(), written_[i].size());
    } else {
        out.grow(part_size(i));
        for (const auto& b : blocks_[i])
            out.write(b->bytes.data(), static_cast<int>(b->bytes.size()));
    }
    out.rewind();
}

int UNDOSNAPSHOT::restore(DESIGNDOC& editor) {
    MEMSTREAM parts[UNDO_PARTS];
    // All parts are copied out before the design is cleared, and the snapshot itself stays
    // unchanged.
    for (int i = 0; i < UNDO_PARTS; ++i)
        part_bytes(i, parts[i]);
    layout_clear(editor);
    const int code = trap_run([&] {
        LAYOUTREADER reader(editor, LAYOUT_FORMAT);
        reader.read_settings(parts[0]);
        reader.read_strategies(parts[0]);
        reader.read_objects(parts[1]);
        reader.read_copper(parts[2]);
        reader.read_connections(parts[3]);
        reader.finish();
    });
    if (code != 0) {
        // The message is copied first, so that the report does not depend on what clearing does to
        // the trap's text.
        std::string why = ERRORTRAP::message();
        layout_clear(editor);
        internal_error("%s", why.c_str());
        return 0;
    }
    layout_hooks()->apply_text_styles();
    return 1;
}

namespace {
UNDOSNAPSHOT* last_of(DLIST& list) {
    return static_cast<UNDOSNAPSHOT*>(list.tail());
}

UNDOSNAPSHOT* previous_of(UNDOSNAPSHOT* s) {
    return static_cast<UNDOSNAPSHOT*>(s->prev);
}

void destroy(DLIST& list, UNDOSNAPSHOT* s) {
    list.unlink(s);
    delete s;
}

int32_t length_of(DLIST& list) {
    int32_t n = 0;
    for (DLISTLINK* node = list.head(); node != nullptr; node = node->next)
        ++n;
    return n;
}

// The step's extent: the union of the editor's two change areas.
BOX change_extent(const DESIGNDOC& editor) {
    BOX b = editor.change_erase;
    b.unite(editor.change_draw);
    return b;
}
} // namespace

void layout_undo_checkpoint(DESIGNDOC& editor, int kind) {
    DLIST& list = kind == UNDO_SAVE_FOR_REDO ? editor.redo_list : editor.undo_list;
    if (kind == UNDO_ABANDON) {
        UNDOSNAPSHOT* last = last_of(editor.undo_list);
        if (last != nullptr && !last->committed) destroy(editor.undo_list, last);
        return;
    }
    if (kind == UNDO_BEGIN || kind == UNDO_SAVE_FOR_REDO || kind == UNDO_SAVE_FOR_UNDO) {
        UNDOSNAPSHOT* last = last_of(list);
        // An open step is reused, so a second begin keeps the state from before the first change.
        if (last == nullptr || last->committed) {
            auto* s = new UNDOSNAPSHOT();
            if (!s->capture(editor)) {
                delete s;
                return;
            }
            list.push_back(s);
        }
    }
    if (kind == UNDO_BEGIN) return;
    UNDOSNAPSHOT* last = last_of(list);
    // Reached by a commit without a begin, which then does nothing, not even the clean-up below.
    if (last == nullptr || last->committed) return;
    last->commit(previous_of(last), change_extent(editor));
    // The two save kinds stop here, as emptying the redo list in the middle of an undo would
    // destroy the step just saved.
    if (kind != UNDO_COMMIT) return;
    // Committed steps cannot be redone past; deleted objects and copper are no longer needed
    // by any snapshot.
    while (UNDOSNAPSHOT* r = last_of(editor.redo_list))
        destroy(editor.redo_list, r);
    object_list.free_deleted();
    connection_list.remove_deleted_ends();
    copper_store.release_free_chunks();
    bool trimmed = false;
    // Drops from the oldest end: 21 steps at a depth of 20 lose one.
    for (int32_t n = length_of(editor.undo_list); n > editor.undo_depth; --n) {
        destroy(editor.undo_list, static_cast<UNDOSNAPSHOT*>(editor.undo_list.head()));
        trimmed = true;
    }
    // The oldest left now keeps all it holds.
    if (trimmed && editor.undo_list.head() != nullptr)
        static_cast<UNDOSNAPSHOT*>(editor.undo_list.head())->recount(nullptr);
    editor.modified = 1;
}

int layout_undo_redo(DESIGNDOC& editor) {
    const bool undo = editor.command == CMD_UNDO;
    DLIST& source = undo ? editor.undo_list : editor.redo_list;
    UNDOSNAPSHOT* s = last_of(source);
    if (s == nullptr) {
        error_text_by_id(3588, "");
        return 1;
    }
    // The snapshot is the last of its list, so no remaining one counted its size against it.
    source.unlink(s);
    // With the draw area empty, the union taken by the checkpoint is exactly this step's extent,
    // so the opposite step repaints the same area.
    editor.change_erase = s->extent;
    editor.change_draw = BOX();
    layout_undo_checkpoint(editor, undo ? UNDO_SAVE_FOR_REDO : UNDO_SAVE_FOR_UNDO);
    const int32_t own_origin = editor.own_snap_origin;
    const POINT origin = editor.snap_origin;
    const BOX step = s->extent;
    s->restore(editor);
    // Restoring reads the settings back, so an origin of the editor's own is put back afterwards.
    if (own_origin) {
        editor.own_snap_origin = own_origin;
        editor.snap_origin = origin;
    }
    editor.modified = 1;
    if (step.is_empty()) {
        layout_hooks()->redraw_all();
    } else {
        BOX area = step;
        // Snapshots carry the tagged state, so tagged objects and copper may lie outside the
        // step's extent and are added to the repaint.
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            if (o->tagged) {
                BOX b;
                area.unite(o->get_bounds(b, BOUNDS_ALL));
            }
        BOX tagged_copper;
        if (copper_store.extent(1, tagged_copper)) area.unite(tagged_copper);
        layout_hooks()->repaint_area(area);
    }
    layout_hooks()->restart_mode();
    delete s;
    return 1;
}
