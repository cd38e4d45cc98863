#pragma once
// Help and the about box. The help commands open the help files beside the program through the
// system's help engine; where there is none (this platform) the user is told help is not
// available. The about box shows the release and a summary of the design in memory.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

// The summary of the design the about box shows.
struct DESIGNSUMMARY {
    int32_t objects = 0;
    int32_t pins = 0, free_pads = 0; // pads of objects; free pads and vias
    int32_t drilled = 0;             // pads whose style has a hole
    int32_t tracks = 0;
    std::string track_length = "0"; // "%gin"
    int32_t nets = 0;
    int32_t unrouted = 0; // ratsnest connections still to route
    std::string unrouted_length = "0";
};
DESIGNSUMMARY design_summary();

// The about box's texts in the order the form takes them: title, release, web address, the
// counts and lengths of the summary, free memory, the system and the control library versions.
std::vector<std::string> about_fields(const DESIGNSUMMARY& summary);

// The help folder ("HELP" beside the program).
std::string help_folder();

class FORM;
// The about box's callback ("quor_aif"): the design's figures drawn in their own colour.
int about_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
