/*
 * Lets a single pad record of the copper store act as a layout object with a pin name. A record
 * from the store's pool is filled first and then passed to own(), which links record and object in
 * both directions; from_record does the same with an existing record. The destructor and both
 * readers give the current record to release_pins, and the readers do so only once the new data
 * has been parsed. An object made by the default constructor has no pad until a reader fills it,
 * so the methods test pad for null.
 */
#include "layout/padobject.h"

#include <cstdio>
#include <cstring>

#include "core/errortrap.h"
#include "core/recordbuf.h"
#include "core/stream.h"
#include "core/strfuncs.h"
#include "layout/coordio.h"
#include "layout/copperstore.h"
#include "layout/layouthooks.h"
#include "layout/package.h"
#include "layout/padstyle.h"
#include "layout/pinname.h"
#include "layout/regionfile.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"

PADOBJECT::PADOBJECT() = default;

PADOBJECT::PADOBJECT(LAYERSET layer, int32_t x, int32_t y, uint32_t orientation, uint16_t style) {
    PADREC* p = copper_store.alloc_pad();
    p->init(layer.is_bottom() ? LAYER_BOTTOM_COPPER : LAYER_TOP_COPPER, x, y, orientation, style);
    own(p);
}

PADOBJECT::PADOBJECT(PADREC* image, const char* pin_name) {
    PADREC* p = copper_store.alloc_pad();
    if (image != nullptr) {
        p->copy(*image);
        // copy() keeps the destination's own attachment list, so the new pad is set to start with
        // none.
        p->attachments = nullptr;
        delete image;
    }
    own(p);
    set_name(pin_name);
}

PADOBJECT::~PADOBJECT() {
    release_pins(pad, pad != nullptr ? 1 : 0);
}

PADOBJECT* PADOBJECT::from_record(PADREC* store_pad, const char* pin_name) {
    auto* object = new PADOBJECT();
    object->own(store_pad);
    object->set_name(pin_name);
    return object;
}

// Clearing PAD_DELETED makes a record that was marked for removal count as live again. The
// object's layers are a copy of the pad's and must be refreshed whenever the pad's change, as
// set_placement does.
void PADOBJECT::own(PADREC* store_pad) {
    pad = store_pad;
    if (pad == nullptr) return;
    pad->flags = (pad->flags | PAD_OWNED | PAD_MARK_REDRAW) & ~PAD_DELETED;
    pad->owner = this;
    pad->group = -1;
    layers = pad->layers;
}

void PADOBJECT::set_name(const char* pin_name) {
    // The whole array is zeroed because add_to_package copies all its bytes, not just the text.
    std::memset(name, 0, sizeof name);
    str_copy_limited(name, pin_name, PIN_NAME_CHARS);
}

// A hit reports distance 0 and returns 2; a miss leaves the caller's distance untouched.
int PADOBJECT::hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) {
    if (pad == nullptr || !pad->hit_test(layer, x, y)) return 0;
    distance = 0;
    return 2;
}

int PADOBJECT::get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) {
    const PADSTYLE* s = pad != nullptr ? pad->style_object() : nullptr;
    // The class is an offset from SELECT_FREE_PAD by the style's type code; a pad whose style
    // cannot be found counts as the base class.
    selection_class = SELECT_FREE_PAD + (s != nullptr ? s->type_code() : 0);
    layer_set = pad != nullptr ? pad->layers : layers;
    return 1;
}

int PADOBJECT::get_placement(TRANSFORM& out) {
    if (pad == nullptr) return LAYOUTOBJECT::get_placement(out);
    out = pad->placement();
    return 1;
}

int PADOBJECT::get_pins(PADREC*& first, int32_t& count) {
    first = pad;
    count = pad != nullptr ? 1 : 0;
    return pad != nullptr;
}

int PADOBJECT::describe_pin(const PADREC* pin, char* short_name, int short_size, char* long_text,
                            int long_size) {
    if (pin == nullptr || pin != pad) return 0;
    const char* shown = name[0] != '\0' ? name : "<NONE>";
    if (short_name != nullptr && short_size > 0)
        std::snprintf(short_name, static_cast<size_t>(short_size), "PIN:%s", shown);
    if (long_text != nullptr && long_size > 0) {
        const PADSTYLE* s = pad->style_object();
        std::snprintf(long_text, static_cast<size_t>(long_size), "Number %s, Net %s, Style %s", shown,
                      net_text(pad->net), s != nullptr ? s->name() : "");
    }
    return 1;
}

