#pragma once
// STATIC (template kind 0x97): labels and decorations of forms painted by the toolkit: plain,
// justified and multi-coloured text, numbers and formatted values bound to variables, paths
// shortened to fit, clickable links, icons, bitmaps, 3-D filled and framed rectangles and areas
// the form paints. It also wraps the STATIC windows of the common dialogues.
//
// Parameters (after NAME,FLAGS): "PFJ[format]" then, by type, ",text" (or ",target,text"):
//   P the paint type ("*": the character from the arguments):
//     T the text          C coloured text: "{BBGGRR}" starts a segment in that colour, "{{" is
//                           a brace (at most 16 segments a line)
//     J lines, each "{J:L}", "{J:C}" or "{J:R}" at its start setting its and the following
//       lines' justification          p a path, shortened to fit the width
//     N a number ("*": an int argument)          n an int32_t through a pointer argument
//     t a text through a pointer to a const char* argument
//     V a value printed with the format (the rest of the first field; "*": a text argument)
//       from an argument: an integer ("%d", "%ld"...), a real ("%g"...) or a text ("%s")
//     U a link: the target (at most 511 characters; "*": an argument), then the text
//     I an icon of the program by name, "*" a handle argument (intptr_t); i the same from the
//       resources library ("-" or empty: none)
//     M a bitmap of the program named by the text; m the same from the resources library
//     B b W w G g a 3-D frame of that style over the client area (capitals filled)
//     P painted by the form (DM_STATICPAINT)
//   F the frame drawn on the parent around the control ("*": from the arguments): D sunken,
//     U raised, F filled with the background, B G W b g w a 3-D frame of that style, P painted by
//     the form, 0 none (the default)
//   J the justification: - or L left, C centre, R right, W word wrap
// For T, C, J, p, U, M and m a text field "*" takes a text argument. A bound static (D or U)
// takes a pointer instead and shows it on every load (transfer 1): T, U, p a char buffer, n an
// int32_t, t a const char*, V the kind its format takes (int32_t, int64_t for "%ld", double,
// char buffer), I an HICON. A value whose kind its format does not take is an internal error
// and shows the format itself, never formatted with it.
//
// Notifications to the form: DM_STATICPAINT (id, window) for P, DM_STATICMOUSE (id, a
// STATICMOUSE record) for every mouse button message with the flag 1 (a nonzero answer consumes
// it), DM_STATICSYSCMD (id, command) for a system command the secondary style swallows, with S.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"
#include "forms/formargs.h"

constexpr UINT DM_STATICSYSCMD = 0x623; // id, the system command it swallowed
constexpr UINT DM_STATICPAINT = 0x630;  // id, window: paint it
constexpr UINT DM_STATICMOUSE = 0x720;  // id, STATICMOUSE*: nonzero consumes the message

struct STATICMOUSE {
    HWND window;
    UINT message;
    WPARAM key_state;
    int x, y;
};

// The link colour of statics and of the rich text under the pointer.
constexpr COLORREF STATIC_LINK_COLOUR = 0xC00000;

class STATIC : public DLGCONTROL {
public:
    // From a template item.
    explicit STATIC(const CONTROLSPEC& spec);
    // Wraps a window of the system's static class (a common dialogue's): the paint type follows
    // its style (SS_LEFT, SS_CENTER, SS_RIGHT text; SS_ICON an icon; the rectangles and frames
    // the 3-D letters B G W and b g w); other windows keep the defaults.
    explicit STATIC(HWND window);
    ~STATIC() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void transfer(int direction) override;

    // A path (type p) is shortened first; the text is set without notification and repainted.
    void set_text(const char* text) override;
    // - or L left, C centre, R right, W word wrap; another letter is an internal error.
    void set_justification(char letter);
    // Replaces the icon (the old one is destroyed) and repaints.
    void set_icon(HICON icon);
    // The height of the window text drawn with word breaks in the width (-1: the client width).
    int text_height(int width);

    HMODULE module = nullptr;
    char paint_type = 'T';
    char frame_type = '0';
    std::string link_target;
    std::string value_format;
    FORMVARIABLE variable;
    uint16_t justification = 0; // DT_LEFT, DT_CENTER, DT_RIGHT, DT_WORDBREAK
    bool over_link = false;
    COLORREF background;
    COLORREF text_colour;
    COLORREF link_colour = STATIC_LINK_COLOUR;

private:
    bool busy_ = false;
    // The full path of a type p static (the window shows it shortened).
    std::string path_;
    HICON icon_ = nullptr;
    bool owns_icon_ = false;

    void read_parameters(const CONTROLSPEC& spec, const char* params);
    void show_value(const FORMARG& value);
    void paint_frame();
    void paint_content(HDC device);
    void paint_text(HDC device, const RECT& client);
    void paint_colour_text(HDC device, const RECT& client);
    void paint_justified_lines(HDC device, const RECT& client);
    void end_hover();
    bool is_link() const { return paint_type == 'U'; }
};

// One coloured segment of a line of colour text.
struct COLOURSEGMENT {
    COLORREF colour;
    std::string text;
};
// The segments of one line of colour text; false (the segments so far kept) on a malformed
// colour. At most 16 segments: the text of any further colour is added to the last one.
bool static_colour_segments(const char* line, size_t length, COLORREF colour,
                            std::vector<COLOURSEGMENT>& out);
// A line's justification mark "{J:L}", "{J:C}" or "{J:R}": its length (0 when there is none)
// and the justification.
size_t static_justification_mark(const char* line, size_t length, UINT& justification);

// A system command the control's secondary style swallows (its class (wParam >> 4) & 31 has its
// bit set), reported to the form with DM_STATICSYSCMD when the control has the flag S. True
// when swallowed.
bool static_swallows_syscommand(DLGCONTROL& control, WPARAM command);

// A 3-D frame of that style letter (draw_3d_frame) drawn on the parent around the control.
void draw_frame_around(DLGCONTROL& control, char letter);

DLGCONTROL* make_static(const CONTROLSPEC& spec);
DLGCONTROL* wrap_static(HWND window);
