/*
 * Gives layout objects their shared behaviour: tagging, moving, drawing, hit testing, and joining
 * or leaving the design. Much of it goes through get_pins, which reports no pins here, so a
 * derived class that overrides it inherits the pin handling. The members changed, dirty and
 * erase_pending carry work from the methods that alter an object to later passes;
 * collect_redraw_area uses the last two. Many other methods just answer that the object has
 * nothing of the kind, and a derived class overrides those it supports.
 */
#include "layout/layoutobject.h"

#include <cstring>

#include "core/stream.h"
#include "core/usermsg.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/objectlist.h"
#include "layout/padstyle.h"
#include "layout/strategy.h"

LAYOUTOBJECT::LAYOUTOBJECT() {
    // The link points back at this very object, so it holds only for the address the object was
    // built at.
    link.object = this;
}

LAYOUTOBJECT::~LAYOUTOBJECT() = default;

void LAYOUTOBJECT::validate() {
    untag();
}

void LAYOUTOBJECT::untag() {
    // Only a real change asks for a redraw. The pins are looked through even when the object is
    // untagged, as single pins may carry the tag.
    if (tagged) dirty = 1;
    tagged = 0;
    PADREC* pins = nullptr;
    int32_t n = 0;
    get_pins(pins, n);
    for (int32_t i = 0; pins != nullptr && i < n; ++i)
        if (pins[i].flags & PAD_TAGGED) {
            dirty = 1;
            pins[i].flags = (pins[i].flags | PAD_REDRAW) & ~PAD_TAGGED;
        }
}

void LAYOUTOBJECT::tag() {
    if (!tagged) dirty = 1;
    tagged = 1;
    PADREC* pins = nullptr;
    int32_t n = 0;
    get_pins(pins, n);
    for (int32_t i = 0; pins != nullptr && i < n; ++i) {
        // Only pins not yet tagged are marked for redrawing, so this test must come before the
        // flag is set.
        if (!(pins[i].flags & PAD_TAGGED)) pins[i].flags |= PAD_REDRAW;
        pins[i].flags |= PAD_TAGGED;
    }
}

int LAYOUTOBJECT::hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) {
    // Label before pin before body, so the smaller targets win over the body around them. The
    // distance is set only for a label or pin; after a 1 or 0 it keeps the caller's value.
    if (label_at(layer, x, y) != nullptr) {
        distance = 0;
        return 4;
    }
    if (pin_at(layer, x, y) != nullptr) {
        distance = 0;
        return 2;
    }
    if (layers.intersects(layer) && body_bounds().contains_xy(x, y)) return 1;
    return 0;
}

LABEL* LAYOUTOBJECT::label_at(LAYERSET, int32_t, int32_t) {
    return nullptr;
}

void LAYOUTOBJECT::status_text_at(int32_t, int32_t, int32_t, char*, int) {}

const char* LAYOUTOBJECT::get_property(const char*) {
    return nullptr;
}

int LAYOUTOBJECT::get_kind_and_layers(int32_t&, LAYERSET&) {
    return 0;
}

// The centre is filled in for callers that need some point, but the 0 says it is no real
// placement, and set_placement then moves nothing.
int LAYOUTOBJECT::get_placement(TRANSFORM& out) {
    POINT c = body_bounds().centre();
    out = {c.x, c.y, 0, 0};
    return 0;
}

// An override must return nonzero as well as set the pointer: attach and detach go by the result,
// while the loops elsewhere go by the pointer and count.
int LAYOUTOBJECT::get_pins(PADREC*& first, int32_t& count) {
    first = nullptr;
    count = 0;
    return 0;
}

int LAYOUTOBJECT::get_handles(PTRARRAY&) {
    return 0;
}

int LAYOUTOBJECT::get_fanout_slot(void**&) {
    return 0;
}

int LAYOUTOBJECT::get_pin_netlist_info(const PADREC*, NETLISTPART*&, GATE*&, int&, int&) {
    return 0;
}

int LAYOUTOBJECT::describe_pin(const PADREC*, char*, int, char*, int) {
    return 0;
}

int LAYOUTOBJECT::get_force_vector(FORCEVECTOR*&) {
    return 0;
}

int LAYOUTOBJECT::list_property_names(STRINGLIST&) {
    return 0;
}

int LAYOUTOBJECT::get_power_plane(NET&, LAYERSET&) {
    return 0;
}

void LAYOUTOBJECT::attach() {
    // Puts the object in the list and binds its pins to the copper store; detach undoes both.
    object_list.add(this);
    PADREC* pins = nullptr;
    int32_t n = 0;
    if (get_pins(pins, n)) copper_store.bind_pins(pins, n);
    changed = 1;
}

