#pragma once
// A design-rule marker: the layout object the design rule check leaves where two items come
// closer than their strategies allow. It sits between the two (a circle at the midpoint of the
// two copper points and a line between them), is listed in the "Design Rule Errors" window
// while it is on the board (attach lists it, detach and destruction unlist it), and is never
// stored: it writes only the type byte 254 that the layout reader passes over, and nothing to
// region files, so it does not survive saving, loading or undo.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/units.h"
#include "layout/layoutobject.h"

class CLEARSHAPE;

class DRCMARKER : public LAYOUTOBJECT {
public:
    // Half the side of the marker's box and the radius of its circle (50 th).
    static constexpr int32_t SIZE = 50 * LENGTH_MIL;
    // Longest name: "GRAPHIC-GRAPHIC" and the like.
    static constexpr int NAME_LENGTH = 31;

    // Named "%s-%s" by the two shapes' kind names, on the union of their layers, between the
    // point of each shape's copper edge closest to the other.
    DRCMARKER(const CLEARSHAPE& checked, const CLEARSHAPE& offending, int32_t required_clearance,
              int32_t actual_clearance);
    ~DRCMARKER() override;

    void validate() override;
    void attach() override;
    int detach() override;
    int move_by(TRANSFORM t) override;
    // The box reaching SIZE on every side of the midpoint; mode 0 also covers both end points.
    BOX& get_bounds(BOX& out, int mode) override;
    // Not in mode 3 nor above 6. Mode 0, untagged: the circle red and the line white; else both
    // in the layers' colour of the mode.
    void draw_top_pass(DVC& device, int mode) override;
    // Information message "%.2fth clearance" with the actual clearance; 0.
    int edit_properties(LAYERSET layer, int32_t x, int32_t y) override;
    int read_region(REGIONREADER& reader) override;
    void write_region(REGIONWRITER& writer) override;

    POINT midpoint() const;

    char name[NAME_LENGTH + 1];
    POINT end1{0, 0}; // on the checked item's copper
    POINT end2{0, 0}; // on the offending item's copper
    int32_t required = 0;
    int32_t actual = 0;
    // Unique for the run: what posted messages carry to find the marker again (find_drc_marker).
    uint32_t serial = 0;
};

// New markers of a check, owned until they are attached to the design.
using MARKERLIST = std::vector<std::unique_ptr<DRCMARKER>>;

// The marker of that serial number that is still on the board (listed), or null: a marker
// deleted since a message naming it was posted is not found.
DRCMARKER* find_drc_marker(uint32_t serial);

// The clearance in thou as the markers and their window show it: "%.2fth".
void format_thou(char* buffer, int size, int32_t length);
