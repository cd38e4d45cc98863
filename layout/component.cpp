/*
 * Stands one package on the board as a layout object: the package's pins are copied through the
 * placement into a run of pads from the copper store, and two labels go with them. The
 * constructors and read_region share build(), which ends in lay_pins(); read_binary and duplicate
 * fill the same fields from stored or copied pins instead. attach() then ties the component to its
 * netlist part and nets, joins pins of equal name and lays the package's tracks as routes owned by
 * the component, and detach() takes these ties and tracks away. The netlist part points back at
 * one component, so several methods test that pointer before clearing it. Pins, labels and routes
 * hold board coordinates, while silk is kept in the package and placed each time it is drawn, hit
 * or written.
 */
#include "layout/component.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/errortrap.h"
#include "core/recordbuf.h"
#include "core/stream.h"
#include "core/strfuncs.h"
#include "core/stringlist.h"
#include "core/units.h"
#include "layout/connectionlist.h"
#include "layout/coordio.h"
#include "layout/copperstore.h"
#include "layout/designstyles.h"
#include "layout/dsnwriter.h"
#include "layout/layerpen.h"
#include "layout/layoutfile.h"
#include "layout/layouthooks.h"
#include "layout/libcache.h"
#include "layout/msgtext.h"
#include "layout/netlistpart.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padstyle.h"
#include "layout/pinname.h"
#include "layout/regionfile.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "layout/route.h"
#include "layout/symbol.h"
#include "layout/textblock.h"
#include "layout/track.h"
#include "output/dvc.h"
#include "output/gstyle.h"

namespace {

constexpr int MSG_NETLIST_COMPONENT = 5121;
constexpr int MSG_OLD_REGION_PACKAGE = 6409;
// How far below the component the package-name marker of a package made from it goes.
constexpr int32_t NAME_MARKER_DROP = LENGTH_INCH / 10;

int32_t layer_colour(int layer, int mode) {
    return LAYERSET(static_cast<uint32_t>(layer)).colour(mode);
}

// True when exactly one of the two low mirror bits is set. With both set (3) the two mirrorings
// amount to a half turn, so the item stays on its own side and this gives false.
bool is_mirrored(const TRANSFORM& t) {
    return (t.mirror_flags & 3) == 1 || (t.mirror_flags & 3) == 2;
}

// Walks the pad's attachment chain; group_pins() uses it to avoid attaching the same pin to the
// component twice.
bool attached_to(const PADREC& pad, const LAYOUTOBJECT* object) {
    for (const ATTACHMENT* a = pad.attachments; a != nullptr; a = a->next)
        if (a->object == object) return true;
    return false;
}

// Does not return. read_binary calls it only before it touches the component's own fields, so a
// bad record leaves those as they were.
[[noreturn]] void damaged(const char* what) {
    ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged component record: %s.", what);
}

// Flags a pin keeps when it is copied into a new run.
constexpr uint32_t PIN_COPY_KEEPS = PAD_FANOUT | PAD_ZONE_CODE;

} // namespace

// The other constructors run this first, and duplicate() starts from it and fills in the fields
// itself.
COMPONENT::COMPONENT() {
    flippable = 1;
    layers = LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK));
}

// A null part gives empty texts and no package, hence no pins. The part is stored before build()
// because lay_pins() takes the nets from its pin map; the part's pointer back to the component is
// left for attach().
COMPONENT::COMPONENT(NETLISTPART* netlist_part, LAYERSET layer, const TRANSFORM& t) : COMPONENT() {
    part = netlist_part;
    build(part != nullptr ? part->reference : "", part != nullptr ? part->value : "",
          part != nullptr ? part->package : nullptr, layer, t);
}

COMPONENT::COMPONENT(const char* reference, const char* value, PACKAGE* pkg, LAYERSET layer,
                     const TRANSFORM& t)
    : COMPONENT() {
    build(reference, value, pkg, layer, t);
}

// The layer decides nothing but the side: whatever counts as bottom becomes bottom silk, the rest
// top silk. With a null package, package_name is left alone, so a caller that knows the name has
// to store it afterwards, as read_region does.
void COMPONENT::build(const char* reference, const char* value, PACKAGE* pkg, LAYERSET layer,
                      const TRANSFORM& t) {
    layers = LAYERSET(static_cast<uint32_t>(layer.is_bottom() ? LAYER_BOTTOM_SILK : LAYER_TOP_SILK));
    placement = t;
    package = pkg;
    // The package supplies the starting labels when there is one; otherwise they take the design's
    // reference and value text styles.
    if (package != nullptr) {
        str_copy_limited(package_name, package->name(), sizeof package_name - 1);
        package->init_labels(reference_label, value_label);
    } else {
        take_text_parent(reference_label.style, design_text_style(REFERENCE_TEXT_STYLE));
        take_text_parent(value_label.style, design_text_style(VALUE_TEXT_STYLE));
    }
    // The labels go through the same placement as the pins, so this has to follow the choice of
    // starting labels above.
    reference_label.transform(placement, 1);
    value_label.transform(placement, 1);
    reference_label.set_text(reference);
    value_label.set_text(value);
    // Last, since it reads the package, the placement and the part set before it.
    lay_pins();
}

// The part may meanwhile point at another component, for instance a duplicate attached later, so
// the pointer is cleared only while it still names this one.
COMPONENT::~COMPONENT() {
    release_pins(pins, pin_count);
    if (part != nullptr && part->component == this) part->component = nullptr;
}

