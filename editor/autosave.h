#pragma once
// Autosave and recovery. So far this run's autosave file is only a state: opened at start-up,
// emptied for a new or opened design, ended at shut-down (deleted) or after an abort (kept,
// for the next start to offer); no file is written or offered. The files, their per-user
// folder and lock, the periodic write and the recovery offer come with the autosave work.
class PCBEDITOR;

enum class AUTOSAVESTATE { CLOSED, OPEN, KEPT };

// Offers recovery of auto-saved designs (none yet) and opens this run's file.
void autosave_open(PCBEDITOR& editor, const char* prefix);
// Closes this run's file; keep leaves it for the next start.
void autosave_end(int keep);
// A design with nothing to recover: the file is emptied.
void autosave_reset();
// After each command: writes the design when an autosave is due.
void autosave_tick(PCBEDITOR& editor);
AUTOSAVESTATE autosave_state();
