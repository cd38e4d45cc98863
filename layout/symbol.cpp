/*
 * Holds a symbol definition as an owned list of graphic members, and draws, measures, explodes and
 * stores it. Members may be instances of other symbols, so walks that can lead into further
 * definitions hold a VISIT, which refuses a definition already being walked on the thread. bounds,
 * hit_test and the plain draw leave instances out, while the preview draw includes them. Stored
 * symbols are a length-prefixed block: the stream versions of read and write pass it through a
 * RECORDBUF, and the buffer versions do the actual conversion.
 */
#include "layout/symbol.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/errortrap.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "core/stream.h"
#include "core/stringlist.h"
#include "layout/gsymbol.h"
#include "output/dvc.h"
#include "output/namedgstyle.h"

namespace {
// The definitions being walked on this thread, innermost last.
thread_local std::vector<const SYMBOL*> walking;

// With three null arguments is_symbol asks only whether the member is an instance, not of which
// symbol.
bool is_instance(const GOBJECT* g) {
    return g->is_symbol(nullptr, nullptr, nullptr) != 0;
}
} // namespace

// Refuses null, a nesting already MAX_NESTING deep, and a definition on the stack. If A holds B
// and B holds A, the second entry to A is refused and the walk ends.
bool SYMBOL::VISIT::can_enter(const SYMBOL* symbol) {
    return symbol != nullptr && walking.size() < static_cast<size_t>(MAX_NESTING) &&
           std::find(walking.begin(), walking.end(), symbol) == walking.end();
}

SYMBOL::VISIT::VISIT(const SYMBOL* symbol) : entered_(can_enter(symbol)) {
    if (entered_) walking.push_back(symbol);
}

SYMBOL::VISIT::~VISIT() {
    // Only a visit that pushed may pop, or a refused one would remove its caller's entry. This
    // relies on visits ending in reverse order, as local objects do.
    if (entered_) walking.pop_back();
}

SYMBOL::SYMBOL(const char* name) : LIBITEM(name) {}

// Takes over the graphics: they are moved by the inverse of the origin, so that they become
// relative to it, and the caller's array is left empty.
SYMBOL::SYMBOL(const char* name, const TRANSFORM& origin, PTRARRAY& graphics) : LIBITEM(name) {
    TRANSFORM inverse{0, 0, 0, 0};
    origin.inverse(inverse);
    for (int32_t i = 0; i < graphics.count(); ++i) {
        auto* g = static_cast<GOBJECT*>(graphics.at(i));
        g->transform(inverse);
        // What compact returns is stored, so g is not to be used after this.
        members.insert(g->compact(), -1);
    }
    // Takes the pointers out without destroying the graphics, which now belong to members.
    while (graphics.count() > 0)
        graphics.remove_at(graphics.count() - 1);
}

SYMBOL::~SYMBOL() {
    members.delete_all();
}

LIBITEM* SYMBOL::create(const char* name) {
    return new SYMBOL(name);
}

// The symbol owns the member from here and destroys it in clear or in the destructor.
void SYMBOL::append(GOBJECT* member) {
    if (member != nullptr) members.insert(member, -1);
}

void SYMBOL::clear() {
    members.delete_all();
}

BOX& SYMBOL::bounds(BOX& out) const {
    // Starts from an empty box, which is also the result for a symbol that has no members but
    // instances.
    out = BOX();
    for (int32_t i = 0; i < members.count(); ++i) {
        if (is_instance(members[i])) continue;
        BOX b;
        out.unite(members[i]->bounds(b));
    }
    return out;
}

int SYMBOL::hit_test(POINT p, int32_t& best) const {
    int hit = 0;
    // Every graphic is tested even after a hit, since a later one may improve on best.
    for (int32_t i = 0; i < members.count(); ++i)
        if (!is_instance(members[i])) hit |= members[i]->hit_test(p, best);
    return hit;
}

int SYMBOL::find_instance(const char* name, TRANSFORM* placement, SYMBOL** definition) const {
    for (int32_t i = 0; i < members.count(); ++i)
        if (members[i]->is_symbol(name, placement, definition)) return 1;
    return 0;
}

void SYMBOL::draw(const TRANSFORM& t, DVC& device, int32_t colour) const {
    for (int32_t i = 0; i < members.count(); ++i)
        if (!is_instance(members[i])) members[i]->draw(t, device, colour);
}

// Draws the symbol as a page of its own, sized to all its members, nested instances included.
void SYMBOL::draw(const TRANSFORM& placement, DVC* view) {
    if (view == nullptr) return;
    BOX all;
    for (int32_t i = 0; i < members.count(); ++i) {
        BOX b;
        all.unite(members[i]->bounds(b));
    }
    all.transform(placement);
    // Inflated after the transform, so the margin does not depend on the placement's scale.
    all.inflate(PREVIEW_MARGIN);
    const POINT c = all.centre();
    view->begin_page(all, c.x, c.y);
    // Instances go first, so the symbol's own graphics are drawn over them.
    for (int32_t i = 0; i < members.count(); ++i)
        if (is_instance(members[i])) members[i]->draw(placement, *view, PREVIEW_NESTED_COLOUR);
    for (int32_t i = 0; i < members.count(); ++i)
        if (!is_instance(members[i])) members[i]->draw(placement, *view, 0);
    view->end_page();
}

void SYMBOL::replace_symbol(SYMBOL* old_symbol, SYMBOL* new_symbol) {
    VISIT visit(this);
    if (!visit.entered()) return;
    for (int32_t i = 0; i < members.count(); ++i)
        members[i]->replace_symbol(old_symbol, new_symbol);
}

