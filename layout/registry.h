#pragma once
// What the floors above the layout database add to it: the object kinds they own (routing's
// zones), which the layout file reader, undo and the region file reader make by their codes, and
// the one-item clearance check that the route commit and the clearance shapes use. The owner
// registers them at start-up (routing: routing_register()). Unregistered, the readers meet the
// kind as one they do not know (the layout file passes over its type byte, the region file skips
// its line) and the check finds nothing too close, and the design clear stops nothing first.
#include <cstdint>

#include "layout/net.h"

class CLEARSHAPE;
class LAYOUTOBJECT;
class SHAPELIST;

// A new empty object of the kind, for a reader to fill.
using OBJECTMAKER = LAYOUTOBJECT* (*)();
// The kind's type number in the layout file and the first letter of its word in the region file
// (0: none); a later registration of a code replaces the earlier one, a null maker removes it.
void register_object_kind(int file_type, char region_letter, OBJECTMAKER make);
// A new object of the registered kind, or null when none is registered for the code.
LAYOUTOBJECT* make_registered_object(int file_type);
LAYOUTOBJECT* make_registered_region_object(char region_letter);

// The number of pads and tracks of the board that the shape comes closer to than their
// clearances allow (items of the net, when one is given, and tagged pads and tracks left out);
// the shapes of those items go to the list when one is given (the caller frees them). Null
// restores the default, which finds nothing.
using CLEARANCECHECK = int (*)(const CLEARSHAPE& shape, NET net, SHAPELIST* offenders);
void register_clearance_check(CLEARANCECHECK check);
int check_clearance(const CLEARSHAPE& shape, NET net, SHAPELIST* offenders);

// What must stop before the design is cleared (routing: the zone worker threads), run first by
// layout_clear, and so by loading, undo and every restore of a kept copy. Null: nothing.
using BEFORECLEAR = void (*)();
void register_before_clear(BEFORECLEAR stop);
void run_before_clear();