int LAYOUTOBJECT::detach() {
    object_list.remove(this);
    PADREC* pins = nullptr;
    int32_t n = 0;
    if (get_pins(pins, n)) {
        // Each pin drops its zone attachments before the copper store unbinds it.
        for (int32_t i = 0; i < n; ++i)
            pins[i].detach_zone(nullptr);
        copper_store.unbind_pins(pins, n);
    }
    changed = 1;
    // Keeps the last drawn extent due for erasing. The object itself is not deleted here.
    erase_pending = 1;
    return 1;
}

void LAYOUTOBJECT::set_placement(LAYERSET layer, const TRANSFORM& t) {
    // Stays the identity when the object reports no placement, so the layer step below then flips
    // nothing.
    TRANSFORM change{0, 0, 0, 0};
    TRANSFORM current;
    if (get_placement(current)) {
        // Turn and mirror about the reported point; the base does not move the object.
        current.inverse(change);
        // The inverse takes the present placement away and the compose puts the new rotation and
        // mirror at the same point. Unmirrored, going from 900 to 1800 leaves a turn of 900 about
        // that point. The x and y of t are not used.
        change.compose(TRANSFORM{current.x, current.y, t.rotation, t.mirror_flags});
        move_by(change);
    }
    PADREC* pins = nullptr;
    int32_t n = 0;
    get_pins(pins, n);
    if (flippable) {
        // A flippable object takes its layers from the change and ignores the layer argument; any
        // other object and its pins are put on the given layer outright.
        layers.transform(change);
        for (int32_t i = 0; pins != nullptr && i < n; ++i)
            pins[i].flip_layers(change);
    } else {
        layers = layer;
        for (int32_t i = 0; pins != nullptr && i < n; ++i)
            pins[i].layers = layer;
    }
}

int LAYOUTOBJECT::edit_at_point(int, int32_t, int32_t, int32_t, int, int, POINT) {
    return 0;
}

int LAYOUTOBJECT::move_handle(EDITHANDLE&) {
    return 0;
}

void LAYOUTOBJECT::copy_to_layer(LAYERSET) {}

void LAYOUTOBJECT::duplicate(int32_t, int32_t) {}

// Transforms the pins only; a derived class with other geometry has to move that itself.
int LAYOUTOBJECT::move_by(TRANSFORM t) {
    PADREC* pins = nullptr;
    int32_t n = 0;
    get_pins(pins, n);
    for (int32_t i = 0; pins != nullptr && i < n; ++i)
        pins[i].transform(t);
    // The old extent is to be erased and the new one worked out and drawn.
    changed = erase_pending = dirty = 1;
    return 1;
}

int LAYOUTOBJECT::apply_graphic_style(const GSTYLE&) {
    return 1;
}

void LAYOUTOBJECT::set_units(int32_t) {}

void LAYOUTOBJECT::collect_redraw_area(BOX& erase, BOX& redraw) {
    if (erase_pending) {
        // Must come before get_bounds overwrites the extent, which still holds the area last
        // collected. An object moved twice between two passes is thus erased where it was last
        // shown. The dirty flag is left set here.
        erase.unite(extent);
        erase_pending = 0;
    }
    if (dirty) {
        get_bounds(extent, BOUNDS_ALL);
        redraw.unite(extent);
    }
}

void LAYOUTOBJECT::net_changed(NET) {
    changed = 0;
}

void LAYOUTOBJECT::update_after_change(BOX&, BOX&) {
    changed = 0;
}

void LAYOUTOBJECT::draw(DVC& device, int mode) {
    // Later passes draw over earlier ones: fills lie below the pads, and the top pass above both.
    draw_fill_pass(device, mode);
    draw_pad_pass(device, mode);
    draw_top_pass(device, mode);
}

void LAYOUTOBJECT::draw_fill_pass(DVC&, int) {}

void LAYOUTOBJECT::draw_pad_pass(DVC& device, int mode) {
    if ((mode & DRAW_MODE_MASK) == DRAW_OUTLINE_VIEW) return;
    PADREC* pins = nullptr;
    int32_t n = 0;
    get_pins(pins, n);
    for (int32_t i = 0; pins != nullptr && i < n; ++i)
        pins[i].draw(device, mode);
}

void LAYOUTOBJECT::draw_top_pass(DVC&, int) {}

int LAYOUTOBJECT::edit_properties(LAYERSET, int32_t, int32_t) {
    // An object without a property form tells the user so by message, and the 0 reports no change.
    error_by_id(3083);
    return 0;
}

int LAYOUTOBJECT::add_to_package(PTRARRAY&, PTRARRAY*, PTRARRAY&, PTRARRAY&, PTRARRAY&) {
    return 0;
}

int LAYOUTOBJECT::add_to_symbol(PTRARRAY&, PTRARRAY&) {
    return 0;
}

int LAYOUTOBJECT::add_outline_segment(LAYERSET, PATH&) {
    return 0;
}

void LAYOUTOBJECT::refresh_text_styles() {}

int LAYOUTOBJECT::style_changed(STYLE*) {
    return 0;
}

