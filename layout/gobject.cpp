/*
 * Supplies the default behaviour of graphics and the generic record formats they share. Reading,
 * writing and scaling work on a flat array of int32 values, which a class delivers through
 * body_values and takes back through set_body_values, so a simple shape needs no record code of
 * its own. The object size kept beside them limits how many values are written, and class_size how
 * many may be read. Binary records that break their limits raise an error, while text records are
 * refused with 0.
 */
#include "layout/gobject.h"

#include <cctype>
#include <string>

#include "core/edithandle.h"
#include "core/exactmath.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "layout/clearrect.h"
#include "layout/designstyles.h"
#include "layout/msgtext.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "output/gstyleedit.h"

namespace {
// Indexed by kind code, so the order must follow the enum. Each entry is 36 header bytes plus the
// body: a circle has 36 + 3 * 4 = 48, and a polyline 36 + 513 * 4 = 2088, which is why arrays of
// MAX_VALUES can hold any body within these sizes.
constexpr int32_t class_sizes[] = {52, 56, 48, 68, 352, 2088, 52, 88, 52};
constexpr const char* keywords[] = {"LINE", "BOX", "CIRCLE", "BEZIER", "TEXT", "POLYLINE", "SYMBOL"};
} // namespace

int32_t GOBJECT::class_size(int kind_code) {
    return kind_code >= 0 && kind_code <= MARKER ? class_sizes[kind_code] : 0;
}

// PATH_KIND and MARKER have no keyword here, so the generic write_text writes nothing for them.
const char* gobject_keyword(int kind_code) {
    return kind_code >= 0 && kind_code <= GOBJECT::SYMBOL_INSTANCE ? keywords[kind_code] : nullptr;
}

GOBJECT::GOBJECT(uint16_t kind_code, int32_t size) : object_size(size), kind(kind_code) {
    style.flags = NO_STYLE_FLAGS;
}

// A null, empty or unknown name leaves the style as the other constructor made it.
GOBJECT::GOBJECT(uint16_t kind_code, int32_t size, const char* style_name) : GOBJECT(kind_code, size) {
    NAMEDGSTYLE* entry =
        style_name != nullptr && *style_name ? graphic_styles.find_name(style_name) : nullptr;
    if (entry != nullptr) style.from_packed(entry);
}

GOBJECT::~GOBJECT() = default;

GOBJECT* GOBJECT::compact() {
    return this;
}

// Any point inside the bounds counts as distance 0, so after such a hit only another graphic at
// distance 0 can still win.
int GOBJECT::hit_test(POINT p, int32_t& best) const {
    BOX box;
    if (!bounds(box).contains(p)) return 0;
    best = 0;
    return 1;
}

// Answers 0 yet still fills out, with the centre of the bounds.
int GOBJECT::get_placement(TRANSFORM& out) const {
    BOX box;
    const POINT c = bounds(box).centre();
    out = {c.x, c.y, 0, 0};
    return 0;
}

int GOBJECT::get_handles(PTRARRAY&) const {
    return 0;
}

int GOBJECT::edit_handle(const EDITHANDLE&, int32_t, int32_t, int32_t, int operation, int) {
    // Operation 2 is refused silently; the others show a message.
    if (operation != 2) error_text_by_id(MSG_NO_HANDLE_EDIT, "");
    return 0;
}

int GOBJECT::is_symbol(const char*, TRANSFORM*, SYMBOL**) const {
    return 0;
}

int GOBJECT::move_handle(const EDITHANDLE&) {
    return 0;
}

int GOBJECT::reserved_slot() {
    return 0;
}

int GOBJECT::edit_style() {
    error_text_by_id(MSG_NO_STYLE_FORM, "");
    return 0;
}

void GOBJECT::explode_into(const STRINGLIST*, PTRARRAY& list, const TRANSFORM& t) const {
    GOBJECT* copy = clone(1);
    copy->transform(t);
    list.insert(copy, -1);
}

int GOBJECT::add_to_path(PATH&, const TRANSFORM&, int) const {
    return 0;
}

void GOBJECT::replace_symbol(SYMBOL*, SYMBOL*) {}

