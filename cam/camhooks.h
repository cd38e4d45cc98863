#pragma once
// What the board outputs ask of the floors above them: the warning alert, untagging, the snap
// grid, and the forms the CADCAM command and the Gerber viewer run. The editor installs its own
// CAMHOOKS at start-up; until then (and in batch runs and tests) each call answers as a program
// without windows: every form counts as cancelled, warnings go to the core's warning alert and
// nothing is drawn. The document questions and dialogues the outputs also use are the layout
// floor's (LAYOUTHOOKS).
#include <string>

#include "core/point.h"

class DESIGNDOC;
struct CADCAMSETTINGS;
struct GVIEWCHOICE;

class CAMHOOKS {
public:
    virtual ~CAMHOOKS();

    // The warning alert (headless: the core's warning alert, UIHOOKS::alert_warning).
    virtual void warn(const std::string& text);
    // Untags every object, pad, via and track (headless too).
    virtual void untag_all();
    // Moves the snap grid's origin of the document and repaints the grid (headless: the origin
    // only).
    virtual void update_snap_grid(DESIGNDOC& document, POINT origin);
    // The CADCAM settings form ("CADCAM Settings") on the settings: true when accepted (the
    // settings then hold the user's values); headless: false, cancelled.
    virtual bool edit_cadcam_settings(CADCAMSETTINGS& settings);
    // The Gerber view form on the choice: true when accepted; headless: false, cancelled.
    virtual bool choose_gerber_layers(GVIEWCHOICE& choice);
};

// The hooks in use (never null). set_cam_hooks(null) returns to the default; the caller keeps
// ownership of what it installs. Returns the hooks replaced.
CAMHOOKS* cam_hooks();
CAMHOOKS* set_cam_hooks(CAMHOOKS* hooks);
