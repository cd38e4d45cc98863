#include "layout/gsymbol.h"

#include <cstring>
#include <memory>

#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "core/stringlist.h"
#include "core/textchar.h"
#include "core/usermsg.h"
#include "layout/coordio.h"
#include "layout/libcache.h"
#include "layout/msgtext.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "layout/symbol.h"

namespace {
// The lengths are compared first, because equal_nocase_n looks at n characters only and would
// otherwise accept a longer name that merely starts with b.
bool equal_nocase(const char* a, const char* b) {
    const size_t n = std::strlen(b);
    return std::strlen(a) == n && equal_nocase_n(a, b, n);
}

uint16_t kind_for(const SYMBOL* symbol) {
    return symbol != nullptr && symbol->name()[0] == '$' ? GOBJECT::MARKER : GOBJECT::SYMBOL_INSTANCE;
}

// A definition that is found nowhere is reported by name; an empty one of that name stands
// in for it, so that replacing it later resolves the instance.
SYMBOL* found_or_reported(const char* name) {
    SYMBOL* symbol = find_symbol(name);
    if (symbol == nullptr) {
        warning_by_id(GOBJECT::MSG_SYMBOL_MISSING, "s", name);
        symbol = find_or_make_symbol(name);
    }
    return symbol;
}
} // namespace

SYMBOL* find_symbol(const char* name) {
    return static_cast<SYMBOL*>(symbol_cache.get(name, nullptr, 0));
}

SYMBOL* find_or_make_symbol(const char* name) {
    if (SYMBOL* found = find_symbol(name)) return found;
    auto* symbol = new SYMBOL(name);
    // When the cache refuses the new symbol it is still owned here, so it is deleted and the entry
    // already held under that name is returned.
    if (symbol_cache.add(symbol) < 0) {
        delete symbol;
        return static_cast<SYMBOL*>(symbol_cache.at(symbol_cache.index_of(name)));
    }
    return symbol;
}

GSYMBOL::GSYMBOL(uint16_t kind_code) : GOBJECT(kind_code, SIZE) {}

GSYMBOL::GSYMBOL(const TRANSFORM& at, SYMBOL* symbol)
    : GOBJECT(kind_for(symbol), SIZE), placement(at), definition(symbol) {}

const char* GSYMBOL::name() const {
    return definition != nullptr ? definition->name() : "";
}

// The clone points to the same definition; only the placement and the base fields become its own.
GOBJECT* GSYMBOL::clone(int) const {
    return new GSYMBOL(*this);
}

BOX& GSYMBOL::bounds(BOX& out) const {
    out = BOX();
    if (definition == nullptr) return out;
    definition->bounds(out);
    out.transform(placement);
    return out;
}

int GSYMBOL::hit_test(POINT p, int32_t& best) const {
    if (definition == nullptr) return 0;
    // The point is taken into the definition's frame, so the members can be tested where they were
    // defined.
    p.unplace(placement.offset(), placement.rotation, placement.mirror_flags);
    return definition->hit_test(p, best);
}

int GSYMBOL::get_placement(TRANSFORM& out) const {
    out = placement;
    return 1;
}

// A null name matches any instance, even one without a definition, in which case the symbol handed
// back is null. Both output pointers are optional.
int GSYMBOL::is_symbol(const char* wanted, TRANSFORM* at, SYMBOL** symbol) const {
    if (wanted != nullptr && (definition == nullptr || !equal_nocase(definition->name(), wanted))) return 0;
    if (at != nullptr) *at = placement;
    if (symbol != nullptr) *symbol = definition;
    return 1;
}

void GSYMBOL::transform(const TRANSFORM& t) {
    placement.compose(t);
}

void GSYMBOL::draw(const TRANSFORM& t, DVC& device, int32_t colour) const {
    if (definition == nullptr) return;
    // The instance's own placement comes first and the outer transform second; swapping them would
    // turn the offset of the instance wrongly.
    TRANSFORM at = placement;
    at.compose(t);
    definition->draw(at, device, colour);
}