// The stored name stands in while no package is bound, so a component whose package was not found
// still writes the right name to a file.
const char* COMPONENT::package_text() const {
    return package != nullptr ? package->name() : package_name;
}

// Replaces the pin pointer without releasing an earlier run, so the caller must have none or must
// have released it, as read_region does before build().
void COMPONENT::lay_pins() {
    pin_count = package != nullptr ? package->pin_count : 0;
    pins = pin_count > 0 ? copper_store.alloc_pads(pin_count) : nullptr;
    for (int32_t i = 0; i < pin_count; ++i) {
        const PADREC placed = package->placed_pin(i, placement);
        pins[i].copy(placed);
        // Every new pin starts without attachments and outside any group; group_pins() makes the
        // attachments once the whole run exists.
        pins[i].attachments = nullptr;
        pins[i].flags = PAD_OWNED | PAD_MARK_REDRAW;
        pins[i].owner = this;
        pins[i].group = -1;
        // The part's map may be shorter than the package. With 8 package pins and a map of 6, pins
        // 6 and 7 keep the net that came with the placed pad.
        if (part != nullptr && part->pin_map != nullptr && i < part->pin_count)
            pins[i].net = part->pin_map[i].net;
    }
}

// Works by pointer range, as the pins are one contiguous run: the address pins + 3 gives 3. Null,
// a pad of another object or a component without pins gives -1, which the callers treat as "not
// mine".
int32_t COMPONENT::pin_index(const PADREC* pin) const {
    if (pin == nullptr || pins == nullptr || pin < pins || pin >= pins + pin_count) return -1;
    return static_cast<int32_t>(pin - pins);
}

// The result is either the package's own string or the caller's buffer, so it must not be kept
// beyond the life of that buffer. Index 0 without a name reads "1".
const char* COMPONENT::pin_text(int32_t index, char* buffer, int size) const {
    // A pin the package does not describe (a package missing from the cache) goes by number.
    const char* name = package != nullptr ? package->pin_name(index) : nullptr;
    if (name != nullptr) return name;
    std::snprintf(buffer, static_cast<size_t>(size), "%d", static_cast<int>(index + 1));
    return buffer;
}

// Attaches to the component each pin that shares its name with another pin. With the names GND,
// VCC, GND, pins 0 and 2 are attached and pin 1 is not. Needs the package for the names, and does
// nothing without one.
void COMPONENT::group_pins() {
    if (package == nullptr) return;
    for (int32_t i = 0; i < pin_count; ++i) {
        const char* name = package->pin_name(i);
        // Skipping pins already attached lets this run again on the same pins, as when attach()
        // follows one of the readers.
        if (name == nullptr || attached_to(pins[i], this)) continue;
        for (int32_t j = 0; j < pin_count; ++j) {
            const char* other = package->pin_name(j);
            if (j != i && other != nullptr && std::strcmp(name, other) == 0) {
                pins[i].attach_zone(this);
                break;
            }
        }
    }
}

// Copies each track of the package into a route in board coordinates. The routes do not follow a
// later change of placement by themselves; set_placement() deletes them and calls this again.
void COMPONENT::lay_copper() {
    if (package == nullptr) return;
    for (int32_t k = 0; k < package->tracks.count(); ++k) {
        const auto* t = static_cast<const TRACK*>(package->tracks.at(k));
        // The layer is put through the placement as well as the points, so that a component on the
        // other side gets its copper there.
        LAYERSET on(static_cast<uint32_t>(t->layer));
        on.transform(placement);
        const auto layer = static_cast<int32_t>(on.value);
        ROUTE route(0, 0);
        // The owner is what delete_owned_tracks(this) goes by in detach() and set_placement(), so
        // it is set before the route is committed.
        route.owner = this;
        const POINT* v = t->vertices();
        // A track of n segments has n + 1 vertices, hence the inclusive bound.
        for (int32_t i = 0; i <= t->segments; ++i) {
            POINT p = v[i];
            p.transform(placement);
            route.append_vertex(p.x, p.y, layer, t->style, nullptr);
        }
        // Angles are in tenths of a degree, so square ends are kept at multiples of 90 degrees:
        // 2700 passes, 450 does not and leaves the ends unmarked.
        if ((t->flags & TRACK_SQUARE) && placement.rotation % 900 == 0) {
            route.mark_end(0, ROUTE_SQUARE_START);
            route.mark_end(1, ROUTE_SQUARE_END);
        }
        route.commit(0, 0);
    }
}

// ---- Queries ----