void SYMBOL::explode(const STRINGLIST* keep, PTRARRAY& list, const TRANSFORM& t) const {
    VISIT visit(this);
    for (int32_t i = 0; i < members.count(); ++i) {
        std::unique_ptr<GOBJECT> copy(members[i]->clone(1));
        // With nothing to keep, or when this definition cannot be entered again, the members are
        // copied one level deep and instances stay instances. Otherwise explode_into decides for
        // each member.
        if (keep == nullptr || keep->count() == 0 || !visit.entered()) {
            copy->transform(t);
            // Only here does the list take the copy; in the other branch the copy is destroyed at
            // the end of the pass.
            list.insert(copy.release(), -1);
        } else {
            copy->explode_into(keep, list, t);
        }
    }
}

void SYMBOL::collect_used(STRINGLIST& symbols, PTRARRAY& styles) const {
    VISIT visit(this);
    if (!visit.entered()) return;
    // A symbol reached by several ways is walked again but listed once.
    symbols.add_unique(name());
    for (int32_t i = 0; i < members.count(); ++i)
        members[i]->collect_used(symbols, styles);
}

void SYMBOL::set_style(NAMEDGSTYLE* parent) {
    for (int32_t i = 0; i < members.count(); ++i)
        members[i]->style.resolve(parent);
}

void SYMBOL::write(RECORDBUF& buffer) const {
    // The buffer may already hold other data, so the length is counted from here.
    const int32_t start = buffer.length();
    buffer.append_int32(0); // the block length, filled in at the end
    buffer.append_int32(members.count());
    buffer.append_int32(1); // members are written in length units
    for (int32_t i = 0; i < members.count(); ++i)
        members[i]->write_binary(buffer);
    // The length includes its own four bytes: a symbol without members gives 12, for the length,
    // the count and the unit factor. The address is taken after the last append, in case the
    // buffer has moved.
    put_le32(buffer.data() + start, buffer.length() - start);
}

void SYMBOL::read(RECORDBUF& reader) {
    clear();
    if (!reader.wide()) {
        // Old libraries: a 6-byte head whose third word is the member count, then old records
        // in whole thou with Y upwards negative.
        RECORDBUF body;
        const auto* block = static_cast<const uint8_t*>(reader.take(-1));
        body.from_packed(block, get_le16(block), 0);
        body.take(4);
        // Read as unsigned, so a stored 0xFFFF means 65535 members and not -1.
        const int32_t count = static_cast<uint16_t>(body.take_int16());
        // Allows at least 4 bytes for a record: with 100 bytes left, 25 members pass and 26 raise
        // the error.
        if (count > body.remaining() / 4)
            ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged symbol: %d members in %d bytes.", count,
                             body.remaining());
        for (int32_t i = 0; i < count; ++i) {
            std::unique_ptr<GOBJECT> g(read_legacy_gobject(body));
            if (g == nullptr) continue;
            g->scale(OLD_UNITS, 1);
            append(g.release()->compact());
        }
        return;
    }
    if (reader.remaining() < 4) reader.take(4); // raises
    // Looks at the length without moving on, because the take below needs to start at it.
    if (get_le32(reader.data() + reader.position()) == 0) {
        reader.take(4); // an empty definition
        return;
    }
    const auto* block = static_cast<const uint8_t*>(reader.take(-1));
    RECORDBUF body;
    body.from_packed(block, static_cast<size_t>(get_le32(block)), 1);
    body.take(4);
    const int32_t count = body.take_int32();
    const int32_t factor = body.take_int32();
    // Allows at least 10 bytes for a record, so 40 bytes hold at most 4 members. Dividing the
    // size, instead of multiplying the count, cannot overflow.
    if (count < 0 || count > body.remaining() / 10 || factor < 1)
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged symbol: %d members in %d bytes, unit factor %d.", count,
                         body.remaining(), factor);
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<GOBJECT> g(read_gobject_record(body));
        // A record that gives no object is skipped, so the symbol may end up with fewer members
        // than the count says.
        if (g == nullptr) continue;
        g->scale(factor, 1);
        append(g.release()->compact());
    }
}

int SYMBOL::write(STREAM& stream) {
    // Built in memory first, because the length at the front is known only at the end.
    RECORDBUF block(4096, 1);
    write(block);
    return block.write(stream);
}

int SYMBOL::read(STREAM& stream) {
    const int narrow = stream.has_flags(NARROW_BLOCKS) != 0;
    RECORDBUF block(4096, !narrow);
    if (narrow) {
        if (!block.read(stream)) return 0;
        read(block);
        return 1;
    }
    int32_t length = 0;
    // A length is either 0, for an empty definition, or at least the 12 bytes of the head. For 0
    // the loop below does not run, and the block holds just the length.
    if (!stream_read_int32(stream, &length) || length < 0 || (length > 0 && length < 12)) return 0;
    block.append_int32(length);
    // Read in pieces, so a damaged length costs no more memory than the data really there.
    for (int32_t left = length - 4; left > 0;) {
        // A length of 150004 leaves 150000 bytes, read as 65536, 65536 and 18928.
        const int32_t piece = std::min(left, 65536);
        if (stream.read(block.append(piece), piece) != piece) return 0;
        left -= piece;
    }
    // The old members are cleared only in this call, so the failures above leave the symbol as it
    // was. Damage found inside the block is raised as an error instead of returning 0.
    read(block);
    return 1;
}
