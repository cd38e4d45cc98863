/*
 * Runs static controls whose look is chosen by one letter, paint_type: text, links, fitted paths,
 * formatted values, icons, bitmaps and frames. The window constructor derives the letter from the
 * window's style; the template constructor then reads the parameters, which either set the content
 * once or bind a variable that transfer(1) loads again. Text is kept in the window itself by
 * set_text and read back when painting. Paint messages go through handle_message to paint_frame,
 * which draws around the control in its parent, and to paint_content, with busy_ shutting out
 * nested painting. Links also track the pointer through over_link and the mouse capture.
 */
#include "forms/static.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/printfsig.h"
#include "core/screen.h"
#include "core/shellutil.h"
#include "core/strtable.h"
#include "core/usermsg.h"
#include "forms/form.h"
#include "forms/look3d.h"
#include "forms/toolkit.h"
#include "platform/msgbox.h"
#include "platform/winctl.h"

namespace {

// As a background this means "do not fill". It cannot collide with an RGB value, whose top byte is
// 0.
constexpr COLORREF NO_COLOUR = 0xFFFFFFFF;
constexpr size_t MAX_LINK_TARGET = 511;
constexpr int MAX_SEGMENTS = 16;

// strchr also finds the terminating NUL, so a type of 0 counts as text.
bool is_text_type(char type) {
    return std::strchr("TUVNnpt", type) != nullptr;
}

// The field at p up to the next comma (stepped over).
std::string next_field(const char*& p) {
    // "a,b" gives "a" and leaves p at "b". At the end of the string p stays on the NUL, so further
    // calls keep giving empty fields.
    std::string field;
    while (*p != '\0' && *p != ',')
        field.push_back(*p++);
    if (*p == ',') ++p;
    return field;
}

// Takes either case and gives -1 for anything else. The cast to unsigned char is needed because
// toupper is undefined for negative values.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The lines of a text (LF or CR LF ends a line).
std::vector<std::string> split_lines(const char* text) {
    // A trailing line feed yields a last empty line, and an empty text yields one empty line. A CR
    // that no LF follows stays in its line.
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\r' && p[1] == '\n') continue;
        if (*p == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(*p);
        }
    }
    lines.push_back(line);
    return lines;
}

// The argument kinds of a value format: one of "i", "l", "q", "f", "s", or "" for none; false
// for any other format (more than one value, pointers, a malformed format).
bool value_format_kind(const std::string& format, char& kind) {
    // "%d mm" gives 'i' and a plain "mm" gives 0. Use kind only when the answer is true, since a
    // refused format may or may not have written it.
    std::string signature;
    if (!printf_signature(format.c_str(), &signature) || signature.size() > 1) return false;
    kind = signature.empty() ? 0 : signature[0];
    return kind == 0 || std::strchr("ilqfs", kind) != nullptr;
}

// The kind must come from value_format_kind for this same format: snprintf reads its argument by
// the format, so the cast has to match the conversion. Longer results are cut at 1023 characters.
std::string format_int(const std::string& format, char kind, int64_t value) {
    char text[1024];
    if (kind == 'i')
        std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(value));
    else if (kind == 'l')
        std::snprintf(text, sizeof text, format.c_str(), static_cast<long>(value));
    else
        std::snprintf(text, sizeof text, format.c_str(), static_cast<long long>(value));
    return text;
}

std::string format_real(const std::string& format, double value) {
    char text[1024];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}

std::string format_text(const std::string& format, const char* value) {
    char text[1024];
    std::snprintf(text, sizeof text, format.c_str(), value != nullptr ? value : "");
    return text;
}

// Even without a conversion the format goes through snprintf, which turns "%%" into "%"; the
// surplus argument is ignored.
std::string format_none(const std::string& format) {
    char text[1024];
    std::snprintf(text, sizeof text, format.c_str(), 0);
    return text;
}

