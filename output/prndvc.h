#pragma once
// A device printing on a printer's device context: one printed page from each begin_page to
// its end_page, inside the document the print job has started on the context. The page is
// cleared to the paper colour first, so a dark paper colour (inverted output) prints as such.
#include <cstdint>

#include "output/gdidvc.h"

class PRNDVC : public GDIDVC {
public:
    // The resolution is the printer's dots per inch in x and y.
    PRNDVC(HDC printer, int32_t background_colour, double divisor);

    // The GDI page set-up, then a new page of the document, cleared to the background.
    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override;
    void end_page() override;

private:
    bool page_open_ = false;
};