int COMPONENT::hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) {
    // A tagged component asked about one whole side is also tested on all copper layers, so its
    // pins can be hit whichever copper they lie on. The results are 4 for a label, 2 for a pin, 1
    // for silk and 0 for nothing, tried in that order, so a label over a pin wins.
    if (tagged && (layer.value == LAYERSET_TOP_SIDE || layer.value == LAYERSET_BOTTOM_SIDE))
        layer = LAYERSET(layer.value | LAYERSET_ALL_COPPER);
    if (label_at(layer, x, y) != nullptr) {
        distance = 0;
        return 4;
    }
    if (pin_at(layer, x, y) != nullptr) {
        distance = 0;
        return 2;
    }
    if (package == nullptr || !layer.intersects(layers)) return 0;
    POINT p{x, y};
    // Silk is stored in package coordinates, so the point is taken back through the inverse
    // placement instead of placing every graphic. Labels and pins were tested above in board
    // coordinates.
    TRANSFORM inverse{0, 0, 0, 0};
    placement.inverse(inverse);
    p.transform(inverse);
    // The top-silk list lies on the bottom when the component is mirrored.
    const int on_layer[2] = {flipped() ? LAYER_BOTTOM_SILK : LAYER_TOP_SILK,
                             flipped() ? LAYER_TOP_SILK : LAYER_BOTTOM_SILK};
    for (int list = PACKAGE_TOP_SILK; list <= PACKAGE_BOTTOM_SILK; ++list) {
        const SYMBOL* s = package->layers[list];
        if (s == nullptr || !layer.has_layer(on_layer[list])) continue;
        // The silk test works on a copy of the caller's distance, so a miss leaves the caller's
        // value unchanged.
        int32_t d = distance;
        if (s->hit_test(p, d)) {
            distance = d;
            return 1;
        }
    }
    return 0;
}

// The component's layers decide for both labels, not the side a label itself is mirrored to. Where
// the two overlap, the reference wins.
LABEL* COMPONENT::label_at(LAYERSET layer, int32_t x, int32_t y) {
    if (!layer.intersects(layers)) return nullptr;
    if (reference_label.hit_test({x, y})) return &reference_label;
    if (value_label.hit_test({x, y})) return &value_label;
    return nullptr;
}

// The fixed names are tried first, so a part property called "VALUE" or "PACKAGE" is not reached.
// Null means an unknown name or a missing part; the label texts are pointers into the component
// and change with it.
const char* COMPONENT::get_property(const char* name) {
    if (name == nullptr) return nullptr;
    if (std::strcmp(name, "PID") == 0 || std::strcmp(name, "REF") == 0 || std::strcmp(name, "NAME") == 0)
        return reference_label.text;
    if (std::strcmp(name, "VAL") == 0 || std::strcmp(name, "VALUE") == 0) return value_label.text;
    if (std::strcmp(name, "PACKAGE") == 0) return package_text();
    if (std::strcmp(name, "DEVICE") == 0) return part != nullptr ? part->device : nullptr;
    if (std::strcmp(name, "ELECTRA_REF") == 0) return electra_reference;
    if (std::strcmp(name, "ELECTRA_LIB") == 0) return electra_library;
    if (part == nullptr) return nullptr;
    // The property list ignores case; property names here are matched exactly.
    for (int32_t i = 0; i < part->properties.count(); ++i)
        if (std::strcmp(part->properties.name_at(i), name) == 0) return part->properties.value_at(i);
    return nullptr;
}

int COMPONENT::get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) {
    selection_class = part != nullptr ? SELECT_COMPONENT_NETLIST : SELECT_COMPONENT;
    layer_set = LAYERSET(on_bottom() ? LAYERSET_BOTTOM_SIDE : LAYERSET_TOP_SIDE);
    return 1;
}

// Reports the centre of the pins rather than the package origin, with rotation and mirroring
// unchanged. A pin box from (0, 0) to (1000, 2000) placed unturned at (10000, 0) gives (10500,
// 1000). Without pins the origin itself is returned.
int COMPONENT::get_placement(TRANSFORM& out) {
    out = placement;
    if (package == nullptr || package->pin_count == 0) return 1;
    BOX b;
    POINT c = package->pin_box(b).centre();
    c.transform(placement);
    out.x = c.x;
    out.y = c.y;
    return 1;
}

int COMPONENT::get_pins(PADREC*& first, int32_t& count) {
    first = pins;
    count = pin_count;
    return pin_count > 0;
}

int COMPONENT::get_fanout_slot(void**& slot) {
    slot = &fanout;
    return 1;
}

// The part is handed out even when the pin has no entry in its map and the result is 0; gate,
// position and swap group are then left untouched, so callers must test the result before reading
// them.
int COMPONENT::get_pin_netlist_info(const PADREC* pin, NETLISTPART*& netlist_part, GATE*& gate, int& position,
                                    int& swap_group) {
    const int32_t i = pin_index(pin);
    if (i < 0) return 0;
    netlist_part = part;
    if (part == nullptr || part->pin_map == nullptr || i >= part->pin_count) return 0;
    gate = part->pin_map[i].gate;
    position = part->pin_map[i].position;
    swap_group = part->pin_map[i].swap_group;
    return 1;
}

// Either output may be null or of size 0 and is then skipped. The short form joins reference and
// pin, such as "U1:14"; a pad that is not one of this component's gives 0 and writes nothing.
int COMPONENT::describe_pin(const PADREC* pin, char* short_name, int short_size, char* long_text,
                            int long_size) {
    const int32_t i = pin_index(pin);
    if (i < 0) return 0;
    char number[16];
    const char* name = pin_text(i, number, sizeof number);
    if (short_name != nullptr && short_size > 0)
        std::snprintf(short_name, static_cast<size_t>(short_size), "%s:%s", reference_label.text, name);
    if (long_text != nullptr && long_size > 0) {
        const PADSTYLE* s = pin->style_object();
        std::snprintf(long_text, static_cast<size_t>(long_size),
                      "Component - %s, Pin - %s, Net - %s, Style - %s.", reference_label.text, name,
                      net_text(pin->net), s != nullptr ? s->name() : "");
    }
    return 1;
}

