#pragma once
// The key map: every keyboard shortcut of the editor is an entry that turns a key with its
// modifiers into a command code within a key context (0x100 the main context of menu commands
// and view keys, 0x110 the keys read while an object is dragged). The defaults come from the
// resources library ("APPLNKEYS": 8-byte records {uint16 context, uint32 key, uint16 command},
// little-endian).
//
// Key codes: bits 0-7 the virtual key, 0x100 an extended or keypad navigation key, Shift
// 0x11000, Ctrl 0x22000, Alt 0x44000 (each two bits, left and right). A lookup widens the key
// so that a key with either bit of a modifier finds an entry stored with both.
//
// So far the map holds the defaults and answers lookups; the user's keys in the settings, the
// key names on the menus, key map files and the key assignment form come with the menus.
#include <cstdint>
#include <vector>

constexpr int32_t KEY_CONTEXT_MAIN = 0x100;
constexpr int32_t KEY_CONTEXT_DRAG = 0x110;

struct KEYENTRY {
    int32_t context = 0;
    int32_t key = 0;
    int32_t command = 0;
};

class KEYMAP {
public:
    explicit KEYMAP(int32_t scroll_command = 0) : scroll_command(scroll_command) {}

    // Adds the records of the resource; the number of entries added.
    int load_resource(const char* resource_name);
    // The records of a resource's bytes (a trailing part of fewer than 8 bytes is ignored).
    int load_records(const uint8_t* data, uint32_t size);
    // The entry binding the key in the context; its command is 0 when there is none.
    KEYENTRY command_for_key(int32_t context, int32_t key) const;
    KEYENTRY entry_for_command(int32_t context, int32_t command) const;
    void add(int32_t context, int32_t command, int32_t key);
    void clear() { entries_.clear(); }
    int32_t count() const { return static_cast<int32_t>(entries_.size()); }

    int32_t scroll_command;

private:
    std::vector<KEYENTRY> entries_;
};

// The key with each modifier's two bits both set when either is.
int32_t keymap_widen(int32_t key);

// The editor's key map.
extern KEYMAP key_map;
