/*
 * Puts one primitive on a board layer by pairing it with a placement. The primitive stays in its
 * own frame: points coming in from the board are unplaced before they reach it, and handles,
 * bounds, drawing and clearance shapes going out have the placement applied. The region form
 * instead holds the primitive already placed, so writing transforms a clone and reading works out
 * a new placement from the bounds. The object owns its primitive, which may be null, and the
 * methods that use it check for that first.
 */
#include "layout/graphicobject.h"

#include <memory>

#include "core/drawmode.h"
#include "core/edithandle.h"
#include "core/errortrap.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/stream.h"
#include "core/stringlist.h"
#include "layout/clearshape.h"
#include "layout/coordio.h"
#include "layout/designstyles.h"
#include "layout/gobject.h"
#include "layout/layerpen.h"
#include "layout/layouthooks.h"
#include "layout/package.h"
#include "layout/regionfile.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "output/dvc.h"

namespace {
// Markers stand out in the normal screen mode whatever their layer.
constexpr int32_t MARKER_COLOUR = 0xC00000;
} // namespace

GRAPHICOBJECT::GRAPHICOBJECT() = default;

GRAPHICOBJECT::GRAPHICOBJECT(LAYERSET layer, GOBJECT* graphic) : primitive(graphic) {
    layers = layer;
    if (primitive == nullptr) return;
    // The extent has to be taken before the primitive is moved into its own frame, while its
    // bounds are still board coordinates.
    primitive->bounds(extent);
    TRANSFORM at{0, 0, 0, 0};
    primitive->get_placement(at);
    placement = at;
    TRANSFORM inverse{0, 0, 0, 0};
    placement.inverse(inverse);
    // Undoing the placement on the primitive keeps the graphic where it was: placement applied to
    // the moved primitive gives the original position again.
    primitive->transform(inverse);
}

GRAPHICOBJECT::~GRAPHICOBJECT() {
    delete primitive;
}

bool GRAPHICOBJECT::on_copper() const {
    return layers.intersects(LAYERSET(LAYERSET_ALL_COPPER)) != 0;
}

bool GRAPHICOBJECT::is_marker() const {
    return primitive != nullptr && primitive->kind == GOBJECT::MARKER;
}

// Edge shapes are made for all copper layers at once, whichever of the two edge layers the graphic
// is on. Copper is tested first, so a layer set holding both copper and an edge layer yields only
// SHAPE_GRAPHIC shapes.
void GRAPHICOBJECT::add_clearance_shapes(SHAPELIST& shapes) {
    if (primitive == nullptr) return;
    if (on_copper()) {
        primitive->make_drc_shapes(SHAPE_GRAPHIC, layers, placement, shapes);
    } else if (layers.has_layer(LAYER_KEEPOUT) || layers.has_layer(LAYER_BOARD_EDGE)) {
        primitive->make_drc_shapes(SHAPE_EDGE, LAYERSET(LAYERSET_ALL_COPPER), placement, shapes);
    }
}

// Takes a single layer number; a mask of several layers has no list and gives -1. The four
// mechanical layers map in order, so LAYER_MECH_1 + 2 gives PACKAGE_MECH + 2.
int GRAPHICOBJECT::package_list_of(LAYERSET layer) {
    if (layer.is_mask()) return -1;
    switch (static_cast<int>(layer.value)) {
    case LAYER_TOP_SILK:
        return PACKAGE_TOP_SILK;
    case LAYER_BOTTOM_SILK:
        return PACKAGE_BOTTOM_SILK;
    case LAYER_KEEPOUT:
        return PACKAGE_KEEPOUT;
    case LAYER_OCCUPANCY:
        return PACKAGE_OCCUPANCY;
    default:
        if (layer.value >= static_cast<uint32_t>(LAYER_MECH_1) &&
            layer.value < static_cast<uint32_t>(LAYER_MECH_1 + 4))
            return PACKAGE_MECH + static_cast<int>(layer.value) - LAYER_MECH_1;
        return -1;
    }
}

int GRAPHICOBJECT::hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) {
    if (primitive == nullptr || !layer.intersects(layers)) return 0;
    POINT p{x, y};
    p.unplace(placement.offset(), placement.rotation, placement.mirror_flags);
    return primitive->hit_test(p, distance) ? 1 : 0;
}

// Looks the selection class up by primitive kind, so the table order must follow the kind codes.
// Kinds 5 and 7 share class 36, a missing primitive counts as kind 0, and a kind of 9 or more
// falls back to SELECT_GRAPHIC.
int GRAPHICOBJECT::get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) {
    static const int32_t by_kind[] = {32, 33, 34, 35, 37, 36, 38, 36, 39};
    const int kind = primitive != nullptr ? primitive->kind : 0;
    selection_class = kind >= 0 && kind < 9 ? by_kind[kind] : SELECT_GRAPHIC;
    layer_set = layers;
    return 1;
}

