#pragma once
// Layout of the resources library file (written by the resource compiler in resources/, read by
// LoadLibrary/FindResource). All numbers little-endian:
//   0   16  magic "QUOR RESOURCES", 0x1A, 0x00
//   16  4   format version (1)
//   20  4   entry count
//   24      entries: uint16 type; uint16 id (0: named); uint8 name length n (0 for an id);
//               n name characters (no NUL); uint32 offset of the data; uint32 size
//           then the data blocks, each starting at a multiple of 4.
// Names compare without regard to case; one (type, name) pair occurs once.
#include <cstdint>
#include <string>

#include "platform/wintypes.h"

inline constexpr char RESFILE_MAGIC[16] = {'Q', 'U', 'O', 'R', ' ', 'R', 'E',  'S',
                                           'O', 'U', 'R', 'C', 'E', 'S', 0x1A, 0x00};
constexpr uint32_t RESFILE_VERSION = 1;
constexpr uint32_t RESFILE_MAX_ENTRIES = 65535;
constexpr size_t RESFILE_MAX_NAME = 255;

// Resource types (the Win32 numbering).
constexpr WORD RT_CURSOR = 1;
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_MENU = 4;
constexpr WORD RT_DIALOG = 5;
constexpr WORD RT_STRING = 6;
constexpr WORD RT_RCDATA = 10;
constexpr WORD RT_GROUP_CURSOR = 12;
constexpr WORD RT_GROUP_ICON = 14;

// The string and message table records carried in RT_RCDATA resources.
constexpr uint8_t STRTABLE_NUMBERED = 0x00;
constexpr uint8_t STRTABLE_NAMED = 0x01;
constexpr uint8_t STRTABLE_END = 0x02;

// The bytes of a library holding one resource of the type under the name (at most 255
// characters): what tests and fuzz runs load to present given bytes as a resource.
inline std::string resfile_with_one(uint16_t type, const std::string& name, const std::string& data) {
    auto put = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string s(RESFILE_MAGIC, 16);
    put(s, RESFILE_VERSION, 4);
    put(s, 1, 4);
    put(s, type, 2);
    put(s, 0, 2);
    s.push_back(static_cast<char>(name.size()));
    s += name;
    const uint32_t offset = static_cast<uint32_t>((s.size() + 8 + 3) & ~size_t(3));
    put(s, offset, 4);
    put(s, static_cast<uint32_t>(data.size()), 4);
    s.resize(offset, '\0');
    return s + data;
}
