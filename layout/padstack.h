#pragma once
// A pad stack (STACK): a pad style per layer, plus a round hole, a slot or no hole. Its layers
// name pad styles of the same table; they resolve only to pad styles that are not stacks, so a
// stack never reaches itself or another stack through its layers.
#include "core/units.h"
#include "layout/padstyle.h"

enum : int32_t {
    STACK_HOLE = 0, // round plated hole: drill hole and drill mark
    STACK_SLOT = 1, // slot A x B outlined with a stroke of width C
    STACK_SMT = 2,  // no hole
};

constexpr int STACK_LAYER_SLOTS = 32;
// The layers a stack's style lines name, in their order: copper 0-15, the resist layers 18, 19
// and the paste mask layers 20, 21.
extern const int stack_line_layers[20];

class PADSTACK : public PADSTYLE {
public:
    // With a default style, every copper layer takes it.
    PADSTACK(const char* name, PADSTYLE* default_style);
    PADSTACK(const PADSTACK& other);
    PADSTACK& operator=(const PADSTACK&) = delete;
    ~PADSTACK() override;

    int edit(STYLEEDITCONTEXT& context) override;
    void read_fields(const char* line, STREAM& stream) override;
    void write_fields(char* buffer, size_t size, STREAM& stream) const override;
    void resolve_references(STYLETABLE& table) override;
    int32_t register_in(STYLETABLE& table) override;
    void replace_reference(const STYLE* old_style, STYLE* new_style) override;
    BOX bounds(const TRANSFORM& placement) const override;
    int is_stack() const override;
    int has_hole() const override;
    int is_smt() const override;
    LAYERSET copper_layers(LAYERSET layers) const override;
    int hit_test(int32_t x, int32_t y) const override;
    void register_drill_tool(DRILLTOOLLIST& tools) override;
    void draw(LAYERSET layers, const TRANSFORM& placement, int pin_flag, DVC& device,
              int mode) const override;
    int32_t colour(LAYERSET layers, int mode) const override;
    // Each copper layer of the set takes its own style's shapes; where one of them has none the
    // drill hole is added.
    void add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                              SHAPELIST& shapes) const override;
    // The obstacle of the zone layer's style; without one a circle of the hole.
    void add_zone_obstacle(int layer, const TRANSFORM& placement, int32_t growth,
                           PTRARRAY& obstacles) const override;
    void write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const override;

    // The name of a layer's style (null when unset) and its style (null when unresolved).
    const char* layer_name(int layer) const;
    void set_layer_name(int layer, const char* name);
    PADSTYLE* layer_style(int layer) const;
    // Sets the layer's style (a stack is refused: the layer is then unset) and its name.
    void set_layer_style(int layer, PADSTYLE* style);

    int32_t hole_kind = STACK_HOLE;
    int32_t slot_a = 63500;
    int32_t slot_b = 50 * LENGTH_MIL;
    int32_t slot_c = 5 * LENGTH_MIL;

private:
    // The slot outline at the placement.
    void draw_slot(const TRANSFORM& placement, DVC& device, int32_t colour) const;

    char* layer_names_[STACK_LAYER_SLOTS] = {};
    PADSTYLE* layer_styles_[STACK_LAYER_SLOTS] = {};
};
