/*
 * Keeps an imported bitmap as raw bytes beside a box whose local corner is (0, 0) and a placement
 * that carries it onto the board. Bounds, handles and drawing go from local to board coordinates;
 * hit tests and handle drags take board points back through unplace. The bytes are checked by
 * dib_layout when they are drawn, not when they are loaded, so data that fails is still kept,
 * duplicated and saved, and shows as an outline. The binary writer and reader must keep the same
 * field order.
 */
#include "layout/bitmapobject.h"

#include <algorithm>
#include <cstdlib>

#include "core/drawmode.h"
#include "core/edithandle.h"
#include "core/errortrap.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/recordfields.h"
#include "core/stream.h"
#include "layout/boxhandles.h"
#include "layout/clearrect.h"
#include "layout/coordio.h"
#include "output/dvc.h"
#include "output/gstyle.h"

namespace {
// The sizes of a BITMAPINFOHEADER and of the longest successor, BITMAPV5HEADER. Every field
// dib_layout reads lies within the first 40 bytes, so that length is tested before any of them is
// read.
constexpr int32_t HEADER_MIN = 40;
constexpr int32_t HEADER_MAX = 124;
// Bytes read from a file at a time, so that a damaged size costs no more than the data there.
constexpr int32_t READ_PIECE = 65536;
} // namespace

// Works out how many bytes the header calls for and compares that with n. A 10 by 5 bitmap of 1
// bit a pixel with a 40-byte header and 2 colours needs 40 + 8 + 20 = 68 bytes. Longer data passes
// too, and out is left untouched on failure.
bool BITMAPOBJECT::dib_layout(const uint8_t* bytes, size_t n, DIBLAYOUT& out) {
    if (bytes == nullptr || n < static_cast<size_t>(HEADER_MIN)) return false;
    const auto header = static_cast<uint32_t>(get_le32(bytes));
    const int32_t w = get_le32(bytes + 4), h = get_le32(bytes + 8);
    const uint16_t planes = get_le16(bytes + 12), bits = get_le16(bytes + 14);
    const auto compression = static_cast<uint32_t>(get_le32(bytes + 16));
    const auto used = static_cast<uint32_t>(get_le32(bytes + 32));
    if (header < static_cast<uint32_t>(HEADER_MIN) || header > static_cast<uint32_t>(HEADER_MAX) ||
        header > n)
        return false;
    // A negative height is valid: it marks rows stored top down, and its absolute value is the row
    // count.
    if (w <= 0 || h == 0 || h == INT32_MIN || planes != 1 || compression != 0) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // A used-colour count of 0 stands for the whole palette, as every reader of such bitmaps
    // takes it; the bitmaps this program imports carry the count 2.
    int64_t entries = used;
    if (bits <= 8) {
        const int64_t palette = int64_t{1} << bits;
        if (entries == 0) entries = palette;
        if (entries > palette) return false;
    }
    // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, which round up to
    // 8 units, or 32 bytes.
    const int64_t stride = (static_cast<int64_t>(w) * bits + 31) / 32 * 4;
    const int64_t pixels = stride * std::llabs(static_cast<long long>(h));
    const int64_t total = static_cast<int64_t>(header) + 4 * entries + pixels;
    if (total > static_cast<int64_t>(n)) return false;
    out.header_bytes = static_cast<int32_t>(header);
    out.colour_entries = static_cast<int32_t>(entries);
    out.pixel_bytes = pixels;
    return true;
}

BITMAPOBJECT::BITMAPOBJECT() = default;

// The box must come with its corners in order, since width and height are plain differences and
// would turn negative otherwise.
BITMAPOBJECT::BITMAPOBJECT(LAYERSET layer, const BOX& box, std::vector<uint8_t> bitmap)
    : data(std::move(bitmap)) {
    layers = layer;
    placement = {box.x1, box.y1, 0, 0};
    width = box.x2 - box.x1;
    height = box.y2 - box.y1;
    extent = box;
}

bool BITMAPOBJECT::drawable() const {
    DIBLAYOUT layout;
    return dib_layout(data.data(), data.size(), layout);
}

// The point is taken into the box's own coordinates, so a rotated or mirrored bitmap needs no
// special case. Anywhere inside the box is a hit, whatever the pixel there, and the distance is
// left unchanged.
int BITMAPOBJECT::hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t&) {
    if (!layer.intersects(layers)) return 0;
    POINT p{x, y};
    p.unplace(placement.offset(), placement.rotation, placement.mirror_flags);
    return BOX(0, 0, width, height).contains(p) ? 1 : 0;
}

int BITMAPOBJECT::get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) {
    selection_class = SELECT_BITMAP;
    layer_set = layers;
    return 1;
}

// Reports the centre of the box, not the stored corner: 100 by 40 placed unrotated at (1000, 2000)
// gives (1050, 2020).
int BITMAPOBJECT::get_placement(TRANSFORM& out) {
    POINT c = BOX(0, 0, width, height).centre();
    c.transform(placement);
    out = {c.x, c.y, placement.rotation, placement.mirror_flags};
    return 1;
}

int BITMAPOBJECT::get_handles(PTRARRAY& handles) {
    for (int i = 0; i < 8; ++i) {
        const BOXHANDLE spot = box_handle(i, width, height);
        auto* h = new EDITHANDLE;
        // move_handle passes this index to box_move_handle, so it must stay the number that
        // box_handle was given.
        h->index = i;
        h->position = spot.at;
        h->position.transform(placement);
        h->colour = edithandle_end_colour;
        h->cursor = spot.cursor;
        handles.insert(h, -1);
    }
    return 1;
}

