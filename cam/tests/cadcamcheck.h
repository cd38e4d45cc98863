#pragma once
// Checks of a CADCAM set shared by the CADCAM and Gerber viewer tests: gerbv's picture of a
// layer file, copper compared with a raster of the board, drill hits by tool.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "output/testdevices/filedevices.h"

class QImage;
class RASTERDVC;

// Pictures are compared at 500 dots per inch (2 thou a pixel). A pixel of copper counts as
// missed when the other picture has no copper within one pixel of it; octagonal pads are
// plotted as obround apertures, which moves their corners by more than that, so up to 2% of
// the copper may be missed.
constexpr int DPI = 500;
constexpr double COPPER_TOLERANCE = 0.02;

// gerbv's picture of the 3 by 2 inch area from the origin, copper black on white.
TOOLRUN gerbv_png(const std::string& file, const std::string& png, int dpi);

struct COMPARISON {
    int64_t ink = 0;    // pixels of copper in either picture
    int64_t misses = 0; // of those, pixels without copper within a pixel in the other
};
COMPARISON compare_copper(const RASTERDVC& board, const QImage& plot);
COMPARISON compare_copper(const RASTERDVC& a, const RASTERDVC& b);

// Hole diameter in length units -> hit positions in 0.0001 inch.
using DRILLHITS = std::map<int32_t, std::multiset<std::pair<int32_t, int32_t>>>;
// The hits of a drill file, by the sizes the tool information file's lines give its tools.
DRILLHITS drill_hits(const std::string& drill_file, const std::vector<std::string>& tool_info);
// The holes of the pads and vias of the copper store.
DRILLHITS board_holes();

// Copies every file of the folder under artifacts/<name>/.
void leave_set_as_artifacts(const std::string& folder, const std::string& name);
