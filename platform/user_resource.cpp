// Resources of a module for menus, cursors and icons, read through the resources library reader.
#include <cstring>

#include "platform/winobj.h"
#include "platform/winres.h"

namespace winimpl {

// An empty vector covers every failure: a null argument, a resource that is not found or cannot be
// locked, or a size of zero. The bytes are copied, so the result belongs to the caller.
std::vector<BYTE> resource_data(HINSTANCE inst, LPCSTR name, LPCSTR type) {
    if (!inst || !name || !type) return {};
    // A name or type may be a small number carried in the pointer itself; such a pointer must not
    // be read as a string.
    auto res = [](LPCSTR p) {
        return IS_INTRESOURCE(p) ? RESNAME(int(reinterpret_cast<uintptr_t>(p))) : RESNAME(p);
    };
    HRSRC r = FindResource(inst, res(name), res(type));
    if (!r) return {};
    HGLOBAL g = LoadResource(inst, r);
    const void* p = g ? LockResource(g) : nullptr;
    DWORD n = SizeofResource(inst, r);
    if (!p || !n) return {};
    auto* b = static_cast<const BYTE*>(p);
    return std::vector<BYTE>(b, b + n);
}

} // namespace winimpl

HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name) {
    std::vector<BYTE> dib = winimpl::resource_data(inst, name, MAKEINTRESOURCE(RT_BITMAP));
    return dib.empty() ? nullptr : bitmap_from_packed_dib(dib.data(), dib.size());
}
