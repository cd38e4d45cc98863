#include "forms/toolkit.h"

#include <cstring>

#include "core/namevaluelist.h"
#include "core/registry.h"
#include "core/strtable.h"
#include "core/sysinfo.h"
#include "forms/commdlghook.h"
#include "forms/windowclasses.h"
#include "platform/commctrl.h"
#include "platform/commdlg.h"
#include "platform/trapwell.h"
#include "platform/winbase.h"

uint32_t ui_look_flags = 0;
uint32_t ui_comctl_version = 0, ui_shell_version = 0;
TRAPWELLENTRIES trapwell_entries;

namespace {

// The toolkit's own classes: the tab strip, the status-bar client and rich text.
constexpr const char* TOOLKIT_CLASSES[] = {"TABCTRL", "SBARCLNT", "PTEXT"};

UILOOK look{};
bool look_made = false;
bool classes_registered = false;
bool font_resource_added = false;

HFONT control_fonts[6] = {};
HFONT fixed_font = nullptr, multiline_font = nullptr, underlined_font = nullptr;
std::unique_ptr<CHARTABLE> name_charset;
int busy_depth = 0;

void stock_look() {
    look.dark_shadow = look.shadow = RGB(0, 0, 0);
    look.face = look.light = RGB(192, 192, 192);
    look.highlight = RGB(255, 255, 255);
    look.disabled_text = -1;
    look.face_brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    look.dark_shadow_pen = look.shadow_pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    look.light_pen = look.highlight_pen = static_cast<HPEN>(GetStockObject(WHITE_PEN));
}

void delete_look_objects() {
    if (!look_made) return;
    DeleteObject(look.face_brush);
    DeleteObject(look.dark_shadow_pen);
    DeleteObject(look.shadow_pen);
    DeleteObject(look.light_pen);
    DeleteObject(look.highlight_pen);
    look_made = false;
    stock_look();
}

void make_look() {
    delete_look_objects();
    if (ui_look_flags & LOOK_NEW_SHELL) {
        look.dark_shadow = GetSysColor(COLOR_3DDKSHADOW);
        look.shadow = GetSysColor(COLOR_BTNSHADOW);
        look.face = GetSysColor(COLOR_BTNFACE);
        look.light = GetSysColor(COLOR_3DLIGHT);
        look.highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        // Black is a colour here: disabled text is embossed, never drawn by the pattern.
        look.disabled_text = 0;
    } else {
        look.dark_shadow = RGB(0, 0, 0);
        look.shadow = GetSysColor(COLOR_BTNSHADOW);
        look.face = GetSysColor(COLOR_BTNFACE);
        look.light = GetSysColor(COLOR_BTNFACE);
        look.highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        HDC screen = GetDC(nullptr);
        bool same = screen != nullptr && GetNearestColor(screen, grey) == GetNearestColor(screen, look.face);
        if (screen != nullptr) ReleaseDC(nullptr, screen);
        look.disabled_text = grey == 0 || same ? -1 : static_cast<int64_t>(grey);
    }
    look.face_brush = CreateSolidBrush(look.face);
    look.dark_shadow_pen = CreatePen(PS_SOLID, 0, look.dark_shadow);
    look.shadow_pen = CreatePen(PS_SOLID, 0, look.shadow);
    look.light_pen = CreatePen(PS_SOLID, 0, look.light);
    look.highlight_pen = CreatePen(PS_SOLID, 0, look.highlight);
    look_made = true;
}

void delete_fonts() {
    for (int i = 1; i < 6; ++i)
        if (control_fonts[i] != nullptr && control_fonts[i] != control_fonts[0])
            DeleteObject(control_fonts[i]);
    if (control_fonts[0] != nullptr) DeleteObject(control_fonts[0]);
    for (HFONT& f : control_fonts)
        f = nullptr;
    for (HFONT* f : {&fixed_font, &multiline_font, &underlined_font}) {
        if (*f != nullptr) DeleteObject(*f);
        *f = nullptr;
    }
}

// A stored font description (60 bytes) over the given one; false when none is stored.
bool stored_font(const char* value, LOGFONT& inout) {
    BYTE bytes[LOGFONT_STORED_SIZE];
    int32_t n = settings_get_binary("", value, bytes, sizeof bytes);
    return n > 0 && logfont_from_bytes(inout, bytes, static_cast<size_t>(n));
}

void register_toolkit_classes() {
    if (classes_registered) return;
    HMODULE resources = strtable_module();
    HICON icon = resources != nullptr ? LoadIcon(resources, "APPLARGEICON") : nullptr;
    for (const char* name : TOOLKIT_CLASSES) {
        WNDCLASS wc{};
        wc.style =
            CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW | (std::strcmp(name, "SBARCLNT") == 0 ? CS_DBLCLKS : 0);
        wc.lpfnWndProc = wincallback;
        wc.cbWndExtra = static_cast<int>(sizeof(LONG_PTR)); // the object, a pointer
        wc.hIcon = icon;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        RegisterClass(&wc);
    }
    classes_registered = true;
}

} // namespace

