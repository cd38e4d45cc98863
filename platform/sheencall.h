#pragma once
// The graphics wrapper: transformed text and bitmaps for the drawing devices, on QPainter and QFont.
// Matrices are 2 x 3 (m11, m12, m21, m22, dx, dy) mapping a point (x, y) to
// (x m11 + y m21 + dx, x m12 + y m22 + dy); text space has y growing downward, one em being 100 units.
#include "platform/wingdi.h"

// 1 when the wrapper is ready; calls may be made from then on (they work before it too).
int _gdiplus_startup();
void _gdiplus_shutdown();

// Draws text in the font described by the record (its height is taken as an em of 100 text units)
// through the matrix to device pixels. Justification: bits 0-1 horizontal (0 left, 1 right, 2 centre),
// bits 2-3 vertical (0 bottom, 4 top, 8 middle) of the text's box about the origin. attrs, when not
// null, holds one byte per character; bit 7 overlines it. Answers 1 when drawn.
int _gdiplus_drawtext(HDC hdc, const float matrix[6], const LOGFONT* font, int justification,
                      const char* text, const char* attrs, COLORREF colour);
// The box of the text in text units: advance width, and cell height (ascent plus descent).
int _gdiplus_textsize(const LOGFONT* font, const char* text, float* width, float* height);
// Draws a DIB into the parallelogram whose corners are given clockwise from the top left (device
// pixels; the fourth is implied by the other three). For a monochrome DIB the dark pixels are drawn
// in the colour and the light ones left alone; CLR_INVALID draws every DIB as it is.
int _gdiplus_drawbitmap(HDC hdc, const POINT corners[4], const void* bits, const BITMAPINFO* info,
                        COLORREF colour);
// Draws a bitmap stretched, smoothly, into a rectangle in logical units.
int _gdiplus_drawhbitmap(HDC hdc, HBITMAP bitmap, int x, int y, int width, int height);
// The product of two matrices: first applied, then second.
void _gdiplus_combinetransform(float out[6], const float first[6], const float second[6]);
