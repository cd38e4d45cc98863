// Resources of a module for menus, cursors and icons, read through the resources library reader.
#include "platform/winobj.h"

namespace winimpl {

std::vector<BYTE> resource_data(HINSTANCE inst, LPCSTR name, LPCSTR type) {
    (void)inst;
    (void)name;
    (void)type;
    // The resources library reader joins here once it exists; until then no module has resources.
    return {};
}

} // namespace winimpl
