#include "output/bmpdvc.h"

#include "core/usermsg.h"
#include "output/dibfile.h"
#include "platform/winbase.h"
#include "platform/winshell.h"

BMPDVC::BMPDVC(const char* name, int to_clipboard, int bits, int32_t background_colour, double div,
               int32_t resolution)
    : GDIDVC(nullptr, background_colour, div), has_file_name(name != nullptr),
      file_name(name != nullptr ? name : ""), clipboard(to_clipboard), bits_per_pixel(bits) {
    set_resolution(resolution, resolution, 0, 0, 0);
}

BMPDVC::~BMPDVC() {
    end_page();
    if (page_bitmap != nullptr) DeleteObject(page_bitmap);
}

void BMPDVC::begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) {
    end_page();
    if (page_bitmap != nullptr) {
        DeleteObject(page_bitmap);
        page_bitmap = nullptr;
    }
    DVC::begin_page(world, origin_x, origin_y);
    const int32_t w = page_box.x2 - page_box.x1, h = page_box.y2 - page_box.y1;
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (w > 0 && h > 0)
        page_bitmap =
            bits_per_pixel == 1 ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(screen, w, h);
    if (page_bitmap == nullptr) {
        const DWORD error = GetLastError();
        if (screen != nullptr) DeleteDC(screen);
        error_by_id(MSG_NO_BITMAP, static_cast<int>(error));
        return;
    }
    context = reference_context = CreateCompatibleDC(screen);
    if (screen != nullptr) DeleteDC(screen);
    previous_bitmap = SelectObject(context, page_bitmap);
    SetPolyFillMode(context, WINDING);
    page_open_ = true;
    clear(BOX::empty());
}

void BMPDVC::end_page() {
    if (!page_open_) return;
    page_open_ = false;
    SelectObject(context, previous_bitmap);
    previous_bitmap = nullptr;
    DeleteDC(context);
    context = reference_context = nullptr;
    if (has_file_name) {
        if (dib_write(file_name.c_str(), page_bitmap, nullptr, bits_per_pixel) == nullptr)
            error_by_id(MSG_WRITE_FAILED, file_name.c_str());
    }
    if (clipboard) {
        bool given = false;
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            given = SetClipboardData(CF_BITMAP, page_bitmap) != nullptr;
            CloseClipboard();
        }
        if (given)
            page_bitmap = nullptr; // the clipboard's now
        else
            error_by_id(MSG_NO_CLIPBOARD);
    }
    if (has_file_name && page_bitmap != nullptr) {
        DeleteObject(page_bitmap);
        page_bitmap = nullptr;
    }
}

int BMPDVC::is_plotter() {
    return 0;
}

HBITMAP BMPDVC::take_bitmap() {
    end_page();
    HBITMAP b = page_bitmap;
    page_bitmap = nullptr;
    return b;
}
