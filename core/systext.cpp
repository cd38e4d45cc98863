#include "core/systext.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/registry.h"
#include "core/strtable.h"
#include "platform/winuser.h"

namespace {
struct KEYNAME {
    uint16_t code;
    const char* name;
};

// Keys the system may not name, by virtual key code.
const KEYNAME key_names[] = {{0x08, "Backspace"},
                             {0x09, "Tab"},
                             {0x0D, "Enter"},
                             {0x13, "Pause"},
                             {0x1B, "Escape"},
                             {0x20, "Space"},
                             {0x21, "Page Up"},
                             {0x22, "Page Down"},
                             {0x23, "End"},
                             {0x24, "Home"},
                             {0x25, "Left Arrow"},
                             {0x26, "Up Arrow"},
                             {0x27, "Right Arrow"},
                             {0x28, "Down Arrow"},
                             {0x2D, "Insert"},
                             {0x2E, "Delete"},
                             {0x5F, "Sleep"},
                             {0x03, "Break"},
                             {0x91, "Scroll"},
                             {0x2C, "Print-Screen"},
                             {0x60, "Numeric 0"},
                             {0x61, "Numeric 1"},
                             {0x62, "Numeric 2"},
                             {0x63, "Numeric 3"},
                             {0x64, "Numeric 4"},
                             {0x65, "Numeric 5"},
                             {0x66, "Numeric 6"},
                             {0x67, "Numeric 7"},
                             {0x68, "Numeric 8"},
                             {0x69, "Numeric 9"},
                             {0x6A, "*"},
                             {0x6B, "+"},
                             {0x6C, ","},
                             {0x6D, "-"},
                             {0x6E, "."},
                             {0x6F, "/"},
                             {0x70, "F1"},
                             {0x71, "F2"},
                             {0x72, "F3"},
                             {0x73, "F4"},
                             {0x74, "F5"},
                             {0x75, "F6"},
                             {0x76, "F7"},
                             {0x77, "F8"},
                             {0x78, "F9"},
                             {0x79, "F10"},
                             {0x7A, "F11"},
                             {0x7B, "F12"},
                             {0x7C, "F13"},
                             {0x7D, "F14"},
                             {0x7E, "F15"},
                             {0x7F, "F16"},
                             {0x80, "F17"},
                             {0x81, "F18"},
                             {0x82, "F19"},
                             {0x83, "F20"},
                             {0x84, "F21"},
                             {0x85, "F22"},
                             {0x86, "F23"},
                             {0x87, "F24"},
                             {0xBA, ";"},
                             {0xBB, "="},
                             {0xBC, ","},
                             {0xBD, "-"},
                             {0xBE, "."},
                             {0xBF, "/"},
                             {0xC0, "'"},
                             {0xDB, "["},
                             {0xDC, "\\"},
                             {0xDD, "]"},
                             {0xDE, "#"},
                             {0xDF, "`"},
                             {0xA6, "Browser-Back"},
                             {0xA7, "Browser-Forward"},
                             {0xA8, "Browser-Refresh"},
                             {0xA9, "Browser-Stop"},
                             {0xAA, "Browser-Search"},
                             {0xAB, "Browser-Favorites"},
                             {0xAC, "Browser-Home"},
                             {0xAD, "Volume-Mute"},
                             {0xAE, "Volume-Down"},
                             {0xAF, "Volume-Up"},
                             {0xB0, "Media-Next-Track"},
                             {0xB1, "Media-Prev-Track"},
                             {0xB2, "Media-Stop"},
                             {0xB3, "Media-Play-Pause"},
                             {0xB4, "Launch-Mail"},
                             {0xB5, "Launch-Media-Select"},
                             {0xB6, "Launch-Application-1"},
                             {0xB7, "Launch-Application-2"}};

struct MODIFIER {
    char letter;
    uint32_t both, left, right;
    int id_both, id_left, id_right;
};
const MODIFIER modifiers[] = {{'S', 0x11000, 0x1000, 0x10000, 65408, 65409, 65410},
                              {'C', 0x22000, 0x2000, 0x20000, 65411, 65412, 65413},
                              {'A', 0x44000, 0x4000, 0x40000, 65414, 65415, 65416},
                              {'W', 0x88000, 0x8000, 0x80000, 65417, 65418, 65419}};
} // namespace

char* format_thousands(int32_t value, char* buffer) {
    static char text[16];
    if (!buffer) buffer = text;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%lld",
                  value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
    std::string out = value < 0 ? "-" : "";
    size_t n = std::strlen(digits);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return buffer;
}

char* capitalise_words(char* text, int only_if_upper) {
    if (!text) return text;
    if (only_if_upper)
        for (const char* p = text; *p; ++p)
            if (*p >= 'a' && *p <= 'z') return text;
    bool in_word = false;
    for (char* p = text; *p; ++p) {
        bool letter = std::isalpha(static_cast<unsigned char>(*p)) != 0;
        if (letter)
            *p = static_cast<char>(in_word ? std::tolower(static_cast<unsigned char>(*p))
                                           : std::toupper(static_cast<unsigned char>(*p)));
        in_word = letter;
    }
    return text;
}

char* modifier_names_text(uint32_t mask, char* out, size_t size, const char* separator, const char* order) {
    std::string text = out ? out : "";
    for (const char* o = order ? order : ""; *o; ++o) {
        int id = 0;
        if (*o == 'E') {
            if (mask & 0x100) id = 65420;
        } else {
            for (const MODIFIER& m : modifiers)
                if (m.letter == *o) {
                    uint32_t bits = mask & m.both;
                    id = bits == m.both    ? m.id_both
                         : bits == m.left  ? m.id_left
                         : bits == m.right ? m.id_right
                                           : 0;
                }
        }
        if (id) {
            text += app_strings.text(id);
            text += separator ? separator : "";
        }
    }
    if (settings_get_bool(nullptr, "Uppercase Shift Names", 0))
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!out || size == 0) return out;
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return out + n;
}

const char* key_table_name(unsigned code) {
    for (const KEYNAME& k : key_names)
        if (k.code == code) return k.name;
    return nullptr;
}

int key_name_text(uint32_t key, char* out) {
    out[0] = '\0';
    if (key == 0) return 1;
    unsigned code = key & 0xFF;
    UINT scan = MapVirtualKey(code, MAPVK_VK_TO_VSC);
    char name[31] = "";
    if (scan && GetKeyNameText(static_cast<LONG>((scan << 16) | ((key & 0x100) ? (1u << 24) : 0)), name,
                               sizeof name) > 0) {
        std::string s = name;
        if (s == "NUMMULT") s = "NUM MULT";
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", s.c_str());
        capitalise_words(buf, 0);
        for (char* p = buf; *p; ++p)
            if (*p == ' ') *p = '-';
        if (buf[0] && buf[0] != '<') {
            std::memcpy(out, buf, 31); // at most 30 characters
            out[30] = '\0';
            return 1;
        }
    }
    if (const char* n = key_table_name(code)) {
        std::snprintf(out, 32, "%s", n);
        return 1;
    }
    if (code >= 33 && code <= 126) {
        std::snprintf(out, 32, "%c", static_cast<char>(code));
        return 1;
    }
    std::snprintf(out, 32, "(0x%02X)", code);
    return 0;
}

uint32_t key_extended_bit(unsigned vk, bool extended) {
    switch (vk & 0xFF) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
        return 0x100;
    case VK_RETURN:
        return 0;
    default:
        return extended ? 0x100 : 0;
    }
}
