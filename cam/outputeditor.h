#pragma once
// The design document as the output commands see it: besides the document's own state, the
// output area and origin shared by every output, the Gerber view's count and overlay extents and
// the "CADCAM Path" preference. What the outputs ask of the editor (warnings, forms, the snap
// grid) goes through the cam floor's service interface, CAMHOOKS (cam/camhooks.h).
#include <cstdint>
#include <string>

#include "core/box.h"
#include "core/point.h"
#include "layout/designdoc.h"

// Command codes the output commands tell apart.
enum : int32_t {
    CMD_OUTPUT_MARGIN = 0x20, // an output command that wants a 0.1 inch margin round the board
    CMD_OUTPUT_AREA = 0x28,
    CMD_OUTPUT_ORIGIN = 0x29,
    CMD_CADCAM_NOTES = 0x2a,
    CMD_CADCAM = 0x2b,
    CMD_GERBER_VIEW = 0x2c,
    CMD_PICK_AND_PLACE = 0x2d,
    CMD_TESTPOINTS = 0xc2,
};

class OUTPUTEDITOR : public DESIGNDOC {
public:
    OUTPUTEDITOR() = default;
    ~OUTPUTEDITOR() override;

    // The design's named notes (the manufacturing notes are the one named "CADCAM").
    const char* note(const char* name) const;
    void set_note(const char* name, const char* text);

    // ---- State ----
    // The "CADCAM Path" preference: the folder of CADCAM sets (empty: the current folder).
    std::string cadcam_path;
    // Empty while unset: then outputs take the whole board.
    BOX output_area = BOX::empty();
    POINT output_origin{0, 0};
    // The sets laid over the first Gerber view.
    int32_t gerber_views = 0;
    BOX overlay_extents = BOX::empty();
};
