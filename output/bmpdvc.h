#pragma once
// A device drawing one page into a memory bitmap, which at the end of the page goes to a
// bitmap file, to the clipboard, or to the caller (take_bitmap).
#include <cstdint>
#include <string>

#include "output/gdidvc.h"

class BMPDVC : public GDIDVC {
public:
    // Messages (kind E): the bitmap cannot be made (system error), the file cannot be written
    // (file name), the clipboard refused it.
    enum : int { MSG_NO_BITMAP = 0xE200, MSG_WRITE_FAILED = 0xE201, MSG_NO_CLIPBOARD = 0xE202 };

    // file_name: where the page goes (null: nowhere); bits 1 makes a monochrome bitmap, any
    // other depth one like the screen's (the file is written at the depth); resolution in
    // dots per inch.
    BMPDVC(const char* file_name, int clipboard, int bits, int32_t background_colour, double divisor,
           int32_t resolution);
    ~BMPDVC() override;

    // The page size from the box; the bitmap is made and cleared to the background.
    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override;
    void end_page() override;
    int is_plotter() override;
    // Ends the page and hands the bitmap over (the caller deletes it); null when there is none.
    HBITMAP take_bitmap();

    bool has_file_name = false;
    std::string file_name;
    int32_t clipboard = 0;
    HBITMAP page_bitmap = nullptr;
    HGDIOBJ previous_bitmap = nullptr;
    int32_t bits_per_pixel;

private:
    bool page_open_ = false;
};
