#pragma once
// The control kinds of form templates: the first byte of an item's title selects the class
// that wraps the item's window (the rest of the title is the control's parameter text).
//
// The table in controlkinds.cpp holds one row per kind the toolkit knows: its type keyword,
// the value type letter handed to the numeric classes ('S' 16-bit integer, 'L' 32-bit
// integer, 'F' single-precision real, 'D' double-precision real, 'A' angle) and its
// constructor. A control class joins the toolkit by putting its constructor into its kinds'
// rows; until then a kind builds a plain DLGCONTROL. Kinds 0x9C and 0xAB build nothing; every
// byte without a row (the application's selectors 0x01-0x04 among them) goes to the
// application's factory (FORMSHOOKS::create_app_control), which builds nothing headless.
#include <cstdint>

#include "platform/winuser.h"

class DLGCONTROL;
class FORM;

// What a constructor is given for one item: the form (its argument cursor takes the bound
// variables), the item's window (null when no window has the item's id), the parameter text
// (the title after the kind byte), the kind, the value type letter (0 for non-numeric kinds)
// and, for grouped buttons (kinds 0x93 and 0x95 with followers), the number of buttons.
struct CONTROLSPEC {
    FORM* form = nullptr;
    HWND window = nullptr;
    const char* params = "";
    uint8_t kind = 0;
    char value_type = 0;
    int buttons = 1;
    int id = 0;
};

using CONTROLCONSTRUCTOR = DLGCONTROL* (*)(const CONTROLSPEC& spec);

// The plain control: a DLGCONTROL with the common head of the parameter text parsed (flags
// reset) and the window subclassed.
DLGCONTROL* make_plain_control(const CONTROLSPEC& spec);

// The type keyword of a kind: the table's, "LAYERSEL", "STYLESEL", "NETSEL", "CHPSEL" for
// 1-4, else "UNKNOWN".
const char* control_kind_keyword(uint8_t kind);
// The value type letter of a kind, or 0.
char control_kind_value_type(uint8_t kind);
// Builds the control of an item by its kind (spec.kind); null when the kind builds nothing.
DLGCONTROL* create_control(const CONTROLSPEC& spec);
// Replaces a known kind's constructor (null: the kind builds nothing); answers the one
// replaced. False (and nothing changed) for a kind without a row.
bool set_control_constructor(uint8_t kind, CONTROLCONSTRUCTOR constructor, CONTROLCONSTRUCTOR* replaced);
