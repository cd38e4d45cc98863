/*
 * Wraps a text block as a layout object that can be hit, moved, duplicated, drawn and stored in
 * binary records. The block's label holds placement and style, so moving, drawing and measuring go
 * through it, while the layer set comes from the base object. The other constructors delegate to
 * the empty one, which ties the label to the design's script text style before the text is filled
 * in; refresh_text_styles repeats that tie.
 */
#include "layout/scriptblock.h"

#include "core/drawmode.h"
#include "core/errortrap.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/stream.h"
#include "layout/clearrect.h"
#include "layout/coordio.h"
#include "layout/designstyles.h"
#include "layout/layouthooks.h"
#include "output/dvc.h"

SCRIPTBLOCK::SCRIPTBLOCK() : block("", TEXTSTYLE(VECTOR_FONT_NAME, 0, 0, 0, 0)) {
    take_text_parent(block.label.style, design_text_style(SCRIPT_TEXT_STYLE));
}

SCRIPTBLOCK::SCRIPTBLOCK(LAYERSET layer, int32_t x, int32_t y, const char* text) : SCRIPTBLOCK() {
    layers = layer;
    block.set_text(text);
    block.label.placement = {x, y, 0, 0};
    // A zero from the hook empties the text but the object still exists, so the caller must look
    // at the text to notice it.
    if (!layout_hooks()->edit_script_block(block, CREATE_TITLE)) block.set_text("");
}

SCRIPTBLOCK::SCRIPTBLOCK(LAYERSET layer, const TEXTBLOCK& text) : SCRIPTBLOCK() {
    layers = layer;
    block.assign(text);
}

int SCRIPTBLOCK::hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) {
    if (!layer.intersects(layers) || !extent.contains_xy(x, y)) return 0;
    distance = 0;
    return 1;
}

int SCRIPTBLOCK::get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) {
    selection_class = SELECT_GRAPHIC + 5; // with the texts
    layer_set = layers;
    return 1;
}

int SCRIPTBLOCK::get_placement(TRANSFORM& out) {
    out = block.label.placement;
    return 1;
}

void SCRIPTBLOCK::duplicate(int32_t dx, int32_t dy) {
    auto* copy = new SCRIPTBLOCK(layers, block);
    // The constructor carries over just the layers and the text block, so the lock is copied by
    // hand. The shift comes before attach, which thus gets the copy at its final place.
    copy->locked = locked;
    copy->move_by(TRANSFORM{dx, dy, 0, 0});
    copy->untag();
    copy->attach();
}

int SCRIPTBLOCK::move_by(TRANSFORM t) {
    LAYOUTOBJECT::move_by(t);
    block.label.transform(t, 0);
    return 1;
}

BOX& SCRIPTBLOCK::get_bounds(BOX& out, int) {
    out = block.extent(1);
    return out;
}

void SCRIPTBLOCK::draw_top_pass(DVC& device, int mode) {
    const int m = mode & DRAW_MODE_MASK;
    const int32_t colour = layers.colour(mode);
    // The mode is masked for this range test alone; the colour lookup and block.draw get the full
    // value.
    if (colour == -1 || (m >= DRAW_RESIST && m <= DRAW_MECHANICAL)) return;
    block.draw(device, mode, colour);
}

int SCRIPTBLOCK::edit_properties(LAYERSET layer, int32_t x, int32_t y) {
    return layout_hooks()->edit_object_properties(*this, layer, x, y);
}

int SCRIPTBLOCK::add_to_package(PTRARRAY& markers, PTRARRAY*, PTRARRAY&, PTRARRAY&, PTRARRAY&) {
    markers.insert(new TEXTBLOCK(block), -1);
    return 1;
}

void SCRIPTBLOCK::refresh_text_styles() {
    take_text_parent(block.label.style, design_text_style(SCRIPT_TEXT_STYLE));
}

int SCRIPTBLOCK::read_region(REGIONREADER&) {
    // The script line of region files comes with the region file reader.
    return 0;
}

void SCRIPTBLOCK::write_region(REGIONWRITER&) {}

void SCRIPTBLOCK::write_binary(STREAM& stream) {
    // read_binary starts at the layer word, so this leading 7 must already be consumed when it is
    // called.
    stream.putc(7);
    stream_write_int32(stream, static_cast<int32_t>(layers.value));
    block.write_binary(stream);
}

void SCRIPTBLOCK::read_binary(STREAM& stream) {
    int32_t layer_value = 0;
    // Both values are read into locals first, so layers and block are still unchanged when a
    // damaged record raises the error.
    TEXTBLOCK text("", block.label.style);
    // The format decides the limit passed on: 503 gives 15, 504 gives LABEL::TEXT_MAX.
    if (!stream_read_int32(stream, &layer_value) ||
        !text.read_binary(stream, record_form(stream).format >= 504 ? LABEL::TEXT_MAX : 15))
        ERRORTRAP::raise(RECORDBUF::DAMAGED, "Damaged script block record.");
    layers = LAYERSET(static_cast<uint32_t>(layer_value));
    block.assign(text);
}

void SCRIPTBLOCK::add_clearance_shapes(SHAPELIST& shapes) {
    if (!layers.intersects(LAYERSET(LAYERSET_ALL_COPPER))) return;
    const BOX box = block.extent(0);
    if (!box.is_empty()) shapes.add(new CLEARRECT(SHAPE_GRAPHIC, nullptr, layers, box, 1, 0));
}
