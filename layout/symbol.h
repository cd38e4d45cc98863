#pragma once
// A named list of graphics kept in symbol coordinates: a part of the symbol libraries, placed
// on the board through symbol instances. Names beginning with "$" are markers ("$MKRORIGIN",
// "$MKRMISSING" and the reference and value markers of packages).
//
// A definition may hold instances of other definitions, and a damaged or crafted file can
// make one hold itself; every walk through nested definitions enters them through VISIT,
// which refuses a definition already being walked on this thread and nesting beyond
// MAX_NESTING, so such a cycle ends instead of recursing without end.
#include <cstdint>

#include "core/box.h"
#include "core/ptrarray.h"
#include "core/transform.h"
#include "core/units.h"
#include "layout/gobject.h"
#include "layout/libitem.h"

class DVC;
class LIBCACHE;
class LIBSET;
class RECORDBUF;
class STRINGLIST;
struct NAMEDGSTYLE;

class SYMBOL : public LIBITEM {
public:
    static constexpr int MAX_NESTING = 32;
    // The unit factor of the members of old libraries' symbols (whole thou and degrees).
    static constexpr int32_t OLD_UNITS = 10 * LENGTH_MIL;
    // Colour word of nested instances in the preview.
    static constexpr int32_t PREVIEW_NESTED_COLOUR = 0x07C00000;
    static constexpr int32_t PREVIEW_MARGIN = 50 * LENGTH_MIL;

    explicit SYMBOL(const char* name);
    // The graphics are moved into symbol coordinates by the inverse of the origin and taken
    // over; the list is left empty.
    SYMBOL(const char* name, const TRANSFORM& origin, PTRARRAY& graphics);
    ~SYMBOL() override;

    // The creator of the symbol cache.
    static LIBITEM* create(const char* name);

    // The preview: all members fitted into the view.
    void draw(const TRANSFORM& placement, DVC* view) override;
    // The body as one block (its stream form in libraries and the design).
    int write(STREAM& stream) override;
    int read(STREAM& stream) override;
    // The body appended to a buffer, and read at a buffer's read position: the old form from
    // a buffer with 16-bit lengths. A body that does not hold what it claims raises
    // RECORDBUF::DAMAGED; members of unknown kinds are passed over.
    void write(RECORDBUF& buffer) const;
    void read(RECORDBUF& reader);

    // Members that are symbol instances are left out of the bounds, hit tests and drawing.
    BOX& bounds(BOX& out) const;
    int hit_test(POINT p, int32_t& best) const;
    int find_instance(const char* name, TRANSFORM* placement, SYMBOL** definition) const;
    void draw(const TRANSFORM& t, DVC& device, int32_t colour) const;
    void replace_symbol(SYMBOL* old_symbol, SYMBOL* new_symbol);
    void explode(const STRINGLIST* keep, PTRARRAY& list, const TRANSFORM& t) const;
    void collect_used(STRINGLIST& symbols, PTRARRAY& styles) const;
    void set_style(NAMEDGSTYLE* parent);
    void append(GOBJECT* member);
    void clear();

    // Enters a definition for a walk through nested definitions; entered() is false when
    // the walk must not go into it.
    class VISIT {
    public:
        explicit VISIT(const SYMBOL* symbol);
        ~VISIT();
        VISIT(const VISIT&) = delete;
        VISIT& operator=(const VISIT&) = delete;
        bool entered() const { return entered_; }
        // Whether a walk could enter the definition now.
        static bool can_enter(const SYMBOL* symbol);

    private:
        bool entered_;
    };

    // Owned members.
    PTRARRAYOF<GOBJECT> members;
};

// The symbol libraries and the design's cache of symbol definitions.
extern LIBSET symbol_libraries;
extern LIBCACHE symbol_cache;