// Styles are compared by address, so one shared by many graphics is listed once.
void GOBJECT::collect_used(STRINGLIST&, PTRARRAY& styles) const {
    if (style.parent == nullptr) return;
    for (int32_t i = 0; i < styles.count(); ++i)
        if (styles.at(i) == style.parent) return;
    styles.insert(style.parent, -1);
}

// Lays out the length at offset 0, the object size at 4, the kind at 8, the version at 9 and the
// style from 10; the factories and read_binary rely on these offsets. The start is answered as an
// offset for end_record.
int32_t GOBJECT::begin_record(RECORDBUF& buffer, int32_t size_field, int with_style) const {
    const int32_t start = buffer.length();
    buffer.append_int32(0); // the length, filled in by end_record
    buffer.append_int32(size_field);
    auto* p = static_cast<uint8_t*>(buffer.append(2));
    p[0] = static_cast<uint8_t>(kind);
    p[1] = RECORD_VERSION;
    if (with_style) style.pack(buffer);
    return start;
}

// The length counts the whole record, its own four bytes included.
void GOBJECT::end_record(RECORDBUF& buffer, int32_t start) {
    put_le32(buffer.data() + start, buffer.length() - start);
}

void GOBJECT::write_binary(RECORDBUF& buffer) const {
    int32_t values[MAX_VALUES];
    int32_t n = body_values(values);
    const int32_t in_use = (object_size - HEADER_SIZE) / 4;
    // Writes no more values than the object size covers: a circle read with size 44 has (44 - 36)
    // / 4 = 2 in use, so its radius is left out again.
    if (in_use < n) n = in_use < 0 ? 0 : in_use;
    const int32_t start = begin_record(buffer, HEADER_SIZE + 4 * n, 1);
    auto* p = static_cast<uint8_t*>(buffer.append(4 * n));
    for (int32_t i = 0; i < n; ++i)
        put_le32(p + 4 * i, values[i]);
    end_record(buffer, start);
}

void GOBJECT::read_binary(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_record(reader, &length);
    // The version byte and the old size field are read straight from the record below, so its
    // length has to be checked first.
    if (length < 16) ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged graphic record: %d bytes.", length);
    const int32_t capacity = class_size(kind);
    int32_t values[MAX_VALUES] = {};
    int32_t n = 0;
    if (r[9] >= RECORD_VERSION) {
        // Reading goes on in a buffer of this record alone, so a size that claims too much cannot
        // run into the next record.
        RECORDBUF record;
        record.from_packed(r, static_cast<size_t>(length), 1);
        record.take(4);
        const int32_t size = record.take_int32();
        record.take(2);
        // The body may fill the class, and no more than the record holds.
        if (size < HEADER_SIZE || size > capacity)
            ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged graphic record: object size %d.", size);
        style.unpack(record, &graphic_styles);
        n = (size - HEADER_SIZE) / 4;
        const auto* body = static_cast<const uint8_t*>(record.take(size - HEADER_SIZE));
        for (int32_t i = 0; i < n; ++i)
            values[i] = get_le32(body + 4 * i);
        object_size = size;
    } else {
        // Older layout files: graphics had no style then, so their object size (at offset
        // 4) counts 24 bytes less; the body follows from offset 16 and must lie inside the
        // record.
        const int32_t old_size = get_le32(r + 4);
        // For a circle the capacity is 48, so old_size may be at most 24: 12 header bytes and
        // three values. That needs a record of at least 16 + 12 = 28 bytes, and the object size
        // becomes 24 + 24 = 48.
        if (old_size < 12 || old_size > capacity - 24 || old_size - 12 > length - 16)
            ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged graphic record: object size %d in %d bytes.",
                             old_size, length);
        n = (old_size - 12) / 4;
        for (int32_t i = 0; i < n; ++i)
            values[i] = get_le32(r + 16 + 4 * i);
        object_size = old_size + 24;
    }
    set_body_values(values, n);
}