// Resizes in local coordinates, then moves the placement to the new lower-left corner. If the left
// edge ends at 130 and the right at 100, the origin becomes 100 and the width 30. A refused drag
// returns 0 with nothing changed.
int BITMAPOBJECT::move_handle(EDITHANDLE& handle) {
    POINT p = handle.position;
    p.unplace(placement.offset(), placement.rotation, placement.mirror_flags);
    int32_t left = 0, bottom = 0, right = width, top = height;
    if (!box_move_handle(handle.index, p, left, bottom, right, top)) return 0;
    // The box stays the right way round, whichever edge was dragged past the other.
    POINT origin{std::min(left, right), std::min(bottom, top)};
    // Uses the old placement, so it must come before x and y are overwritten; rotation and
    // mirroring stay as they were.
    origin.transform(placement);
    placement.x = origin.x;
    placement.y = origin.y;
    width = std::max(left, right) - std::min(left, right);
    height = std::max(bottom, top) - std::min(bottom, top);
    erase_pending = dirty = 1;
    return 1;
}

// The copy gets its own pixel bytes, and is shifted and untagged before it is attached.
void BITMAPOBJECT::duplicate(int32_t dx, int32_t dy) {
    auto* copy = new BITMAPOBJECT();
    copy->locked = locked;
    copy->layers = layers;
    copy->placement = placement;
    copy->width = width;
    copy->height = height;
    copy->data = data;
    copy->move_by(TRANSFORM{dx, dy, 0, 0});
    copy->untag();
    copy->attach();
}

// Only the placement changes here; width and height are local and hold under any move or rotation.
int BITMAPOBJECT::move_by(TRANSFORM t) {
    LAYOUTOBJECT::move_by(t);
    placement.compose(t);
    return 1;
}

BOX& BITMAPOBJECT::get_bounds(BOX& out, int) {
    out = BOX(0, 0, width, height);
    out.transform(placement);
    return out;
}

void BITMAPOBJECT::draw_top_pass(DVC& device, int mode) {
    const int m = mode & DRAW_MODE_MASK;
    const int32_t colour = layers.colour(mode);
    if (colour == -1 || (m >= DRAW_RESIST && m <= DRAW_MECHANICAL)) return;
    DIBLAYOUT layout;
    // The layout check comes last in the condition, so past this block the layout is known to be
    // filled in.
    if (m == DRAW_FIXED || m == DRAW_OUTLINE_VIEW || !dib_layout(data.data(), data.size(), layout)) {
        // Data whose header does not fit it is never handed to a device; its box shows.
        GSTYLE thin;
        thin.init_line(colour & 0xFFFFFF, 0);
        device.draw_placed_box(BOX(0, 0, width, height), placement, thin,
                               (colour & 0xFFFFFF) | DVC_COLOUR_PEN | DVC_COLOUR_NO_FILL);
        return;
    }
    BITMAPPLACEMENT b;
    b.placement = placement;
    b.width = width;
    b.height = height;
    // Both pointers lead into data itself, so they hold only while data is neither changed nor
    // freed. With a 40-byte header and 2 colours the pixels start at byte 48.
    b.info = reinterpret_cast<const BITMAPINFO*>(data.data());
    b.bits = data.data() + layout.pixel_offset();
    b.colour = colour;
    device.draw_bitmap(b);
}

int BITMAPOBJECT::edit_properties(LAYERSET, int32_t, int32_t) {
    return 0;
}

int BITMAPOBJECT::read_region(REGIONREADER&) {
    return 0;
}

void BITMAPOBJECT::write_region(REGIONWRITER&) {}

void BITMAPOBJECT::write_binary(STREAM& stream) {
    // read_binary starts at the layer value, so this leading byte must already have been consumed
    // when it is called.
    stream.putc(5);
    stream_write_int32(stream, static_cast<int32_t>(layers.value));
    write_transform(stream, placement);
    write_coord(stream, width);
    write_coord(stream, height);
    stream_write_int32(stream, size());
    stream.write(data.data(), size());
}

// Everything is read into locals and the members are assigned last, so a damaged record raises
// before the object is altered. Whether the bytes form a valid bitmap is not checked here.
void BITMAPOBJECT::read_binary(STREAM& stream) {
    int32_t layer_value = 0, w = 0, h = 0, n = 0;
    TRANSFORM at{0, 0, 0, 0};
    if (!stream_read_int32(stream, &layer_value) || !read_transform(stream, at) || !read_coord(stream, w) ||
        !read_coord(stream, h) || !stream_read_int32(stream, &n) || n < 0)
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged bitmap record.");
    std::vector<uint8_t> bytes;
    // The size is trusted only as far as the data really follows.
    for (int32_t left = n; left > 0;) {
        // A size of 150000 is read as 65536, 65536 and 18928 bytes; a huge size with little data
        // behind it fails on a short piece. A size of 0 gives empty data.
        const int32_t piece = std::min(left, READ_PIECE);
        const size_t at_end = bytes.size();
        bytes.resize(at_end + static_cast<size_t>(piece));
        if (stream.read(bytes.data() + at_end, piece) != piece)
            ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged bitmap record: %d bytes of data missing.", left);
        left -= piece;
    }
    layers = LAYERSET(static_cast<uint32_t>(layer_value));
    placement = at;
    width = w;
    height = h;
    data = std::move(bytes);
}

// The whole box counts, blank pixels included, and the shape carries the full layer set, not just
// its copper layers.
void BITMAPOBJECT::add_clearance_shapes(SHAPELIST& shapes) {
    if (!layers.intersects(LAYERSET(LAYERSET_ALL_COPPER))) return;
    shapes.add(new CLEARRECT(SHAPE_GRAPHIC, nullptr, layers, BOX(0, 0, width, height), placement, 1, 0));
}
