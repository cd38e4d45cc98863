/*
 * Turns the platform's answers about system version, library versions, memory and file descriptors
 * into the program's own records and codes. os_version_info is the base of the version part: it
 * maps the reported platform and version to a code, which os_version_name turns into a text of
 * app_strings and os_version_text joins with the numbers. The names are empty until app_strings
 * has been loaded.
 */
#include "core/sysinfo.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>

#include "core/strtable.h"
#include "platform/winbase.h"

// The code of the system the platform reports, by its platform id and version.
static int32_t version_code(const OSVERSIONINFO& v) {
    if (v.dwPlatformId == VER_PLATFORM_WIN32s) return 0x10001;
    if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && v.dwMajorVersion == 4) {
        if (v.dwMinorVersion < 10) return 0x20000;
        if (v.dwMinorVersion == 10) return 0x20001;
        return 0x20002;
    }
    if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (v.dwMajorVersion == 3) return 0x40000;
        if (v.dwMajorVersion == 4) return 0x40001;
        // Versions 5.1 and 5.2 share 0xC0001, while a major version of 6 or more falls through to
        // 0.
        if (v.dwMajorVersion == 5) return v.dwMinorVersion > 0 ? 0xC0001 : 0xC0000;
    }
    return 0;
}

int32_t os_version_info(OSVERSION* record) {
    OSVERSIONINFO v{};
    v.dwOSVersionInfoSize = sizeof v;
    int32_t code = 0;
    if (GetVersionEx(&v)) {
        code = version_code(v);
    } else {
        // Clears what a failed call may have left, so the record gets zeros.
        v = OSVERSIONINFO{};
    }
    if (record) {
        std::memset(record, 0, sizeof *record);
        record->code = code;
        record->major = static_cast<uint8_t>(v.dwMajorVersion > 255 ? 255 : v.dwMajorVersion);
        record->minor = static_cast<uint8_t>(v.dwMinorVersion > 255 ? 255 : v.dwMinorVersion);
        // The mask keeps the build in the positive int16 range: 2600 stays as it is, and 40000
        // becomes 40000 - 32768 = 7232.
        record->build = static_cast<int16_t>(v.dwBuildNumber & 0x7FFF);
        // "Service Pack N" in the version text; none when the text is empty.
        unsigned pack = 0;
        if (std::sscanf(v.szCSDVersion, "Service Pack %u", &pack) == 1 && pack < 256)
            record->service_pack_major = static_cast<uint8_t>(pack);
    }
    return code;
}

const char* os_version_name(int32_t code) {
    switch (code) {
    case 0x10000:
        return app_strings.text(65425);
    case 0x10001:
        return app_strings.text(65426);
    case 0x20000:
        return app_strings.text(65427);
    case 0x20001:
        return app_strings.text(65428);
    case 0x20002:
        return app_strings.text(65429);
    case 0x40000:
        return app_strings.text(65430);
    case 0x40001:
        return app_strings.text(65431);
    case 0xC0000:
        return app_strings.text(65432);
    case 0xC0001:
        return app_strings.text(65433);
    default:
        return app_strings.text(65424);
    }
}

char* os_version_text(char* buffer, size_t size) {
    OSVERSION v;
    int32_t code = os_version_info(&v);
    char pack[16] = "";
    if (v.service_pack_major) {
        if (v.service_pack_minor)
            std::snprintf(pack, sizeof pack, " SP%d .%02d", v.service_pack_major, v.service_pack_minor);
        else
            std::snprintf(pack, sizeof pack, " SP%d", v.service_pack_major);
    }
    // Version 5.1 with service pack 2 and build 2600 gives the name followed by " SP2 v5.01, Build
    // 2600".
    std::snprintf(buffer, size, "%s%s %sv%d.%02d, Build %d", os_version_name(code), pack,
                  v.debug ? "(Debug) " : "", v.major, v.minor, v.build);
    return buffer;
}

uint32_t dll_version(const char* library) {
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    if (!library || DllGetVersion(library, &info) != 0) return 0;
    // Version 5.81 gives 5 * 65536 + 81 = 0x50051.
    return (info.dwMajorVersion & 0xFFFF) << 16 | (info.dwMinorVersion & 0xFFFF);
}

void memory_status(MEMORYFIGURES* record) {
    MEMORYSTATUS ms;
    GlobalMemoryStatus(&ms);
    // Figures from 2 GB up turn negative here, as 0xC0000000 becomes -1073741824; cast back to
    // uint32_t to get the bytes.
    record->total_physical = static_cast<int32_t>(ms.dwTotalPhys);
    record->available_physical = static_cast<int32_t>(ms.dwAvailPhys);
    record->total_virtual = static_cast<int32_t>(ms.dwTotalVirtual);
    record->available_virtual = static_cast<int32_t>(ms.dwAvailVirtual);
    record->total_page_file = static_cast<int32_t>(ms.dwTotalPageFile);
    record->available_page_file = static_cast<int32_t>(ms.dwAvailPageFile);
    record->load = static_cast<int32_t>(ms.dwMemoryLoad);
}

HANDLE os_file_handle(int fd) {
    // F_GETFD only asks for the descriptor's flags, so it fails for one that is not open and
    // changes nothing.
    if (fd < 0 || fd > 59 || fcntl(fd, F_GETFD) == -1) return nullptr;
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
}
