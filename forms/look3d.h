#pragma once
// The 3-D look of forms and controls, drawn with the face brush and the four 3-D pens of the
// toolkit (ui_look). Where the system does not paint 3-D frames (ui_look_flags without
// LOOK_SYSTEM_FRAMES) the toolkit also paints the frames and captions of forms and common
// dialogues. A control asks its form for the face background through its window property
// "XJ3DCTL": 0x1 answer with the face brush, 0x4 text background the face colour, 0x8 a
// transparent text background.
#include "platform/wingdi.h"
#include "platform/winuser.h"

// Frame and caption of a form or common dialogue; 1 when it painted (never with system frames,
// for sizing frames or for windows without a dialogue frame or border).
int draw_3d_nonclient(HWND window, int paint_frame, int active);
// The client area in the face brush (WM_ERASEBKGND of forms).
void fill_face(HWND window, HDC device);
// The border of a list or combo (sunken or raised), leaving the scroll bars' edges in the
// window-frame colour without the new-shell look; the inside filled with the brush when given.
void draw_3d_border(HDC device, const RECT* rect, HBRUSH fill, DWORD window_style, int sunken);
// B sunken (filled black), b sunken, W raised (filled white), w raised, G etched (filled with the
// face), g etched; a given brush replaces the fill; other letters draw nothing.
void draw_3d_frame(HDC device, const RECT* rect, char style, HBRUSH brush);
// The sunken frame (b) in a window's own border (its non-client area).
void draw_3d_window_frame(HWND window);
// A diamond (the radio-button mark): highlight on its lower-right edges, shadow and dark shadow
// on its upper-left edges, the inside filled with the brush when given.
void draw_3d_diamond(HDC device, const RECT* rect, HBRUSH fill);
// Text alignment flags of draw_3d_text.
constexpr UINT TEXT3D_CENTRE = 0x1, TEXT3D_RIGHT = 0x2, TEXT3D_VCENTRE = 0x4, TEXT3D_BOTTOM = 0x8,
               TEXT3D_PATTERN = 0x8000;
// Disabled-looking text: embossed (new-shell look) or in the disabled-text colour; without a
// disabled-text colour (or with TEXT3D_PATTERN) the text is half-toned through "GRAYBITMAP".
void draw_3d_text(HDC device, HFONT font, const RECT* rect, const char* text, UINT flags);
// The bevel of a button face: rings from `start` pixels in, one ring for depth 0 (highlight and
// shadow), two for depth 1 (light and dark shadow outside); pressed turns the colours round.
void draw_3d_bevel(HDC device, const RECT* rect, int start, int depth, int pressed);