int GRAPHICOBJECT::get_placement(TRANSFORM& out) {
    out = placement;
    return 1;
}

int GRAPHICOBJECT::get_handles(PTRARRAY& handles) {
    if (primitive == nullptr) return 0;
    const int32_t first = handles.count();
    const int any = primitive->get_handles(handles);
    // The list may already hold handles of other objects, so only those added from index first on
    // are moved to board coordinates.
    for (int32_t i = first; i < handles.count(); ++i)
        static_cast<EDITHANDLE*>(handles.at(i))->position.transform(placement);
    return any;
}

// The handle is rebuilt from its index and the point in the primitive's frame. Only an edit that
// reports a change marks the object for erasing and saving.
int GRAPHICOBJECT::edit_at_point(int handle, int32_t x, int32_t y, int32_t tolerance, int operation,
                                 int modifiers, POINT) {
    if (primitive == nullptr) return 0;
    POINT p{x, y};
    p.unplace(placement.offset(), placement.rotation, placement.mirror_flags);
    EDITHANDLE h;
    h.index = handle;
    h.position = p;
    const int result = primitive->edit_handle(h, p.x, p.y, tolerance, operation, modifiers);
    if (result) erase_pending = dirty = 1;
    return result;
}

int GRAPHICOBJECT::move_handle(EDITHANDLE& handle) {
    if (primitive == nullptr) return 0;
    // Works on a copy, so the caller's handle keeps its board position.
    EDITHANDLE in_frame = handle;
    in_frame.position.unplace(placement.offset(), placement.rotation, placement.mirror_flags);
    const int moved = primitive->move_handle(in_frame);
    if (moved) erase_pending = dirty = 1;
    return moved;
}

void GRAPHICOBJECT::copy_to_layer(LAYERSET layer) {
    if (primitive == nullptr) return;
    auto* copy = new GRAPHICOBJECT();
    copy->layers = layer;
    copy->placement = placement;
    copy->primitive = primitive->clone(0);
    copy->attach();
}

// Unlike copy_to_layer, the copy keeps the layers and the locked state. It is moved and untagged
// before it is attached.
void GRAPHICOBJECT::duplicate(int32_t dx, int32_t dy) {
    if (primitive == nullptr) return;
    auto* copy = new GRAPHICOBJECT();
    copy->locked = locked;
    copy->layers = layers;
    copy->placement = placement;
    copy->primitive = primitive->clone(0);
    copy->move_by(TRANSFORM{dx, dy, 0, 0});
    copy->untag();
    copy->attach();
}

int GRAPHICOBJECT::move_by(TRANSFORM t) {
    LAYOUTOBJECT::move_by(t);
    placement.compose(t);
    return 1;
}

int GRAPHICOBJECT::apply_graphic_style(const GSTYLE& style) {
    if (primitive == nullptr) return 1;
    primitive->style = style;
    dirty = erase_pending = 1;
    return 1;
}

BOX& GRAPHICOBJECT::get_bounds(BOX& out, int) {
    out = BOX();
    if (primitive == nullptr) return out;
    primitive->bounds(out);
    out.transform(placement);
    return out;
}

void GRAPHICOBJECT::draw_pad_pass(DVC& device, int mode) {
    // Copper graphics that are not markers are drawn in this pass and all others in draw_top_pass,
    // so no graphic is drawn by both. Modes above DRAW_ARTWORK draw nothing here.
    if (primitive == nullptr || !on_copper() || is_marker() || (mode & DRAW_MODE_MASK) > DRAW_ARTWORK) return;
    primitive->draw(placement, device, layer_pen_colour(layers, mode));
}

void GRAPHICOBJECT::draw_top_pass(DVC& device, int mode) {
    if (primitive == nullptr) return;
    // Markers are drawn here even on copper. Outside the normal mode they take the pen colour of
    // their layer like other graphics.
    if (is_marker()) {
        const int32_t colour = (mode & DRAW_MODE_MASK) == DRAW_NORMAL
                                   ? MARKER_COLOUR | DVC_COLOUR_PEN | DVC_COLOUR_FILL
                                   : layer_pen_colour(layers, mode);
        primitive->draw(placement, device, colour);
        return;
    }
    if (!on_copper()) primitive->draw(placement, device, layer_pen_colour(layers, mode));
}

int GRAPHICOBJECT::edit_properties(LAYERSET layer, int32_t x, int32_t y) {
    return layout_hooks()->edit_object_properties(*this, layer, x, y);
}