// A NUL-terminated text in a buffer of the given size (cut at its end when it holds none).
std::string buffer_text(const FORMVARIABLE& v) {
    const auto* p = static_cast<const char*>(v.pointer);
    if (p == nullptr) return {};
    return std::string(p, strnlen(p, v.size));
}

} // namespace

// Cuts a line at its colour marks, hexadecimal COLORREF values in braces: "ab{FF}cd" gives "ab" in
// the default colour and "cd" in 0x0000FF, which is red, as the low byte holds red. "{{" stands
// for one literal brace. The list has at least one segment, even for an empty line.
bool static_colour_segments(const char* line, size_t length, COLORREF colour,
                            std::vector<COLOURSEGMENT>& out) {
    out.clear();
    out.push_back(COLOURSEGMENT{colour, {}});
    for (size_t i = 0; i < length;) {
        const char c = line[i];
        if (c != '{') {
            out.back().text.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < length && line[i + 1] == '{') {
            out.back().text.push_back('{');
            i += 2;
            continue;
        }
        size_t j = i + 1;
        uint32_t value = 0;
        int digits = 0;
        while (j < length && hex_value(line[j]) >= 0 && digits < 8) {
            value = value * 16 + static_cast<uint32_t>(hex_value(line[j]));
            ++j;
            ++digits;
        }
        // A mark without digits, with more than eight, or without its closing brace ends the
        // parse. The segments gathered so far stay in out, and the painter still draws them.
        if (digits == 0 || j >= length || line[j] != '}') return false;
        const COLORREF next = value & 0x00FFFFFF;
        // A mark that follows another directly just recolours the empty segment, so "{FF}{FF00}x"
        // gives a single segment in 0x00FF00. Once MAX_SEGMENTS is reached further marks are
        // dropped and their text joins the last segment in its colour.
        if (out.back().text.empty())
            out.back().colour = next;
        else if (static_cast<int>(out.size()) < MAX_SEGMENTS)
            out.push_back(COLOURSEGMENT{next, {}});
        i = j + 1;
    }
    return true;
}

// Answers how many characters to skip: "{J:C}abc" gives 5 and centring. Without a valid mark it
// gives 0 and leaves the justification as it was, which paint_justified_lines relies on.
size_t static_justification_mark(const char* line, size_t length, UINT& justification) {
    if (length < 5 || std::strncmp(line, "{J:", 3) != 0 || line[4] != '}') return 0;
    switch (line[3]) {
    case 'L':
        justification = DT_LEFT;
        return 5;
    case 'C':
        justification = DT_CENTER;
        return 5;
    case 'R':
        justification = DT_RIGHT;
        return 5;
    default:
        return 0;
    }
}

bool static_swallows_syscommand(DLGCONTROL& control, WPARAM command) {
    // System commands lie 16 apart, so shifting by 4 numbers them: SC_MAXIMIZE, 0xF030, gives 3
    // and is swallowed when bit 3 of secondary_style is set. Numbers from 8 up always pass. The S
    // flag only decides whether the form hears of a swallowed command.
    const unsigned type = static_cast<unsigned>(command >> 4) & 31;
    if (type >= 8 || !((control.secondary_style >> type) & 1)) return false;
    if ((control.flags & CTL_S) && control.hwnd != nullptr)
        SendMessage(GetParent(control.hwnd), DM_STATICSYSCMD, static_cast<WPARAM>(control.id()),
                    static_cast<LPARAM>(command));
    return true;
}

void draw_frame_around(DLGCONTROL& control, char letter) {
    HWND parent = control.hwnd != nullptr ? GetParent(control.hwnd) : nullptr;
    // The test for 0 is needed because strchr would find the terminating NUL.
    if (parent == nullptr || letter == 0 || std::strchr("BGWbgw", letter) == nullptr) return;
    RECT r = control.window_rect_in_parent();
    const int grow = letter == 'G' || letter == 'g' ? 2 : 1;
    // The frame lies outside the control, two pixels out for grey and one for the others, so it is
    // drawn with the parent's device context.
    InflateRect(&r, grow, grow);
    HDC dc = GetDC(parent);
    draw_3d_frame(dc, &r, letter, nullptr);
    ReleaseDC(parent, dc);
}

