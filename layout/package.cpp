/*
 * Builds, places, draws, saves and loads a component package: pads with pin names, tracks and
 * lists of graphics, held relative to the package's own origin. The constructor from board parts
 * brings them into that frame, and drawing goes the other way on copies, so placing a package does
 * not change it. In a stored block styles go by name, with their definitions added, because style
 * numbers hold only within one design. Reading fills a temporary holder first and replaces the
 * package's contents only after the last check. The body box is worked out again after these
 * changes, and label positions and the preview depend on it.
 */
#include "layout/package.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "core/stream.h"
#include "core/strfuncs.h"
#include "layout/designstyles.h"
#include "layout/layerpen.h"
#include "layout/padstack.h"
#include "layout/pinname.h"
#include "layout/styletable.h"
#include "layout/symbol.h"
#include "layout/tracestyle.h"
#include "layout/track.h"
#include "output/dvc.h"

const char* const package_list_names[PACKAGE_LAYER_LISTS] = {"TSLK",  "BSLK",  "KEEPOUT", "OCCUPANCY",
                                                             "MECH1", "MECH2", "MECH3",   "MECH4"};

// One zeroed block holds the track and its n + 1 vertices. It comes from plain operator new, so it
// must go back through free_track and not through delete. Null when n is below 1 or the size comes
// out as zero or less.
TRACK* new_track(int32_t n) {
    const int32_t size = TRACK::size_for(n);
    if (n < 1 || size <= 0) return nullptr;
    void* storage = ::operator new(static_cast<size_t>(size));
    std::memset(storage, 0, static_cast<size_t>(size));
    auto* t = static_cast<TRACK*>(storage);
    t->segments = n;
    return t;
}

void free_track(TRACK* track) {
    ::operator delete(static_cast<void*>(track));
}

