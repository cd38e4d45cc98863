#pragma once
// One hole size of the board renderer's drill tool list: its text (the size as a length with
// unit, or "SLOT"), the size and the symbol drawn for it on a drill plot. Pad styles register
// their holes in the list and keep the record they were registered under.
#include <cstdint>

#include "core/point.h"
#include "core/sortedarray.h"

class DVC;
class SYMBOL;

struct DRILLTOOL {
    char text[12];  // the key, at most 11 characters
    int32_t size;   // hole diameter (slot: its length A)
    SYMBOL* symbol; // not owned; null when none
};

inline const char* drilltool_key(const DRILLTOOL* tool) {
    return tool->text;
}

// The sorted tool list (owns its records).
class DRILLTOOLLIST : public SORTEDARRAYOF<DRILLTOOL, drilltool_key> {
public:
    DRILLTOOLLIST() : SORTEDARRAYOF(100, KEEP, nullptr) {}
    ~DRILLTOOLLIST() override { delete_all(); }
    // The record of that key, made {key cut to 11 characters, size, no symbol} and inserted
    // when absent.
    DRILLTOOL* find_or_add(const char* key, int32_t size);
};

// Draws the tool's symbol at the point (no rotation) in the colour; 0 when the tool has none.
int draw_drill_symbol(const DRILLTOOL& tool, POINT at, DVC& device, int32_t colour);
