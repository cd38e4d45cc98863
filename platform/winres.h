#pragma once
// The resources library: a file of resources beside the program (see platform/resfile.h),
// loaded with LoadLibrary and read with FindResource/LoadResource/LockResource/SizeofResource.
#include "platform/resfile.h"
#include "platform/wintypes.h"

// A resource name or type: a number below 0x10000, or a name (compared without regard to case;
// "#123" names the number 123). Two constructors stand for the Win32 MAKEINTRESOURCE trick,
// which cannot tell a small number from a pointer reliably here.
struct RESNAME {
    WORD id = 0;
    const char* name = nullptr;
    RESNAME(int number) : id(static_cast<WORD>(number)) {}
    RESNAME(const char* text) : name(text) {}
};

// Loads a resources library file. Null on failure with the last error: ERROR_MOD_NOT_FOUND
// (missing or unreadable) or ERROR_BAD_FORMAT (not a well-formed resources library).
HMODULE LoadLibrary(const char* path);
BOOL FreeLibrary(HMODULE module);
// Null with ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND when absent.
HRSRC FindResource(HMODULE module, RESNAME name, RESNAME type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The resource's bytes, valid while the library is loaded; they must not be written.
const void* LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