namespace {

constexpr int32_t STYLE_FIELD = 12; // a style name field of a block: 11 characters and a NUL
constexpr int32_t NAME_FIELD = 8;   // a pin name field: 7 characters and a NUL
// 4 + 4 + 4 + 12 + 16 = 40 bytes: three integers, the style name and the two points of a single
// segment. It bounds the track count that a block of a given size can hold.
constexpr int32_t MIN_TRACK_ENTRY = 4 + 4 + 4 + STYLE_FIELD + 2 * 8;
constexpr int16_t OLDEST_WITH_TRACKS = 650;
constexpr int16_t OLDEST_WITH_STYLES = 600;

// Does not return, so the code after a check can rely on the value.
[[noreturn]] void damaged(const char* what, int32_t value) {
    ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged package: %s %d.", what, value);
}

// A copy of a fixed text field that need not hold its NUL.
void take_field(char* out, size_t out_size, const void* field, size_t field_size) {
    // The length is limited to the field before a string is made of it, so a full 12-byte field
    // without a NUL is not read past its end.
    const auto* p = static_cast<const char*>(field);
    str_copy_limited(out, std::string(p, strnlen(p, field_size)).c_str(), out_size - 1);
}

void put_field(RECORDBUF& block, const char* text, int32_t size) {
    auto* p = static_cast<char*>(block.append(size));
    // At most size - 1 characters go in, so a longer pin name is cut to 7; the rest of the field
    // stays as append gave it.
    if (text != nullptr) std::memcpy(p, text, strnlen(text, static_cast<size_t>(size - 1)));
}

// A track's layer on the side the placement puts it.
int placed_layer(int layer, const TRANSFORM& t) {
    LAYERSET l(static_cast<uint32_t>(layer));
    l.transform(t);
    return static_cast<int>(l.value);
}

// Every pad style the pins use, with the layer styles of their stacks, each once.
void collect_pad_styles(const PINROW* rows, int32_t n, std::vector<STYLE*>& out) {
    // Linear search, which keeps the styles in the order of their first use.
    auto add = [&](STYLE* s) {
        if (s != nullptr && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    };
    for (int32_t i = 0; i < n; ++i) {
        PADSTYLE* s = rows[i].pad.style_object();
        if (s == nullptr) continue;
        add(s);
        if (!s->is_stack()) continue;
        const auto* stack = static_cast<const PADSTACK*>(s);
        for (int layer : stack_line_layers)
            add(stack->layer_style(layer));
    }
}

// The sections of the styles as the style file writes them.
void write_styles_text(const std::vector<STYLE*>& pads, const std::vector<STYLE*>& traces, MEMSTREAM& out) {
    STYLETABLE pad_table(STYLETABLE::PAD_STYLES), trace_table(STYLETABLE::TRACE_STYLES);
    // The tables only lend the design's styles for writing: they are taken out again before
    // the tables go.
    for (STYLE* s : pads)
        pad_table.PTRARRAY::insert(s, -1);
    for (STYLE* s : traces)
        trace_table.PTRARRAY::insert(s, -1);
    pad_table.write_section(out, "PAD STYLES");
    trace_table.write_section(out, "TRACE STYLES");
    // Taken out from the end until the count is 0, since each detach shortens the table.
    while (pad_table.count() > 0)
        pad_table.detach(pad_table.count() - 1);
    while (trace_table.count() > 0)
        trace_table.detach(trace_table.count() - 1);
}

// What a block holds, read whole before the package takes any of it.
struct READBLOCK {
    SYMBOL* layers[PACKAGE_LAYER_LISTS] = {};
    std::vector<PINROW> pins;
    std::vector<TRACK*> tracks;
    std::string properties;
    // Frees only what the package has not taken: read sets each taken layer to null and clears the
    // track list when it hands them over.
    ~READBLOCK() {
        for (SYMBOL* s : layers)
            delete s;
        for (TRACK* t : tracks)
            free_track(t);
    }
};

} // namespace

PACKAGE::PACKAGE(const char* name) : LIBITEM(name), tracks(20) {}

// The pin rows are consumed: each is deleted and the caller's array is left empty. The tracks are
// only copied. Graphics may be null, and an empty list gets no symbol.
PACKAGE::PACKAGE(const char* name, const TRANSFORM& origin, PTRARRAY* graphics, PTRARRAY& pin_rows,
                 PTRARRAY& track_list, const PROPERTYTEXT& property_text)
    : LIBITEM(name), tracks(20) {
    for (int i = 0; i < PACKAGE_LAYER_LISTS; ++i)
        if (graphics != nullptr && graphics[i].count() > 0)
            layers[i] = new SYMBOL(package_list_names[i], origin, graphics[i]);
    pin_count = pin_rows.count();
    pins = pin_count > 0 ? new PINROW[static_cast<size_t>(pin_count)]() : nullptr;
    for (int32_t i = 0; i < pin_count; ++i) {
        auto* row = static_cast<PINROW*>(pin_rows.at(i));
        PINROW& pin = pins[i];
        pin.pad.copy(row->pad);
        std::memcpy(pin.name, row->name, sizeof pin.name);
        // The copied name may fill its whole field, so the last byte is forced to NUL.
        pin.name[sizeof pin.name - 1] = '\0';
        // Composing with the inverse of the origin turns the board placement into one relative to
        // the package.
        TRANSFORM at = pin.pad.placement();
        at.compose_inverse(origin);
        at.normalise();
        pin.pad.set_placement(at);
        // A pin without a name is called by its position counted from 1, so the third row becomes
        // "3".
        if (pin.name[0] == '\0') {
            char number[16];
            std::snprintf(number, sizeof number, "%d", static_cast<int>(i + 1));
            str_copy_limited(pin.name, number, sizeof pin.name - 1);
        }
        if (pin.pad.flags & PAD_TAGGED) pin.pad.flags = (pin.pad.flags | PAD_REDRAW) & ~PAD_TAGGED;
        pin.pad.net = nullptr;
        // Pointers of the board's record mean nothing in a package.
        pin.pad.owner = nullptr;
        pin.pad.attachments = nullptr;
        pin.pad.flags &= ~(PAD_OWNED | PAD_DELETED);
        delete row;
    }
    // The rows were deleted above, so the caller must not be left with pointers to them.
    while (pin_rows.count() > 0)
        pin_rows.remove_at(pin_rows.count() - 1);
    TRANSFORM inverse{0, 0, 0, 0};
    origin.inverse(inverse);
    for (int32_t i = 0; i < track_list.count(); ++i) {
        const auto* from = static_cast<const TRACK*>(track_list.at(i));
        TRACK* t = new_track(from->segments);
        if (t == nullptr) continue;
        // The vertices follow the track in the same block, so size() bytes copy everything,
        // including the net, owner and attachment pointers of the board, which are reset below.
        std::memcpy(static_cast<void*>(t), from, static_cast<size_t>(from->size()));
        t->transform(nullptr, inverse, nullptr);
        if (from->flags & TRACK_TAGGED) t->flags |= TRACK_REDRAW | TRACK_ERASE;
        t->flags &= ~(TRACK_TAGGED | TRACK_DELETED);
        t->net = nullptr;
        t->owner = nullptr;
        t->attachments = nullptr;
        tracks.insert(t, -1);
    }
    properties.assign(property_text);
    // Comes last, as it needs the final pads and symbols.
    compute_bounds(body);
}

PACKAGE::~PACKAGE() {
    for (SYMBOL*& s : layers) {
        delete s;
        s = nullptr;
    }
    delete[] pins;
    // The tracks are raw blocks from new_track and have to be released one by one with free_track.
    for (int32_t i = 0; i < tracks.count(); ++i)
        free_track(static_cast<TRACK*>(tracks.at(i)));
}

LIBITEM* PACKAGE::create(const char* name) {
    return new PACKAGE(name);
}

// Exact comparison; with duplicate names the lowest index wins, and -1 means null or not found.
int32_t PACKAGE::find_pin(const char* pin_name) const {
    if (pin_name == nullptr) return -1;
    for (int32_t i = 0; i < pin_count; ++i)
        if (std::strcmp(pins[i].name, pin_name) == 0) return i;
    return -1;
}

const char* PACKAGE::pin_name(int32_t index) const {
    return index >= 0 && index < pin_count ? pins[index].name : nullptr;
}

// Returns a copy cut off from net, owner, group and flags, so the caller can draw or test it
// without touching the package. An index out of range gives a zeroed pad.
PADREC PACKAGE::placed_pin(int32_t index, const TRANSFORM& placement) const {
    PADREC pad{};
    if (index < 0 || index >= pin_count) return pad;
    pad.copy(pins[index].pad);
    pad.attachments = nullptr;
    pad.owner = nullptr;
    pad.net = nullptr;
    pad.group = -1;
    pad.flags = 0;
    pad.transform(placement);
    pad.flip_layers(placement);
    // Computed last, because the extent must follow the moved pad on its final layers.
    pad.extent = pad.extent_of(0);
    return pad;
}

// Spans the pad centres only, not their copper; it stays empty without pins.
BOX& PACKAGE::pin_box(BOX& out) const {
    out = BOX();
    for (int32_t i = 0; i < pin_count; ++i)
        out.extend(pins[i].pad.centre());
    return out;
}

// Covers pads and graphics but not the tracks. Everything is gathered in local boxes, so callers
// may pass body itself as out.
BOX& PACKAGE::compute_bounds(BOX& out) {
    BOX pads;
    for (int32_t i = 0; i < pin_count; ++i)
        pads.unite(pins[i].pad.extent_of(0));
    const POINT c = pads.centre();
    // Starting from the centre of the pads, a package with pins but no graphics gains no extra
    // area here.
    BOX graphics = BOX::raw(c.x, c.y, c.x, c.y);
    for (const SYMBOL* s : layers)
        if (s != nullptr) {
            BOX b;
            graphics.unite(s->bounds(b));
        }
    pads.unite(graphics);
    body = pads;
    out = body;
    return out;
}

// A new style can change the size of the texts, so the bounds are worked out again.
void PACKAGE::refresh_text_styles() {
    for (SYMBOL* s : layers)
        if (s != nullptr) s->set_style(first_graphic_style());
    compute_bounds(body);
}

// A marker symbol in the silk lists fixes a label's place, the top list before the bottom one; a
// label without a marker is placed from where the pins lie relative to the silk box.
void PACKAGE::init_labels(LABEL& reference, LABEL& value) const {
    const POINT c = body.centre();
    BOX e = BOX::raw(c.x, c.y, c.x, c.y);
    TRANSFORM marker[2];
    bool found[2] = {false, false};
    for (int list = PACKAGE_TOP_SILK; list <= PACKAGE_BOTTOM_SILK; ++list) {
        const SYMBOL* s = layers[list];
        if (s == nullptr) continue;
        if (!found[0] && s->find_instance("$MKRREFERENCE", &marker[0], nullptr)) found[0] = true;
        if (!found[1] && s->find_instance("$MKRVALUE", &marker[1], nullptr)) found[1] = true;
        BOX b;
        e.unite(s->bounds(b));
    }
    take_text_parent(reference.style, design_text_style(REFERENCE_TEXT_STYLE));
    take_text_parent(value.style, design_text_style(VALUE_TEXT_STYLE));
    // Labels are centred on their point, so half the text height is what brings their edge to the
    // box.
    const int32_t hr = reference.style.height / 2, hv = value.style.height / 2;
    bool beside = false, above_or_below = false;
    // Take a silk box of y 0 to 50 and texts 20 high. Pins only to the left and right leave room
    // above and below: the reference goes to y 60, the value to y -10. Pins only above and below
    // send the labels to the two sides, turned by 900. Pins both ways put them at the centre, one
    // half height up and one down.
    for (int32_t i = 0; i < pin_count; ++i) {
        const PADREC& p = pins[i].pad;
        if (p.x < e.x1 || p.x > e.x2) beside = true;
        if (p.y < e.y1 || p.y > e.y2) above_or_below = true;
    }
    TRANSFORM at[2];
    if (!above_or_below) {
        at[0] = {c.x, e.y2 + hr, 0, 0};
        at[1] = {c.x, e.y1 - hv, 0, 0};
    } else if (beside) {
        at[0] = {c.x, c.y + hr, 0, 0};
        at[1] = {c.x, c.y - hv, 0, 0};
    } else {
        at[0] = {e.x1 - hr, c.y, 900, 0};
        at[1] = {e.x2 + hv, c.y, 900, 0};
    }
    reference.set_placement(found[0] ? marker[0] : at[0], LABEL::CENTRED);
    value.set_placement(found[1] ? marker[1] : at[1], LABEL::CENTRED);
}

// Tracks come first, then pads, graphics and, in a loop of their own, the pin names, so that
// nothing drawn here covers a name.
void PACKAGE::draw_at(const TRANSFORM& placement, DVC& device, int mode) const {
    for (int32_t i = 0; i < tracks.count(); ++i) {
        const auto* from = static_cast<const TRACK*>(tracks.at(i));
        // The deleter must be free_track, as the copy is a raw block; the pointer releases it on
        // each way out of the loop body.
        std::unique_ptr<TRACK, void (*)(TRACK*)> t(new_track(from->segments), free_track);
        if (!t) continue;
        std::memcpy(static_cast<void*>(t.get()), from, static_cast<size_t>(from->size()));
        t->transform(nullptr, placement, nullptr);
        t->layer = static_cast<uint16_t>(placed_layer(t->layer, placement));
        t->draw(device, mode);
    }
    for (int32_t i = 0; i < pin_count; ++i) {
        PADREC pad = placed_pin(i, placement);
        pad.draw(device, mode | DRAW_PIN);
    }
    // A mirrored package shows its top silk on the bottom side.
    const bool flipped = (placement.mirror_flags & 3) == 1 || (placement.mirror_flags & 3) == 2;
    // Mirror values 1 and 2 swap the two silk sides, while 0 and 3 leave them.
    const int silk[2] = {flipped ? LAYER_BOTTOM_SILK : LAYER_TOP_SILK,
                         flipped ? LAYER_TOP_SILK : LAYER_BOTTOM_SILK};
    for (int list = PACKAGE_TOP_SILK; list <= PACKAGE_BOTTOM_SILK; ++list)
        if (layers[list] != nullptr)
            layers[list]->draw(placement, device,
                               layer_pen_colour(LAYERSET(static_cast<uint32_t>(silk[list])), mode));
    for (int k = 0; k < 4; ++k)
        if (layers[PACKAGE_MECH + k] != nullptr)
            layers[PACKAGE_MECH + k]->draw(
                placement, device, layer_pen_colour(LAYERSET(static_cast<uint32_t>(LAYER_MECH_1 + k)), mode));
    for (int32_t i = 0; i < pin_count; ++i) {
        const PADREC pad = placed_pin(i, placement);
        draw_pin_name(device, pad, pins[i].name, mode);
    }
}

void PACKAGE::draw(const TRANSFORM& placement, DVC* view) {
    if (view == nullptr) return;
    BOX all = body;
    // The margin is added after the transform, so it is the same round every placement.
    all.transform(placement);
    all.inflate(SYMBOL::PREVIEW_MARGIN);
    const POINT c = all.centre();
    view->begin_page(all, c.x, c.y);
    draw_at(placement, *view, 0);
    view->end_page();
}

// ---- The package block ----

void PACKAGE::write(RECORDBUF& block) const {
    // Both stored offsets count from here and not from the start of the buffer, which may already
    // hold other data.
    const int32_t start = block.length();
    block.append_int32(0); // the whole length, set at the end
    block.append_int32(0); // where the properties start
    block.append_int16(1);
    block.append_int16(FORMAT);
    block.append_int32(pin_count);
    block.append_int32(tracks.count());
    // These bytes bring the head to 4 + 4 + 2 + 2 + 4 + 4 + 8 = 28.
    block.append(8);
    // A missing list is written as the bare length 4, which counts only itself; read takes any
    // length below 5 as empty.
    for (const SYMBOL* s : layers)
        if (s != nullptr)
            s->write(block);
        else
            block.append_int32(4);
    for (int32_t i = 0; i < pin_count; ++i) {
        const PADREC& p = pins[i].pad;
        // A pin entry is 36 bytes, with the style name at offset 16 and the pin name at 28. The
        // order must match the offsets used in read.
        block.append_int32(static_cast<int32_t>(p.layers.value));
        block.append_int32(p.x);
        block.append_int32(p.y);
        block.append_int16(static_cast<int16_t>(p.rotation));
        block.append_int16(static_cast<int16_t>(p.mirror));
        const PADSTYLE* s = p.style_object();
        put_field(block, s != nullptr ? s->name() : "", STYLE_FIELD);
        put_field(block, pins[i].name, NAME_FIELD);
    }
    std::vector<STYLE*> pad_list, trace_list;
    collect_pad_styles(pins, pin_count, pad_list);
    for (int32_t i = 0; i < tracks.count(); ++i) {
        const auto* t = static_cast<const TRACK*>(tracks.at(i));
        block.append_int32(t->segments);
        // Layer in the low half, style number in the high half: layer 3 with style 5 is 327683.
        // Reading uses only the layer and finds the style by its name.
        block.append_int32(
            static_cast<int32_t>(static_cast<uint32_t>(t->layer) | (static_cast<uint32_t>(t->style) << 16)));
        block.append_int32((t->flags & TRACK_SQUARE) ? 1 : 0);
        TRACESTYLE* s = t->style_object();
        put_field(block, s != nullptr ? s->name() : "", STYLE_FIELD);
        const POINT* v = t->vertices();
        // Runs to segments inclusive, because n segments have n + 1 vertices.
        for (int32_t k = 0; k <= t->segments; ++k) {
            block.append_int32(v[k].x);
            block.append_int32(v[k].y);
        }
        if (s != nullptr && std::find(trace_list.begin(), trace_list.end(), s) == trace_list.end())
            trace_list.push_back(s);
    }
    MEMSTREAM styles;
    write_styles_text(pad_list, trace_list, styles);
    // The length counts its own 4 bytes, so 100 bytes of text are stored as 104.
    block.append_int32(static_cast<int32_t>(styles.size()) + 4);
    block.append_bytes(styles.data(), static_cast<int32_t>(styles.size()));
    if (!properties.empty()) {
        // The address is taken from data() at this moment, since the appends since start may have
        // moved the buffer. Without properties the offset stays 0, which read takes as none.
        put_le32(block.data() + start + 4, block.length() - start);
        block.append_bytes(properties.text(), static_cast<int32_t>(properties.length()) + 1);
    }
    // Written last, when the length is final.
    put_le32(block.data() + start, block.length() - start);
}

int PACKAGE::write(STREAM& stream) {
    RECORDBUF block(4096, 1);
    write(block);
    return block.write(stream);
}

// Returns 0 when no block can be read, raises an error for a damaged one and returns 1 once the
// package has taken the contents. The design's style tables are merged before that final step.
int PACKAGE::read(STREAM& stream) {
    const int narrow = stream.has_flags(NARROW_BLOCKS) != 0;
    RECORDBUF block(4096, !narrow);
    if (!block.read(stream)) return 0;
    const int32_t length = block.length();
    const auto* head = static_cast<const uint8_t*>(block.take(HEAD_SIZE));
    int32_t property_offset = get_le32(head + 4);
    int32_t units = static_cast<int16_t>(get_le16(head + 8));
    int32_t format = static_cast<int16_t>(get_le16(head + 10));
    int32_t n_pins = get_le32(head + 12);
    int32_t n_tracks = get_le32(head + 16);
    if (format == 0) {
        // An older head: the version stands in the second word, and pins before tracks and
        // properties existed.
        const int32_t version = static_cast<int16_t>(get_le16(head + 6));
        if (version <= 300) block.take(80);
        if (version < OLDEST_WITH_TRACKS) {
            n_pins = get_le16(head + 4);
            n_tracks = 0;
            property_offset = 0;
        }
        format = version;
        if (units == 0) units = 1;
    }
    if (units < 1) damaged("unit factor", units);
    // Format 650 has 8 lists, 500 has 4 and 300 has 2; the lists a block lacks stay null and end
    // up empty in the package.
    const int lists = format >= 600 ? 8 : format < 400 ? 2 : 4;

    READBLOCK got;
    for (int i = 0; i < lists; ++i) {
        if (block.remaining() < block.prefix_size()) damaged("layer list", i);
        // The length is only looked at, not taken, because the symbol's own read needs to find it
        // still in place.
        const uint8_t* at = block.data() + block.position();
        const int32_t list_length = narrow ? get_le16(at) : get_le32(at);
        if (list_length < 5) {
            block.take(block.prefix_size());
            continue;
        }
        got.layers[i] = new SYMBOL(package_list_names[i]);
        got.layers[i]->read(block);
        got.layers[i]->set_style(first_graphic_style());
    }
    // Dividing the bytes left avoids the overflow that multiplying the count could cause, and
    // keeps a false count from asking for a huge allocation.
    if (n_pins < 0 || n_pins > block.remaining() / PIN_ENTRY_SIZE) damaged("pin count", n_pins);
    struct PINENTRY {
        LAYERSET layers;
        TRANSFORM at;
        char style[STYLE_FIELD];
        char name[NAME_FIELD];
    };
    // The entries wait here with their style names, as these can be looked up only after the style
    // part further on has been merged.
    std::vector<PINENTRY> entries(static_cast<size_t>(n_pins));
    for (PINENTRY& e : entries) {
        const auto* p = static_cast<const uint8_t*>(block.take(PIN_ENTRY_SIZE));
        e.layers = LAYERSET(get_le32(p));
        e.at = {static_cast<int32_t>(get_le32(p + 4)), static_cast<int32_t>(get_le32(p + 8)),
                static_cast<int16_t>(get_le16(p + 12)), static_cast<int16_t>(get_le16(p + 14))};
        take_field(e.style, sizeof e.style, p + 16, STYLE_FIELD);
        take_field(e.name, sizeof e.name, p + 16 + STYLE_FIELD, NAME_FIELD);
    }
    if (n_tracks < 0 || n_tracks > block.remaining() / MIN_TRACK_ENTRY) damaged("track count", n_tracks);
    std::vector<std::string> track_styles;
    for (int32_t k = 0; k < n_tracks; ++k) {
        const int32_t n = block.take_int32();
        const int32_t layer_and_style = block.take_int32();
        const int32_t square = block.take_int32();
        char style[STYLE_FIELD];
        take_field(style, sizeof style, block.take(STYLE_FIELD), STYLE_FIELD);
        const int32_t layer = layer_and_style & 0xFFFF;
        // n segments need n + 1 points of 8 bytes: with 40 bytes left there is room for 5 points,
        // so n may be at most 4.
        if (n < 1 || n >= block.remaining() / 8) damaged("track segments", n);
        if (layer >= 22) damaged("track layer", layer);
        std::vector<POINT> points(static_cast<size_t>(n) + 1);
        for (POINT& p : points) {
            p.x = block.take_int32();
            p.y = block.take_int32();
        }
        TRACK* t = new_track(n);
        if (t == nullptr) damaged("track segments", n);
        // Handed to the holder at once, so that it has an owner while the rest of the block is
        // still being read.
        got.tracks.push_back(t);
        t->init(layer, square != 0, n, points.data());
        // Kept in step with got.tracks: the same index serves both when the styles are looked up.
        track_styles.emplace_back(style);
    }
    if (format >= OLDEST_WITH_STYLES) {
        const int32_t n = block.take_int32();
        // The stored length includes its own 4 bytes, so below 4 it is impossible and n - 4 is the
        // length of the text.
        if (n < 4 || n - 4 > block.remaining()) damaged("style part", n);
        const void* text = block.take(n - 4);
        MEMSTREAM sections;
        sections.from_buffer(const_cast<void*>(text), n - 4);
        STYLETABLE pad_table(STYLETABLE::PAD_STYLES), trace_table(STYLETABLE::TRACE_STYLES);
        // Pad styles before trace styles, the order in which they are written.
        pad_table.read_section(sections, nullptr);
        trace_table.read_section(sections, nullptr);
        // Must happen before the lookups by name below, which search the design's tables and not
        // these temporary ones.
        pad_styles.merge_from(pad_table);
        trace_styles.merge_from(trace_table);
    }
    if (property_offset > 0 && property_offset < length) {
        const char* text = reinterpret_cast<const char*>(block.data()) + property_offset;
        // The search for the NUL stops at the end of the block, so a text without one is still
        // bounded.
        got.properties.assign(text, strnlen(text, static_cast<size_t>(length - property_offset)));
    }

    // Everything was there: the package takes it.
    for (int i = 0; i < PACKAGE_LAYER_LISTS; ++i) {
        delete layers[i];
        layers[i] = got.layers[i];
        // Set to null, or the holder's destructor would delete the symbol the package now owns.
        got.layers[i] = nullptr;
    }
    delete[] pins;
    pin_count = n_pins;
    pins = n_pins > 0 ? new PINROW[static_cast<size_t>(n_pins)]() : nullptr;
    for (int32_t i = 0; i < n_pins; ++i) {
        PADREC& p = pins[i].pad;
        TRANSFORM at = entries[static_cast<size_t>(i)].at;
        at.scale(units, 1);
        p.layers = entries[static_cast<size_t>(i)].layers;
        p.set_placement(at);
        // Only the name identifies a style here; its number in this design may differ from that in
        // the design that wrote the block.
        p.style = static_cast<uint16_t>(pad_styles.find(entries[static_cast<size_t>(i)].style, 0));
        p.group = -1;
        std::memcpy(pins[i].name, entries[static_cast<size_t>(i)].name, sizeof pins[i].name);
    }
    // The old tracks are freed before their slots are removed, while the array still gives access
    // to them.
    for (int32_t i = 0; i < tracks.count(); ++i)
        free_track(static_cast<TRACK*>(tracks.at(i)));
    while (tracks.count() > 0)
        tracks.remove_at(tracks.count() - 1);
    for (size_t k = 0; k < got.tracks.size(); ++k) {
        TRACK* t = got.tracks[k];
        t->style = static_cast<uint16_t>(trace_styles.find(track_styles[k].c_str(), 0));
        t->flags |= TRACK_CHANGED | TRACK_ERASE | TRACK_REDRAW;
        tracks.insert(t, -1);
    }
    // The package owns these tracks now; left in the list, they would be freed a second time.
    got.tracks.clear();
    properties.set(got.properties.c_str());
    // Follows the style lookup, since the extent of a pad depends on its style.
    compute_bounds(body);
    return 1;
}
