/*
 * Declares a GDI-style drawing interface in which a device context carries the state and the calls
 * act through it. A caller obtains an HDC, creates or fetches pens, brushes, fonts and bitmaps,
 * selects them, draws, then selects the former objects back before deleting its own. Mapping,
 * clipping and path calls change how later drawing on the same HDC lands. Bitmaps also take and
 * give DIB bytes, described by the header structures here, and a metafile context records drawing
 * until closing it yields a metafile handle.
 */
#pragma once
// Graphics: device contexts on windows, memory bitmaps, the display and enhanced metafiles; pens,
// brushes, fonts, bitmaps and DIBs, regions, paths, text, raster operations and mapping modes, with
// the Win32 names and numeric values the system's code uses, drawn with QPainter (and pixel by pixel
// where GDI's exact pixels matter: thin lines, raster operations of blits). Device coordinates count
// device pixels; on a screen of device pixel ratio 2 a window's image has two pixels a side for each,
// text and shapes are drawn at that resolution and the pixel-exact operations act on whole device
// pixels. Memory bitmaps have one pixel per device pixel.
#include "platform/wintypes.h"

using HGDIOBJ = void*;
// HGDIOBJ is void*, and C++ does not turn void* back into a typed pointer implicitly, so a result
// of SelectObject or GetStockObject needs a cast before it serves as a specific handle type.
QUOR_DECLARE_HANDLE(HPEN);
QUOR_DECLARE_HANDLE(HBRUSH);
QUOR_DECLARE_HANDLE(HFONT);
QUOR_DECLARE_HANDLE(HBITMAP);
QUOR_DECLARE_HANDLE(HRGN);
QUOR_DECLARE_HANDLE(HPALETTE);
QUOR_DECLARE_HANDLE(HENHMETAFILE);

// The 16-bit form of a point, as in the EMR_...16 metafile records; each coordinate spans -32768
// to 32767, so larger values need POINT.
struct POINTS {
    SHORT x;
    SHORT y;
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width
    COLORREF lopnColor;
};

// lbStyle decides which fields count: BS_SOLID reads lbColor, BS_HATCHED reads lbColor and an HS_
// value in lbHatch, and BS_NULL reads neither. lbHatch is pointer-sized because it may carry a
// handle.
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch; // hatch style, or the pattern bitmap for BS_PATTERN
};

// The count includes the terminating zero, so a face name has at most 31 characters.
constexpr int LF_FACESIZE = 32;

