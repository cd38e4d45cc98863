#pragma once
// What the drawing core needs of the platform's graphics to put font text and bitmaps onto
// devices that only draw lines: measuring text, a raster to render into, drawing text and
// bitmaps into it and reading its pixels back. The program installs the platform's
// (platform_dvc_graphics) when it starts the graphics wrapper, once its Qt application exists;
// a test may put others in their place. With none installed (batch runs and tests without a
// display), font text measures and draws as vector text, and bitmaps and rasters are skipped.
#include <cstdint>

#include "core/point.h"
#include "platform/wintypes.h"

struct BITMAPINFO;
struct DVCMATRIX;
struct LOGFONT;
struct TEXTSTYLE;

// The font of a text style as the graphics wrapper takes it (a LOGFONT's fields).
struct FONTRECORD {
    int32_t height = 100;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 400;
    uint8_t italic = 0, underline = 0, strike_out = 0;
    uint8_t charset = 1, out_precision = 7, clip_precision = 0, quality = 3, pitch_and_family = 0;
    char face[32] = {};
};

struct DVCGRAPHICS {
    // Size of the text in text units for a font of height 100; 1 on success.
    int (*text_size)(const FONTRECORD& font, const char* text, float* width, float* height) = nullptr;
    // A raster of w x h pixels filled black, as a drawing context; null on failure.
    HDC (*raster_begin)(int32_t w, int32_t h) = nullptr;
    void (*raster_end)(HDC context) = nullptr;
    // Text through the matrix (text units to raster pixels), justified about the origin;
    // characters whose attribute has bit 7 overlined.
    void (*draw_text)(HDC context, const DVCMATRIX& matrix, const FONTRECORD& font, int justification,
                      const char* text, const char* attributes, int32_t colour) = nullptr;
    // The bitmap into the parallelogram of the corners.
    void (*draw_bitmap)(HDC context, const POINT* corners, const void* bits, const BITMAPINFO* info,
                        int32_t colour) = nullptr;
    COLORREF (*get_pixel)(HDC context, int x, int y) = nullptr;
};

// The graphics in use, or null. The caller keeps what it
// installs alive; set_dvc_graphics answers the graphics replaced.
const DVCGRAPHICS* dvc_graphics();
const DVCGRAPHICS* set_dvc_graphics(const DVCGRAPHICS* graphics);
// The platform's graphics: the wrapper's text and bitmaps, memory bitmaps compatible with the
// screen.
const DVCGRAPHICS* platform_dvc_graphics();

// The font record of a text style (quality 3 where the text is rasterised or on the screen).
FONTRECORD font_record(const TEXTSTYLE& style, uint8_t quality = 3);
// The matrix from text space (an em of 100 units, y down) to world units for text of the
// height at the rotation and mirror, without translation.
DVCMATRIX text_space_matrix(int32_t height, int rotation, int mirror);
// The record as the platform's font description.
void logfont_from_record(const FONTRECORD& record, LOGFONT& out);
