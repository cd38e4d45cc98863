#pragma once
// An imported monochrome bitmap stretched over a box on one layer. The data is a packed
// device-independent bitmap: a BITMAPINFOHEADER, its colour table and the pixel rows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/transform.h"
#include "layout/layoutobject.h"

class BITMAPOBJECT : public LAYOUTOBJECT {
public:
    // Where the parts of a packed bitmap lie, from its header.
    struct DIBLAYOUT {
        int32_t header_bytes = 0;
        int32_t colour_entries = 0; // 4-byte entries after the header
        int64_t pixel_bytes = 0;
        // The first pixel byte.
        int64_t pixel_offset() const { return header_bytes + 4LL * colour_entries; }
    };
    // The layout of the data when every size in its header fits the data: a header of 40 to
    // 124 bytes, width above 0, a height other than 0, one plane, 1, 4, 8, 16, 24 or 32 bits a
    // pixel, no compression, a colour table of the header's used-colour count (a count of 0
    // meaning the whole palette of 2^bits for up to 8 bits a pixel) and every pixel row
    // inside the data. False for anything else: such data is kept but never drawn.
    static bool dib_layout(const uint8_t* data, size_t size, DIBLAYOUT& out);

    // The bitmap on the layer over the box (placed at its first corner); the data is taken.
    BITMAPOBJECT(LAYERSET layer, const BOX& box, std::vector<uint8_t> bitmap);
    // Empty, for the file reader.
    BITMAPOBJECT();

    int hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) override;
    int get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) override;
    int get_placement(TRANSFORM& out) override;
    int get_handles(PTRARRAY& handles) override;
    int move_handle(EDITHANDLE& handle) override;
    void duplicate(int32_t dx, int32_t dy) override;
    int move_by(TRANSFORM t) override;
    BOX& get_bounds(BOX& out, int mode) override;
    void draw_top_pass(DVC& device, int mode) override;
    // A bitmap has no property form.
    int edit_properties(LAYERSET layer, int32_t x, int32_t y) override;
    // On a copper layer its box as a filled SHAPE_GRAPHIC rectangle.
    void add_clearance_shapes(SHAPELIST& shapes) override;
    // Bitmaps are not part of region files.
    int read_region(REGIONREADER& reader) override;
    void write_region(REGIONWRITER& writer) override;
    void read_binary(STREAM& stream) override;
    void write_binary(STREAM& stream) override;

    // Whether the data can be drawn.
    bool drawable() const;

    TRANSFORM placement{0, 0, 0, 0};
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> data;
    int32_t size() const { return static_cast<int32_t>(data.size()); }
};
