#pragma once
// One pad or via of the copper store: a plain record kept in the store's pad pool, never
// freed singly (it is marked deleted and its chunk released once all its records are). The
// pins of a layout object are one run of consecutive records that it owns. Files hold these
// records field by field (the layout file's own form); this in-memory layout is not stored.
#include <cstdint>

#include "core/box.h"
#include "core/layerset.h"
#include "core/transform.h"
#include "layout/net.h"

class DVC;
class LAYOUTOBJECT;
class PADSTYLE;
class PTRARRAY;
class SHAPELIST;
class STREAM;

// An object attached to a pad or track (a zone, or a component grouping pins of one name),
// newest first.
struct ATTACHMENT {
    LAYOUTOBJECT* object;
    ATTACHMENT* next;
};

// The attachment lists of pads and tracks.
void attachment_add(ATTACHMENT*& list, LAYOUTOBJECT* object);
// Removes the first node of the object; false when there is none.
bool attachment_remove(ATTACHMENT*& list, LAYOUTOBJECT* object);
// Puts the nodes of a list taken off its pad or track onto the front of `*successor`, or
// frees them when there is no successor.
void attachments_release(ATTACHMENT* taken, ATTACHMENT** successor);
// Empties the list, telling each object (`tell(object)`), then releases the nodes. The list is
// taken first: the objects told may detach themselves meanwhile.
template <class TELL> void attachments_hand_over(ATTACHMENT*& list, ATTACHMENT** successor, TELL tell) {
    ATTACHMENT* taken = list;
    list = nullptr;
    for (ATTACHMENT* a = taken; a != nullptr; a = a->next)
        tell(a->object);
    attachments_release(taken, successor);
}

// Pad flag bits.
enum : uint32_t {
    PAD_OWNED = 0x1,        // a pin of a layout object (owner set)
    PAD_DELETED = 0x2,      // the pool's deleted test
    PAD_MARKED = 0x4,       // absorbed into a committed route, or a via deleted at a point
    PAD_TAGGED = 0x8,       // selected
    PAD_REDRAW = 0x10,      // extent to be recomputed and the pad drawn
    PAD_ERASE = 0x20,       // the old extent to be erased
    PAD_CHANGED = 0x40,     // per-layer extents and the net's ratsnest to be brought up to date
    PAD_NET_CHANGED = 0x80, // the net changed
    PAD_VISITED = 0x100,    // visited by the connectivity tracer
    PAD_DRAWN = 0x200,      // drawn in the normal pass; only such pads answer hover queries
    PAD_FANOUT = 0x400,     // fan-out pin (autorouter)
    PAD_COPPER = 0x800,     // track ends bound to it, or copper reaches it (ratsnest grouping)
    PAD_ZONE_CODE = 0x3000, // zone-connection code (zones)
    PAD_HIGHLIGHT = 0x4000, // highlighted (kept on the store's flagged pad list)
    // A redraw request.
    PAD_MARK_REDRAW = PAD_CHANGED | PAD_ERASE | PAD_REDRAW,
};

struct PADREC {
    LAYERSET layers;
    uint16_t style; // index into the pad style table
    int32_t x, y;
    uint16_t rotation; // tenths of a degree
    uint16_t mirror;   // bit 0 mirrors x, bit 1 y
    BOX extent;        // cached drawn extent
    uint32_t flags;
    NET net;                 // null: no net
    LAYOUTOBJECT* owner;     // set only with PAD_OWNED
    ATTACHMENT* attachments; // owned nodes
    int32_t group;           // ratsnest grouping scratch; -1 while ungrouped
    uint32_t work;           // work word of the router and the zone engine
    int32_t number;          // reference number while a file or snapshot is written or read

    // Zeroes the record (attachments are not freed: only for fresh or dropped records); layers
    // from the style for the side of the given layer (top unless it is a bottom layer); position,
    // rotation and mirror from the word (rotation in bits 0-15, mirror in 16-31); style; owned.
    void init(int side_layer, int32_t px, int32_t py, uint32_t rotation_and_mirror, uint16_t style_index);
    // Every field of another record, attachments excepted (the caller decides who keeps them).
    void copy(const PADREC& other);
    // Layers, style, position, rotation and mirror of another record; marked for redraw.
    void copy_placement(const PADREC& other);
    void set_net(NET new_net);

    TRANSFORM placement() const;
    void set_placement(const TRANSFORM& t);

    void attach_zone(LAYOUTOBJECT* object);
    // Unlinks the object's node; a null object detaches all.
    void detach_zone(LAYOUTOBJECT* object);
    // Tells every attached object (LAYOUTOBJECT::pad_replaced) and hands the list to the
    // replacement, or drops it.
    void detach_all(PADREC* replacement);

    // The pad style, or null when the index lies beyond the pad style table.
    PADSTYLE* style_object() const;
    int32_t drill_margin_radius() const;
    int hit_test(LAYERSET query, int32_t px, int32_t py) const;
    void transform(const TRANSFORM& t);
    void flip_layers(const TRANSFORM& t);
    // The style's extent at the placement; mode 3 grows it by half the pad-to-pad clearance of
    // the net's strategy.
    BOX extent_of(int mode) const;
    void refresh(BOX& erase, BOX& draw);
    void draw(DVC& device, int mode);
    void draw_highlight(DVC& device, int mode);
    // The status text when the pointer rests near the pad (distance 0: half the smaller side of
    // its extent); 1 when a text was written.
    int hover_text(POINT pointer, int32_t distance, char* buffer, int size) const;
    // Marks the pad for redraw when it uses the style; the record's style index.
    int32_t touch_if_style(const PADSTYLE* style);

    // The tracer: called by a zone, an item not yet visited is marked and appended; then every
    // attached object other than the caller continues the trace.
    void trace_visit(LAYOUTOBJECT* zone, PTRARRAY& found_pads, PTRARRAY& found_tracks);
    void tell_zones_tagged();
    // The pad's clearance shapes (copperclearance.cpp): nothing when tagged or for a style
    // beyond the table; the style's shapes with the net's strategy unless the pad stands only
    // on the drill layer; and for a pin whose drilled style misses some copper layer, its hole
    // as an edge of every copper layer.
    void add_clearance_shapes(SHAPELIST& shapes) const;

    // The pad record of layout files, field by field: int32 layer set, int16 style index, a
    // flags byte (bit 0 owned, bits 1-3 the flags 0x800, 0x1000, 0x2000), the placement (int32
    // x, y, int16 rotation, mirror), int32 1 and the net's name when it has one, else int32 0.
    // 1 when everything was written.
    int write_record(STREAM& stream) const;
    // Reads that form into the record (the style index as stored; the caller remaps it). Every
    // coordinate is multiplied by the unit factor; a factor above 1 also gives rotations in
    // degrees. A net name the net table lacks is added to it. 0 when the stream ended early.
    int read_record(STREAM& stream, int32_t unit_factor);

    bool is_deleted() const { return (flags & PAD_DELETED) != 0; }
    bool is_owned() const { return (flags & PAD_OWNED) != 0; }
    bool is_tagged() const { return (flags & PAD_TAGGED) != 0; }
    POINT centre() const { return {x, y}; }
    void mark_redraw() { flags |= PAD_MARK_REDRAW; }
    // Sets or clears the tag; a changed tag marks the pad for redraw. 1 when it changed.
    int set_tagged(int tagged);
};
