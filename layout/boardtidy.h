#pragma once
// The editor commands that clean up a design: the tidy removes what the design no longer uses
// (unplaced netlist parts without a pin map, unused packages, symbols and strategies, objects
// outside the board) and repairs vias and tracks; the grid check moves the tagged block so
// that most of its pads fall on the editor's grid.

class DESIGNDOC;

// Asks question 7434 first. Whether the tidy ran.
int cmd_tidy(DESIGNDOC& editor);
// Whether anything moved.
int cmd_grid_check(DESIGNDOC& editor);
