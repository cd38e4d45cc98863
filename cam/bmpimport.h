#pragma once
// The bitmap import command: a monochrome Windows bitmap file (".BMP") placed by the user as one
// bitmap object on Top Silk. Every field of the file that sizes or places something is checked
// against the file before it is used; a file that is not a sound bitmap, is not of one bit a
// pixel, or would not fit on a board at its resolution is refused with its warning and the
// design is left as it was.
#include <cstdint>
#include <string>
#include <vector>

class DESIGNDOC;

// Messages of the bitmap import (each with the file's name).
enum : int {
    MSG_BMP_CANNOT_OPEN = 2824,
    MSG_BMP_NOT_BITMAP = 2825,
    MSG_BMP_NOT_MONOCHROME = 2826,
    MSG_BMP_TOO_LARGE = 2827,
};

// A bitmap file as the import takes it: the packed bitmap (header, two colours, the pixel rows)
// and its size on the board in length units.
struct BMPIMPORTED {
    std::vector<uint8_t> packed;
    int32_t width = 0, height = 0;
};
// The file read and checked: 0 with the bitmap, else the message that refuses it.
int bmp_import_read(const char* path, BMPIMPORTED& out);
// The same over the file's bytes.
int bmp_import_bytes(const uint8_t* data, size_t size, BMPIMPORTED& out);

// Reads the file and lets the user place it (the outline centred on the edit view, dragged into
// place); a bitmap object on Top Silk when placed. 1 when placed, 0 when refused (after its
// warning) or cancelled.
int bmp_import_place(DESIGNDOC& editor, const char* path);
// The command: the file selector "Import BMP File", then bmp_import_place.
int bmp_file_import(DESIGNDOC& editor);
