#pragma once
// The design check of one item.
#include "layout/net.h"

class CLEARSHAPE;
class PTRARRAY;

// 1 when the shape comes closer than its clearances to a pad, via or track of its layer; items
// of the net (when one is given) and tagged pads and tracks are left out. Violation markers go
// to the list when one is given.
int drc_check_item(const CLEARSHAPE& shape, NET net, PTRARRAY* markers);
