/*
 * Carries out the work of a pad record: placing it, testing hits, linking it to attached objects,
 * and reading and writing it. Changes of geometry are reported to the copper store through
 * pad_moved, while flags note what has to be erased, redrawn or reconnected until refresh() turns
 * them into areas and notifications. The style is held as an index and looked up on use; the
 * lookup may give null, so each user has a fallback. The attachment list is a chain of nodes that
 * belongs to the record and points to objects it does not own.
 */
#include "layout/padrec.h"

#include <cstdio>
#include <cstring>

#include "core/closeststate.h"
#include "core/ptrarray.h"
#include "core/stream.h"
#include "layout/connectionlist.h"
#include "layout/coordio.h"
#include "layout/copperstore.h"
#include "layout/layoutfile.h"
#include "layout/layoutobject.h"
#include "layout/nettable.h"
#include "layout/padstyle.h"
#include "layout/strategy.h"
#include "layout/styletable.h"

// Zeroes the record without freeing anything, so it must not be called on a pad that still has
// attachments. The orientation packs two values: 0x00010384 gives rotation 900 and mirror 1.
void PADREC::init(int side_layer, int32_t px, int32_t py, uint32_t rotation_and_mirror,
                  uint16_t style_index) {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    // Has to be set before style_object(), which looks the style up by this index.
    style = style_index;
    const PADSTYLE* s = style_object();
    layers = s != nullptr ? s->side_layers(side_layer) : LAYERSET(static_cast<uint32_t>(side_layer));
    x = px;
    y = py;
    rotation = static_cast<uint16_t>(rotation_and_mirror & 0xFFFF);
    mirror = static_cast<uint16_t>(rotation_and_mirror >> 16);
    flags = PAD_OWNED;
    copper_store.pad_moved(this);
}

// Takes over everything, including flags, owner and net, except the attachment list, whose nodes
// would otherwise have two owners.
void PADREC::copy(const PADREC& other) {
    ATTACHMENT* keep = attachments;
    std::memcpy(static_cast<void*>(this), &other, sizeof *this);
    attachments = keep;
    copper_store.pad_moved(this);
}

// Takes layers and style along with the position; net, flags, owner and attachments stay.
void PADREC::copy_placement(const PADREC& other) {
    layers = other.layers;
    style = other.style;
    x = other.x;
    y = other.y;
    rotation = other.rotation;
    mirror = other.mirror;
    mark_redraw();
    copper_store.pad_moved(this);
}

void PADREC::set_net(NET new_net) {
    // Compares pointers, not text, which relies on equal names sharing one interned string.
    if (new_net == net) return;
    net = new_net;
    flags |= PAD_NET_CHANGED | PAD_CHANGED;
}

TRANSFORM PADREC::placement() const {
    return {x, y, static_cast<int16_t>(rotation), static_cast<int16_t>(mirror)};
}

void PADREC::set_placement(const TRANSFORM& t) {
    x = t.x;
    y = t.y;
    // The remainder keeps the sign of the dividend, so negative angles are lifted into 0 to 3599:
    // -900 becomes 2700, and 3700 becomes 100.
    int r = t.rotation % 3600;
    if (r < 0) r += 3600;
    rotation = static_cast<uint16_t>(r);
    mirror = static_cast<uint16_t>(t.mirror_flags & 3);
    copper_store.pad_moved(this);
}

// Pushes at the head without looking for duplicates; an object added twice needs two removals.
void attachment_add(ATTACHMENT*& list, LAYOUTOBJECT* object) {
    list = new ATTACHMENT{object, list};
}

// Walks the links rather than the nodes, so the head needs no special case. Removes the first
// match only.
bool attachment_remove(ATTACHMENT*& list, LAYOUTOBJECT* object) {
    for (ATTACHMENT** link = &list; *link != nullptr; link = &(*link)->next)
        if ((*link)->object == object) {
            ATTACHMENT* node = *link;
            *link = node->next;
            delete node;
            return true;
        }
    return false;
}

// With a successor the nodes are spliced in front of its list, not freed: taken A, B and successor
// C give A, B, C. An empty taken list leaves the successor unchanged.
void attachments_release(ATTACHMENT* taken, ATTACHMENT** successor) {
    if (successor != nullptr) {
        ATTACHMENT** end = &taken;
        while (*end != nullptr)
            end = &(*end)->next;
        *end = *successor;
        *successor = taken;
        return;
    }
    while (taken != nullptr) {
        ATTACHMENT* next = taken->next;
        delete taken;
        taken = next;
    }
}

void PADREC::attach_zone(LAYOUTOBJECT* object) {
    if (object != nullptr) attachment_add(attachments, object);
}

