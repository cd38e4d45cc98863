#pragma once
// Autosave and recovery. Each running copy keeps one autosave file, "<prefix><nnnn>.ASV" (four
// hexadecimal digits) in the per-user state folder ($XDG_STATE_HOME/quor), made new with mode
// 0600 (never through a link) and held for the whole run by an exclusive advisory lock, so a
// locked file is another running copy's. While the design has unsaved changes it is written
// there at the set interval: the layout image, the design's name and the offset of that name
// in the last four bytes. A normal end deletes the file; an abort keeps it, and the next start
// offers every file no running copy holds for recovery.
//
// A file that cannot be read back (a trailing offset that does not fit the file, a damaged
// layout image, an error while reading) is renamed aside ("<name>.damaged") with a warning and
// the start goes on with an empty design.
#include <cstdint>
#include <string>

class PCBEDITOR;

enum class AUTOSAVESTATE { CLOSED, OPEN, KEPT };

// Minutes between autosaves (0: none); the environment preferences set it.
extern int32_t autosave_minutes;

// Offers recovery of the files no running copy holds (a file declined or holding no design is
// deleted) and opens this run's file: the recovered one, else a new one numbered above every
// number a running copy holds. A file that cannot be made leaves autosave off for the run.
void autosave_open(PCBEDITOR& editor, const char* prefix);
// Closes this run's file; keep leaves it for the next start, else it is deleted.
void autosave_end(int keep);
// A design with nothing to recover (new, opened or saved): the file is emptied.
void autosave_reset();
// After each command: writes the design when an autosave is due.
void autosave_tick(PCBEDITOR& editor);
// Writes the design now when it has unsaved changes, and restarts the interval. 1 when written.
int autosave_write(PCBEDITOR& editor);
AUTOSAVESTATE autosave_state();
// This run's file ("" when none).
const std::string& autosave_path();
