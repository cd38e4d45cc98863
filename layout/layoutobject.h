#pragma once
// The common base of everything placed on the board apart from the copper store's own tracks,
// free pads and vias: components, free pad objects, graphics, bitmaps, dimensions, script
// blocks, zones and design-check markers. It holds the flags that drive selection, redraw and
// undo, the layer set and the cached extent, and 63 virtual operations (in the order below)
// through which the editor, the renderer, the file readers and writers, the tracer, the router
// and the design check treat every kind alike.
//
// An object's pins are one run of consecutive PADRECs of the copper store, owned by the object:
// each carries PAD_OWNED and points back to it. get_pins reports the run; the base operations
// that touch pins walk it.
#include <cstdint>

#include "core/box.h"
#include "core/dlist.h"
#include "core/layerset.h"
#include "core/transform.h"
#include "layout/net.h"

class DVC;
class LABEL;
class NETLISTPART;
class PACKAGE;
class PATH;
class POLYGON;
class PTRARRAY;
class SHAPELIST;
class REGIONREADER;
class REGIONWRITER;
class DSNWRITER;
class SORTEDARRAY;
class STREAM;
class STRINGLIST;
class STYLE;
class SYMBOL;
class ZONE;
class LAYOUTOBJECT;
struct EDITHANDLE;
struct FORCEVECTOR;
struct GATE;
struct GSTYLE;
struct PADREC;
struct TRACK;

// The object list's link of an object: the list links the node, and the node names its object.
struct OBJECTLINK : DLISTLINK {
    LAYOUTOBJECT* object = nullptr;
};

// Modes of get_bounds.
enum : int {
    BOUNDS_ALL = 0,       // body, pins and labels: what redraw uses
    BOUNDS_BODY = 1,      // what hit tests, box selection and placement use
    BOUNDS_WITH_PINS = 3, // body and pins without labels (pick-and-place)
};

// Selection classes of get_kind_and_layers.
enum : int32_t {
    SELECT_COMPONENT_NETLIST = 0,
    SELECT_COMPONENT = 1,
    SELECT_ZONE = 4,
    SELECT_FREE_PAD = 16, // + the pad style's type code
    SELECT_GRAPHIC =
        32, // 32 line, 33 box, 34 circle, 35 arc or curve, 36 polyline or path, 37 text, 38 symbol, 39 marker
    SELECT_DIMENSION = 40,
    SELECT_BITMAP = 48,
};

class LAYOUTOBJECT {
public:
    LAYOUTOBJECT();
    LAYOUTOBJECT(const LAYOUTOBJECT&) = delete;
    LAYOUTOBJECT& operator=(const LAYOUTOBJECT&) = delete;