// 60 bytes in the stored form (five int32, eight bytes, a 32-byte face name); settings keep fonts in
// that form, so read and write it with logfont_from_bytes / logfont_to_bytes.
struct LOGFONT {
    // By the Win32 convention a negative height asks for the character height, a positive one for
    // the cell height including internal leading, and 0 for a default. Ten points at 96 pixels an
    // inch is 10 * 96 / 72 = 13.3, hence -13.
    LONG lfHeight;
    LONG lfWidth;
    // Counted in tenths of a degree, so 900 is a quarter turn.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    // The pitch sits in the low two bits and the family in the high four, combined with OR:
    // FIXED_PITCH | FF_MODERN is 0x31. Mask before comparing either part.
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
constexpr size_t LOGFONT_STORED_SIZE = 60;
// An array parameter is really a pointer, so the compiler does not check its bound; the caller
// must supply room for 60 bytes.
void logfont_to_bytes(const LOGFONT& lf, BYTE out[LOGFONT_STORED_SIZE]);
// Fills lf from size bytes: false (lf unchanged) unless size is exactly the stored size. The face
// name is always terminated.
bool logfont_from_bytes(LOGFONT& lf, const BYTE* bytes, size_t size);

// tmHeight is tmAscent + tmDescent and already contains the internal leading; the external leading
// is extra space between lines. With ascent 13, descent 3 and external leading 1, the height is 16
// and lines are 17 apart.
struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// Win32 expects cbSize to be filled in before the structure is handed over. With five 60-byte
// LOGFONTs and ten other 4-byte fields it comes to 340 bytes, so adding a field changes the size
// callers announce.
struct NONCLIENTMETRICS {
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // The distance in bytes from one row to the next, padding included. GDI aligns bitmap rows to
    // 2 bytes, so a 10-pixel row at 1 bit takes 2 bytes; DIB rows are aligned to 4 instead.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// The DIB structures have their file layout in field order (BITMAPINFOHEADER 40 bytes, RGBQUAD 4);
// BITMAPFILEHEADER is 14 bytes in a file but padded in memory: serialise it field by field.
struct BITMAPFILEHEADER {
    WORD bfType;
    // Alignment places this field at offset 4 in memory but 2 in the file, which makes sizeof 16
    // rather than 14. Copying the file bytes over the whole structure would misplace this field
    // and those after it.
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Counted from the start of the file. With a 40-byte header and a full 256-entry colour table
    // the pixels begin at 14 + 40 + 1024 = 1078.
    DWORD bfOffBits;
};
constexpr size_t BITMAPFILEHEADER_SIZE = 14;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // The sign gives the row order: positive means the bottom row is stored first, negative means
    // the top row is. Use the magnitude when computing sizes.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    // May be 0 for BI_RGB, where the size follows from the dimensions. Each row is rounded up to 4
    // bytes: 10 pixels at 24 bits are 30 bytes, stored as 32.
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // For depths up to 8 bits, 0 stands for the full table of 2^biBitCount entries, so 0 at 8 bits
    // means 256 colours, not none.
    DWORD biClrUsed;
    DWORD biClrImportant;
};
// Holds only while LONG and DWORD are 32 bits wide; a LONG of 64 bits, as long is on many 64-bit
// platforms, would break the match with stored headers and stops the build here.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Blue comes first, whereas a COLORREF keeps red in its lowest byte, so converting between them
// must swap the two rather than copy the bytes.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Stands for a table of variable length that continues past the structure. sizeof(BITMAPINFO)
    // is 44, yet an 8-bit DIB with 256 colours needs 40 + 1024 = 1064 bytes, so allocate by the
    // table size. With BI_BITFIELDS the colour masks begin here.
    RGBQUAD bmiColors[1];
};

struct RECTL {
    LONG left, top, right, bottom;
};
struct SIZEL {
    LONG cx, cy;
};

// The fields add up to 88 bytes, the basic header; nSize tells the real length, which may be
// larger. rclBounds is in device units and rclFrame in hundredths of a millimetre, so the two are
// not interchangeable.
struct ENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECTL rclBounds;
    RECTL rclFrame;
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;
    SIZEL szlMillimeters;
};

// ---- Stock objects ----
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
              NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
              OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13,
              DEVICE_DEFAULT_FONT = 14, DEFAULT_PALETTE = 15, SYSTEM_FIXED_FONT = 16, DEFAULT_GUI_FONT = 17,
              DC_BRUSH = 18, DC_PEN = 19;

// ---- Object types ----
constexpr DWORD OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_METADC = 4, OBJ_PAL = 5, OBJ_FONT = 6,
                OBJ_BITMAP = 7, OBJ_REGION = 8, OBJ_METAFILE = 9, OBJ_MEMDC = 10, OBJ_EXTPEN = 11,
                OBJ_ENHMETADC = 12, OBJ_ENHMETAFILE = 13;

// ---- Pens and brushes ----
constexpr UINT PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
               PS_INSIDEFRAME = 6, PS_STYLE_MASK = 0x0000000F, PS_ENDCAP_ROUND = 0x00000000,
               PS_ENDCAP_SQUARE = 0x00000100, PS_ENDCAP_FLAT = 0x00000200, PS_ENDCAP_MASK = 0x00000F00,
               PS_JOIN_ROUND = 0x00000000, PS_JOIN_BEVEL = 0x00001000, PS_JOIN_MITER = 0x00002000,
               PS_JOIN_MASK = 0x0000F000, PS_COSMETIC = 0x00000000, PS_GEOMETRIC = 0x00010000,
               PS_TYPE_MASK = 0x000F0000;
constexpr UINT BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3, BS_DIBPATTERN = 5;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
              HS_DIAGCROSS = 5;

// ---- Device context attributes ----
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// Each value minus 1 is a four-bit truth table, indexed by 2 * pen bit + destination bit.
// R2_COPYPEN gives 12, binary 1100, set exactly where the pen bit is 1; R2_XORPEN gives 6, binary
// 0110, so drawing the same shape twice restores the destination.
constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5,
              R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11,
              R2_MERGENOTPEN = 12, R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;
