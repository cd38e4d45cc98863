#pragma once
// Fan-out preparation for off-grid pins. Fine-pitch surface-mount pins seldom lie on the
// routing grid. Before every routing cycle each component with off-grid pins gets fan-out
// groups: rows or columns of close surface-mount pins, each pin with two escape cells on the
// grid (one on the escape line beside the row, one straight out from the pin). The grids mark
// the corridor between the pins and their escape cells as escape area, a route may start and
// end on a pin's escape cells, and the end of a found route is joined to the pin by a short
// track of the trace style "FANOUT". The same preparation raises the congestion maps around
// every pin, so that the maze router keeps some distance from crowded pin fields.
//
// Groups are built at the start of every cycle and freed at its end (also after an error); the
// component owns them through its fan-out slot while they live. Pins of a group carry
// PAD_FANOUT meanwhile.
#include <cstdint>
#include <vector>

#include "core/layerset.h"
#include "routing/routegrid.h"

class LAYOUTOBJECT;
struct PADREC;

// Kinds of group.
enum : int { FANOUT_ROW = 0, FANOUT_COLUMN = 1 };

// Congestion saturates here.
constexpr uint16_t CONGESTION_LIMIT = 1024;
// How far around a pin the congestion rises (50 th either way).
constexpr int32_t CONGESTION_REACH = 127000;

struct FANOUTGROUP {
    int kind = FANOUT_ROW;
    // Every pin can escape straight out: the pins span at least (cells needed - 1) pitches.
    int fits = 0;
    LAYERSET layers; // the first pin's
    // Sorted by their coordinate along the line.
    std::vector<PADREC*> pins;
    // Per pin: the cell on the escape line, and the pin's own position moved out by the offset.
    std::vector<GRIDCELL> escape;
    std::vector<GRIDCELL> straight;
    // The shared x (column) or y (row).
    int32_t common = 0;
    // Half the first pin's extent across the line plus one pitch, negative when the group
    // lies on the lower side of the component's centre.
    int32_t offset = 0;

    int32_t count() const { return static_cast<int32_t>(pins.size()); }
};

// The groups of one component (what its fan-out slot points at).
struct FANOUTGROUPS {
    std::vector<FANOUTGROUP> groups;
};

// For every object with a fan-out slot and pins: the congestion around each pin, then its
// groups. An object without groups keeps no list.
void build_fanout_groups();
// Frees every object's groups (their pins lose PAD_FANOUT).
void free_fanout_groups();
// Builds one object's groups (after clearing its pins' PAD_FANOUT): none when every pin lies
// on the grid. The number of groups.
int32_t fanout_build_object(LAYOUTOBJECT* object);

// The escape corridors of every group of the object meeting the box, as escape cells.
void fanout_mark_grid(LAYOUTOBJECT* object, const BOX& box);
// Pushes the pad's two escape cells; 1 when the pad belongs to a group of the object.
int fanout_push_escape_cells(LAYOUTOBJECT* object, const PADREC* pad, CELLQUEUE& queue);
// The group holding the pad, null when none.
const FANOUTGROUP* fanout_group_of(LAYOUTOBJECT* object, const PADREC* pad);
// The kind of the pad's group, 0 when none.
int fanout_group_kind(LAYOUTOBJECT* object, const PADREC* pad);
// Both are fan-out pins of one object and neighbours in one group.
int fanout_pads_adjacent(const PADREC* a, const PADREC* b);
// The pad's position in the group, -1 when it does not lie on the group's line or is not one
// of its pins.
int32_t fanout_pin_index(const FANOUTGROUP& group, const PADREC* pad);
// The congestion step for one pin: every map cell within CONGESTION_REACH either way (on the
// pitch, inside the routing area) gains 1 while it is below CONGESTION_LIMIT.
void congestion_add(int32_t x, int32_t y);
