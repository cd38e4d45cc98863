#pragma once
// The forms toolkit's outer layer: start-up and shut-down (common controls, the look word, the
// hook library, the toolkit's window classes, fonts, colours and pens), the busy cursor and the
// reader of the "Alt Resource Names" setting. Opening forms is formopen.h.
#include <cstdint>

#include "forms/charset.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

class NAMEVALUELIST;

// The look word, fixed at start-up from the platform code (ui_look_flags_for).
// 0x4: the system paints 3-D frames; 0x8: the Windows 95 family; 0x20: the Windows 2000 family;
// 0x1000: the new-shell look (dark-shadow colours, small form icons, tool-window captions).
extern uint32_t ui_look_flags;
constexpr uint32_t LOOK_SYSTEM_FRAMES = 0x4, LOOK_WIN95 = 0x8, LOOK_WIN2000 = 0x20, LOOK_NEW_SHELL = 0x1000;
// Windows 95, 98 and ME 0x100C; NT 4 0x1004; 2000 and XP 0x1024; Win32s, NT 3 and others 0.
uint32_t ui_look_flags_for(int32_t platform_code);

// The colours and GDI objects of the 3-D look. Before start-up: the stock grey brush and black,
// black, white and white pens.
struct UILOOK {
    COLORREF dark_shadow, shadow, face, light, highlight;
    int64_t disabled_text; // a colour, or -1 for none (the pattern method draws disabled text)
    HBRUSH face_brush;
    HPEN dark_shadow_pen, shadow_pen, light_pen, highlight_pen;
};
const UILOOK& ui_look();

// The versions of the common controls and the shell, (major << 16) | minor.
extern uint32_t ui_comctl_version, ui_shell_version;

// Starts the toolkit; called by the program entry with the dialogue font and again without a
// font when the system colours change (then only the colours, brush and pens are renewed). 1.
int ui_startup(const LOGFONT* font);
void ui_shutdown();

// The six control-font slots (all the start-up font, the fifth replaced by a stored
// "PrettyTextFont"), the fixed font "Terminal", the multi-line edit font (a stored
// "MultilineEditFont", else the start-up font) and the underlined start-up font. Null before
// start-up with a font.
HFONT ui_control_font(int slot);
HFONT ui_fixed_font();
HFONT ui_multiline_edit_font();
HFONT ui_underlined_font();

// The character set of kind 0x88 (names): every character from 32 to 255 but the double quote.
const CHARTABLE* ui_name_charset();

// The system font dialogue for the multi-line edit font; on OK the choice is stored as
// "MultilineEditFont" and replaces the font. 1 when chosen.
int choose_multiline_edit_font();

// The wait cursor while begins outnumber ends (1 begins, 0 ends); an end without a begin does
// nothing.
void busy_cursor(int begin);
int busy_cursor_depth();

// The pairs of the setting "Alt Resource Names" ("name=alias;..."; entries without "=" skipped).
void read_alt_resource_names(NAMEVALUELIST& list);

// The first child that is visible, enabled and a tab stop, or null.
HWND first_tab_stop_child(HWND window);

// The hook library's entry points: present from start-up to shut-down.
struct TRAPWELLENTRIES {
    int (*init)(HINSTANCE library) = nullptr;
    int (*hook)(HWND popup) = nullptr;
    int (*unhook)() = nullptr;
};
extern TRAPWELLENTRIES trapwell_entries;
