#pragma once
// Importing a netlist (".SDF": the sections "*PARTLIST", "*NETLIST" and "*GATES"): every part
// gets a netlist record with its package and a pin map, pins get the nets of the netlist, the
// copper follows its pins and the ratsnest is rebuilt. Devices are matched to packages through
// the part's "PACKAGE" property, the translation file "DEVICE.XLT" or the package picker.
#include <cstdint>

class DESIGNDOC;
class STREAM;

// Whether "DEVICE.XLT" is read before and written after an import (the editor's preference).
extern int32_t netlist_translation_enabled;

// The import statistics: pins named by the netlist and connections they need (pins minus one
// per net).
extern int32_t netlist_total_pins;
extern int32_t netlist_total_connections;

// Imports the netlist on the stream; with null it removes the netlist (every pin loses its
// net). Lines are read up to 1023 characters; longer fields are cut; the import reads to the
// end of the stream at most once, so no input can make it stall.
void read_netlist(STREAM* file);
// Imports the named file (1), or answers 0 when it cannot be opened.
int read_netlist_file(const char* path);

// The netlist file to import: the file selector "Load Netlist" starting from the design's name
// with the extension "SDF"; a name handed over (a file opened directly) is taken once without
// asking. 1 and the path when chosen.
int netlist_file_dialog(DESIGNDOC& editor, char* path, int size);

// Asks question 4870; on yes the netlist is removed, everything untagged and the views redrawn.
// Whether it was removed.
int cmd_clear_netlist(DESIGNDOC& editor);

// Components on the deleted list (kept for undo) forget the part, or every part when null,
// before it is freed: detaching a component leaves its link to the part in place.
void netlist_forget_deleted_links(const class NETLISTPART* part);

// The translation table while an import runs (for tests): the package of the device, or null.
const char* netlist_translation(const char* device);
