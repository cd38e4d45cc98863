#pragma once
// The design document as the output commands see it: besides the document's own state and
// services, the output area and origin shared by every output, the Gerber view's count and
// overlay extents, the "CADCAM Path" preference, and the forms the CADCAM command and the
// Gerber viewer run. The editor's PCBEDITOR answers the services with its forms and views; the
// defaults here answer as a program without windows (batch runs and tests): every form counts
// as cancelled, warnings go to the warning alert and nothing is drawn.
#include <cstdint>
#include <string>

#include "core/box.h"
#include "core/point.h"
#include "layout/designdoc.h"

struct CADCAMSETTINGS;
struct GVIEWCHOICE;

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

    // ---- Editor services (headless defaults) ----
    // The warning alert.
    virtual void warn(const std::string& text);
    // Untags every object, pad, via and track.
    virtual void untag_all();
    // Moves the snap grid's origin (and repaints the grid).
    virtual void update_snap_grid(POINT origin);
    // The CADCAM settings form ("CADCAM Settings") on the settings: true when accepted (the
    // settings then hold the user's values).
    virtual bool edit_cadcam_settings(CADCAMSETTINGS& settings);
    // The Gerber view form on the choice: true when accepted.
    virtual bool choose_gerber_layers(GVIEWCHOICE& choice);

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