int COMPONENT::get_force_vector(FORCEVECTOR*& out) {
    out = &force;
    return 1;
}

int COMPONENT::list_property_names(STRINGLIST& names) {
    names.add_unique("NAME");
    names.add_unique("VALUE");
    names.add_unique("PACKAGE");
    return 1;
}

// In other modes than the two tested below the result is the placed body alone. Without a package
// it starts as an empty-sized box at the placement, which pins and labels can still enlarge.
BOX& COMPONENT::get_bounds(BOX& out, int mode) {
    if (package != nullptr) {
        out = package->body;
        out.transform(placement);
    } else {
        out = BOX::raw(placement.x, placement.y, placement.x, placement.y);
    }
    if (mode == BOUNDS_ALL || mode == BOUNDS_WITH_PINS)
        for (int32_t i = 0; i < pin_count; ++i)
            out.unite(pins[i].extent_of(mode));
    if (mode == BOUNDS_ALL) {
        out.unite(reference_label.bounds());
        out.unite(value_label.bounds());
    }
    return out;
}

// ---- Placing ----

void COMPONENT::attach() {
    // The part gets its pointer back to this component and leaves the unplaced list here, the
    // reverse of what detach() does.
    if (part != nullptr) {
        part->component = this;
        unplaced_parts.PTRARRAY::remove(part);
        connection_list.connect_pins(pins, pin_count, nullptr, nullptr, 0);
    }
    // Runs again here because a component from the constructors or duplicate() has not had its
    // pins grouped yet.
    group_pins();
    LAYOUTOBJECT::attach();
    lay_copper();
}

// The part is returned to the unplaced list when it has a package to be placed from and its
// reference is not listed already, so no reference is inserted twice.
int COMPONENT::detach() {
    if (part != nullptr) {
        if (part->package != nullptr && unplaced_parts.find(part->reference) == nullptr)
            unplaced_parts.insert(part->reference, part);
        if (part->component == this) part->component = nullptr;
    }
    copper_store.delete_owned_tracks(this);
    // The force vector can reach outside the component's extent, so its area is added before the
    // base class detaches the object.
    extent.unite(force.extent());
    for (int32_t i = 0; i < pin_count; ++i)
        pins[i].detach_zone(this);
    return LAYOUTOBJECT::detach();
}

// The owned routes were computed from the old placement, so they are deleted before the change and
// laid afresh from the new one.
void COMPONENT::set_placement(LAYERSET layer, const TRANSFORM& t) {
    copper_store.delete_owned_tracks(this);
    LAYOUTOBJECT::set_placement(layer, t);
    lay_copper();
}

// The step t is relative to the present position and is composed onto the placement. The labels
// take the same step, so they keep any position of their own relative to the body.
int COMPONENT::move_by(TRANSFORM t) {
    LAYOUTOBJECT::move_by(t);
    placement.compose(t);
    reference_label.transform(t, 1);
    value_label.transform(t, 1);
    return 1;
}

// Pins are copied from the original's pins rather than laid again from the package, so styles and
// nets changed on single pins carry over to the copy.
void COMPONENT::duplicate(int32_t dx, int32_t dy) {
    auto* copy = new COMPONENT();
    copy->locked = locked;
    copy->layers = layers;
    copy->reference_label = reference_label;
    copy->value_label = value_label;
    copy->placement = placement;
    copy->part = part;
    copy->package = package;
    std::memcpy(copy->package_name, package_name, sizeof package_name);
    std::memcpy(copy->electra_reference, electra_reference, sizeof electra_reference);
    std::memcpy(copy->electra_library, electra_library, sizeof electra_library);
    copy->pin_count = pin_count;
    copy->pins = pin_count > 0 ? copper_store.alloc_pads(pin_count) : nullptr;
    for (int32_t i = 0; i < pin_count; ++i) {
        PADREC& p = copy->pins[i];
        p.copy(pins[i]);
        p.attachments = nullptr;
        // Of the old flags just the fanout and zone code bits survive; the rest, such as a tag,
        // belongs to the original pin.
        p.flags = (pins[i].flags & PIN_COPY_KEEPS) | PAD_OWNED | PAD_MARK_REDRAW;
        p.owner = copy;
        p.group = -1;
    }
    // The copy is moved before attach(), so that its package tracks are laid at the final place
    // straight away.
    copy->move_by(TRANSFORM{dx, dy, 0, 0});
    copy->untag();
    copy->attach();
}

// ---- Drawing ----