// ---- Construction ----

STATIC::STATIC(HWND window) : DLGCONTROL(window, nullptr) {
    background = ui_look().face;
    text_colour = GetSysColor(COLOR_WINDOWTEXT);
    char cls[16] = {};
    // Only the system's static class gives these style bits the SS_ meaning. Class names ignore
    // case, hence strcasecmp.
    if (window != nullptr && GetClassName(window, cls, sizeof cls) > 0 && strcasecmp(cls, "static") == 0) {
        switch (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & SS_TYPEMASK) {
        case SS_LEFT:
            break;
        case SS_CENTER:
            justification = DT_CENTER;
            break;
        case SS_RIGHT:
            justification = DT_RIGHT;
            break;
        case SS_ICON:
            paint_type = 'I';
            icon_ = reinterpret_cast<HICON>(SendMessage(window, STM_GETICON, 0, 0));
            break;
        case SS_BLACKRECT:
            paint_type = 'B';
            break;
        case SS_GRAYRECT:
            paint_type = 'G';
            break;
        case SS_WHITERECT:
            paint_type = 'W';
            break;
        case SS_BLACKFRAME:
            paint_type = 'b';
            break;
        case SS_GRAYFRAME:
            paint_type = 'g';
            break;
        case SS_WHITEFRAME:
            paint_type = 'w';
            break;
        default:
            break;
        }
    }
    // Subclassing comes last, so the first message to reach handle_message finds type, colours and
    // icon already set.
    if (window != nullptr) subclass(window);
}

STATIC::STATIC(const CONTROLSPEC& spec) : STATIC(spec.window) {
    const char* params = parse_caption(spec.params, 1);
    if (params != nullptr) read_parameters(spec, params);
    // The font can be chosen only after the parameters are read, as they decide whether this is a
    // link.
    HFONT f = is_link() ? ui_underlined_font() : ui_control_font(0);
    if (f != nullptr && hwnd != nullptr) SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
}

STATIC::~STATIC() {
    // The flag is cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once and the handler would otherwise ask for a repaint of a control that is going away.
    if (over_link && hwnd != nullptr && GetCapture() == hwnd) {
        over_link = false;
        ReleaseCapture();
    }
}