void PADOBJECT::set_placement(LAYERSET layer, const TRANSFORM& t) {
    LAYOUTOBJECT::set_placement(layer, t);
    if (pad != nullptr) layers = pad->layers;
}

void PADOBJECT::duplicate(int32_t dx, int32_t dy) {
    if (pad == nullptr) return;
    auto* image = new PADREC(*pad);
    // The attachment nodes belong to the original pad, so the image must not carry them into the
    // copy.
    image->attachments = nullptr;
    image->flags &= ~(PAD_TAGGED | PAD_VISITED | PAD_DRAWN | PAD_HIGHLIGHT | PAD_MARKED | PAD_COPPER);
    auto* copy = new PADOBJECT(image, name);
    copy->locked = locked;
    // The copy is moved before attach() is called, so attach() meets it at its final position.
    copy->move_by(TRANSFORM{dx, dy, 0, 0});
    copy->untag();
    copy->attach();
}

BOX& PADOBJECT::get_bounds(BOX& out, int mode) {
    out = pad != nullptr ? pad->extent_of(mode) : BOX();
    return out;
}

void PADOBJECT::draw_top_pass(DVC& device, int mode) {
    if (pad != nullptr) draw_pin_name(device, *pad, name, mode);
}

int PADOBJECT::edit_properties(LAYERSET layer, int32_t x, int32_t y) {
    return layout_hooks()->edit_object_properties(*this, layer, x, y);
}

int PADOBJECT::add_to_package(PTRARRAY&, PTRARRAY*, PTRARRAY& pins, PTRARRAY&, PTRARRAY&) {
    if (pad == nullptr) return 0;
    auto* row = new PINROW{};
    row->pad.copy(*pad);
    // The row is a plain record outside the store and takes no part in the pad's attachments. Its
    // coordinates are copied unchanged from the board.
    row->pad.attachments = nullptr;
    std::memcpy(row->name, name, sizeof row->name);
    pins.insert(row, -1);
    return 1;
}

void PADOBJECT::clear_netlist_link(SORTEDARRAY*) {
    if (pad == nullptr) return;
    pad->set_net(nullptr);
    // Tagging follows even when the pad had no net, in which case set_net changes nothing.
    pad->set_tagged(1);
}

int PADOBJECT::read_region(REGIONREADER& reader) {
    char pin_name[PIN_NAME_CHARS + 1] = "";
    PADREC image{};
    int whole = reader.read_quoted(pin_name, PIN_NAME_CHARS);
    if (whole) whole = read_pad_line(reader, image, nullptr, 0);
    // On a failed read the object still gets a pad, made from an all-zero image, and the result is
    // 0.
    if (!whole) std::memset(static_cast<void*>(&image), 0, sizeof image);
    release_pins(pad, pad != nullptr ? 1 : 0);
    PADREC* p = copper_store.alloc_pad();
    p->copy(image);
    p->attachments = nullptr;
    p->net = nullptr;
    own(p);
    // Computed here because own() leaves extent alone, and refresh() reads the stored extent for
    // the erase area.
    p->extent = p->extent_of(0);
    set_name(pin_name);
    return whole;
}

void PADOBJECT::write_region(REGIONWRITER& writer) {
    if (pad == nullptr) return;
    writer.printf("PAD ");
    writer.write_quoted(name);
    writer.printf(" ");
    write_pad_line(writer, *pad, nullptr);
}

void PADOBJECT::write_binary(STREAM& stream) {
    stream.putc(2);
    if (pad != nullptr) {
        pad->write_record(stream);
    } else {
        // An empty object still writes a full blank record, so that the name follows at the place
        // where read_binary looks for it.
        PADREC none{};
        none.write_record(stream);
    }
    stream_write_string(name, stream);
}

// Starts at the pad record, so the leading byte put by write_binary must already have been
// consumed. A damaged record raises before the old pad is released, which leaves the object as it
// was.
void PADOBJECT::read_binary(STREAM& stream) {
    PADREC record{};
    if (!record.read_record(stream, record_form(stream).unit_factor))
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged pad record.");
    char text[256];
    stream_read_string(text, stream);
    release_pins(pad, pad != nullptr ? 1 : 0);
    PADREC* p = copper_store.alloc_pad();
    p->copy(record);
    p->attachments = nullptr;
    own(p);
    set_name(text);
}
