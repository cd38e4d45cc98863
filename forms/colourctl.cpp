/*
 * Lets the user pick a colour through a colour field, a drop-down button or a grid of colour
 * cells, and keeps the tables those cells show. The field and the button both call choose_colour,
 * which runs a modal popup and hands it the colour tables and a result variable as form arguments;
 * the grid in the popup writes the picked cell's value there and ends the popup. The popup's other
 * exit leads to the system colour dialogue, which edits the custom table in place. Each control
 * keeps its own current value beside an optional pointer to the caller's variable, and transfer(1)
 * loads from that variable while any other direction stores to it. The custom table and the
 * application's paper colour are shared by the whole program.
 */
#include "forms/colourctl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/registry.h"
#include "core/scanner.h"
#include "core/screen.h"
#include "core/usermsg.h"
#include "forms/ctlnotify.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/look3d.h"
#include "forms/offscreen.h"
#include "forms/popuphook.h"
#include "forms/static.h"
#include "forms/toolkit.h"
#include "platform/commdlg.h"

namespace {

constexpr const char* CUSTOM_SECTION = "Custom Colours";
constexpr int CUSTOM_COUNT = 16;
constexpr int CELL = 16;   // the pitch of the palette's cells
constexpr int SWATCH = 11; // the coloured square of a cell
constexpr int INSET = 3;   // the square's offset in its cell
constexpr int PAPER_CELL_HEIGHT = 16;

// Filled by custom_colours() on first use. choose_colour gives the system dialogue this very
// array, so the dialogue's changes land here without a copy back.
COLORREF custom_table[CUSTOM_COUNT];
bool custom_loaded = false;
COLORREF app_paper = RGB(0, 0, 0);

// The result belongs to the toolkit or is a stock object, so callers select it and put the old
// font back but do not delete it.
HFONT small_font() {
    HFONT f = ui_control_font(2);
    return f != nullptr ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Either flag means that the value comes from a variable among the arguments. The two differ
// later: set_colour writes through at once only with CTL_BOUND, otherwise the variable waits for
// transfer.
bool is_bound(uint32_t flags) {
    return (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) != 0;
}

// A colour field: "*" an integer argument, "0x" hexadecimal, or decimal. An empty field keeps
// the value; one that does not read keeps it and is reported.
void read_colour(const std::string& field, FORM* form, const char* owner, int64_t& value) {
    if (field.empty()) return;
    int64_t v = 0;
    if (param_int(field, form, "the colour", v)) {
        value = v;
        return;
    }
    // An argument field that fails gets no second message here; only literal text that does not
    // read as a number is reported.
    if (!param_is_argument(field)) internal_error("%s: '%s' is not a colour.\n", owner, field.c_str());
}

// The 32-bit colour variable of a bound control, or null.
uint32_t* take_colour_variable(const CONTROLSPEC& spec, const char* what) {
    // Takes the next argument, so the call has to happen at the point where the caller's argument
    // list has the variable. On null the controls keep their default colour, and transfer does
    // nothing.
    FORMVARIABLE v;
    if (spec.form == nullptr || !spec.form->args.take_variable(v, sizeof(uint32_t), what)) return nullptr;
    return static_cast<uint32_t*>(v.pointer);
}

// Sent only with flag L. The cast through int32_t sign-extends, so a negative value is still
// negative in a 64-bit LPARAM instead of turning into a large positive number.
void send_changed(DLGCONTROL& control, int64_t colour) {
    if (control.flags & CTL_L)
        notify_form(control, DM_COLOURCHANGED, static_cast<WPARAM>(control.id()),
                    static_cast<LPARAM>(static_cast<int32_t>(colour)));
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void frame(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FrameRect(dc, &r, b);
    DeleteObject(b);
}

void centred_text(HDC dc, const RECT& r, const char* text, COLORREF colour) {
    HGDIOBJ old = SelectObject(dc, small_font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT t = r;
    DrawText(dc, text, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}

// The complement also sets the unused top byte, which the mask clears again: 0x00FF0000 gives
// 0x0000FFFF. Used to keep text apart from the colour it stands on.
COLORREF inverse(COLORREF c) {
    return (~c) & 0xFFFFFF;
}

} // namespace

// ---- Custom and standard colours ----

COLORREF* custom_colours() {
    // White goes in before the settings are read, because custom_colours_load skips entries that
    // have no stored text, and those are then left white.
    if (!custom_loaded) {
        custom_loaded = true;
        for (COLORREF& c : custom_table)
            c = RGB(255, 255, 255);
        custom_colours_load();
    }
    return custom_table;
}

// Reads entries "0" to "15" over the present table. A missing, empty or unreadable entry leaves
// its slot as it was, and one bad entry does not stop the rest.
void custom_colours_load() {
    custom_loaded = true;
    for (int i = 0; i < CUSTOM_COUNT; ++i) {
        char name[8], text[64] = {};
        std::snprintf(name, sizeof name, "%d", i);
        if (settings_get_string(CUSTOM_SECTION, name, text, sizeof text) <= 0 || text[0] == '\0') continue;
        const char* cursor = text;
        uint32_t colour = 0;
        if (scan_colour(cursor, colour))
            custom_table[i] = colour & 0xFFFFFF;
        else
            internal_error("Custom colour %d is not a colour: '%s'.\n", i, text);
    }
}

void custom_colours_save() {
    // Going through custom_colours() makes sure the stored colours are loaded first; writing the
    // bare table before that would overwrite the settings with zeros.
    const COLORREF* table = custom_colours();
    for (int i = 0; i < CUSTOM_COUNT; ++i) {
        char name[8], text[32];
        std::snprintf(name, sizeof name, "%d", i);
        // Red, green, blue in hexadecimal, the text custom_colours_load later hands to
        // scan_colour: RGB(255, 128, 0) is written as (0xFF,0x80,0x00).
        std::snprintf(text, sizeof text, "(0x%02X,0x%02X,0x%02X)", GetRValue(table[i]), GetGValue(table[i]),
                      GetBValue(table[i]));
        settings_set_string(CUSTOM_SECTION, name, text);
    }
}

// The vector is built once and lives until the program ends, so choose_colour can pass its data
// pointer to the popup without a copy.
const std::vector<COLORREF>& standard_colours() {
    static const std::vector<COLORREF> colours = {
        RGB(0, 0, 0),       RGB(64, 64, 64),    RGB(128, 128, 128), RGB(192, 192, 192), RGB(224, 224, 224),
        RGB(255, 255, 255), RGB(128, 0, 0),     RGB(255, 0, 0),     RGB(255, 128, 128), RGB(128, 64, 0),
        RGB(255, 128, 0),   RGB(255, 192, 128), RGB(128, 128, 0),   RGB(255, 255, 0),   RGB(255, 255, 128),
        RGB(0, 128, 0),     RGB(0, 255, 0),     RGB(128, 255, 128), RGB(0, 128, 128),   RGB(0, 255, 255),
        RGB(128, 255, 255), RGB(0, 0, 128),     RGB(0, 0, 255),     RGB(128, 128, 255), RGB(0, 64, 128),
        RGB(0, 128, 255),   RGB(128, 192, 255), RGB(128, 0, 128),   RGB(255, 0, 255),   RGB(255, 128, 255),
        RGB(64, 0, 128),    RGB(128, 0, 255),
    };
    return colours;
}

COLORREF application_paper_colour() {
    return app_paper;
}

void set_application_paper_colour(COLORREF colour) {
    app_paper = colour & 0xFFFFFF;
}

// Asks the screen for the nearest colour it can show. If there is no device context or GDI answers
// CLR_INVALID, the colour comes back unchanged, so callers need no error path.
COLORREF closest_display_colour(COLORREF colour) {
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (dc == nullptr) return colour;
    const COLORREF c = GetNearestColor(dc, colour);
    DeleteDC(dc);
    return c == CLR_INVALID ? colour : c & 0xFFFFFF;
}

// ---- Choosing ----

int palette_popup_callback(FORM* form, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case DM_INITIALISE: {
        auto* box = dynamic_cast<PALETTEBOX*>(form->control_by_name("PALETTE"));
        DLGCONTROL* other = form->control_by_name("OTHER");
        DLGCONTROL* cancel = form->control_by_name("CANCEL");
        // Without the grid there is nothing to measure, so the popup keeps the size it was created
        // with.
        if (box == nullptr || box->hwnd == nullptr) return 0;
        constexpr int margin = 3, gap = 3;
        const SIZE grid = box->grid_size();
        SetWindowPos(box->hwnd, nullptr, margin, margin, grid.cx, grid.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        int bottom = margin + grid.cy;
        // The two buttons share the grid's width: a grid 130 wide gives (130 - 3) / 2 = 63 each,
        // at x = 3 and x = 69. A missing button is skipped before x advances, so the next one
        // takes its place.
        const int half = (grid.cx - gap) / 2;
        int x = margin;
        for (DLGCONTROL* button : {other, cancel}) {
            if (button == nullptr || button->hwnd == nullptr) continue;
            RECT r;
            GetWindowRect(button->hwnd, &r);
            const int height = std::max<LONG>(14, r.bottom - r.top);
            SetWindowPos(button->hwnd, nullptr, x, margin + grid.cy + gap, half, height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            bottom = std::max(bottom, margin + static_cast<int>(grid.cy) + gap + height);
            x += half + gap;
        }
        // The size so far is that of the client area; AdjustWindowRectEx adds the borders that the
        // window's styles call for. The top left corner stays where the window already is, and the
        // result is then clamped to the work area.
        RECT client{0, 0, grid.cx + 2 * margin, bottom + margin};
        AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLong(form->hwnd, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLong(form->hwnd, GWL_EXSTYLE)));
        RECT at;
        GetWindowRect(form->hwnd, &at);
        RECT placed{at.left, at.top, at.left + client.right - client.left,
                    at.top + client.bottom - client.top};
        rect_clamp_to_work_area(&placed);
        SetWindowPos(form->hwnd, nullptr, placed.left, placed.top, placed.right - placed.left,
                     placed.bottom - placed.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_CANCELMODE:
        // A press outside the popup (the hook swallowed it): the popup ends at once, so that
        // its loop stops with the next message.
        SendMessage(form->hwnd, DM_ENDFORM, IDCANCEL, 0);
        return 0;
    default:
        return 0;
    }
}

// Answers true only when the user chose something, with `chosen` set; on false `chosen` is
// untouched. A negative `paper` means that no paper cell is offered. The call is modal: it runs
// its own message loop, so other code of the program can run before it returns.
bool choose_colour(HWND control, int64_t current, int64_t paper, bool closest, int64_t& chosen) {
    if (find_form_callback("PALETTEPOPUP") == nullptr)
        register_form_callback("PALETTEPOPUP", palette_popup_callback);
    if (control == nullptr) return false;
    COLORREF* custom = custom_colours();
    const std::vector<COLORREF>& standard = standard_colours();
    // The popup's grid writes here through its bound variable. Colours are 0 to 0xFFFFFF, so -1
    // selects no colour cell at the start and still reads as "nothing picked" afterwards.
    int32_t result = -1;
    uint32_t paper_value = paper >= 0 ? static_cast<uint32_t>(paper) : 0;
    // The order is the contract with PALETTEBOX: the bound variable first, then array and count
    // for the standard, custom and paper colours. A paper count of 0 leaves that set empty, and
    // the grid then has no paper cell.
    const FORMARG items[] = {
        FORMARG(&result),
        form_items(standard.data(), standard.size() * sizeof(COLORREF)),
        FORMARG(static_cast<int>(standard.size())),
        form_items(custom, CUSTOM_COUNT * sizeof(COLORREF)),
        FORMARG(CUSTOM_COUNT),
        form_items(&paper_value, sizeof paper_value),
        FORMARG(paper >= 0 ? 1 : 0),
    };
    const FORMARGLIST list{items, sizeof items / sizeof items[0]};
    RECT r;
    GetWindowRect(control, &r);
    int popup_result = -1;
    {
        FORM popup(control, "PALETTEPOPUP", 0, find_form_callback("PALETTEPOPUP"), list);
        if (popup.hwnd == nullptr) return false;
        popup.flags &= ~FORM_PLACED;
        SetWindowPos(popup.hwnd, nullptr, r.left - 1, r.bottom + 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (popup.show(0, list)) {
            // The owner stays enabled: a press on it is the click-outside hook's, which closes
            // the popup and swallows the press.
            if (HWND owner = GetWindow(popup.hwnd, GW_OWNER)) EnableWindow(owner, TRUE);
            // The hook brackets the modal loop exactly. It must be stopped before the popup
            // closes, or it would go on watching for presses on behalf of a window that is gone.
            popup_hook_start(popup.hwnd);
            popup.run_modal(0, 0);
            popup_hook_stop();
            popup.close();
        }
        popup_result = popup.result;
    }
    if (popup_result == PALETTE_PICKED) {
        if (result == -1) return false;
        chosen = result;
        // Only real colours are mapped to the display; a negative value such as a paper marker
        // would lose its meaning in the conversion.
        if (closest && chosen >= 0) chosen = closest_display_colour(static_cast<COLORREF>(chosen));
        return true;
    }
    if (popup_result != PALETTE_OTHER) return false;
    // A copy from before the dialogue is the only way to see whether the user edited the custom
    // colours, since the dialogue writes into the table itself.
    COLORREF before[CUSTOM_COUNT];
    std::memcpy(before, custom, sizeof before);
    CHOOSECOLOR cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = GetAncestor(control, GA_ROOT);
    // The dialogue needs a real colour to start from: the current one, else the paper when the
    // current value is negative, else black.
    cc.rgbResult =
        current >= 0 ? static_cast<COLORREF>(current) : (paper >= 0 ? static_cast<COLORREF>(paper) : 0);
    cc.lpCustColors = custom;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    const BOOL ok = ChooseColor(&cc);
    // Compared before `ok` is tested, so custom colours that changed are stored even when the user
    // then cancels the dialogue.
    if (std::memcmp(before, custom, sizeof before) != 0) custom_colours_save();
    if (!ok) return false;
    chosen = closest_display_colour(cc.rgbResult & 0xFFFFFF);
    return true;
}

// ---- EDITCOLOUR ----

EDITCOLOUR::EDITCOLOUR(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    // Fields are read strictly from left to right, since each read moves p on. The colour field is
    // consumed even for a bound control, whose value comes from the variable, because the flag
    // letters follow it.
    const char* p = parse_caption(spec.params, 1);
    std::string field = p != nullptr ? param_field_trimmed(p) : "";
    if (is_bound(flags)) {
        variable = take_colour_variable(spec, "EDITCOLOUR");
        if (variable != nullptr) colour = *variable & 0xFFFFFF;
    } else {
        int64_t v = 0;
        read_colour(field, spec.form, "EDITCOLOUR", v);
        colour = static_cast<COLORREF>(v) & 0xFFFFFF;
    }
    const std::string letters = p != nullptr ? param_field_trimmed(p) : "";
    for (char c : letters) {
        if (c == 'L')
            palette_flags |= 0x1;
        else if (c == 'C')
            palette_flags |= 0x2;
        else
            internal_error("Unknown palette flag [%c]!\n", c);
    }
    if (spec.window != nullptr) subclass(spec.window);
}

EDITCOLOUR::~EDITCOLOUR() {
    // The control owns this GDI object, so whoever fills the field hands it over and must not
    // delete it too.
    if (palette != nullptr) DeleteObject(palette);
}

void EDITCOLOUR::transfer(int direction) {
    if (variable == nullptr) return;
    if (direction == 1) {
        colour = *variable & 0xFFFFFF;
        if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
    } else {
        *variable = colour;
    }
}

// The top byte is dropped, so `colour` is a plain RGB value. This does not notify the form;
// choose() does that itself, after the value is in place.
void EDITCOLOUR::set_colour(COLORREF value) {
    colour = value & 0xFFFFFF;
    if ((flags & CTL_BOUND) && variable != nullptr) *variable = colour;
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
}

void EDITCOLOUR::choose() {
    if (hwnd == nullptr || !IsWindowEnabled(hwnd)) return;
    int64_t chosen = 0;
    if (choose_colour(hwnd, colour, -1, false, chosen) && chosen >= 0) {
        set_colour(static_cast<COLORREF>(chosen));
        send_changed(*this, colour);
    }
    // The popup and the notification run other code that may destroy the window, so the handle is
    // tested again before it gets the focus.
    if (IsWindow(hwnd)) SetFocus(hwnd);
}

void EDITCOLOUR::paint(HDC device) {
    RECT r;
    GetClientRect(hwnd, &r);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    {
        OFFSCREENDC off(device, r);
        HDC dc = off.device();
        if (enabled)
            fill(dc, r, RGB(255, 255, 255));
        else
            FillRect(dc, &r, ui_look().face_brush);
        if (enabled) {
            RECT s = r;
            // The white margin is given up in a direction that is too small for it: a field of 40
            // by 10 shows a swatch of 36 by 10.
            if (s.right - s.left > 11) s.left += 2, s.right -= 2;
            if (s.bottom - s.top > 11) s.top += 2, s.bottom -= 2;
            // Only the drawing is mapped to the display's colours; the stored value keeps its full
            // precision.
            fill(dc, s, closest_display_colour(colour));
            if (GetFocus() == hwnd) DrawFocusRect(dc, &r);
        }
    }
    if (!(flags & CTL_3D)) draw_frame_around(*this, 'b');
}

LRESULT EDITCOLOUR::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        return answer_paint(window, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        // paint covers the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_NCHITTEST:
        return HTCLIENT; // the pointer never passes through to the window below
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_UNDEFPUSHBUTTON;
    case WM_LBUTTONDOWN:
        choose();
        return 0;
    case WM_KEYDOWN:
        if (wparam == VK_SPACE) {
            choose();
            return 0;
        }
        break;
    case WM_CHAR:
        // The space key has already opened the popup on WM_KEYDOWN. The character that follows is
        // swallowed so that the default handling does not see it.
        if (wparam == ' ') return 0;
        break;
    // The focus rectangle and the disabled look are both drawn by paint, so these changes need a
    // repaint; the message still goes on to the base class.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        break;
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

// ---- COLOURBTN ----

COLOURBTN::COLOURBTN(const CONTROLSPEC& spec) : BUTTON(spec.window) {
    const char* p = parse_caption(spec.params, 1);
    flags |= CTL_SENDS_COMMAND;
    const std::string colour_field = p != nullptr ? param_field_trimmed(p) : "";
    if (is_bound(flags)) {
        variable = take_colour_variable(spec, "COLOURBTN");
        // Sign-extended on purpose, unlike in EDITCOLOUR: this control also holds negative
        // markers, and 0xFFFFFFFE must read as -2, not as 4294967294, for comparisons to work.
        if (variable != nullptr) colour = static_cast<int32_t>(*variable);
    } else {
        read_colour(colour_field, spec.form, "COLOURBTN", colour);
    }
    const std::string paper_field = p != nullptr ? param_field_trimmed(p) : "";
    if (paper_field == "A" || paper_field == "a") {
        paper = application_paper_colour();
    } else if (!paper_field.empty() && paper_field[0] == '-' &&
               (paper_field.size() == 1 || paper_field[1] < '0' || paper_field[1] > '9')) {
        paper = -1;
    } else {
        read_colour(paper_field, spec.form, "COLOURBTN", paper);
    }
    const std::string closest_field = p != nullptr ? param_field_trimmed(p) : "";
    // The default maps choices to the display's colours only on screens of 8 bits or fewer. An
    // empty field or "2" keeps it; "A" and "N" force it on and off.
    closest = display_colour_bits(nullptr) <= 8 ? 1 : 0;
    if (closest_field == "A") {
        closest = 1;
    } else if (closest_field == "N") {
        closest = 0;
    } else if (closest_field == "*") {
        int64_t v = 0;
        if (spec.form != nullptr && spec.form->args.take_int(v, "the closest-colour flag")) closest = v != 0;
    } else if (!closest_field.empty() && closest_field != "2") {
        internal_error("COLOURBTN: unknown closest-colour flag '%s'.\n", closest_field.c_str());
    }
    if (spec.window != nullptr) {
        SetWindowLong(spec.window, GWL_STYLE, GetWindowLong(spec.window, GWL_STYLE) | WS_BORDER);
        inflate_to(1, nullptr);
        subclass(spec.window);
    }
}

COLOURBTN::~COLOURBTN() = default;

// Attaches a variable after construction. Setting CTL_BOUND makes later set_colour calls write
// through, and transfer(1) loads the present value at once. The variable stays the caller's and
// must outlive its use here.
void COLOURBTN::bind_colour(uint32_t* bound) {
    variable = bound;
    flags |= CTL_BOUND;
    transfer(1);
}

void COLOURBTN::set_colour(int64_t value) {
    colour = value;
    if ((flags & CTL_BOUND) && variable != nullptr) *variable = static_cast<uint32_t>(colour);
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
}

void COLOURBTN::transfer(int direction) {
    if (variable == nullptr) return;
    if (direction == 1) {
        colour = static_cast<int32_t>(*variable);
        if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
    } else {
        *variable = static_cast<uint32_t>(colour);
    }
}

void COLOURBTN::click(HWND window, int) {
    if (window == nullptr || !IsWindowEnabled(window)) return;
    int64_t chosen = 0;
    if (choose_colour(window, colour, paper, closest != 0, chosen)) {
        // Stored before the form is told, so with CTL_BOUND the handler of the notification
        // already finds the new colour in the variable.
        set_colour(chosen);
        send_changed(*this, colour);
    }
    if (IsWindow(window)) SetFocus(window);
}

void COLOURBTN::paint(HWND window, HDC device) {
    RECT r;
    GetClientRect(window, &r);
    const int w = r.right, h = r.bottom;
    const bool enabled = IsWindowEnabled(window) != FALSE;
    const bool pressed = drawn_pressed(window);
    OFFSCREENDC off(device, r);
    HDC dc = off.device();
    FillRect(dc, &r, ui_look().face_brush);
    frame(dc, r, RGB(0, 0, 0));
    RECT edge{1, 1, w - 1, h - 1};
    draw_3d_frame(dc, &edge, pressed ? 'b' : 'w', nullptr);
    // Splits the button into swatch and arrow: a width of 60 puts the groove at 40 and the swatch
    // from 5 to 37, a width of 30 puts the groove at 16.
    const int separator = w - (w < 40 ? 14 : 20);
    HGDIOBJ old_pen = SelectObject(dc, ui_look().shadow_pen);
    MoveToEx(dc, separator, 3, nullptr);
    LineTo(dc, separator, h - 3);
    SelectObject(dc, ui_look().highlight_pen);
    MoveToEx(dc, separator + 1, 3, nullptr);
    LineTo(dc, separator + 1, h - 3);
    SelectObject(dc, old_pen);
    RECT swatch{5, 5, separator - 3, h - 5};
    // On a very small button the swatch turns out empty or inverted (at width 22 it runs from 5 to
    // 5), and it is then left out.
    if (swatch.right > swatch.left && swatch.bottom > swatch.top) {
        if (!enabled) {
            frame(dc, swatch, ui_look().shadow);
        } else {
            const bool is_paper = colour == PALETTE_PAPER;
            const COLORREF shown =
                is_paper ? static_cast<COLORREF>(paper >= 0 ? paper : application_paper_colour())
                         : static_cast<COLORREF>(colour) & 0xFFFFFF;
            fill(dc, swatch, shown);
            frame(dc, swatch, RGB(0, 0, 0));
            if (is_paper) {
                HGDIOBJ old = SelectObject(dc, small_font());
                SIZE extent{0, 0};
                GetTextExtentPoint32(dc, "(paper)", 7, &extent);
                SelectObject(dc, old);
                // Falls back to the single letter unless the word fits with 2 pixels to spare.
                shown_text = extent.cx + 2 <= swatch.right - swatch.left ? "(paper)" : "P";
                centred_text(dc, swatch, shown_text.c_str(), inverse(shown));
            }
        }
    }
    if (colour != PALETTE_PAPER || !enabled) shown_text.clear();
    // The arrow right of the separator.
    const int size = w >= 40 ? 4 : 3;
    const int cx = (separator + 2 + w - 2) / 2, top = h / 2 - size / 2;
    HGDIOBJ old = SelectObject(dc, enabled ? GetStockObject(BLACK_PEN) : ui_look().shadow_pen);
    // Each row is 2 pixels shorter than the one above, and LineTo leaves out its end point: size 4
    // gives rows of 7, 5, 3 and 1 pixels, a triangle pointing down.
    for (int i = 0; i < size; ++i) {
        MoveToEx(dc, cx - size + 1 + i, top + i, nullptr);
        LineTo(dc, cx + size - i, top + i);
    }
    SelectObject(dc, old);
    if (enabled && GetFocus() == window) {
        RECT f = swatch;
        InflateRect(&f, 2, 2);
        DrawFocusRect(dc, &f);
    }
}

LRESULT COLOURBTN::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_UNDEFPUSHBUTTON;
    case WM_ERASEBKGND:
        return 1;
    default:
        return BUTTON::handle_message(window, message, wparam, lparam);
    }
}

int COLOURBTN::on_command(WPARAM wparam, LPARAM lparam) {
    // The form's command clicks the button; it never ends the form.
    BUTTON::on_command(wparam, lparam);
    return 0;
}

// ---- PALETTEBOX ----

PALETTEBOX::PALETTEBOX(const CONTROLSPEC& spec) : DLGCONTROL(spec.window, nullptr) {
    // The arguments are taken in the order of the fields, with the bound variable first, which has
    // to match the list choose_colour builds. layout() and transfer(1) come last because they need
    // the finished colour sets.
    const char* p = parse_caption(spec.params, 1);
    if (is_bound(flags)) {
        FORMVARIABLE v;
        if (spec.form != nullptr && spec.form->args.take_variable(v, sizeof(int32_t), "PALETTEBOX"))
            variable = static_cast<int32_t*>(v.pointer);
    }
    const std::string columns_field = p != nullptr ? param_field_trimmed(p) : "";
    int64_t n = columns;
    if (param_int(columns_field, spec.form, "the palette's columns", n))
        columns = static_cast<int>(std::clamp<int64_t>(n, 1, 64));
    std::vector<COLORREF> paper_set;
    read_set(spec, p != nullptr ? param_field_trimmed(p) : "", standard, "the standard colours");
    read_set(spec, p != nullptr ? param_field_trimmed(p) : "", custom, "the custom colours");
    read_set(spec, p != nullptr ? param_field_trimmed(p) : "", paper_set, "the paper colour");
    has_paper = !paper_set.empty();
    if (has_paper) paper = paper_set[0];
    layout();
    if (variable != nullptr) transfer(1);
    if (spec.window != nullptr) subclass(spec.window);
}

PALETTEBOX::~PALETTEBOX() = default;

void PALETTEBOX::read_set(const CONTROLSPEC& spec, const std::string& field, std::vector<COLORREF>& out,
                          const char* what) {
    // A "*" field takes two arguments, the array and then its count; a number is itself the count
    // and takes only the array. The colours are copied, so the caller's array is not needed
    // afterwards. A failure leaves the set empty, which hides its cells.
    out.clear();
    if (spec.form == nullptr || field.empty()) return;
    FORMVARIABLE v;
    int64_t count = 0;
    if (param_is_argument(field)) {
        if (!spec.form->args.take_array(v, 0, what)) return;
        if (!spec.form->args.take_int(count, what)) return;
    } else {
        if (!param_number(field, count) || count <= 0) return;
        if (!spec.form->args.take_array(v, static_cast<size_t>(count) * sizeof(COLORREF), what)) return;
    }
    // Never past what the argument holds.
    count = std::clamp<int64_t>(count, 0, static_cast<int64_t>(v.size / sizeof(COLORREF)));
    const auto* colours = static_cast<const COLORREF*>(v.pointer);
    if (colours == nullptr) return;
    for (int64_t i = 0; i < count; ++i)
        out.push_back(colours[i] & 0xFFFFFF);
}

// Fixes the vertical positions that cell_rect and grid_size rely on, so it must run again whenever
// the sets or the columns change. With 32 standard and 16 custom colours in 8 columns there are 4
// and 2 rows: custom_top is 3 + 64 + 4 = 71, and the height 71 + 32 + 1 = 104, or 122 with a paper
// cell.
void PALETTEBOX::layout() {
    const int standard_rows = (static_cast<int>(standard.size()) + columns - 1) / columns;
    const int custom_rows = (static_cast<int>(custom.size()) + columns - 1) / columns;
    standard_top = 3;
    custom_top = standard_top + standard_rows * CELL + (custom_rows > 0 && standard_rows > 0 ? 4 : 0);
    total_height = custom_top + custom_rows * CELL;
    if (has_paper) total_height += 2 + PAPER_CELL_HEIGHT;
    total_height += 1;
}

// Cells share one numbering: the standard colours, then the custom ones, then the paper cell if
// there is one. cell_rect, cell_value, `selected` and `hovered` all use it.
int PALETTEBOX::cell_count() const {
    return static_cast<int>(standard.size() + custom.size()) + (has_paper ? 1 : 0);
}

RECT PALETTEBOX::cell_rect(int cell) const {
    const int n_standard = static_cast<int>(standard.size()), n_custom = static_cast<int>(custom.size());
    if (cell < 0 || cell >= cell_count()) return RECT{0, 0, 0, 0};
    if (cell < n_standard + n_custom) {
        const bool in_standard = cell < n_standard;
        const int i = in_standard ? cell : cell - n_standard;
        const int top = in_standard ? standard_top : custom_top;
        // With 8 columns, standard cell 10 is column 2 of row 1: x = 2 * 16 + 3 = 35 and y = 3 +
        // 16 = 19, a square 11 pixels wide.
        const int x = (i % columns) * CELL + INSET, y = top + (i / columns) * CELL;
        return RECT{x, y, x + SWATCH, y + SWATCH};
    }
    // The paper cell is one wide bar below the last custom row, spanning the columns.
    const int custom_rows = (n_custom + columns - 1) / columns;
    const int y = custom_top + custom_rows * CELL + 2;
    return RECT{INSET, y, columns * CELL - 2, y + PAPER_CELL_HEIGHT - 3};
}

int PALETTEBOX::cell_at(int x, int y) const {
    // The enlarged squares are 15 pixels on a pitch of 16 and so do not overlap; at most one cell
    // can match.
    for (int c = 0; c < cell_count(); ++c) {
        RECT r = cell_rect(c);
        InflateRect(&r, 2, 2); // the cell's whole pitch answers
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return c;
    }
    return -1;
}

// The value a pick stores: an RGB colour, PALETTE_PAPER for the paper cell, or -1 for a cell that
// does not exist.
int64_t PALETTEBOX::cell_value(int cell) const {
    const int n_standard = static_cast<int>(standard.size()), n_custom = static_cast<int>(custom.size());
    if (cell < 0) return -1;
    if (cell < n_standard) return standard[static_cast<size_t>(cell)];
    if (cell < n_standard + n_custom) return custom[static_cast<size_t>(cell - n_standard)];
    if (has_paper && cell == n_standard + n_custom) return PALETTE_PAPER;
    return -1;
}

SIZE PALETTEBOX::grid_size() const {
    return SIZE{columns * CELL + 2, total_height};
}

void PALETTEBOX::transfer(int direction) {
    if (variable == nullptr) return;
    if (direction == 1) {
        selected = -1;
        // The first match wins when a colour occurs twice: white in both sets marks the standard
        // cell. A value found nowhere leaves no cell selected, and a later store then leaves the
        // variable alone.
        for (int c = 0; c < cell_count(); ++c)
            if (cell_value(c) == *variable) {
                selected = c;
                break;
            }
        if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
    } else if (selected >= 0) {
        *variable = static_cast<int32_t>(cell_value(selected));
    }
}

void PALETTEBOX::pick(int cell) {
    if (cell < 0 || cell >= cell_count()) return;
    selected = cell;
    // Written before DM_ENDFORM is sent, because the end of the form makes choose_colour read the
    // variable. With flag E the form's result is this control's id.
    if (variable != nullptr) *variable = static_cast<int32_t>(cell_value(cell));
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, FALSE);
    if ((flags & CTL_E) && hwnd != nullptr)
        SendMessage(GetParent(hwnd), DM_ENDFORM, static_cast<WPARAM>(id()), 0);
}

void PALETTEBOX::paint(HDC device) {
    RECT r;
    GetClientRect(hwnd, &r);
    OFFSCREENDC off(device, r);
    HDC dc = off.device();
    FillRect(dc, &r, ui_look().face_brush);
    const int n = cell_count();
    for (int c = 0; c < n; ++c) {
        RECT cell = cell_rect(c);
        RECT ring = cell;
        InflateRect(&ring, 1, 1);
        const int64_t value = cell_value(c);
        const COLORREF shown = value == PALETTE_PAPER ? paper : static_cast<COLORREF>(value);
        HBRUSH brush = CreateSolidBrush(shown);
        draw_3d_frame(dc, &ring, 'b', brush);
        DeleteObject(brush);
        if (value == PALETTE_PAPER) centred_text(dc, cell, "(Paper)", inverse(paper));
        // The mark lies 3 pixels outside the square, and layout leaves room for it: the first cell
        // starts at 3, so its mark starts at 0. A cell both selected and hovered shows the black
        // mark.
        if (c == selected || c == hovered) {
            RECT mark = cell;
            InflateRect(&mark, 3, 3);
            frame(dc, mark, c == selected ? RGB(0, 0, 0) : GetSysColor(COLOR_HIGHLIGHT));
        }
    }
}

LRESULT PALETTEBOX::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        return answer_paint(window, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_MOUSEMOVE: {
        const int c = cell_at(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        // Repaints only when the pointer reaches another cell, not on every movement. Off the
        // cells cell_at gives -1, which removes the mark.
        if (c != hovered) {
            hovered = c;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const int c = cell_at(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        if (c >= 0) pick(c);
        return 0;
    }
    default:
        return DLGCONTROL::handle_message(window, message, wparam, lparam);
    }
}

// Like the two factories below, it returns a new object that the caller owns.
DLGCONTROL* make_edit_colour(const CONTROLSPEC& spec) {
    return new EDITCOLOUR(spec);
}

DLGCONTROL* make_colour_button(const CONTROLSPEC& spec) {
    return new COLOURBTN(spec);
}

DLGCONTROL* make_palette_box(const CONTROLSPEC& spec) {
    return new PALETTEBOX(spec);
}
