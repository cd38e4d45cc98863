#pragma once
// The 2-D drawing primitive: a line, box, circle, arc or Bézier curve, polyline, path, text, or
// a placed symbol or marker. Graphics stand on the board only inside a graphic layout object,
// in a package's layer lists or as members of a symbol. Every graphic carries its own line and
// fill style and answers the 25 virtual operations below, in slot order.
#include <cstdint>

#include "core/box.h"
#include "core/point.h"
#include "core/transform.h"
#include "output/gstyle.h"

class DVC;
class PATH;
class PTRARRAY;
class RECORDBUF;
class STREAM;
class STRINGLIST;
class SYMBOL;
struct EDITHANDLE;

class GOBJECT {
public:
    // Kind codes (the binary and text records name them).
    enum : uint16_t {
        LINE = 0,
        BOX_KIND = 1,
        CIRCLE = 2,
        BEZIER = 3, // arcs are stored as Bézier curves
        TEXT = 4,
        POLYLINE = 5,
        SYMBOL_INSTANCE = 6,
        PATH_KIND = 7,
        MARKER = 8,
    };

    GOBJECT(uint16_t kind_code, int32_t size);
    GOBJECT(const GOBJECT&) = default;
    GOBJECT& operator=(const GOBJECT&) = default;

    // ---- Virtual operations, in slot order ----
    virtual ~GOBJECT();                             // 0
    virtual GOBJECT* clone(int compact_copy) const; // 1
    virtual GOBJECT* compact();                     // 2
    virtual BOX& bounds(BOX& out) const = 0;        // 3
    // 1 when hit; best (in/out) is the distance to beat.
    virtual int hit_test(POINT p, int32_t& best) const; // 4
    virtual int get_placement(TRANSFORM& out) const;    // 5
    virtual int get_handles(PTRARRAY& handles) const;   // 6
    virtual int edit_handle(const EDITHANDLE& handle, int32_t x, int32_t y, int32_t tolerance, int operation,
                            int modifiers); // 7
    // Symbol instances: the name matches (or none is given); the placement and definition are
    // delivered where asked.
    virtual int is_symbol(const char* name, TRANSFORM* placement, SYMBOL** definition) const;    // 8
    virtual int move_handle(const EDITHANDLE& handle);                                           // 9
    virtual int reserved_slot();                                                                 // 10
    virtual void transform(const TRANSFORM& t) = 0;                                              // 11
    virtual void draw(const TRANSFORM& t, DVC& device, int32_t colour) const = 0;                // 12
    virtual int edit_style();                                                                    // 13
    virtual void explode_into(const STRINGLIST* keep, PTRARRAY& list, const TRANSFORM& t) const; // 14
    virtual int add_to_path(PATH& path, const TRANSFORM& t, int direction) const;                // 15
    virtual void replace_symbol(SYMBOL* old_symbol, SYMBOL* new_symbol);                         // 16
    // The symbols used and the graphic styles followed.
    virtual void collect_used(STRINGLIST& symbols, PTRARRAY& styles) const; // 17
    virtual void write_binary(RECORDBUF& buffer) const;                     // 18
    virtual void read_binary(RECORDBUF& reader);                            // 19
    virtual void read_legacy(RECORDBUF& reader);                            // 20
    virtual void scale(int32_t numerator, int32_t denominator);             // 21
    virtual void read_text(STREAM& file);                                   // 22
    virtual void write_text(STREAM& file) const;                            // 23
    // The design-check and routing shapes of the graphic placed by the transform.
    virtual void make_drc_shapes(int shape_kind, int32_t value, const TRANSFORM& t,
                                 PTRARRAY& shapes) const = 0; // 24

    int get_kind(int32_t& out) const {
        out = kind;
        return 1;
    }

    // ---- The common header ----
    int32_t object_size; // bytes of header and body in use
    uint16_t kind;
    GSTYLE style;
};

// The factories of binary records, text records and records of old libraries.
GOBJECT* read_gobject_record(RECORDBUF& reader);
GOBJECT* read_gobject_text(STREAM& file);
GOBJECT* read_legacy_gobject(RECORDBUF& reader);