uint32_t ui_look_flags_for(int32_t platform_code) {
    switch (platform_code) {
    case 0x20000: // Windows 95
    case 0x20001: // 98
    case 0x20002: // ME
        return 0x100C;
    case 0x40001: // NT 4
        return 0x1004;
    case 0xC0000: // 2000
    case 0xC0001: // XP and later
        return 0x1024;
    default: // Win32s, NT 3, any other
        return 0;
    }
}

const UILOOK& ui_look() {
    static bool initialised = [] {
        stock_look();
        return true;
    }();
    (void)initialised;
    return look;
}

int ui_startup(const LOGFONT* font) {
    ui_look(); // the stock objects first
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_COOL_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    ui_comctl_version = dll_version("COMCTL32.DLL");
    ui_shell_version = dll_version("SHELL32.DLL");
    ui_look_flags = ui_look_flags_for(os_version_info(nullptr));

    // The hook library is written here: its entry points are always present.
    if (trapwell_entries.init == nullptr) {
        trapwell_entries = TRAPWELLENTRIES{trapwell_init, trapwell_hook, trapwell_unhook};
        trapwell_entries.init(nullptr);
    }
    register_toolkit_classes();
    const char* spec = "78!Q";
    charset_from_spec(spec, name_charset, '\0', 0);
    if (!font_resource_added) {
        char program[1024] = {};
        GetModuleFileName(nullptr, program, sizeof program);
        AddFontResource(program);
        font_resource_added = true;
    }
    make_look();
    if (font == nullptr) return 1;

    delete_fonts();
    HFONT base = CreateFontIndirect(font);
    for (HFONT& f : control_fonts)
        f = base;
    fixed_font = CreateFont(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_DONTCARE, "Terminal");
    LOGFONT description = *font;
    stored_font("MultilineEditFont", description);
    multiline_font = CreateFontIndirect(&description);
    description = *font;
    description.lfUnderline = 1;
    underlined_font = CreateFontIndirect(&description);
    if (stored_font("PrettyTextFont", description)) control_fonts[4] = CreateFontIndirect(&description);
    return 1;
}

void ui_shutdown() {
    delete_look_objects();
    trapwell_entries = TRAPWELLENTRIES{};
    if (classes_registered) {
        // Every class start-up registered goes again.
        for (const char* name : TOOLKIT_CLASSES)
            UnregisterClass(name, nullptr);
        classes_registered = false;
    }
    delete_fonts();
    if (font_resource_added) {
        char program[1024] = {};
        GetModuleFileName(nullptr, program, sizeof program);
        RemoveFontResource(program);
        font_resource_added = false;
    }
}

HFONT ui_control_font(int slot) {
    return slot >= 0 && slot < 6 ? control_fonts[slot] : nullptr;
}

HFONT ui_fixed_font() {
    return fixed_font;
}

HFONT ui_multiline_edit_font() {
    return multiline_font;
}

HFONT ui_underlined_font() {
    return underlined_font;
}

const CHARTABLE* ui_name_charset() {
    return name_charset.get();
}

int choose_multiline_edit_font() {
    LOGFONT lf{};
    if (multiline_font != nullptr) GetObject(multiline_font, sizeof lf, &lf);
    CHOOSEFONT cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = GetActiveWindow();
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_LIMITSIZE | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK;
    cf.nSizeMin = 4;
    cf.nSizeMax = 256;
    cf.lpfnHook = commdlghookfn;
    if (!ChooseFont(&cf)) return 0;
    BYTE bytes[LOGFONT_STORED_SIZE];
    logfont_to_bytes(lf, bytes);
    settings_set_binary("", "MultilineEditFont", bytes, sizeof bytes);
    HFONT chosen = CreateFontIndirect(&lf);
    if (chosen == nullptr) return 0;
    if (multiline_font != nullptr) DeleteObject(multiline_font);
    multiline_font = chosen;
    return 1;
}

void busy_cursor(int begin) {
    if (begin) {
        if (++busy_depth == 1) SetCursor(LoadCursor(nullptr, IDC_WAIT));
    } else if (busy_depth > 0) {
        if (--busy_depth == 0) SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
}

int busy_cursor_depth() {
    return busy_depth;
}

void read_alt_resource_names(NAMEVALUELIST& list) {
    char text[1024] = {};
    if (settings_get_string("", "Alt Resource Names", text, sizeof text) <= 0) return;
    for (char* entry = text; entry != nullptr && *entry != '\0';) {
        char* next = std::strchr(entry, ';');
        if (next != nullptr) *next++ = '\0';
        if (char* equals = std::strchr(entry, '=')) {
            *equals = '\0';
            list.set(entry, equals + 1);
        }
        entry = next;
    }
}

HWND first_tab_stop_child(HWND window) {
    for (HWND w = window != nullptr ? GetWindow(window, GW_CHILD) : nullptr; w != nullptr;
         w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD style = static_cast<DWORD>(GetWindowLong(w, GWL_STYLE));
        if ((style & WS_VISIBLE) && !(style & WS_DISABLED) && (style & WS_TABSTOP)) return w;
    }
    return nullptr;
}