void STATIC::read_parameters(const CONTROLSPEC& spec, const char* params) {
    FORMARGCURSOR* args = spec.form != nullptr ? &spec.form->args : nullptr;
    const char* owner = name() != nullptr ? name() : "STATIC";
    // Each "*" uses up the next argument of the form, so the order of the reads in this method
    // fixes the order of the caller's arguments: paint type, frame type, value format, link
    // target, then the variable or the content.
    auto argument_char = [&](char c) {
        int64_t v = 0;
        if (c == '*' && args != nullptr && args->take_int(v, owner)) return static_cast<char>(v);
        return c;
    };
    auto argument_text = [&](const std::string& field) {
        const char* t = nullptr;
        if (field == "*" && args != nullptr && args->take_text(t, owner)) return std::string(t);
        return field == "*" ? std::string() : field;
    };

    // The template's title is no content: each type sets its own below.
    if (hwnd != nullptr) default_proc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    // "T0C,Hello" gives type T, no frame, centred text "Hello". "V0L%d mm" with the argument 12
    // shows "12 mm": the value format follows the third letter directly. For other types that
    // first field is unused, but reading it steps over the comma.
    const char* p = params;
    if (*p != '\0' && *p != ',') paint_type = argument_char(*p++);
    if (*p != '\0' && *p != ',') frame_type = argument_char(*p++);
    if (*p != '\0' && *p != ',') set_justification(*p++);
    std::string first = next_field(p);
    if (paint_type == 'V') value_format = argument_text(first);
    if (paint_type == 'I' || paint_type == 'i' || paint_type == 'M' || paint_type == 'm')
        module = strtable_module(); // the program's own resources live in the resources library

    const bool bound = (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) != 0;
    if (paint_type == 'U') {
        std::string target = next_field(p);
        target = argument_text(target);
        if (target.size() > MAX_LINK_TARGET) target.resize(MAX_LINK_TARGET);
        link_target = target;
    }
    if (bound) {
        // The least size the variable must have, so that the reads in transfer stay inside it: 4
        // bytes for an int, 8 for the longer integers and reals, 1 for text. A malformed format
        // can keep 1, because transfer then shows the format and never reads the variable.
        size_t least = 1;
        char kind = 0;
        switch (paint_type) {
        case 'n':
            least = sizeof(int32_t);
            break;
        case 't':
            least = sizeof(const char*);
            break;
        case 'I':
        case 'i':
            least = sizeof(HICON);
            break;
        case 'V':
            if (value_format_kind(value_format, kind))
                least = kind == 'i' ? sizeof(int32_t) : kind == 's' || kind == 0 ? 1 : 8;
            break;
        default:
            break;
        }
        if (args != nullptr && args->take_variable(variable, least, owner)) transfer(1);
        return;
    }
    switch (paint_type) {
    case 'T':
    case 'C':
    case 'J':
    case 'p':
    case 'U':
    case 'M':
    case 'm':
        // Takes the whole rest of the parameters, so the text may contain commas.
        set_text(argument_text(p).c_str());
        break;
    case 'N': {
        std::string field = next_field(p);
        int64_t v = 0;
        if (field == "*") {
            if (args != nullptr && args->take_int(v, owner)) set_textf("%d", static_cast<int>(v));
        } else {
            set_text(field.c_str());
        }
        break;
    }
    case 'n':
    case 't':
        if (args != nullptr &&
            args->take_variable(variable, paint_type == 'n' ? sizeof(int32_t) : sizeof(char*), owner))
            transfer(1);
        // Unbound types n and t read through the pointer just once; with the variable forgotten,
        // later transfers do nothing.
        variable = FORMVARIABLE{};
        break;
    case 'V': {
        char kind = 0;
        if (!value_format_kind(value_format, kind)) {
            internal_error("STATICWIN %04X: the value format '%s' takes no single value.\n", id(),
                           value_format.c_str());
            set_text(value_format.c_str());
            break;
        }
        int64_t i = 0;
        double d = 0;
        const char* s = nullptr;
        // When the argument cannot be had, the last branch shows the format itself.
        if (kind == 0)
            set_text(format_none(value_format).c_str());
        else if (kind == 'f' && args != nullptr && args->take_real(d, owner))
            set_text(format_real(value_format, d).c_str());
        else if (kind == 's' && args != nullptr && args->take_text(s, owner))
            set_text(format_text(value_format, s).c_str());
        else if (kind != 'f' && kind != 's' && args != nullptr && args->take_int(i, owner))
            set_text(format_int(value_format, kind, i).c_str());
        else
            set_text(value_format.c_str());
        break;
    }
    case 'I':
    case 'i': {
        std::string field = next_field(p);
        // "*" takes an icon handle from the arguments, an empty field or "-" means no icon, and
        // anything else names an icon resource in module.
        if (field == "*") {
            int64_t handle = 0;
            if (args != nullptr && args->take_int(handle, owner))
                set_icon(reinterpret_cast<HICON>(static_cast<intptr_t>(handle)));
        } else if (!field.empty() && field != "-") {
            set_icon(LoadIcon(module, field.c_str()));
        }
        break;
    }
    default:
        break;
    }
}

// ---- Operations ----

