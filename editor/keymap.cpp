#include "editor/keymap.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/registry.h"
#include "core/strtable.h"
#include "core/systext.h"
#include "core/usermsg.h"
#include "forms/fileslct.h"
#include "platform/lefield.h"
#include "platform/winres.h"

KEYMAP key_map;

namespace {

constexpr int MAX_NAME = 100;
constexpr int MAX_POPUPS = 512;
constexpr int STR_EXPORT_TITLE = 61824, STR_IMPORT_TITLE = 61825, STR_FILTER = 61826;
constexpr int MSG_CANNOT_EXPORT = 61699, MSG_CANNOT_IMPORT = 61700;

int32_t family(int32_t context) {
    return context & 0xFF00;
}
int32_t base(int32_t context) {
    return context & ~0xF;
}

// The command-information entry of the context and code, or null.
const CMDINFO* info_for(const CMDINFOTABLE& info, int32_t context, int32_t code) {
    for (const CMDINFO& c : info)
        if (base(c.context) == base(context) && c.code == code) return &c;
    return nullptr;
}

bool parse_hex(const char* text, int32_t& value, const char** end) {
    while (*text == ' ' || *text == '\t')
        ++text;
    if (!std::isxdigit(static_cast<unsigned char>(*text))) return false;
    uint32_t v = 0;
    int digits = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*text)); ++text, ++digits) {
        if (digits == 8) return false; // more than 32 bits
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
        v = v * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    value = static_cast<int32_t>(v);
    if (end != nullptr) *end = text;
    return true;
}

} // namespace

int32_t keymap_widen(int32_t key) {
    const int32_t left = (key >> 12) & 0xF, right = (key >> 16) & 0xF;
    const int32_t both = left | right;
    return (key & ~0xFF000) | both << 12 | both << 16;
}

std::string key_text(int32_t key) {
    if (key == 0) return "";
    char mods[128] = "";
    modifier_names_text(static_cast<uint32_t>(key) & 0xFF000, mods, sizeof mods, "+", "WCAS");
    char name[64] = "";
    key_name_text(static_cast<uint32_t>(key) & 0x1FF, name);
    return std::string(mods) + name;
}

void KEYMAP::sort() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const KEYENTRY& a, const KEYENTRY& b) {
        return a.context != b.context ? a.context < b.context : a.key < b.key;
    });
}

int KEYMAP::load_records(const uint8_t* data, uint32_t size) {
    int added = 0;
    for (uint32_t at = 0; at + 8 <= size; at += 8) {
        const int32_t context = get_le16(data + at);
        const int32_t key = static_cast<int32_t>(get_le32(data + at + 2));
        const int32_t command = get_le16(data + at + 6);
        add(context, command, key);
        ++added;
    }
    return added;
}

int KEYMAP::load_resource(const char* resource_name) {
    HMODULE module = strtable_module();
    if (module == nullptr) return 0;
    HRSRC found = FindResource(module, resource_name, RT_RCDATA);
    if (found == nullptr) return 0;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    if (data == nullptr) return 0;
    load_records(data, SizeofResource(module, found));
    if (!command_info.empty()) prevalidate(command_info);
    return count();
}

int KEYMAP::load_settings(const char* key_name) {
    // The names first: assigning while the key is enumerated would disturb the walk.
    std::vector<std::string> names;
    for (const char* v = settings_enum_first(key_name, 0); v != nullptr; v = settings_enum_next())
        if (v[0] == 's') names.emplace_back(v + 1);
    int added = 0;
    for (const std::string& name : names) {
        int32_t context = 0, command = 0, key = 0;
        const char* end = nullptr;
        if (!parse_hex(name.c_str(), context, &end) || *end != ':') continue;
        if (!parse_hex(end + 1, command, &end) || *end != '\0') continue;
        char data[256] = "";
        if (settings_get_string(key_name, name.c_str(), data, sizeof data) <= 0) continue;
        if (!parse_hex(data, key, &end) || *end != ',') continue;
        // Key 0: the user took a default key away.
        if (key == 0)
            remove_command(context, command);
        else
            assign(context, command, key);
        ++added;
    }
    if (!command_info.empty()) prevalidate(command_info);
    return added;
}

