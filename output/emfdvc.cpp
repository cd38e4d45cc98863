/*
 * Creates a metafile context in begin_page, lets the inherited GDI drawing record into it, and in
 * end_page closes it and either leaves the file or hands the metafile to the clipboard. page_open_
 * is set only once the metafile exists, so end_page may be called at any time, as begin_page and
 * the destructor do.
 */
#include "output/emfdvc.h"

#include "core/usermsg.h"
#include "platform/winbase.h"
#include "platform/winshell.h"

EMFDVC::EMFDVC(const char* name, int no_file_flag, int clear_flag, int32_t background_colour, double div)
    : GDIDVC(nullptr, background_colour, div), has_file_name(name != nullptr),
      file_name(name != nullptr ? name : ""), no_file(no_file_flag), clear_page(clear_flag) {
    // Set after the base constructor, which turns curves on; the inherited bezier and path then
    // flatten their curves.
    no_curves = 1;
    set_resolution(RESOLUTION, RESOLUTION, 0, 0, 0);
}

EMFDVC::~EMFDVC() {
    end_page();
}

void EMFDVC::begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) {
    end_page();
    DVC::begin_page(world, origin_x, origin_y);
    reference_context = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    context =
        CreateEnhMetaFile(reference_context, writes_file() ? file_name.c_str() : nullptr, nullptr, nullptr);
    if (context == nullptr) {
        // Read at once, before another system call can replace the error code.
        const auto error = static_cast<int>(GetLastError());
        if (writes_file())
            error_by_id(MSG_NO_METAFILE_FILE, error, file_name.c_str());
        else
            error_by_id(MSG_NO_METAFILE, error);
        // end_page does nothing for a page that never opened, so the display context has to be
        // released here.
        if (reference_context != nullptr) DeleteDC(reference_context);
        reference_context = nullptr;
        return;
    }
    page_open_ = true;
    // 600 device units are one inch of the display.
    previous_mapping = SetMapMode(context, MM_ANISOTROPIC);
    SetWindowOrgEx(context, 0, 0, nullptr);
    // Extents take effect only in a mode such as MM_ANISOTROPIC, so the mode is set first. On a
    // display of 96 pixels per inch, 300 units cover 48 pixels.
    SetWindowExtEx(context, RESOLUTION, RESOLUTION, nullptr);
    SetViewportOrgEx(context, 0, 0, nullptr);
    SetViewportExtEx(context, GetDeviceCaps(reference_context, LOGPIXELSX),
                     GetDeviceCaps(reference_context, LOGPIXELSY), nullptr);
    SetPolyFillMode(context, WINDING);
    if (clear_page) clear(BOX::empty());
    IntersectClipRect(context, page_box.x1, page_box.y1, page_box.x2, page_box.y2);
}

void EMFDVC::end_page() {
    if (!page_open_) return;
    page_open_ = false;
    SetMapMode(context, previous_mapping);
    HENHMETAFILE metafile = CloseEnhMetaFile(context);
    // Closing the metafile has also ended its device context.
    context = nullptr;
    if (writes_file()) {
        if (metafile != nullptr)
            DeleteEnhMetaFile(metafile); // the file stays
        else
            error_by_id(MSG_NO_METAFILE_FILE, static_cast<int>(GetLastError()), file_name.c_str());
    } else {
        bool given = false;
        if (metafile != nullptr && OpenClipboard(nullptr)) {
            EmptyClipboard();
            // Once the clipboard accepts the metafile the system owns it, so it is deleted below
            // only when it was not given.
            given = SetClipboardData(CF_ENHMETAFILE, metafile) != nullptr;
            CloseClipboard();
        }
        if (!given) {
            if (metafile != nullptr) DeleteEnhMetaFile(metafile);
            error_by_id(MSG_NO_CLIPBOARD);
        }
    }
    if (reference_context != nullptr) DeleteDC(reference_context);
    reference_context = nullptr;
}

int EMFDVC::is_plotter() {
    return 0;
}
