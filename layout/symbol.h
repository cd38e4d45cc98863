#pragma once
// A named list of graphics kept in symbol coordinates: a part of the symbol libraries, placed
// on the board through symbol instances. Names beginning with "$" are markers ("$MKRORIGIN",
// "$MKRMISSING" and the reference and value markers of packages).
#include <cstdint>

#include "core/box.h"
#include "core/ptrarray.h"
#include "core/transform.h"
#include "layout/gobject.h"
#include "layout/libitem.h"

class DVC;
class STRINGLIST;
struct NAMEDGSTYLE;

class SYMBOL : public LIBITEM {
public:
    explicit SYMBOL(const char* name);
    // The graphics are moved into symbol coordinates by the inverse of the origin and taken
    // over; the list is left empty.
    SYMBOL(const char* name, const TRANSFORM& origin, PTRARRAY& graphics);
    ~SYMBOL() override;

    // The preview: all members fitted into the view.
    void draw(const TRANSFORM& placement, DVC* view) override;
    int write(STREAM& stream) override;
    int read(STREAM& stream) override;

    // Members that are symbol instances are left out of the bounds, hit tests and drawing.
    BOX& bounds(BOX& out) const;
    int hit_test(POINT p, int32_t& best) const;
    int find_instance(const char* name, TRANSFORM* placement, SYMBOL** definition) const;
    void draw(const TRANSFORM& t, DVC& device, int32_t colour) const;
    void replace_symbol(SYMBOL* old_symbol, SYMBOL* new_symbol);
    void explode(const STRINGLIST* keep, PTRARRAY& list, const TRANSFORM& t) const;
    void collect_used(STRINGLIST& symbols, PTRARRAY& styles) const;
    void set_style(NAMEDGSTYLE* parent);

    // Owned members.
    PTRARRAYOF<GOBJECT> members;
};