void COMPONENT::draw_top_pass(DVC& device, int mode) {
    const int m = mode & DRAW_MODE_MASK;
    // The outline view shows a plain grey box of the whole extent and nothing else.
    if (m == DRAW_OUTLINE_VIEW) {
        GSTYLE thin;
        thin.init_line(0xC0C0C0, 0);
        device.draw_box(extent, thin, 0xC0C0C0 | DVC_COLOUR_PEN | DVC_COLOUR_NO_FILL);
        return;
    }
    if (m > DRAW_ARTWORK && m != DRAW_MECHANICAL) return;
    if (package != nullptr) {
        // A flipped component shows its top list on the bottom silk layer, so the colour is taken
        // from the layer the list ends up on. The mechanical lists below keep their layers either
        // way.
        const int silk[2] = {flipped() ? LAYER_BOTTOM_SILK : LAYER_TOP_SILK,
                             flipped() ? LAYER_TOP_SILK : LAYER_BOTTOM_SILK};
        for (int list = PACKAGE_TOP_SILK; list <= PACKAGE_BOTTOM_SILK; ++list)
            if (package->layers[list] != nullptr)
                package->layers[list]->draw(
                    placement, device, layer_pen_colour(LAYERSET(static_cast<uint32_t>(silk[list])), mode));
        for (int k = 0; k < 4; ++k)
            if (package->layers[PACKAGE_MECH + k] != nullptr)
                package->layers[PACKAGE_MECH + k]->draw(
                    placement, device,
                    layer_pen_colour(LAYERSET(static_cast<uint32_t>(LAYER_MECH_1 + k)), mode));
        for (int32_t i = 0; i < pin_count; ++i)
            draw_pin_name(device, pins[i], package->pin_name(i), mode);
    }
    // Each label is coloured by its own mirroring, not the component's, as the two can differ.
    for (const LABEL* label : {&reference_label, &value_label})
        label->draw(device, mode,
                    layer_colour(is_mirrored(label->placement) ? LAYER_BOTTOM_SILK : LAYER_TOP_SILK, mode),
                    0);
    if (device.is_screen() && (m == DRAW_NORMAL || m == DRAW_TAGGED)) force.draw(device);
}

// ---- Editing and packages ----

int COMPONENT::edit_properties(LAYERSET layer, int32_t x, int32_t y) {
    return layout_hooks()->edit_object_properties(*this, layer, x, y);
}

// Breaks the component up into loose graphics, pin rows and a marker for making a package. One
// tied to a netlist part is refused with a message, before anything has been added to the lists.
int COMPONENT::add_to_package(PTRARRAY& markers, PTRARRAY* graphics, PTRARRAY& pins_out, PTRARRAY&,
                              PTRARRAY&) {
    if (part != nullptr) {
        error_text_by_id(MSG_NETLIST_COMPONENT, "s", reference_label.text);
        return 0;
    }
    if (package != nullptr && graphics != nullptr) {
        // Exactly one mirror bit puts the top silk on the bottom.
        const int into[2] = {flipped() ? PACKAGE_BOTTOM_SILK : PACKAGE_TOP_SILK,
                             flipped() ? PACKAGE_TOP_SILK : PACKAGE_BOTTOM_SILK};
        for (int list = 0; list < PACKAGE_LAYER_LISTS; ++list) {
            const SYMBOL* s = package->layers[list];
            if (s == nullptr) continue;
            s->explode(nullptr, graphics[list < 2 ? into[list] : list], placement);
        }
    }
    // Each row is a separate copy with its own name text, because the number buffer is reused for
    // the next pin.
    for (int32_t i = 0; i < pin_count; ++i) {
        auto* row = new PINROW{};
        row->pad.copy(pins[i]);
        row->pad.attachments = nullptr;
        char number[16];
        str_copy_limited(row->name, pin_text(i, number, sizeof number), sizeof row->name - 1);
        pins_out.insert(row, -1);
    }
    auto* marker = new TEXTBLOCK("", TEXTSTYLE(VECTOR_FONT_NAME, 0, 0, 0, 0));
    take_text_parent(marker->label.style, design_text_style(SCRIPT_TEXT_STYLE));
    marker->set("PACKAGE", "NAME", package_text());
    if (package != nullptr) {
        const std::string index = package->properties.section_text("INDEX");
        if (!index.empty()) marker->replace_section("INDEX", index.c_str());
    }
    // The marker goes a tenth of an inch, 254000 units, under the lower left corner of the extent:
    // a lower edge at 1000000 puts it at 746000.
    marker->label.placement = {extent.x1, extent.y1 - NAME_MARKER_DROP, 0, 0};
    markers.insert(marker, -1);
    return 1;
}

void COMPONENT::refresh_text_styles() {
    take_text_parent(reference_label.style, design_text_style(REFERENCE_TEXT_STYLE));
    take_text_parent(value_label.style, design_text_style(VALUE_TEXT_STYLE));
}

// A null old package means whatever this component uses now. Any other package than its own is no
// concern of this component and counts as success.
int COMPONENT::package_replaced(PACKAGE* old_package, PACKAGE* new_package) {
    if (old_package == nullptr) old_package = package;
    if (old_package != package) return 1;
    // A component always has a package to place from: without one nothing changes.
    if (new_package == nullptr) return 0;
    package = new_package;
    str_copy_limited(package_name, package->name(), sizeof package_name - 1);
    if (part != nullptr && part->package != new_package) part->replace_package(part->package, new_package);
    const int32_t old_count = pin_count;
    const int32_t new_count = package->pin_count;
    // The nets are collected by pin index before the pins are overwritten. Going from 8 to 14
    // pins, pins 0 to 7 keep their nets and 8 to 13 take theirs from the part's map, or none;
    // going from 14 to 8 drops the last six.
    std::vector<NET> nets(static_cast<size_t>(new_count), nullptr);
    for (int32_t i = 0; i < new_count; ++i)
        if (i < old_count)
            nets[static_cast<size_t>(i)] = pins[i].net;
        else if (part != nullptr && part->pin_map != nullptr && i < part->pin_count)
            nets[static_cast<size_t>(i)] = part->pin_map[i].net;
    // The old grouping followed the old package's pin names, so every pin is detached while the
    // old run is still in place; group_pins() groups by the new names below.
    for (int32_t i = 0; i < old_count; ++i)
        pins[i].detach_zone(this);
    pins = new_count > 0 || old_count > 0 ? copper_store.realloc_pins(pins, old_count, new_count) : nullptr;
    pin_count = new_count;
    for (int32_t i = 0; i < new_count; ++i) {
        PADREC placed = package->placed_pin(i, placement);
        placed.net = nets[static_cast<size_t>(i)];
        placed.flags = PAD_OWNED | PAD_MARK_REDRAW;
        placed.owner = this;
        update_pin(i, &placed);
        pins[i].group = -1;
    }
    group_pins();
    dirty = erase_pending = 1;
    return 1;
}

