#pragma once
// The command information of the resources library ("CMDINFO"): for every command its name,
// the key context, the code it sends, the status-bar text, the tooltip text and the bitmap of
// its menu item and toolbar button. The frame keeps a lookup of it sorted by command and
// parameter.
//
// The resource is a run of records of 16-bit little-endian words and NUL-ended texts, ended
// by the word 0xABCD: context, command, parameter, flags (bit 0: an alias of an earlier
// record of a 0x100-0x10F context with the same command and parameter, and the record ends
// there; bit 1: its key cannot be changed; bit 2: not listed in the key form), name, code
// (0xFFFF: parameter << 12 | command), kind, bitmap ("name:index" or empty), status text,
// tooltip text. A text field is either a word below 0x20 (a code, below) or a text.
#include <cstdint>
#include <string>
#include <vector>

class NAMEVALUELIST;

// Text codes of the status and tooltip fields.
enum : uint16_t {
    CMDTEXT_NONE = 0,
    CMDTEXT_AS_STATUS = 1,   // the tooltip is the status text
    CMDTEXT_AS_PREVIOUS = 2, // the status text of the closest earlier entry that has one
    CMDTEXT_ASK_WINDOW = 3,  // the window under the pointer gives it
};

struct CMDTEXT {
    uint16_t code = CMDTEXT_NONE; // a code, or 0 with the text (empty: none)
    std::string text;
    bool empty() const { return code == CMDTEXT_NONE && text.empty(); }
};

struct CMDINFO {
    uint16_t context = 0, command = 0, parameter = 0, flags = 0;
    std::string name;
    uint16_t code = 0, kind = 0;
    std::string bitmap_name;   // the bitmap strip (through "Alt Resource Names") and
    int32_t bitmap_index = -1; // the cell, -1 for none
    CMDTEXT status, tooltip;
    int32_t alias_of = -1;
};

enum : uint16_t {
    CMDINFO_ALIAS = 0x1,
    CMDINFO_KEY_FIXED = 0x2,
    CMDINFO_NOT_IN_KEY_FORM = 0x4,
    CMDINFO_END = 0xABCD,
};

using CMDINFOTABLE = std::vector<CMDINFO>;

// The program's command information (empty until the frame loads it).
extern CMDINFOTABLE command_info;

// Appends the records of the resource to the table: 1 when the resource exists (a missing one
// leaves the table as it was). Every read stays within the resource; a run that does not end in
// 0xABCD is reported ("Error loading command table '%s'.\nExpected 0xABCD as last command.")
// and what was read whole is kept; an alias without its target is reported and keeps empty
// texts.
int cmdinfo_load(const char* resource_name, CMDINFOTABLE& table);
// The same over bytes (tests, and the resource's bytes).
int cmdinfo_parse(const char* resource_name, const uint8_t* data, uint32_t size, CMDINFOTABLE& table,
                  const NAMEVALUELIST* alt_names);
void cmdinfo_table_free(CMDINFOTABLE& table);