void STATIC::set_text(const char* text) {
    if (text == nullptr) text = "";
    std::string shown = text;
    if (paint_type == 'p') {
        // The full path is kept because WM_SIZE fits it anew; fitting the shortened text again
        // would lose more of it with every change of size.
        path_ = text;
        RECT r{};
        if (hwnd != nullptr) GetClientRect(hwnd, &r);
        char fitted[1024];
        fit_path_text(hwnd, fitted, sizeof fitted, text, r.right - r.left - 4, 0);
        shown = fitted;
    }
    if (hwnd == nullptr) return;
    // Goes to default_proc directly: a WM_SETTEXT sent to the window would come back to set_text
    // without end.
    default_proc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    InvalidateRect(hwnd, nullptr, TRUE);
}

void STATIC::set_justification(char letter) {
    // The letters exclude one another, so W wraps and is left-aligned. An unknown letter is
    // reported and changes nothing.
    switch (letter) {
    case '-':
    case 'L':
        justification = DT_LEFT;
        break;
    case 'C':
        justification = DT_CENTER;
        break;
    case 'R':
        justification = DT_RIGHT;
        break;
    case 'W':
        justification = DT_WORDBREAK;
        break;
    default:
        internal_error("Unknown Justification Flag '%c' In STATICWIN %04X!", letter, id());
        break;
    }
}