void COMPONENT::collect_used_library_items(STRINGLIST& packages, STRINGLIST& symbols) {
    if (package_text()[0] != '\0') packages.add_unique(package_text());
    if (package == nullptr) return;
    // Every list, so that no symbol a placed package shows leaves the cache while in use.
    PTRARRAY styles;
    // Goes through all the package's lists, not just silk. The styles array is there because
    // collect_used() asks for one; its contents are dropped.
    for (const SYMBOL* s : package->layers)
        if (s != nullptr)
            for (int32_t i = 0; i < s->members.count(); ++i)
                s->members[i]->collect_used(symbols, styles);
}

// Pins of equal name count as connected inside the component, so a trace that reaches one goes on
// from the others. The name test is the one group_pins() uses; pins without a name lead nowhere.
void COMPONENT::trace_from_pad(PADREC* pad, PTRARRAY& found_pads, PTRARRAY& found_tracks) {
    const int32_t i = pin_index(pad);
    if (i < 0 || package == nullptr) return;
    const char* name = package->pin_name(i);
    if (name == nullptr) return;
    for (int32_t j = 0; j < pin_count; ++j) {
        const char* other = package->pin_name(j);
        if (j != i && other != nullptr && std::strcmp(name, other) == 0)
            pins[j].trace_visit(this, found_pads, found_tracks);
    }
}

// With a list given, the component gets a new part of its own, named after its reference label,
// and its pins keep their nets. Without a list, with an empty reference or with one already taken,
// it ends up without a part.
void COMPONENT::clear_netlist_link(SORTEDARRAY* parts) {
    part = nullptr;
    if (parts != nullptr && reference_label.text[0] != '\0') {
        auto* fresh = new NETLISTPART(reference_label.text);
        if (parts->search(fresh->reference) < 0) {
            fresh->component = this;
            fresh->package = package;
            parts->insert(fresh->reference, fresh);
            part = fresh;
            return;
        }
        // Another component holds that reference already: this one keeps no part.
        delete fresh;
    }
    // Without a part there is nothing for the nets to belong to, so every pin loses its net and is
    // tagged.
    for (int32_t i = 0; i < pin_count; ++i) {
        pins[i].set_net(nullptr);
        pins[i].set_tagged(1);
    }
}

// ---- Files ----

