#pragma once
// The reader of DXF drawings (ASCII DXF of any release) behind the DXF import: it turns the
// drawing's entities into three kinds of shape in drawing units -- polylines, elliptic arcs
// (circles, arcs, ellipses and the bulges of polylines) and texts -- with block insertions
// (and the blocks of dimensions) expanded, and lists the drawing's layers.
//
// Read: LINE, ARC, CIRCLE, ELLIPSE, LWPOLYLINE, POLYLINE with its VERTEXes, SOLID, TRACE, TEXT,
// MTEXT (its text without formatting), INSERT (with rows and columns), DIMENSION (its block).
// Everything else (splines, hatches, 3-D entities, ...) is counted by kind and passed over.
//
// A file that is not a whole DXF drawing -- a binary DXF, a group code that is not a number, a
// number that is not one, a file that ends inside a section or a group, blocks nested deeper
// than MAX_NESTING or expanding to more than MAX_SHAPES shapes or MAX_COPIES copies -- is
// refused with a message that says what (and where in the file); nothing of it is kept.
//
//   DXFDRAWING d;
//   std::string error;
//   if (!dxf_read_file("outline.dxf", d, error)) report(error);
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct DXFPOINT {
    double x = 0, y = 0;
};

// x' = a x + b y + e, y' = c x + d y + f.
struct DXFAFFINE {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    DXFPOINT apply(DXFPOINT p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
    // This after the other: apply(other.apply(p)).
    DXFAFFINE after(const DXFAFFINE& o) const;
    double determinant() const { return a * d - b * c; }
    // Whether it keeps circles round (a rotation, mirror and uniform scale).
    bool similar() const;
};

struct DXFSHAPE {
    enum class KIND { POLYLINE, ARC, TEXT };
    KIND kind = KIND::POLYLINE;
    std::string layer;
    // POLYLINE: the points, closed when the last joins the first.
    std::vector<DXFPOINT> points;
    bool closed = false;
    // ARC: the unit circle's points at the angles from start to end (radians, anticlockwise
    // when end > start; a whole turn for circles) mapped by the affine map.
    DXFAFFINE map;
    double start = 0, end = 0;
    // TEXT: the string (Windows-1252 bytes), its anchor, the height of its letters, width
    // factor, direction (degrees anticlockwise), mirror (bit 0 x, bit 1 y) and alignment
    // (horizontal 0 left, 1 centre, 2 right; vertical 0 bottom, 1 middle, 2 top).
    std::string text;
    DXFPOINT at;
    double height = 0, width_factor = 1, rotation = 0;
    int mirror = 0, horizontal = 0, vertical = 0;
};

struct DXFBOX {
    double x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool empty() const { return x2 < x1 || y2 < y1; }
    void add(DXFPOINT p);
};

struct DXFDRAWING {
    static constexpr int MAX_NESTING = 16;
    static constexpr size_t MAX_SHAPES = 1000000;
    // Block copies made while expanding (rows and columns of insertions count each copy).
    static constexpr size_t MAX_COPIES = 1000000;
    static constexpr size_t MAX_FILE = 64u << 20;
    static constexpr size_t MAX_LAYER_NAME = 255;

    // Every layer of the layer table and every layer an entity is on, once each (names compare
    // ignoring case), in the order met.
    std::vector<std::string> layers;
    std::vector<DXFSHAPE> shapes;
    // Entities passed over, by kind.
    std::map<std::string, int> skipped;

    // The box of every shape (an arc's box is that of its whole ellipse; a text's that of its
    // anchor and height); empty for a drawing without shapes.
    DXFBOX extents() const;
};

bool dxf_read(const char* data, size_t size, DXFDRAWING& out, std::string& error);
bool dxf_read_file(const char* path, DXFDRAWING& out, std::string& error);

// Whether two layer names are the same layer.
bool dxf_same_layer(const std::string& a, const std::string& b);