const uint8_t* GOBJECT::take_legacy_record(RECORDBUF& reader, int32_t* length) {
    const auto* r = static_cast<const uint8_t*>(reader.take(-1));
    *length = reader.wide() ? get_le32(r) : get_le16(r);
    return r;
}

void GOBJECT::read_legacy(RECORDBUF& reader) {
    int32_t length = 0;
    const uint8_t* r = take_legacy_record(reader, &length);
    // int16 values from offset 10, alternately X and Y (Y changes sign).
    const int32_t capacity = (class_size(kind) - HEADER_SIZE) / 4;
    int32_t values[MAX_VALUES] = {};
    int32_t n = 0;
    // Stops at the record's end or when the class is full. A line of 18 bytes gives four values,
    // from offsets 10, 12, 14 and 16, with the second and fourth negated.
    for (int32_t offset = 10; offset + 2 <= length && n < capacity; offset += 2, ++n) {
        const int32_t v = static_cast<int16_t>(get_le16(r + offset));
        values[n] = n % 2 == 0 ? v : -v;
    }
    set_body_values(values, n);
    object_size = HEADER_SIZE + 4 * n;
}

// Scales every body value alike, so it suits bodies made of coordinates and lengths. The product
// is formed in WIDE and clamped, so a large factor stops at the int32 limit and does not wrap.
void GOBJECT::scale(int32_t numerator, int32_t denominator) {
    if (denominator < 1) return;
    int32_t values[MAX_VALUES];
    const int32_t n = body_values(values);
    for (int32_t i = 0; i < n; ++i)
        values[i] = clamp32(static_cast<WIDE>(values[i]) * numerator / denominator);
    set_body_values(values, n);
}

int GOBJECT::read_text(REGIONREADER& file) {
    int32_t n = 0;
    const int32_t capacity = (class_size(kind) - HEADER_SIZE) / 4;
    // The count is checked against the class before any value is stored, which keeps the array
    // within bounds.
    if (!file.read_int(n) || n < 0 || n > capacity) return 0;
    int32_t values[MAX_VALUES] = {};
    int32_t got = 0;
    while (got < n && file.read_int(values[got]))
        ++got;
    // Values read before a failure are still set, but the 0 answered makes read_gobject_text
    // discard the graphic.
    set_body_values(values, got);
    object_size = class_size(kind);
    return got == n;
}

void GOBJECT::write_text(REGIONWRITER& file) const {
    const char* keyword = gobject_keyword(kind);
    if (keyword == nullptr) return;
    int32_t values[MAX_VALUES];
    int32_t n = body_values(values);
    const int32_t in_use = (object_size - HEADER_SIZE) / 4;
    if (in_use < n) n = in_use < 0 ? 0 : in_use;
    file.printf("%s %d", keyword, n);
    for (int32_t i = 0; i < n; ++i)
        file.printf(" %d", values[i]);
    file.printf("\n");
}

int32_t GOBJECT::body_values(int32_t*) const {
    return 0;
}

void GOBJECT::set_body_values(const int32_t*, int32_t) {}

BOX& GOBJECT::widened(BOX& box) const {
    box.inflate(half_width());
    return box;
}

void GOBJECT::add_handle(PTRARRAY& handles, int32_t index, POINT position, int32_t colour, int32_t cursor) {
    // The handle is allocated here and afterwards reachable only through the list.
    auto* h = new EDITHANDLE;
    h->index = index;
    h->position = position;
    h->colour = colour;
    h->cursor = cursor;
    handles.insert(h, -1);
}

int GOBJECT::run_style_form(const char* display_name, int area) {
    std::string name(display_name);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string title = message_text(MSG_STYLE_TITLE, "s", name.c_str());
    return edit_graphic_style(style, title.c_str(), &graphic_styles, area, 1);
}

void GOBJECT::make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t, SHAPELIST& shapes) const {
    if (shape_kind == SHAPE_OCCUPANCY) return;
    BOX b;
    bounds(b);
    // The box is left untransformed and t is passed along with it. Its bounds already include half
    // the line width, so the width given is 0.
    if (!b.is_empty()) shapes.add(new CLEARRECT(shape_kind, nullptr, layers, b, t, 1, 0));
}
