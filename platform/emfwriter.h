#pragma once
// The enhanced-metafile writer behind a metafile DC: every GDI call becomes its record, written field
// by field in little-endian order; objects get handle-table slots when first selected.
#include <QRect>
#include <QRegion>
#include <QString>
#include <map>
#include <vector>

#include "platform/gdiobj.h"

class EMFWRITER {
public:
    // caps: the reference device's capabilities; frame in 0.01 mm or null for the drawing's bounds.
    EMFWRITER(std::map<int, int> caps, const RECT* frame, const std::string& description);

    int ref_caps(int index) const;
    void add_bounds(const QRect& device);

    void set_dword(DWORD type, DWORD value);
    void set_point(DWORD type, int x, int y);
    void simple(DWORD type);
    void restore_dc(int relative);
    void rect_record(DWORD type, const RECT& r);
    void round_rect(const RECT& r, int w, int h);
    void arc_record(DWORD type, const RECT& box, POINT start, POINT end);
    void poly(DWORD type16, DWORD type32, const POINT* pts, int n, const QRect& bounds);
    void polypolygon(const POINT* pts, const INT* counts, int polys, const QRect& bounds);
    void path_op(DWORD type, const QRect& bounds);
    void set_pixel(int x, int y, COLORREF c);
    void fill_rgn(const QRegion& logical, HGDIOBJ brush, const BRUSHOBJ& b, const QRect& bounds);
    void select_clip(const QRegion* device, int mode);
    void fill_rect(const RECT& r, HGDIOBJ brush, const BRUSHOBJ& b);
    void text(int x, int y, UINT options, const RECT* rc, const QString& s, const std::vector<INT>& dx,
              const QRect& bounds);
    void stretch_dibits(const RECT& dest, const std::vector<BYTE>& dib, DWORD rop, const QRect& bounds);
    void pattern_blt(const RECT& dest, DWORD rop, const QRect& bounds);
    // Filled outlines (text drawn by the graphics wrapper, for one).
    void fill_polygons(const std::vector<std::vector<POINT>>& rings, COLORREF colour, const QRect& bounds);

    void select(HGDIOBJ h, const GDIOBJECT& o);
    void object_deleted(HGDIOBJ h);

    // The whole file: header, records, end record.
    std::vector<uint8_t> finish();

private:
    void begin(DWORD type);
    void end();
    void put16(int v);
    void put32(uint32_t v);
    void put_rect(const RECT& r);
    void put_bounds(const QRect& r);
    void put_region(const QRegion& r);
    void put_points(const POINT* pts, int n, bool small); // int16 pairs when small
    DWORD index_for(HGDIOBJ h, const GDIOBJECT& o);
    DWORD new_index();

    std::vector<uint8_t> out_;
    size_t recStart_ = 0;
    DWORD records_ = 0;
    QRect bounds_;
    std::map<int, int> caps_;
    bool haveFrame_ = false;
    RECT frame_{};
    std::string description_;
    std::map<HGDIOBJ, DWORD> handles_;
    std::vector<DWORD> freeSlots_;
    DWORD maxSlot_ = 0;
    DWORD curPen_ = 0x80000000u | BLACK_PEN, curBrush_ = 0x80000000u | WHITE_BRUSH;
};
