#pragma once
// The 2-D drawing primitive: a line, box, circle, arc or Bézier curve, polyline, path, text, or
// a placed symbol or marker. Graphics stand on the board only inside a graphic layout object,
// in a package's layer lists or as members of a symbol. Every graphic carries its own line and
// fill style and answers the 25 virtual operations below, in slot order.
//
// The object size is the number of bytes of header and body a graphic of the stored 32-bit
// layout uses: the records carry it and count their bodies in it. In memory each class holds
// its fields as members and copies itself with its copy constructor.
#include <cstdint>

#include "core/box.h"
#include "core/layerset.h"
#include "core/point.h"
#include "core/transform.h"
#include "output/gstyle.h"

class DVC;
class PATH;
class PTRARRAY;
class RECORDBUF;
class SHAPELIST;
class REGIONREADER;
class REGIONWRITER;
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
    // The header's share of the object size, and the version of the records written.
    static constexpr int32_t HEADER_SIZE = 36;
    static constexpr int RECORD_VERSION = 2;
    // The most int32 values a generic record body holds (a polyline's count and 256 points).
    static constexpr int32_t MAX_VALUES = 513;
    // The inherit mask (with the attach bit) of a graphic made without a style.
    static constexpr uint16_t NO_STYLE_FLAGS = 0x7F80;
    // Messages: no handle editing, no style form, a symbol not found, the style form's title.
    enum : int {
        MSG_NO_HANDLE_EDIT = 57600,
        MSG_NO_STYLE_FORM = 57601,
        MSG_SYMBOL_MISSING = 57602,
        MSG_STYLE_TITLE = 57728
    };

    // The object size of a freshly made graphic of the kind, which is also the most its
    // records may fill; 0 for a kind outside the table.
    static int32_t class_size(int kind_code);

    // Without a style: all zero, with the inherit mask 0x7F80.
    GOBJECT(uint16_t kind_code, int32_t size);
    // With the named graphic style of the design (as without one when there is no such style).
    GOBJECT(uint16_t kind_code, int32_t size, const char* style_name);
    GOBJECT(const GOBJECT&) = default;
    GOBJECT& operator=(const GOBJECT&) = default;

    // ---- Virtual operations, in slot order ----
    virtual ~GOBJECT();                                 // 0
    virtual GOBJECT* clone(int compact_copy) const = 0; // 1
    virtual GOBJECT* compact();                         // 2
    virtual BOX& bounds(BOX& out) const = 0;            // 3
    // 1 when hit; best (in/out) is the distance to beat and becomes the distance found.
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
    // The symbols used (by name) and the graphic styles followed (each NAMEDGSTYLE once).
    virtual void collect_used(STRINGLIST& symbols, PTRARRAY& styles) const; // 17
    // Appends the record. Readers take the record at the read position; a record that does
    // not hold what it claims raises RECORDBUF::DAMAGED.
    virtual void write_binary(RECORDBUF& buffer) const;         // 18
    virtual void read_binary(RECORDBUF& reader);                // 19
    virtual void read_legacy(RECORDBUF& reader);                // 20
    virtual void scale(int32_t numerator, int32_t denominator); // 21
    // The rest of a region-file record after its keyword: 1 when taken, 0 when refused (a
    // count beyond what the class holds, a missing or damaged value).
    virtual int read_text(REGIONREADER& file);         // 22
    virtual void write_text(REGIONWRITER& file) const; // 23
    // The clearance shapes of the graphic placed by the transform, of the shape kind (SHAPE_*:
    // SHAPE_OCCUPANCY asks for the areas graphics take up) on the layers; open figures are
    // segments of the line width. The base: nothing for SHAPE_OCCUPANCY, else a filled rectangle
    // of its bounds.
    virtual void make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t,
                                 SHAPELIST& shapes) const; // 24

    int get_kind(int32_t& out) const {
        out = kind;
        return 1;
    }
    // Half the line width, by which the bounds are widened.
    int32_t half_width() const { return style.width / 2; }

    // ---- The common header ----
    int32_t object_size; // bytes of header and body in use
    uint16_t kind;
    GSTYLE style;

protected:
    // The body as the int32 values of the generic records, in order; the count is answered.
    // Classes with records of their own answer 0.
    virtual int32_t body_values(int32_t* out) const;
    // Takes n values of a generic record (missing ones are 0); the class keeps its own limits
    // and sets its object size.
    virtual void set_body_values(const int32_t* values, int32_t n);

    // The widened box.
    BOX& widened(BOX& box) const;
    static void add_handle(PTRARRAY& handles, int32_t index, POINT position, int32_t colour, int32_t cursor);
    // The old-library record at the read position (16-bit length) and its length.
    static const uint8_t* take_legacy_record(RECORDBUF& reader, int32_t* length);
    static int32_t value_at(const int32_t* values, int32_t n, int32_t i) { return i < n ? values[i] : 0; }
    // Runs the graphic-style form on the style; area offers the fill settings too.
    int run_style_form(const char* display_name, int area);
    // The header record a graphic writes before its body: where it starts in the buffer.
    int32_t begin_record(RECORDBUF& buffer, int32_t size_field, int with_style) const;
    static void end_record(RECORDBUF& buffer, int32_t start);
};

// The factories of binary records, text records and records of old libraries. A record of a
// kind or keyword outside their tables gives no graphic (the record is passed over).
GOBJECT* read_gobject_record(RECORDBUF& reader);
GOBJECT* read_gobject_text(REGIONREADER& file);
GOBJECT* read_legacy_gobject(RECORDBUF& reader);

// The keyword of a kind in the generic text records ("LINE" ... "SYMBOL"), or null.
const char* gobject_keyword(int kind_code);