// ALTERNATE fills where a ray outwards crosses an odd number of edges, WINDING where the signed
// crossings do not cancel. A five-pointed star drawn in one stroke keeps a hollow centre under
// ALTERNATE and is filled under WINDING.
constexpr int ALTERNATE = 1, WINDING = 2;
constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;
constexpr int AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2;
// These are fields, not independent bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE
// (24) contains TA_BOTTOM (8). Test (align & 6) == TA_RIGHT, since align & TA_RIGHT is also
// nonzero for centred text.
constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
               TA_BOTTOM = 8, TA_BASELINE = 24;
// An ordinary RGB colour has a zero top byte, so white is 0x00FFFFFF and cannot be mistaken for
// this value.
constexpr UINT CLR_INVALID = 0xFFFFFFFF;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// ---- Raster operations of blits (the Win32 DWORD codes; bits 16-23 are the operation) ----
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6,
                MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09,
                PATINVERT = 0x005A0049, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042,
                WHITENESS = 0x00FF0062;

// ---- Mapping modes ----
constexpr int MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
              MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;

// ---- Regions ----
constexpr int RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;

// ---- GetDeviceCaps ----
constexpr int DRIVERVERSION = 0, TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10,
              BITSPIXEL = 12, PLANES = 14, NUMBRUSHES = 16, NUMPENS = 18, NUMMARKERS = 20, NUMFONTS = 22,
              NUMCOLORS = 24, PDEVICESIZE = 26, CURVECAPS = 28, LINECAPS = 30, POLYGONALCAPS = 32,
              TEXTCAPS = 34, CLIPCAPS = 36, RASTERCAPS = 38, ASPECTX = 40, ASPECTY = 42, ASPECTXY = 44,
              LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104, NUMRESERVED = 106, COLORRES = 108,
              PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113,
              SCALINGFACTORX = 114, SCALINGFACTORY = 115, VREFRESH = 116, DESKTOPVERTRES = 117,
              DESKTOPHORZRES = 118, BLTALIGNMENT = 119, SHADEBLENDCAPS = 120, COLORMGMTCAPS = 121;
// TECHNOLOGY answers one of these values, so compare for equality. They share the DT_ prefix with
// the DrawText flags and overlap them in number: DT_RASDISPLAY and DT_CENTER are both 1.
constexpr int DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_RASCAMERA = 3, DT_CHARSTREAM = 4,
              DT_METAFILE = 5, DT_DISPFILE = 6;
// Unlike the technology values, these are bits to be tested with &, as are the CC_, LC_, PC_ and
// TC_ groups.
constexpr int RC_BITBLT = 1, RC_BANDING = 2, RC_SCALING = 4, RC_BITMAP64 = 8, RC_DI_BITMAP = 0x80,
              RC_DIBTODEV = 0x200, RC_BIGFONT = 0x400, RC_STRETCHBLT = 0x800, RC_FLOODFILL = 0x1000,
              RC_STRETCHDIB = 0x2000;
constexpr int CC_CIRCLES = 1, CC_PIE = 2, CC_CHORD = 4, CC_ELLIPSES = 8, CC_WIDE = 16, CC_STYLED = 32,
              CC_WIDESTYLED = 64, CC_INTERIORS = 128, CC_ROUNDRECT = 256;
constexpr int LC_POLYLINE = 2, LC_MARKER = 4, LC_POLYMARKER = 8, LC_WIDE = 16, LC_STYLED = 32,
              LC_WIDESTYLED = 64, LC_INTERIORS = 128;
constexpr int PC_POLYGON = 1, PC_RECTANGLE = 2, PC_WINDPOLYGON = 4, PC_SCANLINE = 8, PC_WIDE = 16,
              PC_STYLED = 32, PC_WIDESTYLED = 64, PC_INTERIORS = 128;
constexpr int TC_OP_CHARACTER = 1, TC_CR_ANY = 0x0010, TC_SA_CONTIN = 0x0100, TC_IA_ABLE = 0x0400,
              TC_UA_ABLE = 0x0800, TC_SO_ABLE = 0x1000, TC_RA_ABLE = 0x2000;
constexpr int CP_RECTANGLE = 1;

