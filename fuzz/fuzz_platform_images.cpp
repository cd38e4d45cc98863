// The platform's readers of outside bytes: the first byte picks the reader, the rest is its input.
#include <cstddef>
#include <cstdint>

#include "platform/wingdi.h"
#include "platform/winuser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const BYTE* p = data + 1;
    size_t n = size - 1;
    switch (data[0] % 5) {
    case 0:
        if (HMENU m = menu_from_template(p, n)) DestroyMenu(m);
        break;
    case 1:
        if (HBITMAP b = bitmap_from_packed_dib(p, n)) DeleteObject(b);
        break;
    case 2:
    case 3:
        if (HICON i = CreateIconFromResourceEx(p, DWORD(n), data[0] % 5 == 2, 0x00030000, 32, 32, 0))
            DestroyIcon(i);
        lookup_icon_id(p, n, data[0] % 5 == 2, 32, 32, 0);
        break;
    case 4:
        if (HENHMETAFILE e = SetEnhMetaFileBits(UINT(n), p)) DeleteEnhMetaFile(e);
        break;
    }
    return 0;
}
