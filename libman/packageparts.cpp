/*
 * Collects the pieces that board objects give for a new package or symbol, then builds the part
 * from them. The add methods fill the lists, the origin methods read them and the build methods
 * hand them to the new part, so an origin has to be worked out before building. What is left in
 * the lists goes with clear, which the destructor also calls.
 */
#include "libman/packageparts.h"

#include <type_traits>

#include "core/recordbuf.h"
#include "layout/gobject.h"
#include "layout/layoutobject.h"
#include "layout/library.h"
#include "layout/libset.h"
#include "layout/symbol.h"
#include "layout/textblock.h"

namespace {

// Empties the list, deleting each item as a T (none for void).
template <class T> void empty_list(PTRARRAY& list) {
    while (list.count() > 0) {
        void* item = list.remove_at(list.count() - 1);
        // The list holds bare pointers, so T has to be the type its items were made as. With void
        // the delete is compiled out, and the board's tracks just leave the list.
        if constexpr (!std::is_void_v<T>) delete static_cast<T*>(item);
    }
}

} // namespace

PACKAGEPARTS::~PACKAGEPARTS() {
    clear();
}

void PACKAGEPARTS::clear() {
    empty_list<TEXTBLOCK>(texts);
    for (PTRARRAY& list : graphics)
        empty_list<GOBJECT>(list);
    empty_list<PINROW>(pins);
    empty_list<void>(tracks);
}

int PACKAGEPARTS::add_package_parts(LAYOUTOBJECT& object) {
    // The objects hand their property texts in through the first list; the last one is the
    // same list, so that a text lands here whichever list an object uses.
    return object.add_to_package(texts, graphics, pins, tracks, texts);
}

int PACKAGEPARTS::add_symbol_parts(LAYOUTOBJECT& object) {
    return object.add_to_symbol(texts, graphics[0]);
}

bool PACKAGEPARTS::marker_origin(TRANSFORM& out) const {
    for (const PTRARRAY& list : graphics)
        for (int32_t i = 0; i < list.count(); ++i) {
            TRANSFORM at{0, 0, 0, 0};
            // The first marker found wins, searching from list 0 up, and just its x and y are
            // kept. Without a marker out stays untouched, so package_origin can fall back on the
            // zeros it put there.
            if (static_cast<const GOBJECT*>(list.at(i))->is_symbol(ORIGIN_MARKER, &at, nullptr)) {
                out = TRANSFORM{at.x, at.y, 0, 0};
                return true;
            }
        }
    return false;
}

TRANSFORM PACKAGEPARTS::package_origin() const {
    TRANSFORM origin{0, 0, 0, 0};
    if (marker_origin(origin)) return origin;
    if (pins.count() > 0) {
        const auto* first = static_cast<const PINROW*>(pins.at(0));
        return TRANSFORM{first->pad.x, first->pad.y, 0, 0};
    }
    return origin;
}

TRANSFORM PACKAGEPARTS::symbol_origin(const BOX& tagged_bounds) const {
    TRANSFORM origin{0, 0, 0, 0};
    if (marker_origin(origin)) return origin;
    // The centre is the lower corner plus half the extent: x1 = 100 and x2 = 300 give 100 + 200 /
    // 2 = 200.
    return TRANSFORM{tagged_bounds.x1 + (tagged_bounds.x2 - tagged_bounds.x1) / 2,
                     tagged_bounds.y1 + (tagged_bounds.y2 - tagged_bounds.y1) / 2, 0, 0};
}

PROPERTYTEXT PACKAGEPARTS::joined_text() const {
    PROPERTYTEXT joined;
    // Two or more texts give an empty result, the same as none.
    if (texts.count() == 1) joined.assign(*static_cast<const TEXTBLOCK*>(texts.at(0)));
    return joined;
}

PACKAGE* PACKAGEPARTS::build_package(const char* name, const TRANSFORM& origin,
                                     const PROPERTYTEXT& properties) {
    return new PACKAGE(name, origin, graphics, pins, tracks, properties);
}

SYMBOL* PACKAGEPARTS::build_symbol(const char* name, const TRANSFORM& origin) {
    return new SYMBOL(name, origin, graphics[0]);
}

int32_t PACKAGEPARTS::graphic_count() const {
    int32_t n = 0;
    for (const PTRARRAY& list : graphics)
        n += list.count();
    return n;
}

void store_package(LIBRARY& library, const PACKAGE& package) {
    RECORDBUF block(4096, 1);
    package.write(block);
    // add gets a pointer and no size, so the length has to come from the block itself.
    library.add(package.name(), block.data());
}

std::vector<const char*> writable_library_names(const LIBSET& set) {
    std::vector<const char*> names;
    for (int32_t i = 0; i < set.writable_count(); ++i)
        names.push_back(set.writable(i)->name);
    return names;
}
