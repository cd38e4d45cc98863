/*
 * Each begin_page and end_page pair becomes one printer page, with page_open_ recording whether
 * StartPage succeeded.
 */
#include "output/prndvc.h"

#include "platform/wingdi.h"
#include "platform/winspool.h"

PRNDVC::PRNDVC(HDC printer, int32_t background_colour, double div) : GDIDVC(printer, background_colour, div) {
    set_resolution(printer != nullptr ? GetDeviceCaps(printer, LOGPIXELSX) : 0,
                   printer != nullptr ? GetDeviceCaps(printer, LOGPIXELSY) : 0, 0, 0, 0);
}

void PRNDVC::begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) {
    GDIDVC::begin_page(world, origin_x, origin_y);
    page_open_ = StartPage(context) > 0;
    clear(BOX::empty());
}

// Without an open page nothing is ended, so a second call is harmless to the job.
void PRNDVC::end_page() {
    if (!page_open_) return;
    page_open_ = false;
    EndPage(context);
}
