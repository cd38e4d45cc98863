#pragma once
// A free-standing pad with a pin name: one pad record of the copper store that the object owns
// (its only pin). The object's layers are the pad's layers.
#include <cstdint>

#include "layout/layoutobject.h"

class PADOBJECT : public LAYOUTOBJECT {
public:
    static constexpr int PIN_NAME_CHARS = 7;

    // A new pad of the style on the side of the layer (its layers from the style), at the
    // position with the orientation (rotation in bits 0-15, mirror in bits 16-31); no net, no
    // name.
    PADOBJECT(LAYERSET layer, int32_t x, int32_t y, uint32_t orientation, uint16_t style);
    // A new pad copied from a record image (which is freed: it was made with new) with a name.
    PADOBJECT(PADREC* image, const char* pin_name);
    // Empty, for the file reader.
    PADOBJECT();
    ~PADOBJECT() override;

    // A free pad or via of the copper store taken over as the object's pin (marked owned).
    static PADOBJECT* from_record(PADREC* store_pad, const char* pin_name);

    int hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) override;
    int get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) override;
    int get_placement(TRANSFORM& out) override;
    int get_pins(PADREC*& first, int32_t& count) override;
    int describe_pin(const PADREC* pin, char* short_name, int short_size, char* long_text,
                     int long_size) override;
    void set_placement(LAYERSET layer, const TRANSFORM& t) override;
    void duplicate(int32_t dx, int32_t dy) override;
    BOX& get_bounds(BOX& out, int mode) override;
    void draw_top_pass(DVC& device, int mode) override;
    int edit_properties(LAYERSET layer, int32_t x, int32_t y) override;
    int add_to_package(PTRARRAY& markers, PTRARRAY* graphics, PTRARRAY& pins, PTRARRAY& tracks,
                       PTRARRAY& texts) override;
    void clear_netlist_link(SORTEDARRAY* parts) override;
    int read_region(REGIONREADER& reader) override;
    void write_region(REGIONWRITER& writer) override;
    void read_binary(STREAM& stream) override;
    void write_binary(STREAM& stream) override;

    void set_name(const char* pin_name);

    PADREC* pad = nullptr; // owned, in the copper store
    char name[PIN_NAME_CHARS + 1] = "";

private:
    void own(PADREC* store_pad);
};