// ---- Fonts ----
constexpr LONG FW_DONTCARE = 0, FW_THIN = 100, FW_EXTRALIGHT = 200, FW_LIGHT = 300, FW_NORMAL = 400,
               FW_MEDIUM = 500, FW_SEMIBOLD = 600, FW_BOLD = 700, FW_EXTRABOLD = 800, FW_HEAVY = 900;
// ANSI_CHARSET is 0, so a zero-filled LOGFONT asks for the ANSI set; DEFAULT_CHARSET has to be set
// explicitly.
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0, OUT_STRING_PRECIS = 1, OUT_CHARACTER_PRECIS = 2, OUT_STROKE_PRECIS = 3,
               OUT_TT_PRECIS = 4, OUT_DEVICE_PRECIS = 5, OUT_RASTER_PRECIS = 6, OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0, CLIP_CHARACTER_PRECIS = 1, CLIP_STROKE_PRECIS = 2;
constexpr BYTE DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3,
               ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5;
constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2, FF_DONTCARE = 0x00, FF_ROMAN = 0x10,
               FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40, FF_DECORATIVE = 0x50;
// In Win32 the first bit reads the other way round from its name: TMPF_FIXED_PITCH is set for a
// variable-pitch font and clear for a fixed one.
constexpr BYTE TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04;
constexpr UINT ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004;

// ---- DrawText ----
constexpr UINT DT_TOP = 0x0000, DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002, DT_VCENTER = 0x0004,
               DT_BOTTOM = 0x0008, DT_WORDBREAK = 0x0010, DT_SINGLELINE = 0x0020, DT_EXPANDTABS = 0x0040,
               DT_TABSTOP = 0x0080, DT_NOCLIP = 0x0100, DT_EXTERNALLEADING = 0x0200, DT_CALCRECT = 0x0400,
               DT_NOPREFIX = 0x0800, DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000,
               DT_MODIFYSTRING = 0x10000, DT_WORD_ELLIPSIS = 0x40000, DT_HIDEPREFIX = 0x100000;

// ---- DIBs ----
constexpr DWORD BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
// With DIB_PAL_COLORS the table holds 16-bit palette indices instead of RGBQUADs, so 256 entries
// take 512 bytes rather than 1024.
constexpr UINT DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;
// Passed as init to CreateDIBitmap to fill the new bitmap from bits and info; without it the
// contents are not initialised from them.
constexpr DWORD CBM_INIT = 4;

// ---- Enhanced metafile record types (the writer's and its readers') ----
constexpr DWORD EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
                EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
                EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12,
                EMR_SETBRUSHORGEX = 13, EMR_EOF = 14, EMR_SETPIXELV = 15, EMR_SETMAPMODE = 17,
                EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20, EMR_SETSTRETCHBLTMODE = 21,
                EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27,
                EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30, EMR_SAVEDC = 33, EMR_RESTOREDC = 34,
                EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39,
                EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ARC = 45, EMR_CHORD = 46,
                EMR_PIE = 47, EMR_LINETO = 54, EMR_ARCTO = 55, EMR_SETARCDIRECTION = 57, EMR_BEGINPATH = 59,
                EMR_ENDPATH = 60, EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63,
                EMR_STROKEPATH = 64, EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68, EMR_FILLRGN = 71,
                EMR_EXTSELECTCLIPRGN = 75, EMR_BITBLT = 76, EMR_STRETCHDIBITS = 81,
                EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85,
                EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87, EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89,
                EMR_POLYPOLYGON16 = 91;
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;

// ---- Device contexts ----
HDC CreateCompatibleDC(HDC hdc);
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devmode);
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devmode);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
// A positive value names a level returned by SaveDC, a negative one counts back from the latest,
// so -1 undoes the last save. After three saves, restoring level 1 also discards levels 2 and 3.
BOOL RestoreDC(HDC hdc, int saved);
int GetDeviceCaps(HDC hdc, int index);
HGDIOBJ GetStockObject(int index);
// Returns the object it replaces, which the caller keeps and selects back before deleting its own.
// For a region the Win32 answer is a complexity code such as SIMPLEREGION, not a handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
BOOL DeleteObject(HGDIOBJ obj);
int GetObject(HGDIOBJ obj, int size, LPVOID out);
DWORD GetObjectType(HGDIOBJ obj);
BOOL GdiFlush();