// Null detaches everything through detach_all; a given object is just unlinked, without a
// pad_replaced call.
void PADREC::detach_zone(LAYOUTOBJECT* object) {
    if (object == nullptr)
        detach_all(nullptr);
    else
        attachment_remove(attachments, object);
}

void PADREC::detach_all(PADREC* replacement) {
    attachments_hand_over(attachments,
                          replacement != nullptr && replacement != this ? &replacement->attachments : nullptr,
                          [&](LAYOUTOBJECT* object) { object->pad_replaced(this, replacement); });
}

PADSTYLE* PADREC::style_object() const {
    return pad_styles.pad(style);
}

int32_t PADREC::drill_margin_radius() const {
    const PADSTYLE* s = style_object();
    return s != nullptr ? s->drill_margin_radius() : DRILL_MARGIN;
}

int PADREC::hit_test(LAYERSET query, int32_t px, int32_t py) const {
    if (!layers.intersects(query)) return 0;
    const PADSTYLE* s = style_object();
    if (s == nullptr) return 0;
    POINT p{px, py};
    // Undoes the pad's placement on the point, so the style can test its shape unrotated at the
    // origin.
    p.unplace({x, y}, static_cast<int16_t>(rotation), mirror);
    return s->hit_test(p.x, p.y);
}

void PADREC::transform(const TRANSFORM& t) {
    // The whole placement moves (position, rotation and mirror), so that pads turn with their
    // object.
    TRANSFORM p = placement();
    // Composed on a copy and stored through set_placement, which brings the rotation back into
    // range. The layers are not touched; flip_layers does that.
    p.compose(t);
    set_placement(p);
    mark_redraw();
}

void PADREC::flip_layers(const TRANSFORM& t) {
    const PADSTYLE* s = style_object();
    // A stack with a hole takes its copper layers from the style whatever the side, so a flip does
    // not move it to other layers.
    if (s != nullptr && s->is_stack() && s->has_hole())
        layers = s->copper_layers(LAYERSET_ALL_COPPER);
    else
        layers.transform(t);
}

BOX PADREC::extent_of(int mode) const {
    const PADSTYLE* s = style_object();
    BOX b = s != nullptr ? s->bounds(placement()) : BOX::raw(x, y, x, y);
    if (mode == BOUNDS_WITH_PINS) {
        if (const STRATEGY* strategy = strategy_for_net(net))
            b.inflate(strategy->clearance[CLEAR_PAD_PAD] / 2);
    }
    return b;
}

void PADREC::refresh(BOX& erase, BOX& draw) {
    // Must run before the redraw step, which overwrites extent; the old area would otherwise never
    // be erased.
    if (flags & PAD_ERASE) {
        erase.unite(extent);
        if (flags & PAD_CHANGED) copper_store.grow_layer_extents(extent, layers);
        flags &= ~PAD_ERASE;
    }
    if (flags & PAD_REDRAW) {
        extent = extent_of(BOUNDS_ALL);
        draw.unite(extent);
        // Released pins have lost their owner.
        if (owner != nullptr && is_owned()) owner->dirty = 1;
    }
    // After a redraw extent is the new one, so a moved pad grows the layer extents by both its old
    // and its new area.
    if (flags & PAD_CHANGED) {
        copper_store.grow_layer_extents(extent, layers);
        connection_list.mark_net_dirty(net);
    }
    if (is_deleted())
        detach_all(nullptr);
    else if (!is_tagged() && ((flags & PAD_HIGHLIGHT) || (net != nullptr && net == net_void())))
        copper_store.flagged_pads.insert(this, -1);
    // Cleared last, since the steps above still test PAD_CHANGED.
    flags &= ~(PAD_NET_CHANGED | PAD_CHANGED);
}

int PADREC::hover_text(POINT pointer, int32_t distance, char* buffer, int size) const {
    if (!(flags & PAD_DRAWN) || buffer == nullptr || size <= 0) return 0;
    // A distance of 0 asks for a default reach of half the shorter side: an extent of 400 by 100
    // gives 50.
    if (distance == 0) {
        int32_t w = extent.x2 - extent.x1, h = extent.y2 - extent.y1;
        distance = (w < h ? w : h) / 2;
    }
    CLOSESTSTATE closest{pointer, pointer};
    int found = 0;
    if (!closest_try_point(centre(), found, closest, distance)) return 0;
    if (is_owned() && owner != nullptr) return owner->describe_pin(this, nullptr, 0, buffer, size);
    const PADSTYLE* s = style_object();
    std::snprintf(buffer, static_cast<size_t>(size), "Net - %s, Style - %s", net_text(net),
                  s != nullptr ? s->name() : "<NONE>");
    return 1;
}

