#pragma once
// The CADCAM set: one Gerber file per chosen artwork layer, the Excellon drill file and the
// tool information file that lists the files, apertures and tools, written as entries of one
// ZIP archive or as loose files beside it; the pick-and-place and testpoint files; and the
// output area and origin that every output uses.
//
// Files of a set, from base = folder joined with the stem:
//   "<base> - CADCAM.ZIP", the tool information file (message 5504 with the base), and
//   "<base> - CADCAM <long layer name>.TXT" for each layer 0-29 (the drill file for 29).
#include <cstdint>
#include <string>

#include "cam/outputsettings.h"
#include "core/box.h"
#include "core/point.h"

class OUTPUTEDITOR;

constexpr int CADCAM_STEM_SIZE = 256;
constexpr int CADCAM_FOLDER_SIZE = 261;
constexpr size_t CADCAM_NOTES_MAX = 4095;
constexpr size_t CADCAM_CONTACT_MAX = 1024;
constexpr size_t CADCAM_COMMENT_MAX = 512;
// The key of the stored CADCAM settings.
extern const char* const CADCAM_SETTINGS_KEY;

// The settings of the CADCAM command, kept for the whole run of the program; the form edits
// them in this order.
struct CADCAMSETTINGS {
    char stem[CADCAM_STEM_SIZE] = "";
    char folder[CADCAM_FOLDER_SIZE] = "";
    int32_t generate_zip = 0; // stored
    int32_t open_folder = 0;  // stored
    int32_t open_zip = 0;     // stored
    // The layer flags, rotate and mirror of the CADCAM run.
    OUTPUTSETTINGS output;
    int32_t units = 0; // 0 thou, 1 millimetre, 2 automatic
    int32_t extended = 1;
    int32_t mech_with_copper = -1; // a mechanical layer drawn with copper; -1 none
    int32_t line_class = 2;
    int32_t resist_option = 0;
    int32_t view_after = 0;
    std::string notes;       // the design note "CADCAM"
    std::string contact;     // stored
    std::string zip_comment; // stored
};

extern CADCAMSETTINGS cadcam_settings;

struct CADCAMNAMES {
    std::string archive;
    std::string tool_info;
    std::string layers[OUTPUT_LAYER_FLAGS];
};

// The 32 names of the set of the base; true when any of them exists. With remove set the
// existing ones are deleted (after a question when ask is set, declined headless); only these
// exact names are tested and deleted. Failing deletes give one warning.
bool cadcam_file_names(OUTPUTEDITOR& editor, const char* base, CADCAMNAMES& names, int remove, int ask);
// The CADCAM command: the form on cadcam_settings, then the whole set. 1 when the form was
// accepted, 0 when cancelled.
int cadcam_output(OUTPUTEDITOR& editor);
// The pick-and-place (".PKP") and testpoint (".TPI") files, CR LF text: true when a file name
// was chosen.
bool pick_and_place_file(OUTPUTEDITOR& editor);
bool testpoint_file(OUTPUTEDITOR& editor);
// The output area from the dragged box (an empty box clears it, error 5381), and the output
// origin; both answer 1. The pointer tracking that produces them is the editor's.
int output_area_set(OUTPUTEDITOR& editor, const BOX& dragged);
int output_origin_set(OUTPUTEDITOR& editor, POINT origin);