void KEYMAP::save_settings(const char* key_name) const {
    settings_delete_key(key_name);
    settings_set_string(key_name, "VERSION", "1.0");
    for (const KEYENTRY& e : entries_) {
        char name[32], data[32];
        std::snprintf(name, sizeof name, "%04X:%04X", static_cast<unsigned>(e.context) & 0xFFFF,
                      static_cast<unsigned>(e.command) & 0xFFFF);
        std::snprintf(data, sizeof data, "%08X,\"\"", static_cast<unsigned>(e.key));
        settings_set_string(key_name, name, data);
    }
    // A default command left without a key is stored with key 0, so that loading the defaults
    // and then these keys does not give it back its default.
    KEYMAP defaults;
    defaults.load_resource(DEFAULT_KEYS);
    for (const KEYENTRY& d : defaults.entries_) {
        if (entry_for_command(d.context, d.command).command != 0) continue;
        char name[32];
        std::snprintf(name, sizeof name, "%04X:%04X", static_cast<unsigned>(d.context) & 0xFFFF,
                      static_cast<unsigned>(d.command) & 0xFFFF);
        settings_set_string(key_name, name, "00000000,\"\"");
    }
}

void KEYMAP::delete_settings(const char* key_name) {
    settings_delete_key(key_name);
}

KEYENTRY KEYMAP::command_for_key(int32_t context, int32_t key) const {
    const int32_t wanted = keymap_widen(key);
    for (const KEYENTRY& e : entries_)
        if (base(e.context) == base(context) && keymap_widen(e.key) == wanted) return e;
    return KEYENTRY{context, key, 0, {}};
}

KEYENTRY KEYMAP::entry_for_command(int32_t context, int32_t command) const {
    for (const KEYENTRY& e : entries_)
        if (base(e.context) == base(context) && e.command == command) return e;
    return KEYENTRY{context, 0, 0, {}};
}

void KEYMAP::add(int32_t context, int32_t command, int32_t key, const char* text) {
    entries_.push_back(KEYENTRY{base(context), key, command, text ? text : ""});
}

void KEYMAP::assign(int32_t context, int32_t command, int32_t key) {
    const int32_t wanted = keymap_widen(key);
    std::erase_if(entries_, [&](const KEYENTRY& e) {
        return family(e.context) == family(context) && keymap_widen(e.key) == wanted && e.command != command;
    });
    bool given = false;
    for (KEYENTRY& e : entries_)
        if (base(e.context) == base(context) && e.command == command) {
            e.key = key;
            given = true;
            break;
        }
    if (!given) add(context, command, key);
    sort();
}

void KEYMAP::remove_key(int32_t context, int32_t key) {
    const int32_t wanted = keymap_widen(key);
    std::erase_if(entries_, [&](const KEYENTRY& e) {
        return base(e.context) == base(context) && keymap_widen(e.key) == wanted;
    });
}

void KEYMAP::remove_command(int32_t context, int32_t command) {
    std::erase_if(entries_, [&](const KEYENTRY& e) {
        return base(e.context) == base(context) && e.command == command;
    });
}

bool KEYMAP::equals(const KEYMAP& other) const {
    return entries_ == other.entries_;
}

void KEYMAP::prevalidate(const CMDINFOTABLE& info) {
    std::erase_if(entries_, [&](const KEYENTRY& e) {
        const CMDINFO* c = info_for(info, e.context, e.command);
        return c == nullptr || (c->flags & CMDINFO_ALIAS) != 0;
    });
    for (const CMDINFO& alias : info) {
        if (!(alias.flags & CMDINFO_ALIAS) || alias.alias_of < 0 ||
            alias.alias_of >= static_cast<int32_t>(info.size()))
            continue;
        const CMDINFO& target = info[static_cast<size_t>(alias.alias_of)];
        const KEYENTRY t = entry_for_command(target.context, target.code);
        if (t.command != 0 && t.key != 0) add(alias.context, alias.code, t.key, t.text.c_str());
    }
    sort();
}