int GRAPHICOBJECT::add_to_package(PTRARRAY&, PTRARRAY* graphics, PTRARRAY&, PTRARRAY&, PTRARRAY&) {
    const int list = package_list_of(layers);
    if (primitive == nullptr || graphics == nullptr || list < 0) return 0;
    if (is_marker())
        // A marker stays an instance, so that the package keeps where its labels go.
        primitive->GOBJECT::explode_into(nullptr, graphics[list], placement);
    else
        primitive->explode_into(nullptr, graphics[list], placement);
    return 1;
}

// A symbol has no placement per member, so the clone gets the placement worked into its own
// coordinates. The list receives the clone and this object keeps its primitive.
int GRAPHICOBJECT::add_to_symbol(PTRARRAY&, PTRARRAY& graphics) {
    if (primitive == nullptr) return 0;
    std::unique_ptr<GOBJECT> copy(primitive->clone(1));
    copy->transform(placement);
    graphics.insert(copy.release(), -1);
    return 1;
}

int GRAPHICOBJECT::add_outline_segment(LAYERSET layer, PATH& path) {
    if (primitive == nullptr || !layers.intersects(layer)) return 0;
    return primitive->add_to_path(path, placement, 0);
}

void GRAPHICOBJECT::refresh_text_styles() {
    if (primitive != nullptr) primitive->style.resolve(first_graphic_style());
}

int GRAPHICOBJECT::symbol_replaced(SYMBOL* old_symbol, SYMBOL* new_symbol) {
    if (primitive != nullptr) primitive->replace_symbol(old_symbol, new_symbol);
    erase_pending = dirty = 1;
    return 1;
}

void GRAPHICOBJECT::collect_used_library_items(STRINGLIST&, STRINGLIST& symbols) {
    if (primitive == nullptr) return;
    PTRARRAY styles;
    primitive->collect_used(symbols, styles);
}

int GRAPHICOBJECT::read_region(REGIONREADER& reader) {
    LAYERSET on;
    if (!read_layerset_text(reader, on, 0)) return 0;
    layers = on;
    std::unique_ptr<GOBJECT> g(read_gobject_text(reader));
    if (g == nullptr) return 0;
    // The object stands at the middle of the primitive, unturned.
    BOX b;
    g->bounds(b);
    // The sum is formed in 64 bits, since two large coordinates can exceed 32 bits. Bounds of 100
    // and 301 give 401 / 2 = 200, and the primitive is then shifted by -200 so that placing it
    // restores its position.
    const TRANSFORM at{static_cast<int32_t>((static_cast<int64_t>(b.x1) + b.x2) / 2),
                       static_cast<int32_t>((static_cast<int64_t>(b.y1) + b.y2) / 2), 0, 0};
    g->transform(TRANSFORM{-at.x, -at.y, 0, 0});
    delete primitive;
    primitive = g.release();
    placement = at;
    // These bounds were taken before the shift, so they are board coordinates, as the cached
    // extent must be.
    extent = b;
    return 1;
}

void GRAPHICOBJECT::write_region(REGIONWRITER& writer) {
    if (primitive == nullptr) return;
    std::unique_ptr<GOBJECT> placed(primitive->clone(0));
    placed->transform(placement);
    writer.printf("GRAPHIC ");
    write_layerset_text(writer, layers);
    writer.printf(" ");
    placed->write_text(writer);
}

void GRAPHICOBJECT::write_binary(STREAM& stream) {
    // A primitive of a kind no reader knew is not written: it cannot be written back.
    if (primitive == nullptr) {
        LAYOUTOBJECT::write_binary(stream);
        return;
    }
    // This leading byte is not consumed by read_binary, which starts at the layer value.
    stream.putc(3);
    stream_write_int32(stream, static_cast<int32_t>(layers.value));
    write_transform(stream, placement);
    RECORDBUF block(4096, 1);
    // Reserves the 4 bytes that read_binary skips before it asks for the primitive's record.
    block.append(4);
    primitive->write_binary(block);
    block.write(stream);
}

void GRAPHICOBJECT::read_binary(STREAM& stream) {
    int32_t layer_value = 0;
    TRANSFORM at{0, 0, 0, 0};
    RECORDBUF block(4096, 1);
    // Everything is read into locals first, so a damaged record raises the error before the object
    // has been changed.
    if (!stream_read_int32(stream, &layer_value) || !read_transform(stream, at) || !block.read(stream))
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged graphic record.");
    block.take(4);
    std::unique_ptr<GOBJECT> g(read_gobject_record(block));
    const int32_t factor = record_form(stream).unit_factor;
    // Brings a primitive stored in another unit to the current one. A null result, from a kind
    // that is not recognised, is accepted and leaves the object without a primitive.
    if (g != nullptr && factor != 1) g->scale(factor, 1);
    layers = LAYERSET(static_cast<uint32_t>(layer_value));
    placement = at;
    delete primitive;
    primitive = g.release();
}