COLORREF SetTextColor(HDC hdc, COLORREF c);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF c);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetArcDirection(HDC hdc, int dir);
int GetArcDirection(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* old);
COLORREF SetDCBrushColor(HDC hdc, COLORREF c);
COLORREF SetDCPenColor(HDC hdc, COLORREF c);
COLORREF GetNearestColor(HDC hdc, COLORREF c);

int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old);
// Extents take effect in MM_ISOTROPIC and MM_ANISOTROPIC. Device x is (x - window origin) *
// viewport extent / window extent + viewport origin: with origins 100 and 20 and extents 1000 and
// 500, logical 300 becomes 200 * 500 / 1000 + 20 = 120. In MM_ISOTROPIC set the window extent
// before the viewport extent.
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old);
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old);
BOOL GetWindowOrgEx(HDC hdc, POINT* pt);
BOOL GetWindowExtEx(HDC hdc, SIZE* sz);
BOOL GetViewportOrgEx(HDC hdc, POINT* pt);
BOOL GetViewportExtEx(HDC hdc, SIZE* sz);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* old);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old);
// Converts the points in place, so keep a copy if the logical values are still needed.
BOOL LPtoDP(HDC hdc, POINT* pts, int count);
BOOL DPtoLP(HDC hdc, POINT* pts, int count);
BOOL GetCurrentPositionEx(HDC hdc, POINT* pt);

// ---- Pens, brushes, fonts ----
HPEN CreatePen(int style, int width, COLORREF c);
HPEN CreatePenIndirect(const LOGPEN* lp);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD count, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF c);
HBRUSH CreateHatchBrush(int hatch, COLORREF c);
HBRUSH CreatePatternBrush(HBITMAP bmp);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeout, DWORD charset, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* lf);
int AddFontResource(LPCSTR file);
BOOL RemoveFontResource(LPCSTR file);

// ---- Drawing ----
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old);
// Draws from the current position up to but not including the end point, then makes that point the
// current position, so chained calls do not draw a joint twice.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* pts, int count);
BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count);
BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys);
BOOL Polygon(HDC hdc, const POINT* pts, int count);
// The polygons lie end to end in pts: counts of {3, 4} consume 7 points. The counts are signed
// here but DWORD in PolyPolyline, so one array type does not fit both.
BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys);
// The right and bottom edges are exclusive: (0, 0, 10, 10) covers pixels 0 to 9 in MM_TEXT with a
// one-pixel pen.
BOOL Rectangle(HDC hdc, int l, int t, int r, int b);
BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h);
BOOL Ellipse(HDC hdc, int l, int t, int r, int b);
// The two end points need not lie on the ellipse; the lines from its centre through them mark
// where the arc starts and ends. SetArcDirection decides which way round it runs.
BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
// Needs 3n + 1 points, a start and then two controls and an end for each curve, so 7 points give
// two curves. PolyBezierTo starts at the current position and needs 3n, so 6 give the same two.
BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count);
BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD count);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c);
COLORREF GetPixel(HDC hdc, int x, int y);
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rc);
BOOL DrawFocusRect(HDC hdc, const RECT* rc);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// Bits 16-23 of rop are a truth table indexed by 4 * pattern + 2 * source + destination bit.
// SRCCOPY has 0xCC, set at 2, 3, 6 and 7, precisely where the source bit is 1; SRCAND has 0x88,
// set at 3 and 7, where source and destination both are.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop);

// ---- Bitmaps and DIBs ----
HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
int GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int xs, int ys, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop);
// Bytes of the colour table and of the pixels a DIB header describes; 0 for a header GDI refuses
// (bad size, depth, compression, or dimensions beyond the limits of this layer).
size_t dib_colour_table_bytes(const BITMAPINFOHEADER& h);
// By the DIB row rule, 10 by 4 pixels at 24 bits give 32 * 4 = 128 bytes. Such a DIB needs no
// colour table, so a zero table size alone does not show that a header was refused.
size_t dib_image_bytes(const BITMAPINFOHEADER& h);
// A packed DIB (header, colour table, pixels) into a bitmap; size is checked against the header.
HBITMAP bitmap_from_packed_dib(const void* data, size_t size);
// A bitmap of a module's resources (a packed DIB); null when there is none or it is damaged.
HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name);