int LAYOUTOBJECT::split_by_polygon(LAYERSET, const POLYGON&, PTRARRAY&) {
    return 0;
}

int LAYOUTOBJECT::merge_with(LAYERSET, const POLYGON&, LAYOUTOBJECT*) {
    return 0;
}

int LAYOUTOBJECT::symbol_replaced(SYMBOL*, SYMBOL*) {
    return 0;
}

int LAYOUTOBJECT::package_replaced(PACKAGE*, PACKAGE*) {
    return 0;
}

void LAYOUTOBJECT::collect_used_library_items(STRINGLIST&, STRINGLIST&) {}

void LAYOUTOBJECT::trace_from_track(TRACK*, PTRARRAY&, PTRARRAY&) {}

void LAYOUTOBJECT::trace_from_pad(PADREC*, PTRARRAY&, PTRARRAY&) {}

void LAYOUTOBJECT::track_replaced(TRACK*, TRACK*) {}

void LAYOUTOBJECT::pad_replaced(PADREC*, PADREC*) {}

void LAYOUTOBJECT::mark_island_by_track(TRACK*) {}

void LAYOUTOBJECT::mark_island_by_pad(PADREC*) {}

void LAYOUTOBJECT::clear_netlist_link(SORTEDARRAY*) {}

void LAYOUTOBJECT::add_clearance_shapes(SHAPELIST& shapes) {
    PADREC* pins = nullptr;
    int32_t n = 0;
    get_pins(pins, n);
    for (int32_t i = 0; pins != nullptr && i < n; ++i)
        pins[i].add_clearance_shapes(shapes);
}

void LAYOUTOBJECT::add_as_zone_obstacle(int, const POLYGON&, int32_t, int, PTRARRAY&) {}

void LAYOUTOBJECT::read_binary(STREAM&) {}

void LAYOUTOBJECT::write_binary(STREAM& stream) {
    stream.putc(254);
}

void LAYOUTOBJECT::resolve_references(const PTRARRAY*, const PTRARRAY&) {}

void LAYOUTOBJECT::write_dsn_structure(DSNWRITER&) {}

void LAYOUTOBJECT::write_dsn_placement(DSNWRITER&, int) {}

void LAYOUTOBJECT::write_dsn_image(DSNWRITER&, int) {}

PADREC* LAYOUTOBJECT::pin_at(LAYERSET layer, int32_t x, int32_t y) {
    PADREC* pins = nullptr;
    int32_t n = 0;
    get_pins(pins, n);
    // Where pins overlap, the first in pin order wins. The pointer leads to the pin record itself,
    // not to a copy.
    for (int32_t i = 0; pins != nullptr && i < n; ++i)
        if (pins[i].hit_test(layer, x, y)) return &pins[i];
    return nullptr;
}

int LAYOUTOBJECT::has_reference(const char* name) {
    // The base get_property answers null, so an object without a reference matches no name. The
    // comparison regards case.
    const char* ref = get_property("REF");
    return ref != nullptr && name != nullptr && std::strcmp(ref, name) == 0;
}

// The sign of the index chooses the job. From 0 up, records[0] is copied over that pin. Below 0,
// nothing is copied: -3 asks whether one of records[0] to records[2] lies exactly on a pin and
// shares a layer with it.
int LAYOUTOBJECT::update_pin(int32_t index, const PADREC* records) {
    PADREC* pins = nullptr;
    int32_t n = 0;
    get_pins(pins, n);
    // Set before the checks, so the object is redrawn even when the answer is 0.
    erase_pending = dirty = 1;
    if (records == nullptr || pins == nullptr) return 0;
    if (index >= 0) {
        if (index >= n) return 0;
        pins[index].copy(records[0]);
        // Set after the copy, so the pin belongs to this object whatever the record said.
        pins[index].owner = this;
        pins[index].flags |= PAD_OWNED;
        return 1;
    }
    const int32_t m = -index;
    for (int32_t k = 0; k < m; ++k)
        for (int32_t i = 0; i < n; ++i)
            if (records[k].x == pins[i].x && records[k].y == pins[i].y &&
                records[k].layers.intersects(pins[i].layers))
                return 1;
    return 0;
}

void LAYOUTOBJECT::release_pins(PADREC* first, int32_t count) {
    if (first == nullptr || count <= 0) return;
    // An object attached to its own pins (a component grouping pins of one name) leaves them:
    // the next refresh tells the attached objects of deleted pads, and this one is going.
    for (int32_t i = 0; i < count; ++i)
        first[i].detach_zone(this);
    // The connections to these pins go first, while the copper store has not yet released the
    // records.
    connection_list.remove_for_pads(first, count);
    copper_store.release_pins(first, count);
}

BOX LAYOUTOBJECT::body_bounds() {
    BOX b;
    get_bounds(b, BOUNDS_BODY);
    return b;
}
