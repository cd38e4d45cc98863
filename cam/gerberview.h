#pragma once
// The Gerber viewer: reads a CADCAM set back (its tool information file, or the ZIP archive
// holding it) into a new design named "GERBVIEW.LYT", or lays it over the Gerber view shown.
// Apertures become pad and trace styles, flashes pads, draws tracks (graphic polylines on the
// mechanical layers) and drill hits pads on the Drill layer. Only sets in the form the CADCAM
// output writes are read; every failure is a warning, and a set that does not parse leaves the
// design as it was.
#include <cstdint>
#include <string>

#include "cam/outputsettings.h"
#include "core/box.h"

class OUTPUTEDITOR;

// The layer files the File List names, by layer 0-29, without folder.
struct GVIEWSLOTS {
    static constexpr size_t NAME_LIMIT = 515;
    std::string file[OUTPUT_LAYER_FLAGS];
};

// What the Gerber view form shows and returns.
struct GVIEWCHOICE {
    std::string name;                        // the tool information file's name, at most 64
    int32_t layers[OUTPUT_LAYER_FLAGS] = {}; // set where the File List names a file
    int32_t overlay = 0;                     // lay the set over the Gerber view shown
    int32_t views = 0;                       // the sets laid over the first so far
};

// Reads the tool information file: the File List into slots (when not null) and, with a set
// number of 0 or more, the apertures and tools as styles named with that set's prefix. True
// when every section asked for parsed; each failure is warned about.
bool tool_info_parse(OUTPUTEDITOR& editor, const char* path, GVIEWSLOTS* slots, int32_t set);
// Reads each chosen layer file of the folder onto its layer.
void gerber_read_layers(OUTPUTEDITOR& editor, const char* folder, const GVIEWSLOTS& slots,
                        const int32_t* layers, int32_t set, BOX& extents);
// Reads the drill hits of the file onto the Drill layer.
void excellon_read(OUTPUTEDITOR& editor, const char* path, int32_t set, BOX& extents);
// The command; null asks for the file.
void gerber_view(OUTPUTEDITOR& editor, const char* file);