    // ---- Virtual operations, in slot order ----
    virtual ~LAYOUTOBJECT();
    virtual void validate();
    virtual void untag();
    // Score 4 label, 2 pin, 1 body, 0 miss; the distance may be lowered.
    virtual int hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance);
    virtual LABEL* label_at(LAYERSET layer, int32_t x, int32_t y);
    // The status text for the point under the pointer (zones).
    virtual void status_text_at(int32_t x, int32_t y, int32_t distance, char* buffer, int size);
    virtual const char* get_property(const char* name);
    // 1 when the object takes part in filtered selection.
    virtual int get_kind_and_layers(int32_t& selection_class, LAYERSET& layers);
    // 1 when the object has a placement of its own; the base writes the centre of its body with
    // rotation and mirror 0 and answers 0.
    virtual int get_placement(TRANSFORM& out);
    virtual int get_pins(PADREC*& first, int32_t& count);
    virtual int get_handles(PTRARRAY& handles);
    virtual int get_fanout_slot(void**& slot);
    virtual int get_pin_netlist_info(const PADREC* pin, NETLISTPART*& part, GATE*& gate, int& position,
                                     int& swap_group);
    // Short name "REF:PIN" and the long status text of one of its pins; buffers may be null.
    virtual int describe_pin(const PADREC* pin, char* short_name, int short_size, char* long_text,
                             int long_size);
    virtual int get_force_vector(FORCEVECTOR*& out);
    virtual int list_property_names(STRINGLIST& names);
    virtual int get_power_plane(NET& net, LAYERSET& layer);
    virtual void attach();
    virtual int detach();
    virtual void set_placement(LAYERSET layer, const TRANSFORM& t);
    virtual int edit_at_point(int handle, int32_t x, int32_t y, int32_t tolerance, int operation,
                              int modifiers, POINT board);
    virtual int move_handle(EDITHANDLE& handle);
    virtual void copy_to_layer(LAYERSET layer);
    virtual void duplicate(int32_t dx, int32_t dy);
    virtual int move_by(TRANSFORM t);
    virtual int apply_graphic_style(const GSTYLE& style);
    // 100000 millimetres, 2540 thou.
    virtual void set_units(int32_t unit);
    virtual void collect_redraw_area(BOX& erase, BOX& redraw);
    virtual void net_changed(NET net);
    virtual void update_after_change(BOX& erase, BOX& redraw);
    virtual BOX& get_bounds(BOX& out, int mode) = 0;
    // The three passes in order.
    virtual void draw(DVC& device, int mode);
    virtual void draw_fill_pass(DVC& device, int mode);
    // Unless the mode is 3, every pin through PADREC::draw.
    virtual void draw_pad_pass(DVC& device, int mode);
    virtual void draw_top_pass(DVC& device, int mode);
    // Runs the object's property form; 1 when it changed. The base reports error 3083.
    virtual int edit_properties(LAYERSET layer, int32_t x, int32_t y);
    // Making a package from the board: the marker list, the eight graphics lists (by package
    // layer slot), the pin rows, the tracks and the property texts collect the object's parts.
    virtual int add_to_package(PTRARRAY& markers, PTRARRAY* graphics, PTRARRAY& pins, PTRARRAY& tracks,
                               PTRARRAY& texts);
    virtual int add_to_symbol(PTRARRAY& markers, PTRARRAY& graphics);
    virtual int add_outline_segment(LAYERSET layer, PATH& path);
    virtual void refresh_text_styles();
    virtual int style_changed(STYLE* style);
    virtual int split_by_polygon(LAYERSET layer, const POLYGON& polygon, PTRARRAY& pieces);
    // Merges the object into another of its kind on the layer (zones), with the polygon that
    // asked for it; 1 when handled.
    virtual int merge_with(LAYERSET layer, const POLYGON& clip, LAYOUTOBJECT* other);
    virtual int symbol_replaced(SYMBOL* old_symbol, SYMBOL* new_symbol);
    virtual int package_replaced(PACKAGE* old_package, PACKAGE* new_package);
    virtual void collect_used_library_items(STRINGLIST& packages, STRINGLIST& symbols);
    // The tracer entered an attached pad or track: append the other items the object joins
    // to it, through PADREC::trace_visit and TRACK::trace_visit.
    virtual void trace_from_track(TRACK* track, PTRARRAY& found_pads, PTRARRAY& found_tracks);
    virtual void trace_from_pad(PADREC* pad, PTRARRAY& found_pads, PTRARRAY& found_tracks);
    // An attached record was replaced (new one) or released (null).
    virtual void track_replaced(TRACK* old_track, TRACK* new_track);
    virtual void pad_replaced(PADREC* old_pad, PADREC* new_pad);
    // An attached item was tagged by COPPERSTORE::tag_connected.
    virtual void mark_island_by_track(TRACK* track);
    virtual void mark_island_by_pad(PADREC* pad);
    // Before a netlist import: per class, relink to a new part of the table or drop pin nets.
    virtual void clear_netlist_link(SORTEDARRAY* parts);
    // The object's clearance shapes; the base: those of every pin (PADREC::add_clearance_shapes,
    // which leaves tagged pins out).
    virtual void add_clearance_shapes(SHAPELIST& shapes);
    // The object as an obstacle of a zone being generated on the layer (zones only): the
    // outline of that zone, the growth it asks for (its clearance and half its pen), whether
    // this object comes after it in the object list, and the obstacle list (OBSTACLEs).
    virtual void add_as_zone_obstacle(int layer, const POLYGON& outline, int32_t growth, int later,
                                      PTRARRAY& obstacles);
    virtual int read_region(REGIONREADER& reader) = 0;
    virtual void write_region(REGIONWRITER& writer) = 0;
    virtual void read_binary(STREAM& stream);
    // The base writes the single type byte 254 (an object that is not stored).
    virtual void write_binary(STREAM& stream);
    // After a file or snapshot is read: turn numbers into pointers. The pad lists are the pins
    // and the free pads in file order, the tracks likewise.
    virtual void resolve_references(const PTRARRAY* pad_lists, const PTRARRAY& tracks);
    // The outside autorouter's design description: the object's structure clauses (planes),
    // its placement and its image; the counter names objects without a reference.
    virtual void write_dsn_structure(DSNWRITER& writer);
    virtual void write_dsn_placement(DSNWRITER& writer, int counter);
    virtual void write_dsn_image(DSNWRITER& writer, int counter);

    // ---- Non-virtual operations ----
    void tag();
    // The first own pin whose shape holds the point on that layer, or null.
    PADREC* pin_at(LAYERSET layer, int32_t x, int32_t y);
    // get_property("REF") equals the name exactly.
    int has_reference(const char* name);
    // index >= 0: copies the record into that pin; -n: 1 when any of the n records meets a pin
    // at the same position on a common layer. Both mark the object for redraw.
    int update_pin(int32_t index, const PADREC* records);
    // Takes the pins' connections out of the ratsnest and releases the records in the copper
    // store (marked deleted). Destructors of objects with pins call it.
    void release_pins(PADREC* first, int32_t count);
    BOX body_bounds();

    static LAYOUTOBJECT* from_link(DLISTLINK* node) {
        return node != nullptr ? static_cast<OBJECTLINK*>(node)->object : nullptr;
    }

    // ---- Fields, in declaration order ----
    OBJECTLINK link;
    int32_t locked = 0;
    int32_t flippable = 0;
    int32_t tagged = 0;
    int32_t erase_pending = 0;
    int32_t dirty = 1;
    int32_t zone_scratch = 0;
    int32_t mark = 0;
    int32_t changed = 0;
    LAYERSET layers;
    BOX extent;
    int32_t file_number = 0;
};
