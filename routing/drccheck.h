#pragma once
// The design rule check. The whole-board check (drc_run) walks the copper net by net: each group
// of copper joined to a pad (or, after the pads, to a track no pad reaches) is tagged, each of
// its pads and tracks is turned into clearance shapes and measured against the shapes of
// everything near it that is not tagged, and every pair too close gives a design-rule marker.
// Because every group stays tagged until the end, items of one group never meet, and a pair
// from two groups is measured once, when the first of them is checked. The one-item check
// (drc_check_item) serves the route commit's neck-down.
//
// Every search box is grown by the largest clearance of the board's strategies.
#include <cstdint>

#include "layout/clearshape.h"
#include "layout/net.h"
#include "routing/drcmarker.h"

class DESIGNDOC;
class DRCSEARCH;

// The greatest of the six clearances of the pad kind and of the track kind over every net
// strategy; 0 when there is none.
int32_t largest_clearance();

// The number of violating pairs (a of A, b of B); with a marker list, one new marker each.
int drc_count_violations(const SHAPELIST& a, const SHAPELIST& b, MARKERLIST* markers);

// The shapes against everything whose extent meets the box grown by the largest clearance:
// objects (their own shapes), free pads and vias (pins come with their objects) and tracks of
// the copper layers. The number of violations; markers appended when a list is given.
int drc_check_shapes_in_box(const BOX& box, const SHAPELIST& shapes, MARKERLIST* markers);
// The same with a search made for a whole run and its largest clearance.
int drc_check_shapes_in_box(const BOX& box, const SHAPELIST& shapes, MARKERLIST* markers,
                            const DRCSEARCH& search, int32_t reach);

// The online check of one shape: the pads and tracks not on the net (any net when null) whose
// extent meets the shape's box grown by the largest clearance, and which the shape violates.
// With no net, an item without a net whose copper reaches tagged copper (the shape's own) is
// excused. The number of offending items; their shapes go to the list when one is given.
int drc_check_item(const CLEARSHAPE& shape, NET net, SHAPELIST* offenders);

// The design rule check command: the previous markers go, the whole board is checked and the
// new markers are put on it (and listed). Answers 1.
int drc_run(DESIGNDOC& editor);
