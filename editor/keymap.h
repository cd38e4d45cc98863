#pragma once
// The key map: every keyboard shortcut of the editor is an entry that turns a key with its
// modifiers into a command code within a key context (0x100 the main context of menu commands
// and view keys, 0x110 the keys read while an object is dragged). The defaults come from the
// resources library ("APPLNKEYS": 8-byte records {uint16 context, uint32 key, uint16 command},
// little-endian); the user's keys are kept in the settings under "Key Translations"; a key map
// file ("KMF") exports and imports them.
//
// Key codes: bits 0-7 the virtual key, 0x100 an extended or keypad navigation key, Shift
// 0x11000, Ctrl 0x22000, Alt 0x44000 (each two bits, left and right). A lookup widens the key
// so that a key with either bit of a modifier finds an entry stored with both. Contexts that
// agree in bits 8-15 are one family when a key is taken from another command.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/cmdinfo.h"
#include "platform/winuser.h"

constexpr int32_t KEY_CONTEXT_MAIN = 0x100;
constexpr int32_t KEY_CONTEXT_DRAG = 0x110;

struct KEYENTRY {
    int32_t context = 0;
    int32_t key = 0;
    int32_t command = 0;
    std::string text;
    bool operator==(const KEYENTRY&) const = default;
};

class KEYMAP {
public:
    explicit KEYMAP(int32_t scroll_command = 0) : scroll_command(scroll_command) {}

    // Adds the records of the resource, then prevalidates; the number of entries.
    int load_resource(const char* resource_name);
    // The records of a resource's bytes (a trailing part of fewer than 8 bytes is ignored).
    int load_records(const uint8_t* data, uint32_t size);
    // The values "%04X:%04X" (context, command) of the settings key whose data begins with a
    // hexadecimal key and a comma are assigned; others are dropped. Then prevalidates; the
    // number of entries added.
    int load_settings(const char* key_name);
    // The key replaced by "VERSION" = "1.0" and one value per entry; a default command without a
    // key gets key 0 (loading such a value takes the command's key away).
    void save_settings(const char* key_name) const;
    static void delete_settings(const char* key_name);

    // The entry binding the key in the context; its command is 0 when there is none.
    KEYENTRY command_for_key(int32_t context, int32_t key) const;
    KEYENTRY entry_for_command(int32_t context, int32_t command) const;
    void add(int32_t context, int32_t command, int32_t key, const char* text = nullptr);
    // The key is taken from whatever command of the context family has it, then given to the
    // command's entry in the context (a new entry when it has none).
    void assign(int32_t context, int32_t command, int32_t key);
    void remove_key(int32_t context, int32_t key);
    void remove_command(int32_t context, int32_t command);
    void copy(const KEYMAP& from) { entries_ = from.entries_; }
    bool equals(const KEYMAP& other) const;
    void clear() { entries_.clear(); }
    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    const std::vector<KEYENTRY>& entries() const { return entries_; }

    // Drops entries whose command has no command-information entry in its context (or only an
    // alias), gives every alias the key of its target, and sorts.
    void prevalidate(const CMDINFOTABLE& info);

    // The key map file: 1 when written or read, 0 when the file cannot be opened. Reading
    // clears the map and binds each quoted name's key to every command of that name.
    int write_file(const char* path, const CMDINFOTABLE& info) const;
    int read_file(const char* path, const CMDINFOTABLE& info);
    // The same through the file selector (export / import); a file that cannot be opened is
    // reported with its name. 0 when cancelled or failed.
    int export_file(const CMDINFOTABLE& info) const;
    int import_file(const CMDINFOTABLE& info);

    // For every plain item of the menu, the text after a tab becomes the name of the key bound
    // to the item's identifier in the context (or goes when there is none).
    void put_keys_on_menu(int32_t context, HMENU menu) const;

    int32_t scroll_command;

private:
    void sort();
    std::vector<KEYENTRY> entries_;
};

// The key with each modifier's two bits both set when either is.
int32_t keymap_widen(int32_t key);
// "Ctrl+Shift+F5": the modifiers in the order Windows, Ctrl, Alt, Shift, then the key's own name.
std::string key_text(int32_t key);

// The settings key of the user's keys, and the resource of the default keys.
constexpr const char* KEY_TRANSLATIONS = "Key Translations";
constexpr const char* DEFAULT_KEYS = "APPLNKEYS";

// The editor's key map.
extern KEYMAP key_map;
