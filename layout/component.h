#pragma once
// A placed instance of a package: its pins are pad records of the copper store, its silk and
// mechanical graphics are drawn from the package, and it carries a reference and a value label.
// It may place a part of the imported netlist, which gives its pins their nets.
#include <cstdint>

#include "layout/forcevector.h"
#include "layout/label.h"
#include "layout/layoutobject.h"

class NETLISTPART;
class PACKAGE;

class COMPONENT : public LAYOUTOBJECT {
public:
    COMPONENT(NETLISTPART* part, LAYERSET layer, const TRANSFORM& t);
    COMPONENT(const char* reference, const char* value, PACKAGE* package, LAYERSET layer, const TRANSFORM& t);
    // Empty, for the file reader.
    COMPONENT();
    ~COMPONENT() override;

    int hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) override;
    LABEL* label_at(LAYERSET layer, int32_t x, int32_t y) override;
    const char* get_property(const char* name) override;
    int get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) override;
    int get_placement(TRANSFORM& out) override;
    int get_pins(PADREC*& first, int32_t& count) override;
    int get_fanout_slot(void**& slot) override;
    int get_pin_netlist_info(const PADREC* pin, NETLISTPART*& part, GATE*& gate, int& position,
                             int& swap_group) override;
    int describe_pin(const PADREC* pin, char* short_name, int short_size, char* long_text,
                     int long_size) override;
    int get_force_vector(FORCEVECTOR*& out) override;
    int list_property_names(STRINGLIST& names) override;
    void attach() override;
    int detach() override;
    void set_placement(LAYERSET layer, const TRANSFORM& t) override;
    void duplicate(int32_t dx, int32_t dy) override;
    int move_by(TRANSFORM t) override;
    BOX& get_bounds(BOX& out, int mode) override;
    void draw_top_pass(DVC& device, int mode) override;
    int edit_properties(LAYERSET layer, int32_t x, int32_t y) override;
    int add_to_package(PTRARRAY& markers, PTRARRAY* graphics, PTRARRAY& pins, PTRARRAY& tracks,
                       PTRARRAY& texts) override;
    void refresh_text_styles() override;
    int package_replaced(PACKAGE* old_package, PACKAGE* new_package) override;
    void collect_used_library_items(STRINGLIST& packages, STRINGLIST& symbols) override;
    void trace_from_pad(PADREC* pad, PTRARRAY& found_pads, PTRARRAY& found_tracks) override;
    void clear_netlist_link(SORTEDARRAY* parts) override;
    int read_region(REGIONREADER& reader) override;
    void write_region(REGIONWRITER& writer) override;
    void read_binary(STREAM& stream) override;
    void write_binary(STREAM& stream) override;
    // The name is the reference, or "$NONAME%d" of the counter; the image is named
    // "PACKAGE-NAME".
    void write_dsn_placement(DSNWRITER& writer, int counter) override;
    void write_dsn_image(DSNWRITER& writer, int counter) override;

    LABEL reference_label;
    LABEL value_label;
    TRANSFORM placement{0, 0, 0, 0};
    NETLISTPART* part = nullptr; // not owned
    PACKAGE* package = nullptr;  // in the package cache, not owned
    PADREC* pins = nullptr;      // owned run in the copper store
    int32_t pin_count = 0;
    void* fanout = nullptr; // the autorouter's fan-out data
    FORCEVECTOR force;
    char electra_reference[31] = "";
    char electra_library[33] = "";
    // The package's name as the file gave it: kept while the package is missing from the
    // cache, so that saving the design does not lose it.
    char package_name[20] = "";

    // The package's name (the kept one while it is missing).
    const char* package_text() const;
    // On the bottom side (its silk layer is Bottom Silk).
    bool on_bottom() const { return layers.has_layer(LAYER_BOTTOM_SILK) != 0; }
    // Mirrored by exactly one axis: the package's top-side graphics lie on the bottom.
    bool flipped() const { return (placement.mirror_flags & 3) == 1 || (placement.mirror_flags & 3) == 2; }

private:
    // The body from the package: labels at its markers, pins placed by the placement.
    void build(const char* reference, const char* value, PACKAGE* pkg, LAYERSET layer, const TRANSFORM& t);
    // The pins of the package placed by the placement, owned, each with the net of the
    // netlist part's row of its index when there is one.
    void lay_pins();
    // Pins sharing a pin name are joined through the component for the tracer.
    void group_pins();
    // The package's tracks committed as copper owned by the component.
    void lay_copper();
    int32_t pin_index(const PADREC* pin) const;
    const char* pin_text(int32_t index, char* buffer, int size) const;
};
