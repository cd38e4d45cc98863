#pragma once
// What the program asks of the system it runs on: version codes and texts, memory figures.
// The version codes name Windows systems; every other system, Linux here, is code 0, and its
// version record carries the kernel's release numbers.
#include <cstddef>
#include <cstdint>

#include "platform/wintypes.h"

struct OSVERSION {
    int32_t code;
    uint8_t major;
    uint8_t minor;
    int16_t build;
    int32_t debug;
    uint8_t service_pack_major;
    uint8_t service_pack_minor;
};

struct MEMORYFIGURES {
    int32_t total_physical, available_physical;
    int32_t total_virtual, available_virtual;
    int32_t total_page_file, available_page_file;
    int32_t load;
};

// The code of the system the platform reports (0xC0001: it answers as XP), filling the record.
int32_t os_version_info(OSVERSION* record);
// The text of app_strings 65425-65433 for the Windows codes, else 65424.
const char* os_version_name(int32_t code);
// "%s%s %sv%d.%02d, Build %d": name, service pack, "(Debug) ", version and build.
char* os_version_text(char* buffer, size_t size);
// (major << 16) | minor from the library's DllGetVersion; 0 when it has none.
uint32_t dll_version(const char* library);
// The system's figures in bytes (each at most 0xFFFFFFFF, kept as the same 32 bits) and the load.
void memory_status(MEMORYFIGURES* record);
// The system's handle of a C file descriptor 0 to 59 (here the descriptor itself), null outside
// or for a descriptor that is not open.
HANDLE os_file_handle(int fd);