// Returns the style index whether or not the style matched.
int32_t PADREC::touch_if_style(const PADSTYLE* s) {
    if (s != nullptr && style_object() == s) mark_redraw();
    return style;
}

// A null zone marks the start of a trace: the pad is neither recorded nor marked, so it can still
// be recorded when reached from a zone. Otherwise PAD_VISITED ends loops, and the zone the trace
// came from is skipped.
void PADREC::trace_visit(LAYOUTOBJECT* zone, PTRARRAY& found_pads, PTRARRAY& found_tracks) {
    if (zone != nullptr) {
        if (flags & PAD_VISITED) return;
        flags |= PAD_VISITED;
        found_pads.insert(this, -1);
    }
    for (ATTACHMENT* a = attachments; a != nullptr; a = a->next)
        if (a->object != zone) a->object->trace_from_pad(this, found_pads, found_tracks);
}

void PADREC::tell_zones_tagged() {
    for (ATTACHMENT* a = attachments; a != nullptr; a = a->next)
        a->object->mark_island_by_pad(this);
}

// Returns 1 only when the state changes, and only then asks for a redraw.
int PADREC::set_tagged(int tag) {
    bool was = is_tagged();
    if (was == (tag != 0)) return 0;
    if (tag)
        flags |= PAD_TAGGED;
    else
        flags &= ~PAD_TAGGED;
    mark_redraw();
    return 1;
}

namespace {
// File flag bits and the pad flags they stand for.
constexpr struct {
    uint8_t bit;
    uint32_t flag;
} record_flags[] = {{0x1, PAD_OWNED}, {0x2, PAD_COPPER}, {0x4, 0x1000}, {0x8, 0x2000}};
} // namespace

// The order of fields must match read_record. Flags outside the table are not saved; PAD_OWNED
// with PAD_COPPER gives 0x3. The name follows only when the net marker is 1.
int PADREC::write_record(STREAM& stream) const {
    uint8_t bits = 0;
    for (const auto& f : record_flags)
        if (flags & f.flag) bits |= f.bit;
    STREAMFIELDS out(stream);
    out.int32(static_cast<int32_t>(layers.value));
    out.int16(static_cast<int16_t>(style));
    out.byte(bits);
    out.int32(x);
    out.int32(y);
    out.int16(static_cast<int16_t>(rotation));
    out.int16(static_cast<int16_t>(mirror));
    out.int32(net != nullptr ? 1 : 0);
    if (net != nullptr) out.string(net);
    return out.flush();
}

// The fixed fields go into locals first, so a short stream returns 0 with the record unchanged.
// Flags are only added, never cleared, so the record should start zeroed, as in
// PADOBJECT::read_binary.
int PADREC::read_record(STREAM& stream, int32_t unit_factor) {
    int32_t px = 0, py = 0, has_net = 0;
    int16_t style_index = 0, rot = 0, mir = 0;
    LAYERSET layer_set;
    if (!read_file_layerset(stream, layer_set) || !stream_read_int16(stream, &style_index)) return 0;
    const int bits = stream.getc();
    if (bits < 0 || !stream_read_int32(stream, &px) || !stream_read_int32(stream, &py) ||
        !stream_read_int16(stream, &rot) || !stream_read_int16(stream, &mir) ||
        !stream_read_int32(stream, &has_net))
        return 0;
    layers = layer_set;
    style = static_cast<uint16_t>(style_index);
    if (record_form(stream).format < 362) {
        // Older files: bit 2 marks copper, bit 1 the zone-connection code.
        if (bits & 0x1) flags |= PAD_OWNED;
        if (bits & 0x4) flags |= PAD_COPPER;
        if (bits & 0x2) flags |= PAD_ZONE_CODE;
    } else {
        for (const auto& f : record_flags)
            if (bits & f.bit) flags |= f.flag;
    }
    if (unit_factor < 1) unit_factor = 1;
    // A factor above 1 also means coarser angles: a stored 90 becomes 900. The products are formed
    // in 64 bits.
    TRANSFORM t{static_cast<int32_t>(static_cast<int64_t>(px) * unit_factor),
                static_cast<int32_t>(static_cast<int64_t>(py) * unit_factor),
                static_cast<int16_t>(unit_factor > 1 ? rot * 10 : rot), mir};
    set_placement(t);
    net = nullptr;
    if (has_net != 0) {
        char name[256];
        stream_read_string(name, stream);
        // Interning gives a pointer that outlives the local buffer and can be compared by set_net.
        net = net_table.intern(name);
    }
    return 1;
}
