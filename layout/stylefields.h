#pragma once
// The fields of style lines: lengths are written in the current display unit with its suffix
// (format_coord) and read with thou as the unit of a bare number; names are written as they
// stand unless they hold a "," or a double quote, which would cut them on reading, and are then
// quoted (a doubled quote stands for one).
#include <cstddef>
#include <cstdint>

#include "core/numformat.h"

// Reads a length into the field when one is there (the field keeps its value otherwise).
int scan_style_length(const char*& cursor, int32_t& field);
// The length's text in the buffer (NUMBER_TEXT_SIZE bytes).
const char* style_length(int32_t value, char (&buffer)[NUMBER_TEXT_SIZE]);
// The name as a field: as it stands, or quoted.
const char* style_field_name(const char* name, char* buffer, size_t size);