void STATIC::set_icon(HICON icon) {
    HICON old = icon_;
    icon_ = icon;
    if (hwnd != nullptr) {
        HICON previous =
            reinterpret_cast<HICON>(SendMessage(hwnd, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
        // The window usually holds the same handle as icon_; the comparison with old keeps it from
        // being destroyed twice.
        if (previous != nullptr && previous != old) DestroyIcon(previous);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    if (old != nullptr && old != icon) DestroyIcon(old);
}

int STATIC::text_height(int width) {
    if (hwnd == nullptr) return 0;
    RECT r{};
    GetClientRect(hwnd, &r);
    // A negative width means the present client width. DT_CALCRECT draws nothing and only moves
    // the bottom of r to fit the wrapped text, so the font has to be selected first for the
    // measure to be right.
    if (width >= 0) r.right = r.left + width;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font());
    std::string t = text(-1);
    DrawText(dc, t.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return r.bottom - r.top;
}

void STATIC::transfer(int direction) {
    // Direction 1 loads the control from the variable. Nothing is ever written back, and an
    // unbound control has no pointer.
    if (direction != 1 || variable.pointer == nullptr) return;
    switch (paint_type) {
    case 'I':
    case 'i':
        set_icon(*static_cast<HICON*>(variable.pointer));
        break;
    case 'n':
        set_textf("%d", *static_cast<int32_t*>(variable.pointer));
        break;
    case 't': {
        // The variable holds a pointer to the text, which is followed anew at each transfer; the
        // default case finds the characters in the variable itself.
        const char* t = *static_cast<const char* const*>(variable.pointer);
        set_text(t != nullptr ? t : "");
        break;
    }
    case 'V': {
        char kind = 0;
        if (!value_format_kind(value_format, kind)) {
            set_text(value_format.c_str());
        } else if (kind == 'f') {
            set_text(format_real(value_format, *static_cast<double*>(variable.pointer)).c_str());
        } else if (kind == 's') {
            set_text(format_text(value_format, buffer_text(variable).c_str()).c_str());
        } else if (kind == 'i') {
            set_text(format_int(value_format, kind, *static_cast<int32_t*>(variable.pointer)).c_str());
        } else if (kind != 0) {
            set_text(format_int(value_format, kind, *static_cast<int64_t*>(variable.pointer)).c_str());
        } else {
            set_text(format_none(value_format).c_str());
        }
        break;
    }
    default:
        set_text(buffer_text(variable).c_str());
        break;
    }
    if (hwnd != nullptr) InvalidateRect(hwnd, nullptr, TRUE);
}

// ---- Painting ----

void STATIC::paint_frame() {
    // Type 0 has no frame, and F is a fill that paint_content does. P leaves the frame to the
    // form, D and U become b and w, and letters unknown to draw_frame_around draw nothing.
    if (frame_type == '0' || frame_type == 'F' || hwnd == nullptr) return;
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) return;
    if (frame_type == 'P') {
        SendMessage(parent, DM_STATICPAINT, static_cast<WPARAM>(id()), reinterpret_cast<LPARAM>(hwnd));
        return;
    }
    char letter = frame_type;
    if (letter == 'D') letter = 'b';
    if (letter == 'U') letter = 'w';
    draw_frame_around(*this, letter);
}

void STATIC::paint_text(HDC device, const RECT& client) {
    if (background != NO_COLOUR) fill_rect_colour(device, &client, background);
    std::string t = text(-1);
    RECT r = client;
    r.left += 1;
    r.right -= 1;
    UINT format = DT_VCENTER | DT_EXPANDTABS | justification;
    // DT_VCENTER works only together with DT_SINGLELINE, so one-line text is centred vertically
    // while wrapped text or text with line feeds starts at the top.
    if (!(justification & DT_WORDBREAK) && t.find('\n') == std::string::npos) format |= DT_SINGLELINE;
    // Only type T can show "&" as an underlined letter; in links, paths and values it is an
    // ordinary character.
    if (paint_type != 'T' || (GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX)) format |= DT_NOPREFIX;
    HGDIOBJ old = SelectObject(device, font());
    SetBkMode(device, TRANSPARENT);
    if (!IsWindowEnabled(hwnd)) {
        UINT flags3d = TEXT3D_VCENTRE;
        if (justification & DT_CENTER) flags3d |= TEXT3D_CENTRE;
        if (justification & DT_RIGHT) flags3d |= TEXT3D_RIGHT;
        draw_3d_text(device, font(), &r, t.c_str(), flags3d);
    } else {
        SetTextColor(device, over_link ? link_colour : text_colour);
        DrawText(device, t.c_str(), -1, &r, format);
    }
    SelectObject(device, old);
}

void STATIC::paint_colour_text(HDC device, const RECT& client) {
    if (background != NO_COLOUR) fill_rect_colour(device, &client, background);
    HGDIOBJ old = SelectObject(device, font());
    SetBkMode(device, TRANSPARENT);
    TEXTMETRIC tm{};
    GetTextMetrics(device, &tm);
    const bool enabled = IsWindowEnabled(hwnd) != 0;
    int y = client.top;
    bool reported = false;
    for (const std::string& line : split_lines(text(-1))) {
        std::vector<COLOURSEGMENT> segments;
        // Reported once per painting, however many lines are malformed.
        if (!static_colour_segments(line.c_str(), line.size(), text_colour, segments) && !reported) {
            internal_error("Error parsing static colour text.");
            reported = true;
        }
        // Centred and right-aligned lines need the full width before the first segment can be
        // placed, hence the two measuring passes. With a client area from 0 to 200 and a width of
        // 60, x starts at 70 when centred, 139 when right-aligned and 1 otherwise.
        int width = 0;
        for (const COLOURSEGMENT& s : segments) {
            SIZE size{};
            GetTextExtentPoint32(device, s.text.c_str(), static_cast<int>(s.text.size()), &size);
            width += size.cx;
        }
        int x = client.left + 1;
        if (justification & DT_CENTER) x = client.left + (client.right - client.left - width) / 2;
        if (justification & DT_RIGHT) x = client.right - 1 - width;
        for (const COLOURSEGMENT& s : segments) {
            SIZE size{};
            GetTextExtentPoint32(device, s.text.c_str(), static_cast<int>(s.text.size()), &size);
            RECT r{x, y, x + size.cx, y + tm.tmHeight};
            if (enabled) {
                SetTextColor(device, s.colour);
                TextOut(device, x, y, s.text.c_str(), static_cast<int>(s.text.size()));
            } else {
                draw_3d_text(device, font(), &r, s.text.c_str(), 0);
            }
            x += size.cx;
        }
        y += tm.tmHeight;
    }
    SelectObject(device, old);
}

void STATIC::paint_justified_lines(HDC device, const RECT& client) {
    if (background != NO_COLOUR) fill_rect_colour(device, &client, background);
    HGDIOBJ old = SelectObject(device, font());
    SetBkMode(device, TRANSPARENT);
    SetTextColor(device, text_colour);
    TEXTMETRIC tm{};
    GetTextMetrics(device, &tm);
    // Lives outside the loop, so a mark holds until the next one: of the lines "{J:C}A", "B" and
    // "{J:L}C" the first two are centred.
    UINT line_justification = DT_LEFT;
    int y = client.top;
    for (const std::string& line : split_lines(text(-1))) {
        const size_t mark = static_justification_mark(line.c_str(), line.size(), line_justification);
        RECT r{client.left + 1, y, client.right - 1, y + tm.tmHeight};
        const std::string shown = line.substr(mark);
        if (IsWindowEnabled(hwnd)) {
            DrawText(device, shown.c_str(), -1, &r,
                     DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX | line_justification);
        } else {
            const UINT f = line_justification == DT_CENTER  ? TEXT3D_CENTRE
                           : line_justification == DT_RIGHT ? TEXT3D_RIGHT
                                                            : 0;
            draw_3d_text(device, font(), &r, shown.c_str(), f);
        }
        y += tm.tmHeight;
    }
    SelectObject(device, old);
}

void STATIC::paint_content(HDC device) {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (frame_type == 'F' && background != NO_COLOUR) fill_rect_colour(device, &client, background);
    if (is_text_type(paint_type)) {
        paint_text(device, client);
        return;
    }
    switch (paint_type) {
    case 'C':
        paint_colour_text(device, client);
        break;
    case 'J':
        paint_justified_lines(device, client);
        break;
    case 'I':
    case 'i':
        if (background != NO_COLOUR) fill_rect_colour(device, &client, background);
        // With zero sizes DI_DEFAULTSIZE draws at the system's icon size.
        if (icon_ != nullptr) DrawIconEx(device, 0, 0, icon_, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
        break;
    case 'M':
    case 'm': {
        if (background != NO_COLOUR) fill_rect_colour(device, &client, background);
        if (!IsWindowEnabled(hwnd)) break;
        // For bitmap types the window text is the resource name. The bitmap is loaded and freed at
        // each painting, so a new text takes effect with the next one.
        std::string bitmap_name = text(-1);
        HBITMAP bitmap = LoadBitmap(module, bitmap_name.c_str());
        if (bitmap == nullptr) break;
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        HDC memory = CreateCompatibleDC(device);
        HGDIOBJ old = SelectObject(memory, bitmap);
        // When a monochrome bitmap is copied to a colour device, its 0 bits take the text colour
        // and its 1 bits the background colour.
        SetTextColor(device, text_colour);
        SetBkColor(device, background != NO_COLOUR ? background : ui_look().face);
        BitBlt(device, 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
        // The bitmap has to leave the memory context first, as GDI does not delete a selected one.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
        break;
    }
    case 'B':
    case 'b':
    case 'W':
    case 'w':
    case 'G':
    case 'g':
        draw_3d_frame(device, &client, paint_type, nullptr);
        break;
    case 'P':
        SendMessage(GetParent(hwnd), DM_STATICPAINT, static_cast<WPARAM>(id()),
                    reinterpret_cast<LPARAM>(hwnd));
        break;
    default:
        break;
    }
}

// ---- Messages ----

void STATIC::end_hover() {
    if (!over_link) return;
    // Cleared first, so that the WM_CAPTURECHANGED sent by ReleaseCapture finds nothing left to
    // do.
    over_link = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT STATIC::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The range covers presses, releases and double clicks of the left, right and middle buttons,
    // but not moves. A nonzero answer from the form ends the message here. The record lives on the
    // stack, so the form may use it only during the call.
    if ((flags & CTL_1) && message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) {
        STATICMOUSE record{window, message, wparam, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        if (SendMessage(GetParent(window), DM_STATICMOUSE, static_cast<WPARAM>(id()),
                        reinterpret_cast<LPARAM>(&record)) != 0)
            return 0;
    }
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        // Painting can send messages to the form, which may lead back here. A nested call then
        // draws nothing but still runs BeginPaint and EndPaint, so the region is validated and
        // WM_PAINT does not keep coming.
        if (!busy_) {
            busy_ = true;
            paint_frame();
            paint_content(dc);
            busy_ = false;
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_NCPAINT: {
        LRESULT r = default_proc(message, wparam, lparam);
        if (!busy_) {
            busy_ = true;
            paint_frame();
            busy_ = false;
        }
        return r;
    }
    case WM_PRINTCLIENT:
        if (module != nullptr) {
            paint_content(reinterpret_cast<HDC>(wparam));
            return 0;
        }
        break;
    case WM_SETTEXT:
        set_text(reinterpret_cast<const char*>(lparam));
        return TRUE;
    case WM_SIZE:
        if (paint_type == 'p') set_text(path_.c_str());
        InvalidateRect(window, nullptr, TRUE);
        break;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        break;
    case WM_ERASEBKGND:
        // Claims the erasing as done; the content painters fill the background themselves, which
        // avoids flicker.
        return 1;
    case WM_SETCURSOR:
        if (is_link()) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_NCHITTEST:
        // A static control without SS_NOTIFY answers HTTRANSPARENT, and the link would then get no
        // mouse messages.
        if (is_link()) return HTCLIENT;
        break;
    case WM_MOUSEMOVE:
        if (is_link()) {
            RECT r{};
            GetClientRect(window, &r);
            POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            if (PtInRect(&r, pt)) {
                if (!over_link) {
                    over_link = true;
                    // The capture keeps moves coming after the pointer has left the control, which
                    // is how the hover gets ended. Coordinates can then be negative, so they are
                    // read as signed values.
                    SetCapture(window);
                    InvalidateRect(window, nullptr, TRUE);
                }
            } else {
                end_hover();
            }
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        // The capture is already gone or being taken away, so only the state and the colour are
        // reset.
        if (over_link) {
            over_link = false;
            InvalidateRect(window, nullptr, TRUE);
        }
        break;
    case WM_LBUTTONDOWN:
        if (is_link()) {
            // A link without a target opens its own text. The hover and its capture are ended
            // before open_link.
            std::string target = link_target.empty() ? std::string(text(99)) : link_target;
            end_hover();
            open_link(window, target.c_str(), 1);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if (static_swallows_syscommand(*this, wparam)) return 0;
        break;
    case WM_UPDATEUISTATE:
        if (ui_look_flags & LOOK_WIN2000) return 0;
        break;
    case DM_GETHELPID: {
        auto* request = reinterpret_cast<HELPINFO*>(lparam);
        const DWORD type = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & SS_TYPEMASK;
        const bool text_static = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
        // Only a request about this very window is redirected, and only if it has no help id of
        // its own and no C flag. Since hItemHandle is moved to the next window, a second label
        // directly behind this one passes the request on in the same way.
        if (request != nullptr && request->hItemHandle == window && text_static && help_id == 0 &&
            !(flags & CTL_C)) {
            // A label: the help of the control it labels.
            HWND next = GetWindow(window, GW_HWNDNEXT);
            WINDOW* labelled = next != nullptr ? WINDOW::from_window(next) : nullptr;
            if (labelled == nullptr) return 0;
            request->hItemHandle = next;
            return labelled->handle_message(next, DM_GETHELPID, wparam, lparam);
        }
        break;
    }
    default:
        break;
    }
    return DLGCONTROL::handle_message(window, message, wparam, lparam);
}

DLGCONTROL* make_static(const CONTROLSPEC& spec) {
    return new STATIC(spec);
}

DLGCONTROL* wrap_static(HWND window) {
    return new STATIC(window);
}