// Replaces the instance by the members of its definition, placed on the board, unless its name is
// in the keep list.
void GSYMBOL::explode_into(const STRINGLIST* keep, PTRARRAY& list, const TRANSFORM& t) const {
    if (definition == nullptr) return;
    const bool kept = keep != nullptr && keep->find(definition->name()) != nullptr;
    if (kept || !SYMBOL::VISIT::can_enter(definition)) {
        // Kept whole, as is a definition met again inside itself.
        GOBJECT::explode_into(keep, list, t);
        return;
    }
    TRANSFORM at = placement;
    at.compose(t);
    definition->explode(keep, list, at);
}

int GSYMBOL::add_to_path(PATH& path, const TRANSFORM& t, int direction) const {
    if (kind == MARKER || definition == nullptr || definition->members.count() == 0) return 0;
    // The visit lasts until the method returns, so it also covers nested instances reached through
    // the members.
    SYMBOL::VISIT visit(definition);
    if (!visit.entered()) return 0;
    TRANSFORM at = placement;
    at.compose(t);
    int added = 0;
    for (int32_t i = 0; i < definition->members.count(); ++i)
        added |= definition->members[i]->add_to_path(path, at, direction);
    return added;
}

// An instance of another symbol passes the request down, which changes the shared definition and
// therefore shows in all its instances.
void GSYMBOL::replace_symbol(SYMBOL* old_symbol, SYMBOL* new_symbol) {
    if (definition == old_symbol)
        definition = new_symbol;
    else if (definition != nullptr)
        definition->replace_symbol(old_symbol, new_symbol);
}

void GSYMBOL::collect_used(STRINGLIST& symbols, PTRARRAY& styles) const {
    if (definition != nullptr) definition->collect_used(symbols, styles);
}

void GSYMBOL::write_binary(RECORDBUF& buffer) const {
    auto* p = static_cast<uint8_t*>(buffer.append(RECORD_SIZE));
    put_le32(p, RECORD_SIZE);
    put_le32(p + 4, SIZE);
    p[8] = static_cast<uint8_t>(kind);
    p[9] = RECORD_VERSION;
    put_le32(p + 16, placement.x);
    put_le32(p + 20, placement.y);
    put_le16(p + 24, static_cast<uint16_t>(placement.rotation));
    put_le16(p + 26, static_cast<uint16_t>(placement.mirror_flags));
    const char* n = name();
    // A name longer than NAME_FIELD - 1 characters is cut to fit the field.
    std::memcpy(p + 28, n, strnlen(n, NAME_FIELD - 1));
}

void GSYMBOL::read_binary(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_record(reader, &length);
    // The fields below sit at fixed offsets, so a short record must be refused before any of them
    // is read.
    if (length < RECORD_SIZE)
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged symbol record: %d bytes.", length);
    kind = r[8] == MARKER ? MARKER : SYMBOL_INSTANCE;
    placement = {get_le32(r + 16), get_le32(r + 20), static_cast<int16_t>(get_le16(r + 24)),
                 static_cast<int16_t>(get_le16(r + 26))};
    char wanted[NAME_FIELD] = {};
    for (int i = 0; i < NAME_FIELD - 1 && r[28 + i] != 0; ++i)
        wanted[i] = static_cast<char>(r[28 + i]);
    // Records below RECORD_VERSION stored the origin marker as ORIGIN in any letter case; it is
    // renamed before the lookup and the kind set to match.
    if (r[9] < RECORD_VERSION && equal_nocase(wanted, "ORIGIN")) {
        std::strcpy(wanted, "$MKRORIGIN");
        kind = MARKER;
    }
    definition = find_symbol(wanted);
    if (definition == nullptr) {
        warning_by_id(MSG_SYMBOL_MISSING, "s", wanted);
        definition = find_or_make_symbol("$MKRMISSING");
    }
    object_size = SIZE;
}

