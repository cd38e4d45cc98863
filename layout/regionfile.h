#pragma once
// Region files (".RGN", also read as ".REG"): a piece of a board as text -- components with
// their package graphics and pins, free pads, graphics, zones, vias and tracks -- to copy parts
// of boards between designs and to export a block. Each object class writes and reads its own
// line group (LAYOUTOBJECT::write_region and read_region); what is here is the file around
// them, the copper sections and the items every line shares: layer sets and pad lines.
#include <cstdint>

#include "core/box.h"
#include "core/layerset.h"
#include "core/point.h"

class DESIGNDOC;
class REGIONREADER;
class REGIONWRITER;
class STREAM;
struct PADREC;

constexpr const char* REGION_FILE_HEADER = "QUOR REGION FILE";

// A layer set: its code for one layer, "ALL" for all copper layers, else "[" + the codes of
// the layers it holds, separated by "," + "]" (the Occupancy layer included).
void write_layerset_text(REGIONWRITER& writer, LAYERSET layers);
// Codes are read ignoring case; files before version 300 give numbers (a range of two for
// pads, one layer otherwise). 0 when no layer set could be read.
int read_layerset_text(REGIONREADER& reader, LAYERSET& out, int pad_range);

// The pad line: style name in quotes, layer set, placement, the pin name in quotes when given,
// end of line.
void write_pad_line(REGIONWRITER& writer, const PADREC& pad, const char* pin_name);
// Reads a pad line into the record (zeroed first; not owned, no net). With a buffer the pin
// name is taken when the line has one (at most size - 1 characters). 1 when it was whole.
int read_pad_line(REGIONREADER& reader, PADREC& out, char* pin_name, int size);
// The rest of the current line is passed over, so that a damaged line does not take the next.
void region_skip_to_line_end(REGIONREADER& reader);

// Lines of the file being read that could not be read whole (counted by the readers, reported
// once when the file is done).
extern int32_t region_damaged_lines;
void region_note_damage();

// The object section (every live object, or with a filter only the tagged ones) and the copper
// sections (free pads and vias whose centre lies in the filter box, tracks whose two ends lie
// in it). Whether the stream took everything.
int write_region_objects(REGIONWRITER& writer, const BOX* filter);
int write_region_copper(REGIONWRITER& writer, const BOX* filter);
// The first line and the header: version, units (one length unit) and the area.
void write_region_header(REGIONWRITER& writer, const BOX& area);
// The whole file: header with the area, objects, copper. 1 when the stream took everything.
int write_region_stream(STREAM& stream, const BOX& area, const BOX* filter);

// The object section moved by the offset (each object read, moved and attached), and the via
// and layer sections. A missing section is passed over.
void read_region_objects(REGIONREADER& reader, POINT offset);
void read_region_copper(REGIONREADER& reader, POINT offset);

// The header: "VERSION", "UNITS" (the unit factor of what follows) and "AREA", or the old
// "*AREA" section. The version (-1 when the file has neither) and the area.
int32_t read_region_header(REGIONREADER& reader, BOX& area);

// The export: with the editor's block box, that area and only what is tagged and inside it;
// otherwise everything, in the bounds of all objects snapped outwards to the grid (or the work
// area when there are none). Errors 6403 and 6405. 1 when written.
int export_region_file(DESIGNDOC& editor, const char* name);
// The export command: the file selector "Export Region File", then export_region_file with the
// extension "RGN".
int cmd_export_region(DESIGNDOC& editor);

// Reads a region file. whole = 1 reads at the stored place with the styles the file holds,
// grows the work area to take it and zooms to it (opening a region file as a design); 0 lets
// the user drag the area into place (nothing is read when the user cancels). The text styles
// are applied again. Errors 6410 and 6411. 1 when read; area receives the region's area on
// the board.
int read_region_file(DESIGNDOC& editor, const char* name, int whole, BOX* area = nullptr);
// The reading over an open stream at its start; the path names the file in messages.
int read_region_stream(STREAM& stream, const char* path, int whole, BOX& work_area, BOX* area = nullptr);
// The import command: the file selector "Import File", then read_region_file (not whole).
int cmd_import_region(DESIGNDOC& editor);
