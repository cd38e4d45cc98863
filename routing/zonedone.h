#pragma once
// The message the zone worker posts to the main window when a zone is regenerated: the zone's
// number, its extent and its net's name travel as values (PostMessageWithData), so nothing in
// the message points into a zone that may be gone by the time it is read. The frame adds the
// extent to the areas to repaint and has the net's ratsnest rebuilt.
#include <cstdint>

#include "core/box.h"
#include "platform/wintypes.h"

constexpr UINT ZONE_DONE_MESSAGE = 0x508;

struct ZONEDONE {
    uint32_t zone_id = 0;
    BOX extent = BOX::empty();
    char net[256] = ""; // empty: no net
};