void GSYMBOL::read_legacy(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_legacy_record(reader, &length);
    if (length < 38) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged symbol record: %d bytes.", length);
    const auto value = [&](int offset) {
        // The cast through int16_t keeps the sign: stored bits 0xFFFF become -1, not 65535.
        return static_cast<int32_t>(static_cast<int16_t>(get_le16(r + offset)));
    };
    // As for old texts: Y and the angle change sign, the angle stays in whole degrees.
    placement = {value(10), -value(12), static_cast<int16_t>(-value(14)), static_cast<int16_t>(value(16))};
    char wanted[NAME_FIELD] = {};
    for (int i = 0; i < NAME_FIELD - 1 && r[18 + i] != 0; ++i)
        wanted[i] = static_cast<char>(r[18 + i]);
    definition = find_symbol(wanted);
    if (definition == nullptr) {
        error_message("Symbol %s used but not found in libraries.", wanted);
        definition = find_or_make_symbol(wanted);
    }
    // These records take their kind from the name, so this must follow the lookup.
    kind = kind_for(definition);
    object_size = SIZE;
}

void GSYMBOL::scale(int32_t numerator, int32_t denominator) {
    placement.scale(numerator, denominator);
}

int GSYMBOL::read_text(REGIONREADER& file) {
    TRANSFORM at{0, 0, 0, 0};
    char wanted[NAME_FIELD];
    if (!file.read_int(at.x) || !file.read_int(at.y) || !file.read_short(at.rotation) ||
        !file.read_short(at.mirror_flags) || !file.read_quoted(wanted, NAME_FIELD - 1))
        return 0;
    placement = at;
    object_size = SIZE;
    // For markers and for files below version 200 the line ends with the name, so the definition
    // has to come from the libraries. Later files list the members as well.
    if (kind == MARKER || file.version() < 200) {
        definition = found_or_reported(wanted);
        return 1;
    }
    int16_t count = 0;
    if (!file.read_short(count) || count < 0) return 0;
    PTRARRAYOF<GOBJECT> members;
    for (int16_t i = 0; i < count; ++i)
        if (GOBJECT* g = read_gobject_text(file)) members.insert(g, -1);
    // The members come scaled into length units, so the origin must be too; the instance
    // itself is scaled by the reader afterwards.
    TRANSFORM origin = at;
    origin.scale(file.unit_factor(), 1);
    // The members were written in placed coordinates, so the new definition is given the origin
    // they are relative to.
    auto* made = new SYMBOL(wanted, origin, members);
    definition = static_cast<SYMBOL*>(symbol_cache.add_unique(made));
    if (definition == nullptr) definition = found_or_reported(wanted);
    return 1;
}

void GSYMBOL::write_text(REGIONWRITER& file) const {
    if (kind == MARKER) {
        file.printf("MARKER %d %d %d %d ", placement.x, placement.y, placement.rotation,
                    placement.mirror_flags);
        file.write_quoted(name());
        file.printf("\n");
        return;
    }
    SYMBOL::VISIT visit(definition);
    // A definition met again inside itself is written without members.
    const int32_t count = definition != nullptr && visit.entered() ? definition->members.count() : 0;
    file.printf("SYMBOL %d %d %d %d ", placement.x, placement.y, placement.rotation, placement.mirror_flags);
    file.write_quoted(name());
    file.printf(" %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        // Each member is placed on a clone, so the shared definition stays in its own frame.
        std::unique_ptr<GOBJECT> member(definition->members[i]->clone(1));
        member->transform(placement);
        member->write_text(file);
    }
}

// Markers are not excluded here as they are in add_to_path: the members of a marker's definition
// yield shapes too.
void GSYMBOL::make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t, SHAPELIST& shapes) const {
    if (definition == nullptr) return;
    const SYMBOL::VISIT visit(definition);
    if (!visit.entered()) return;
    TRANSFORM at = placement;
    at.compose(t);
    for (int32_t i = 0; i < definition->members.count(); ++i)
        definition->members[i]->make_drc_shapes(shape_kind, layers, at, shapes);
}
