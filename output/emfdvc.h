#pragma once
// A device recording one page as an enhanced metafile, at 600 device units per inch, into a
// file or onto the clipboard. Curves and paths reach the metafile as polylines and polygons.
#include <cstdint>
#include <string>

#include "output/gdidvc.h"

class EMFDVC : public GDIDVC {
public:
    // Messages (kind E): the metafile cannot be made (system error; with a file: system error
    // and file name), the clipboard refused it.
    enum : int { MSG_NO_CLIPBOARD = 0xE210, MSG_NO_METAFILE = 0xE213, MSG_NO_METAFILE_FILE = 0xE214 };
    static constexpr int32_t RESOLUTION = 600;

    // file_name: the metafile (null, or no_file set: a metafile in memory that goes to the
    // clipboard); clear: the page is cleared to the background first.
    EMFDVC(const char* file_name, int no_file, int clear_page, int32_t background_colour, double divisor);
    ~EMFDVC() override;

    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override;
    void end_page() override;
    int is_plotter() override;

    bool has_file_name = false;
    std::string file_name;
    int32_t no_file = 0;
    int32_t clear_page = 0;
    int previous_mapping = 0;

private:
    bool writes_file() const { return has_file_name && !no_file; }
    bool page_open_ = false;
};
