#include "editor/keymap.h"

#include "core/strtable.h"
#include "platform/lefield.h"
#include "platform/winres.h"

KEYMAP key_map;

int32_t keymap_widen(int32_t key) {
    const int32_t left = (key >> 12) & 0xF, right = (key >> 16) & 0xF;
    const int32_t both = left | right;
    return (key & ~0xFF000) | both << 12 | both << 16;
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
    return load_records(data, SizeofResource(module, found));
}

KEYENTRY KEYMAP::command_for_key(int32_t context, int32_t key) const {
    const int32_t wanted = keymap_widen(key);
    for (const KEYENTRY& e : entries_)
        if ((e.context & ~0xF) == (context & ~0xF) && keymap_widen(e.key) == wanted) return e;
    return KEYENTRY{context, key, 0};
}

KEYENTRY KEYMAP::entry_for_command(int32_t context, int32_t command) const {
    for (const KEYENTRY& e : entries_)
        if ((e.context & ~0xF) == (context & ~0xF) && e.command == command) return e;
    return KEYENTRY{context, 0, 0};
}

void KEYMAP::add(int32_t context, int32_t command, int32_t key) {
    entries_.push_back(KEYENTRY{context & ~0xF, key, command});
}