int KEYMAP::write_file(const char* path, const CMDINFOTABLE& info) const {
    FILE* f = std::fopen(path, "w");
    if (f == nullptr) return 0;
    char date[32] = "", time_text[32] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* t = std::localtime(&now)) {
        std::strftime(date, sizeof date, "%d/%m/%Y", t);
        std::strftime(time_text, sizeof time_text, "%H:%M:%S", t);
    }
    std::fprintf(f, "; Keymap file generated %s at %s.\n", date, time_text);
    std::vector<KEYENTRY> by_command = entries_;
    std::stable_sort(by_command.begin(), by_command.end(), [](const KEYENTRY& a, const KEYENTRY& b) {
        return a.context != b.context ? a.context < b.context : a.command < b.command;
    });
    for (const KEYENTRY& e : by_command) {
        const CMDINFO* c = info_for(info, e.context, e.command);
        if (c == nullptr) {
            std::fprintf(f, "; Cannot match (%08X:%08X) = %08X\n", static_cast<unsigned>(e.context),
                         static_cast<unsigned>(e.command), static_cast<unsigned>(e.key));
            continue;
        }
        const std::string quoted = "\"" + c->name + "\"";
        std::fprintf(f, "%-40s (%08X:%08X) = %08X\n", quoted.c_str(), static_cast<unsigned>(e.context),
                     static_cast<unsigned>(e.command), static_cast<unsigned>(e.key));
    }
    return std::fclose(f) == 0 ? 1 : 0;
}

int KEYMAP::read_file(const char* path, const CMDINFOTABLE& info) {
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) return 0;
    clear();
    char line[1024];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        const char* p = line;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p != '"') continue;
        ++p;
        const char* close = std::strchr(p, '"');
        if (close == nullptr) continue;
        const std::string name(p, static_cast<size_t>(std::min<ptrdiff_t>(close - p, MAX_NAME)));
        const char* equals = std::strchr(close, '=');
        int32_t key = 0;
        if (equals == nullptr || !parse_hex(equals + 1, key, nullptr)) continue;
        for (const CMDINFO& c : info)
            if (c.name == name && c.code != 0) add(c.context, c.code, key);
    }
    std::fclose(f);
    prevalidate(info);
    return 1;
}

int KEYMAP::export_file(const CMDINFOTABLE& info) const {
    FILESLCT selector(app_strings.text(STR_EXPORT_TITLE), 0, app_strings.text(STR_FILTER), 1);
    if (selector.save(nullptr) == nullptr) return 0;
    if (write_file(selector.file, info)) return 1;
    error_by_id(MSG_CANNOT_EXPORT, selector.file);
    return 0;
}

int KEYMAP::import_file(const CMDINFOTABLE& info) {
    FILESLCT selector(app_strings.text(STR_IMPORT_TITLE), 0, app_strings.text(STR_FILTER), 1);
    if (selector.open(nullptr, nullptr) == nullptr) return 0;
    if (read_file(selector.file, info)) return 1;
    error_by_id(MSG_CANNOT_IMPORT, selector.file);
    return 0;
}

void KEYMAP::put_keys_on_menu(int32_t context, HMENU menu) const {
    std::vector<HMENU> popups;
    if (menu != nullptr) popups.push_back(menu);
    for (size_t i = 0; i < popups.size(); ++i) {
        const int n = GetMenuItemCount(popups[i]);
        for (int k = 0; k < n; ++k) {
            if (HMENU sub = GetSubMenu(popups[i], k)) {
                if (popups.size() < MAX_POPUPS) popups.push_back(sub);
                continue;
            }
            const UINT id = GetMenuItemID(popups[i], k);
            if (id == 0 || id == static_cast<UINT>(-1)) continue;
            char old[600] = "";
            GetMenuString(popups[i], static_cast<UINT>(k), old, sizeof old, MF_BYPOSITION);
            std::string text = old;
            const size_t tab = text.find('\t');
            if (tab != std::string::npos) text.resize(tab);
            const KEYENTRY e = entry_for_command(context, static_cast<int32_t>(id));
            if (e.command != 0 && e.key != 0) text += "\t" + key_text(e.key);
            if (text == old) continue;
            // Only the text changes: state, images and drawing by the program stay.
            MENUITEMINFO info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_STRING;
            info.dwTypeData = const_cast<char*>(text.c_str());
            SetMenuItemInfo(popups[i], static_cast<UINT>(k), TRUE, &info);
        }
    }
}
