#include "forms/tabbedform.h"

TABBEDFORM::TABBEDFORM(HWND owner, const char* name, int child, FORMARGLIST arguments)
    : FORM(owner, name, child, nullptr, arguments) {}
