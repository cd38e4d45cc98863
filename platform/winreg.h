#pragma once
// The registry: one per-user tree holding every root, kept in a text file under the XDG config
// folder ($XDG_CONFIG_HOME/quor/registry, default ~/.config/quor/registry). Every change
// rewrites the file atomically under an advisory lock, and a change made by another process is
// read in before the next access, so two running programs do not undo each other's settings.
//
// File format (Windows-1252 text, LF line ends, CR LF accepted):
//   QUOR REGISTRY 1
//   [HKEY_CURRENT_USER\Software\Maker\Product]      one section per key, components by '\'
//   "Name"="text"                                   REG_SZ ending in one NUL
//   "Count"=dword:0000002a                          REG_DWORD
//   "Block"=hex:01,02,ff                            REG_BINARY
//   "Other"=hex(7):41,00,00                         any other type, or a string not NUL-ended
//   @="..."                                         the key's unnamed value
// In quoted texts '\\', '\"' and '\xHH' (bytes below 0x20 and 0x7F) are escaped; in section
// names '%' and those bytes are written as %HH. A file that cannot be read whole is kept as
// "<file>.damaged" before it is first replaced.
#include <string>

#include "platform/winerror.h"
#include "platform/wintypes.h"

QUOR_DECLARE_HANDLE(HKEY);
inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u));

using REGSAM = DWORD;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Key names are at most 255 characters, compared without regard to case; sub-key paths use '\'.
// Each returns ERROR_SUCCESS or an error code.
LONG RegOpenKeyEx(HKEY key, const char* sub_key, DWORD options, REGSAM access, HKEY* result);
LONG RegCreateKeyEx(HKEY key, const char* sub_key, DWORD reserved, char* class_name, DWORD options,
                    REGSAM access, void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// data null: only the size. A buffer too small: ERROR_MORE_DATA with the size needed.
LONG RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, const char* name);
// As on NT: a key that still has sub-keys is not deleted (ERROR_ACCESS_DENIED).
LONG RegDeleteKey(HKEY key, const char* sub_key);
// Sub-keys in name order; ERROR_NO_MORE_ITEMS past the last.
LONG RegEnumKey(HKEY key, DWORD index, char* name, DWORD n);
// Values in the order they were made. name_length: room in, characters out (without the NUL).
LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* name_length, DWORD* reserved, DWORD* type,
                  BYTE* data, DWORD* size);

// The file behind the tree: tests point it elsewhere; null or "" restores the default.
void set_registry_file(const char* path);
std::string registry_file_path();