// ---- Regions and clipping ----
HRGN CreateRectRgn(int l, int t, int r, int b);
HRGN CreateRectRgnIndirect(const RECT* rc);
HRGN CreateEllipticRgn(int l, int t, int r, int b);
HRGN CreateEllipticRgnIndirect(const RECT* rc);
HRGN CreatePolygonRgn(const POINT* pts, int count, int mode);
HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polys, int mode);
// dst must already be a valid region, since its contents are replaced and no handle is created.
// The answer is a complexity code in which an empty result is NULLREGION (1), so compare with
// RGN_ERROR to detect failure. RGN_DIFF is a minus b, so order matters.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, RECT* rc);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rc);
BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
BOOL PaintRgn(HDC hdc, HRGN rgn);
BOOL InvertRgn(HDC hdc, HRGN rgn);
int SelectClipRgn(HDC hdc, HRGN rgn);
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
// Can only narrow the clip area; to widen it again, bracket the work with SaveDC and RestoreDC or
// select a new clip region.
int IntersectClipRect(HDC hdc, int l, int t, int r, int b);
int ExcludeClipRect(HDC hdc, int l, int t, int r, int b);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, RECT* rc);
// Answers 1 when a clip region was fetched, 0 when there is none and -1 on error, not the
// complexity codes of the neighbouring calls.
int GetClipRgn(HDC hdc, HRGN rgn);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rc);

// ---- Paths ----
BOOL BeginPath(HDC hdc);
BOOL EndPath(HDC hdc);
BOOL AbortPath(HDC hdc);
// Joins the figure's last point to its first. A LineTo back to the start merely meets it there,
// leaving two end caps instead of a join.
BOOL CloseFigure(HDC hdc);
BOOL StrokePath(HDC hdc);
BOOL FillPath(HDC hdc);
BOOL StrokeAndFillPath(HDC hdc);
BOOL SelectClipPath(HDC hdc, int mode);
HRGN PathToRegion(HDC hdc);

// ---- Text ----
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int len);
// dx gives the advance from each character to the next, replacing the font's widths: {10, 12} puts
// the second character 10 units after the first and the third at 22.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT len, const INT* dx);
// With DT_CALCRECT nothing is drawn and rc is resized to fit the text, so measure first and draw
// in a second call. DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE.
int DrawText(HDC hdc, LPCSTR text, int len, RECT* rc, UINT format);
LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int len, int tabs, const INT* tabStops, int origin);
// Packs the height into the high word and the width into the low word: 0x00100064 is 16 high and
// 100 wide.
DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int len, int tabs, const INT* tabStops);
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int len, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
// The font families a device can use, one call each: the installed families (the scalable
// ones as TrueType, TMPF_VECTOR | TMPF_TRUETYPE) whose names have a Windows-1252 form; with a
// face name in the filter only that family. The enumeration stops when the procedure answers
// 0; the last answer (1 when nothing was enumerated).
constexpr DWORD RASTER_FONTTYPE = 0x1, DEVICE_FONTTYPE = 0x2, TRUETYPE_FONTTYPE = 0x4;
using FONTENUMPROC = int (*)(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD font_type, LPARAM data);
int EnumFontFamiliesEx(HDC hdc, const LOGFONT* filter, FONTENUMPROC proc, LPARAM data, DWORD flags);
int GetTextFace(HDC hdc, int size, LPSTR face);

// ---- Enhanced metafiles ----
HDC CreateEnhMetaFile(HDC ref, LPCSTR file, const RECT* frame, LPCSTR description);
// Ends the recording and the HDC with it; what remains is the metafile handle, which is released
// with DeleteEnhMetaFile rather than DeleteObject.
HENHMETAFILE CloseEnhMetaFile(HDC hdc);
BOOL DeleteEnhMetaFile(HENHMETAFILE emf);
// Called with a null buffer it answers the size needed, so the usual order is to ask, allocate and
// call again.
UINT GetEnhMetaFileBits(HENHMETAFILE emf, UINT size, BYTE* out);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE emf, LPCSTR file);
UINT GetEnhMetaFileHeader(HENHMETAFILE emf, UINT size, ENHMETAHEADER* out);
