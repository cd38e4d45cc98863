#pragma once
// The built-in stroke font: one glyph per character code 32 to 127, each a few straight
// strokes on an 8 x 8 grid. Text drawn with it looks the same on every device, because the
// strokes reach the device as wide lines.
#include <cstdint>

#include "core/point.h"

constexpr int VECTOR_GLYPH_BYTES = 16;
constexpr int VECTOR_GLYPH_FIRST = 32;
constexpr int VECTOR_GLYPH_COUNT = 96;
// The most strokes one glyph can hold (one per stroke byte).
constexpr int VECTOR_GLYPH_MAX_STROKES = VECTOR_GLYPH_BYTES;

// Stroke byte: bits 0-2 grid x, bit 3 end of stroke (on a stroke's first point: a dot),
// bits 4-6 grid y (0 top of capitals, 6 base line, 7 bottom of descenders), bit 7 last byte.
constexpr uint8_t VECTOR_STROKE_END = 0x08;
constexpr uint8_t VECTOR_GLYPH_LAST = 0x80;
// A glyph starting with this byte has no strokes (the space); it would otherwise decode as
// a dot at (7, 7).
constexpr uint8_t VECTOR_GLYPH_EMPTY = 0xFF;

// The 16 stroke bytes of the glyph for a character; codes below 32 and from 128 on get the
// question mark's glyph.
const uint8_t* vector_glyph(int code);

// A grid point in the character cell, y growing upward: (width * gx / 8, height * (8 - gy) / 10),
// truncated toward zero.
POINT vector_grid_point(int gx, int gy, int32_t width, int32_t height);

// One stroke in cell coordinates: a line from a to b, or a dot when a equals b.
struct VECTORSTROKE {
    POINT a;
    POINT b;
};

// The strokes of a character's glyph in a cell of the given width and height, in drawing
// order; answers their number (0 for the space).
int vector_glyph_strokes(int code, int32_t width, int32_t height, VECTORSTROKE out[VECTOR_GLYPH_MAX_STROKES]);
