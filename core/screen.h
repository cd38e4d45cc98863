#pragma once
// Screen and window geometry of the system layer: colours, work-area clamping, the saved
// window positions, window lookups and text measuring. Without a screen (tests, batch runs)
// the platform answers with its headless screen.
#include <cstddef>
#include <cstdint>

#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "platform/winuser.h"

// Each of red, green and blue changed by n percent of itself, clamped to 0-255.
COLORREF colour_adjust_percent(COLORREF colour, int n);
// Moves the rectangle into the area, 1 when it changed: one wider (higher) than the area takes
// the area's sides; one that starts before the area moves in; one that ends after it moves back.
int rect_clamp_to_area(RECT* rect, const RECT& area);
// The value name of a saved window position: the name's letters and digits only.
void window_position_name(const char* name, char* out, size_t size);

// Bits per pixel times planes of the device (of the display when null).
int display_colour_bits(HDC device);
// The top-left corner that centres the window over the other one (or the screen), kept on the
// screen.
void window_centre_position(HWND window, HWND over, int* x, int* y);
// Into the system's work area; 1 when it changed.
int rect_clamp_to_work_area(RECT* rect);
// The window's screen rectangle as a 16-byte value (left, top, right, bottom) under
// "Window Positions"; nothing for a minimised window (0).
int save_window_position(HWND window, const char* name);
// 1 when applied: a 16-byte rectangle, clamped to the work area, moves and sizes the window (not
// activated, z-order kept); a 44-byte window placement record (length field 44) has its normal
// position clamped and is applied as a placement.
int restore_window_position(HWND window, const char* name);
// The child's rectangle in the window's client coordinates.
void child_window_rect(HWND window, HWND child, RECT* out);
// The first descendant whose id equals id (when not 0) and whose class is class_name without
// regard to case (when given).
HWND find_child_window(HWND parent, int id, const char* class_name);
// The closest ancestor whose style has every required bit and none of the excluded ones.
HWND find_parent_window(HWND window, DWORD required, DWORD excluded);
// The text drawn with the font (else the window's, else the system font): tabs expanded, one line
// unless it holds a newline, the external leading with the flag; a null text measures "ABCpq^".
SIZE measure_text(const char* text, HFONT font, HWND window, int leading);
// One line, centred vertically: alignment 0 left (2 pixels in), 1 centred, 2 right (2 pixels
// from the right), never left of the left edge + 2; a brush fills the rectangle beside the text.
void draw_text_aligned(HDC device, const RECT* rect, int alignment, const char* text, int length,
                       HBRUSH brush);
HFONT create_font(const char* face, int height, int bold, int charset);
void fill_rect_colour(HDC device, const RECT* rect, COLORREF colour);
// The path with folder names (of more than 4 characters) replaced by "..." one by one, from the
// left (or the right), until it fits the width in the window's font: 1 when it fits, else 0 and
// the whole path.
int fit_path_text(HWND window, char* out, size_t size, const char* path, int width, int from_right);
