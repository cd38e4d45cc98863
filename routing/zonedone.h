#pragma once
// The message the zone worker posts to the main window when a zone is regenerated: the zone's
// number, the generation it finished, the zone's extent and its net's name travel as values
// (PostMessageWithData: wParam points at the queue's copy of a ZONEDONE), so nothing in the
// message points into a zone that may be gone by the time it is read.
//
// The frame's handler calls zone_generation_done first: it installs the copper when the zone
// still exists and has not been invalidated since, and answers 0 otherwise (nothing of the
// worker's result is used). Then the frame adds the extent to the areas to repaint and has the
// net's ratsnest rebuilt (CONNECTIONLIST::mark_net_dirty of the net named); for a dropped
// result that costs a repaint and nothing else.
#include <cstdint>

#include "core/box.h"
#include "platform/wintypes.h"

constexpr UINT ZONE_DONE_MESSAGE = 0x508;

struct ZONEDONE {
    uint32_t zone_id = 0;
    uint32_t generation = 0;
    BOX extent = BOX::empty();
    char net[256] = ""; // empty: no net
};

// On the user-interface thread: joins the worker and installs its copper. 1 when installed.
int zone_generation_done(const ZONEDONE& done);
