#pragma once
// A placed instance of a symbol definition (kind 6), or a marker (kind 8): an instance of a
// definition whose name begins with "$". The instance refers to its definition, which lives
// in the design's symbol cache; it does not own it.
#include "layout/gobject.h"

class GSYMBOL : public GOBJECT {
public:
    static constexpr int32_t SIZE = 52;
    // The binary record: fixed length, the name field.
    static constexpr int32_t RECORD_SIZE = 48;
    static constexpr int NAME_FIELD = 20;

    // For the factories: kind 6 or 8, no definition yet.
    explicit GSYMBOL(uint16_t kind_code = SYMBOL_INSTANCE);
    GSYMBOL(const TRANSFORM& at, SYMBOL* symbol);

    GOBJECT* clone(int compact_copy) const override;
    // The definition's bounds (its own members only) through the placement.
    BOX& bounds(BOX& out) const override;
    int hit_test(POINT p, int32_t& best) const override;
    int get_placement(TRANSFORM& out) const override;
    int is_symbol(const char* name, TRANSFORM* at, SYMBOL** symbol) const override;
    void transform(const TRANSFORM& t) override;
    void draw(const TRANSFORM& t, DVC& device, int32_t colour) const override;
    void explode_into(const STRINGLIST* keep, PTRARRAY& list, const TRANSFORM& t) const override;
    int add_to_path(PATH& path, const TRANSFORM& t, int direction) const override;
    void replace_symbol(SYMBOL* old_symbol, SYMBOL* new_symbol) override;
    void collect_used(STRINGLIST& symbols, PTRARRAY& styles) const override;
    void write_binary(RECORDBUF& buffer) const override;
    void read_binary(RECORDBUF& reader) override;
    void read_legacy(RECORDBUF& reader) override;
    void scale(int32_t numerator, int32_t denominator) override;
    int read_text(REGIONREADER& file) override;
    void write_text(REGIONWRITER& file) const override;
    void make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t,
                         SHAPELIST& shapes) const override;

    const char* name() const;

    TRANSFORM placement{0, 0, 0, 0};
    SYMBOL* definition = nullptr; // not owned
};

// The definition of the name from the symbol cache, loaded from the symbol libraries when
// needed; null when it is in neither.
SYMBOL* find_symbol(const char* name);
// The definition of the name, or an empty one made under that name and added to the cache.
SYMBOL* find_or_make_symbol(const char* name);
