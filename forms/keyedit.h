#pragma once
// The key edit (kind 0x92): captures one key with its modifier keys for the key map and shows
// its name ("Ctrl+Shift+F2"). Its window is read-only; every key goes to it, Tab, Enter and Esc
// included (Tab moves on with the letter T).
//
// Key code (32-bit): bits 0-7 the virtual key, 0x100 an extended key; the modifiers held, the
// left-hand ones 0x1000 Shift, 0x2000 Ctrl, 0x4000 Alt, 0x8000 Windows, the right-hand ones
// 0x10000, 0x20000, 0x40000, 0x80000. By mode a modifier sets:
//   1 (U)  both bits of its kind, whichever side is held (Shift 0x11000)
//   2 (A)  as 1, but left Alt only 0x4000 and right Alt only 0x40000
//   3 (I)  only the bit of the side held
//
// Parameters (after NAME,FLAGS): VALUE,MODES,NONE
//   VALUE  bound: a 32-bit key code variable from the arguments (its value the first key);
//          "*" a key code argument, else a number
//   MODES  U, A, I (the mode) and T (Tab moves the focus instead of being taken)
//   NONE   the text shown for no key (at most 19 characters, default "<NONE>")
#include <cstdint>

#include "forms/textedit.h"

// The bits of a key code.
enum : uint32_t {
    KEY_EXTENDED = 0x100,
    KEY_LSHIFT = 0x1000,
    KEY_LCTRL = 0x2000,
    KEY_LALT = 0x4000,
    KEY_LWIN = 0x8000,
    KEY_RSHIFT = 0x10000,
    KEY_RCTRL = 0x20000,
    KEY_RALT = 0x40000,
    KEY_RWIN = 0x80000,
};

class KEYEDIT : public EDITBASE {
public:
    explicit KEYEDIT(const CONTROLSPEC& spec);

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void transfer(int direction) override;

    // Shows a key (0 the none text); 0, with nothing changed, for a key without a name.
    int set_key(uint32_t key_code);
    // The code of a virtual key with the modifiers held now, by the mode.
    uint32_t code_of(int vk, bool extended) const;

    int mode = 1;
    char none_text[20] = "<NONE>";
    int pressed = 0; // the last key down
    bool pressed_extended = false;
    uint32_t pressed_modifiers = 0; // the modifier bits held when it went down
    uint32_t code = 0;
    bool tab_moves = false;
    int escapes = 0; // Esc presses in a row

private:
    void key_up(int vk, LPARAM lparam);

    uint32_t* variable_ = nullptr;
};

DLGCONTROL* make_key_edit(const CONTROLSPEC& spec);
