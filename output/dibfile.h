#pragma once
// Device-independent bitmaps: the ".BMP"/".DIB" file of a bitmap (a 14-byte file header, the
// 40-byte information header, the colour table and the pixel rows as the system gives them)
// and the packed form of the clipboard. Everything is little-endian, written field by field.
#include <cstddef>
#include <cstdint>

#include "platform/wingdi.h"

// Entries of the colour table the header describes (its colours-used count, else 2, 16 or 256
// for 1, 4 or 8 bits; none above).
int32_t dib_colour_count(const void* header);
// Bytes of the colour table: 4 per entry, 3 for the old 12-byte header.
int32_t dib_colour_table_size(const void* header);
// Movable memory holding the information header of the bitmap at the depth (0: the bitmap's
// own, rounded up to 1, 4, 8, 16, 24 or 32), with room for the colour table and the pixels when
// asked; null when the bitmap cannot be read or the memory had.
HGLOBAL dib_make_header(HBITMAP bitmap, int bits, int with_room);
// With a file name: writes the bitmap file (replacing the file only when all of it is written)
// and answers 1 on success, 0 on failure. Without one: the packed bitmap (header, colour
// table, pixels) in movable memory, null on failure. The palette has no effect on displays
// without one (all of them here).
HGLOBAL dib_write(const char* file_name, HBITMAP bitmap, HPALETTE palette, int bits);