int COMPONENT::read_region(REGIONREADER& reader) {
    // Falls to 0 at the first failed read and stops the later ones. The component is still built
    // from what was read, and the caller learns from the result that the record was cut short.
    int whole = 1;
    // Records before version 300 carry a layer number, read here to get past it; the side comes
    // from the mirror flags instead.
    if (reader.version() < 300) {
        int32_t old_layer = 0;
        whole = reader.read_int(old_layer);
    }
    TRANSFORM at{0, 0, 0, 0};
    if (whole) whole = read_placement_text(reader, at);
    LABEL ref, value;
    if (whole) whole = ref.read_text(reader) && value.read_text(reader);
    char name[256] = "";
    int32_t counts[3] = {0, 0, 0}; // top-side graphics, bottom-side graphics, pins
    if (whole) {
        // Before version 200 the name may stand without quotes and there are no graphics counts,
        // so both stay 0.
        if (reader.version() < 200)
            whole = (reader.skip_white() == '"' ? reader.read_quoted(name, sizeof name - 1)
                                                : reader.read_word(name, sizeof name)) &&
                    reader.read_int(counts[2]);
        else
            whole = reader.read_quoted(name, sizeof name - 1) && reader.read_int(counts[0]) &&
                    reader.read_int(counts[1]) && reader.read_int(counts[2]);
        // A negative count becomes 0 and marks the record as incomplete.
        for (int32_t& n : counts)
            if (n < 0) {
                n = 0;
                whole = 0;
            }
    }
    // The graphics lie on the board as placed: mirrored, the first list is the package's
    // bottom silk.
    PTRARRAY graphics[PACKAGE_LAYER_LISTS];
    const int into[2] = {is_mirrored(at) ? PACKAGE_BOTTOM_SILK : PACKAGE_TOP_SILK,
                         is_mirrored(at) ? PACKAGE_TOP_SILK : PACKAGE_BOTTOM_SILK};
    for (int list = 0; list < 2 && whole; ++list)
        for (int32_t i = 0; i < counts[list]; ++i) {
            GOBJECT* g = read_gobject_text(reader);
            if (g == nullptr) {
                whole = 0;
                break;
            }
            graphics[into[list]].insert(g, -1);
        }
    PTRARRAY rows;
    for (int32_t i = 0; whole && i < counts[2]; ++i) {
        auto* row = new PINROW{};
        if (!read_pad_line(reader, row->pad, row->name, static_cast<int>(sizeof row->name))) whole = 0;
        // The row is listed even when its line could not be read, so that the clean-up below
        // deletes it with the others.
        rows.insert(row, -1);
    }
    PACKAGE* pkg = nullptr;
    PTRARRAY no_tracks;
    if (reader.version() < 200 && name[0] != '\0') {
        // A record this old holds no graphics, so the package is looked for by name first; failing
        // that, a warning is given and one is made from the pins alone.
        pkg = static_cast<PACKAGE*>(package_cache.get(name, nullptr, 0));
        if (pkg == nullptr) {
            warning_by_id(MSG_OLD_REGION_PACKAGE, "s", name);
            pkg = static_cast<PACKAGE*>(package_cache.add_unique(
                new PACKAGE(name, TRANSFORM{at.x, at.y, 0, 0}, nullptr, rows, no_tracks, PROPERTYTEXT(""))));
        }
    } else if (name[0] != '\0') {
        // Newer records hold all that is needed, so a package is made from them and handed to the
        // cache. The component goes on with what add_unique() returns, not with the pointer made
        // here.
        auto* made = new PACKAGE(name, at, graphics, rows, no_tracks, PROPERTYTEXT(""));
        made->refresh_text_styles();
        pkg = static_cast<PACKAGE*>(package_cache.add_unique(made));
    }
    for (PTRARRAY& list : graphics)
        for (int32_t i = 0; i < list.count(); ++i)
            delete static_cast<GOBJECT*>(list.at(i));
    for (int32_t i = 0; i < rows.count(); ++i)
        delete static_cast<PINROW*>(rows.at(i));
    // build() allocates a new run without looking at the old one, so the old pins are released
    // first.
    release_pins(pins, pin_count);
    pins = nullptr;
    pin_count = 0;
    build(ref.text, value.text, pkg,
          LAYERSET(static_cast<uint32_t>(is_mirrored(at) ? LAYER_BOTTOM_SILK : LAYER_TOP_SILK)), at);
    if (pkg == nullptr) str_copy_limited(package_name, name, sizeof package_name - 1);
    // The labels as they stood in the file.
    for (auto [to, from] :
         {std::pair<LABEL*, const LABEL*>{&reference_label, &ref}, {&value_label, &value}}) {
        to->placement = from->placement;
        to->flags = from->flags;
        to->reserved = from->reserved;
        // A width or height of 0 in the file leaves the one build() gave the label.
        if (from->style.width != 0) to->style.width = from->style.width;
        if (from->style.height != 0) to->style.height = from->style.height;
    }
    group_pins();
    return whole;
}

// The graphics are exploded into lists first because their counts come before them in the text;
// each object is deleted once written.
void COMPONENT::write_region(REGIONWRITER& writer) {
    writer.printf("COMPONENT ");
    write_placement_text(writer, placement);
    writer.printf("\n");
    reference_label.write_text(writer);
    value_label.write_text(writer);
    PTRARRAY sides[2];
    if (package != nullptr) {
        // The first list is what lies on the board's top side. On a flipped component whose top
        // silk gives 5 objects and bottom silk 2, the counts are 2 and 5, and read_region puts the
        // first 2 back into the bottom silk.
        const SYMBOL* top = package->layers[flipped() ? PACKAGE_BOTTOM_SILK : PACKAGE_TOP_SILK];
        const SYMBOL* bottom = package->layers[flipped() ? PACKAGE_TOP_SILK : PACKAGE_BOTTOM_SILK];
        if (top != nullptr) top->explode(nullptr, sides[0], placement);
        if (bottom != nullptr) bottom->explode(nullptr, sides[1], placement);
    }
    writer.write_quoted(package_text());
    writer.printf(" %d %d %d\n", sides[0].count(), sides[1].count(), pin_count);
    for (PTRARRAY& side : sides)
        for (int32_t i = 0; i < side.count(); ++i) {
            auto* g = static_cast<GOBJECT*>(side.at(i));
            g->write_text(writer);
            delete g;
        }
    for (int32_t i = 0; i < pin_count; ++i) {
        char number[16];
        write_pad_line(writer, pins[i], pin_text(i, number, sizeof number));
    }
}

void COMPONENT::write_binary(STREAM& stream) {
    stream.putc(0);
    write_transform(stream, placement);
    // The part's reference is written, not the label's text, so read_binary can find the part
    // again; an empty string stands for no part.
    stream_write_string(part != nullptr ? part->reference : "", stream);
    stream_write_string(package_text(), stream);
    reference_label.write_binary(stream);
    value_label.write_binary(stream);
    stream_write_int32(stream, pin_count);
    for (int32_t i = 0; i < pin_count; ++i)
        pins[i].write_record(stream);
}

// Fields must be read in the order write_binary puts them, with the extras of older formats
// skipped on the way. Everything is read into locals first and stored in the component once the
// whole record has proved readable.
void COMPONENT::read_binary(STREAM& stream) {
    TRANSFORM at{0, 0, 0, 0};
    char reference[256], package_named[256];
    LAYERSET old_layers;
    const RECORDFORM& form = record_form(stream);
    // Formats up to 304 store a layer set, which is read past; the side follows from the mirror
    // flags.
    if (form.format <= 304 && !read_file_layerset(stream, old_layers)) damaged("layers");
    if (!read_transform(stream, at)) damaged("placement");
    stream_read_string(reference, stream);
    stream_read_string(package_named, stream);
    // Formats 364 to 639 have one more byte after the package name, which is read and dropped.
    if (form.format >= 364 && form.format <= 639 && stream.getc() < 0) damaged("package");
    LABEL ref, value;
    if (!ref.read_binary(stream) || !value.read_binary(stream)) damaged("labels");
    int32_t n = 0;
    if (!stream_read_int32(stream, &n) || n < 0) damaged("pin count");
    // The pins are read before any is allocated, so a count beyond the data costs nothing.
    std::vector<PADREC> records;
    for (int32_t i = 0; i < n; ++i) {
        PADREC p{};
        if (!p.read_record(stream, form.unit_factor)) damaged("pins");
        records.push_back(p);
    }
    release_pins(pins, pin_count);
    placement = at;
    layers = LAYERSET(static_cast<uint32_t>(flipped() ? LAYER_BOTTOM_SILK : LAYER_TOP_SILK));
    reference_label = ref;
    value_label = value;
    pin_count = n;
    pins = n > 0 ? copper_store.alloc_pads(n) : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        pins[i].copy(records[static_cast<size_t>(i)]);
        pins[i].attachments = nullptr;
        // The stored flags are kept and added to, where lay_pins() sets them afresh, so what was
        // saved with each pin survives.
        pins[i].flags |= PAD_OWNED | PAD_MARK_REDRAW;
        pins[i].owner = this;
        pins[i].group = -1;
    }
    str_copy_limited(package_name, package_named, sizeof package_name - 1);
    // The package is looked up in the cache and not loaded, so the packages have to be there
    // before the components are read. If it is missing, the pins still stand and package_name
    // keeps the name.
    const int32_t cached = package_cache.index_of(package_name);
    package = cached >= 0 ? static_cast<PACKAGE*>(package_cache.at(cached)) : nullptr;
    // Likewise the netlist parts must exist by now: a reference that is not found leaves the
    // component without a part.
    part = reference[0] != '\0' ? static_cast<NETLISTPART*>(netlist_parts.find(reference)) : nullptr;
    if (part != nullptr) {
        part->component = this;
        unplaced_parts.PTRARRAY::remove(part);
    }
    group_pins();
}

namespace {
// The component's name in the description (its reference, else "$NONAME" and the counter) and
// its image's name ("PACKAGE-NAME").
struct DSNNAMES {
    std::string name, image;
};

// An empty reference with counter 7 gives "$NONAME7", and with the package DIP8 the image
// "DIP8-$NONAME7". The placement and the image must therefore be written with the same counter, or
// their names will not match.
DSNNAMES dsn_names(COMPONENT& c, int counter) {
    DSNNAMES n;
    const char* reference = c.get_property("REF");
    n.name = reference != nullptr && reference[0] != '\0' ? reference : "$NONAME" + std::to_string(counter);
    n.image = std::string(c.package_text()) + "-" + n.name;
    return n;
}

const char* dsn_side(const COMPONENT& c) {
    return c.layers.has_layer(LAYER_TOP_SILK) ? "front" : "back";
}
} // namespace

void COMPONENT::write_dsn_placement(DSNWRITER& writer, int counter) {
    const DSNNAMES n = dsn_names(*this, counter);
    // Given in tenths of a degree and kept below 3600: with the y mirror bit set, 900 becomes 2700
    // and 2700 becomes 900.
    int rotation = placement.rotation;
    // A placement mirrored in y faces the other way round.
    if (placement.mirror_flags & 2) rotation = (rotation + 1800) % 3600;
    dsn_write(writer, "(component %r (place %r %p %s %a", n.image.c_str(), n.name.c_str(), placement.x,
              placement.y, dsn_side(*this), rotation);
    dsn_write(writer, "))\n");
}

// The image is in package coordinates, without the placement, since write_dsn_placement() gives
// position, side and rotation separately.
void COMPONENT::write_dsn_image(DSNWRITER& writer, int counter) {
    const DSNNAMES n = dsn_names(*this, counter);
    dsn_open(writer, "(image %r (side %s)\n", n.image.c_str(), dsn_side(*this));
    if (package != nullptr) {
        BOX box;
        package->compute_bounds(box);
        dsn_write(writer, "(outline (rect TOP %p %p))\n", box.x1, box.y1, box.x2, box.y2);
        // Pins read from a file need not match the package in number, so the loop stops at the
        // smaller count.
        for (int32_t i = 0; i < pin_count && i < package->pin_count; ++i) {
            // Position and rotation come from the package's pad, while the padstack number comes
            // from the placed pin, whose style may differ.
            const PADREC& row = package->pins[i].pad;
            // The pin's padstack number is its work word, set by whoever wrote the padstacks.
            dsn_write(writer, "(pin PS%d (rotate %a) %d %p)\n", static_cast<int32_t>(pins[i].work),
                      static_cast<int>(row.rotation), static_cast<int>(i), row.x, row.y);
            // The number is used up here, so the padstacks have to be numbered again before this
            // image can be written another time.
            pins[i].work = static_cast<uint32_t>(-1);
        }
    }
    dsn_close(writer);
}
