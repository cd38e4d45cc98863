/*
 * Turns drawing calls into the little-endian records of an enhanced metafile, held in memory until
 * finish() returns the whole file. A record is opened by begin(), filled by the put helpers and
 * closed by end(); records cannot nest, since a single start offset is kept. Pens, brushes and
 * fonts receive table slots from index_for(), which may write a creation record of its own and so
 * has to run before the begin() of the record that uses the slot. The bounds and record count
 * gathered on the way go into the header, which is composed last and placed in front.
 */
#include "platform/emfwriter.h"

#include <cmath>
#include <cstring>

namespace {
bool fits16(int v) {
    return v >= -32768 && v <= 32767;
}
} // namespace

EMFWRITER::EMFWRITER(std::map<int, int> caps, const RECT* frame, const std::string& description)
    : caps_(std::move(caps)), description_(description) {
    // An empty or inverted frame is ignored, and finish() then derives one from the bounds.
    if (frame && frame->right > frame->left && frame->bottom > frame->top) {
        haveFrame_ = true;
        frame_ = *frame;
    }
}

int EMFWRITER::ref_caps(int index) const {
    auto it = caps_.find(index);
    return it == caps_.end() ? 0 : it->second;
}

void EMFWRITER::add_bounds(const QRect& r) {
    // A rectangle of zero width and height adds nothing; one drawn from right to left is
    // normalised before it joins the union.
    if (!r.isNull()) bounds_ |= r.normalized();
}

// Low byte first, in two's complement: -2 is written as FE FF.
void EMFWRITER::put16(int v) {
    out_.push_back(uint8_t(v & 0xFF));
    out_.push_back(uint8_t((v >> 8) & 0xFF));
}

void EMFWRITER::put32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out_.push_back(uint8_t((v >> (8 * i)) & 0xFF));
}

void EMFWRITER::put_rect(const RECT& r) {
    put32(uint32_t(r.left));
    put32(uint32_t(r.top));
    put32(uint32_t(r.right));
    put32(uint32_t(r.bottom));
}

// Bounds of a record: inclusive device coordinates.
void EMFWRITER::put_bounds(const QRect& r) {
    // With inclusive edges 0, 0, 0, 0 would mean one pixel, so emptiness is written with right and
    // bottom at -1.
    if (r.isEmpty())
        put_rect(RECT{0, 0, -1, -1});
    else
        put_rect(RECT{r.left(), r.top(), r.right(), r.bottom()});
}

void EMFWRITER::put_points(const POINT* pts, int n, bool small) {
    for (int i = 0; i < n; ++i) {
        if (small) {
            put16(pts[i].x);
            put16(pts[i].y);
        } else {
            put32(uint32_t(pts[i].x));
            put32(uint32_t(pts[i].y));
        }
    }
}

void EMFWRITER::begin(DWORD type) {
    recStart_ = out_.size();
    put32(type);
    put32(0); // size, patched by end()
}

// Pads the record with zeros to a multiple of four and stores the padded length in the size field,
// 4 bytes after the start. A record of 10 bytes so far ends as 12 with a size of 12.
void EMFWRITER::end() {
    while ((out_.size() - recStart_) % 4)
        out_.push_back(0);
    uint32_t size = uint32_t(out_.size() - recStart_);
    for (int i = 0; i < 4; ++i)
        out_[recStart_ + 4 + size_t(i)] = uint8_t((size >> (8 * i)) & 0xFF);
    ++records_;
}

// RGNDATA: a 32-byte header, then the rectangles (right and bottom exclusive).
void EMFWRITER::put_region(const QRegion& r) {
    // Writes 32 + 16 bytes per rectangle, 64 for two, and callers announce that same length
    // beforehand. QRect's right and bottom are inclusive, hence the added ones.
    QRect b = r.boundingRect();
    put32(32);
    put32(1); // RDH_RECTANGLES
    put32(uint32_t(r.rectCount()));
    put32(uint32_t(r.rectCount() * 16));
    if (r.isEmpty())
        put_rect(RECT{0, 0, 0, 0});
    else
        put_rect(RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1});
    for (const QRect& rc : r)
        put_rect(RECT{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1});
}

void EMFWRITER::set_dword(DWORD type, DWORD v) {
    begin(type);
    put32(v);
    end();
}

void EMFWRITER::set_point(DWORD type, int x, int y) {
    begin(type);
    put32(uint32_t(x));
    put32(uint32_t(y));
    end();
}

void EMFWRITER::simple(DWORD type) {
    begin(type);
    end();
}

void EMFWRITER::restore_dc(int relative) {
    begin(EMR_RESTOREDC);
    put32(uint32_t(relative));
    end();
}

void EMFWRITER::rect_record(DWORD type, const RECT& r) {
    begin(type);
    put_rect(r);
    end();
}

void EMFWRITER::round_rect(const RECT& r, int w, int h) {
    begin(44); // EMR_ROUNDRECT
    put_rect(r);
    put32(uint32_t(w));
    put32(uint32_t(h));
    end();
}

// s and e set the directions from the centre of the box where the curve starts and ends; they need
// not lie on the curve.
void EMFWRITER::arc_record(DWORD type, const RECT& box, POINT s, POINT e) {
    begin(type);
    put_rect(box);
    put32(uint32_t(s.x));
    put32(uint32_t(s.y));
    put32(uint32_t(e.x));
    put32(uint32_t(e.y));
    end();
}

// Chooses the compact record when all coordinates fit in 16 bits; a single 40000 moves the whole
// record to 32-bit points. The bounds go into the record alone, so a caller that wants them in the
// header adds them itself.
void EMFWRITER::poly(DWORD type16, DWORD type32, const POINT* pts, int n, const QRect& bounds) {
    bool small = true;
    for (int i = 0; i < n; ++i)
        small = small && fits16(pts[i].x) && fits16(pts[i].y);
    begin(small ? type16 : type32);
    put_bounds(bounds);
    put32(uint32_t(n));
    put_points(pts, n, small);
    end();
}

// pts holds the polygons back to back and counts splits them: counts of 3 and 4 mean that 7 points
// are read.
void EMFWRITER::polypolygon(const POINT* pts, const INT* counts, int polys, const QRect& bounds) {
    int total = 0;
    for (int k = 0; k < polys; ++k)
        total += counts[k];
    bool small = true;
    for (int i = 0; i < total; ++i)
        small = small && fits16(pts[i].x) && fits16(pts[i].y);
    begin(small ? EMR_POLYPOLYGON16 : EMR_POLYPOLYGON);
    put_bounds(bounds);
    put32(uint32_t(polys));
    put32(uint32_t(total));
    for (int k = 0; k < polys; ++k)
        put32(uint32_t(counts[k]));
    put_points(pts, total, small);
    end();
}

void EMFWRITER::path_op(DWORD type, const QRect& bounds) {
    begin(type);
    put_bounds(bounds);
    end();
}

void EMFWRITER::set_pixel(int x, int y, COLORREF c) {
    begin(EMR_SETPIXELV);
    put32(uint32_t(x));
    put32(uint32_t(y));
    put32(c & 0xFFFFFF);
    end();
}

void EMFWRITER::fill_rgn(const QRegion& logical, HGDIOBJ brush, const BRUSHOBJ& b, const QRect& bounds) {
    // Comes before begin(), since a brush seen for the first time writes its creation record here
    // and would otherwise land inside this one.
    DWORD ih = index_for(brush, b);
    begin(EMR_FILLRGN);
    put_bounds(bounds);
    put32(uint32_t(32 + logical.rectCount() * 16));
    put32(ih);
    put_region(logical);
    end();
    add_bounds(bounds);
}

void EMFWRITER::select_clip(const QRegion* device, int mode) {
    begin(EMR_EXTSELECTCLIPRGN);
    // No region is written as zero bytes of region data, which differs from an empty region: that
    // one still carries its 32-byte header.
    if (!device) {
        put32(0);
        put32(uint32_t(mode));
    } else {
        put32(uint32_t(32 + device->rectCount() * 16));
        put32(uint32_t(mode));
        put_region(*device);
    }
    end();
}

void EMFWRITER::fill_rect(const RECT& r, HGDIOBJ brush, const BRUSHOBJ& b) {
    // GDI's FillRect: the brush over the whole rectangle and no outline (a null pen's rectangle
    // leaves out the last row and column, hence the one more on each).
    DWORD pen = curPen_, oldBrush = curBrush_;
    DWORD ih = index_for(brush, b);
    set_dword(EMR_SELECTOBJECT, ih);
    // The high bit marks a stock object, whose number is used directly and takes no table slot.
    set_dword(EMR_SELECTOBJECT, 0x80000000u | NULL_PEN);
    rect_record(EMR_RECTANGLE, RECT{r.left, r.top, r.right + 1, r.bottom + 1});
    // These selections bypass select(), so curPen_ and curBrush_ still describe the caller's
    // state, and replaying them brings the reader back to it.
    set_dword(EMR_SELECTOBJECT, pen);
    set_dword(EMR_SELECTOBJECT, oldBrush);
}

void EMFWRITER::text(int x, int y, UINT options, const RECT* rc, const QString& s, const std::vector<INT>& dx,
                     const QRect& bounds) {
    size_t n = size_t(s.size());
    // The fixed part takes 76 bytes and the string is padded to a multiple of four. Three
    // characters take 6 bytes, padded to 8, so the advances start at 84.
    size_t strOff = 76, strBytes = ((n * 2) + 3) / 4 * 4;
    begin(EMR_EXTTEXTOUTW);
    put_bounds(bounds);
    put32(1); // GM_COMPATIBLE
    float one = 1.0f;
    uint32_t f;
    std::memcpy(&f, &one, 4);
    put32(f); // exScale
    put32(f); // eyScale
    put32(uint32_t(x));
    put32(uint32_t(y));
    put32(uint32_t(n));
    put32(uint32_t(strOff));
    put32(options);
    put_rect(rc ? *rc : RECT{0, 0, -1, -1});
    put32(uint32_t(strOff + strBytes));
    for (QChar c : s)
        put16(c.unicode());
    while ((out_.size() - recStart_) < strOff + strBytes)
        out_.push_back(0);
    // One advance is written per character; where dx is shorter than the string, zeros fill the
    // array so that its length still matches.
    for (size_t i = 0; i < n; ++i)
        put32(uint32_t(i < dx.size() ? dx[i] : 0));
    end();
    add_bounds(bounds);
}

void EMFWRITER::stretch_dibits(const RECT& dest, const std::vector<BYTE>& dib, DWORD rop,
                               const QRect& bounds) {
    // Data shorter than the 40-byte header writes no record and leaves the bounds alone.
    if (dib.size() < 40) return;
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), 40);
    size_t bmiBytes = 40, bitsBytes = dib.size() - 40;
    begin(EMR_STRETCHDIBITS);
    put_bounds(bounds);
    put32(uint32_t(dest.left));
    put32(uint32_t(dest.top));
    put32(0);
    put32(0);
    put32(uint32_t(h.biWidth));
    // A negative height marks rows stored from the top down; the source extent needs the plain
    // size.
    put32(uint32_t(std::abs(h.biHeight)));
    put32(80);
    put32(uint32_t(bmiBytes));
    // The pixels are taken to follow the header directly, with no colour table between: header at
    // 80, bits at 120.
    put32(uint32_t(80 + bmiBytes));
    put32(uint32_t(bitsBytes));
    put32(DIB_RGB_COLORS);
    put32(rop);
    put32(uint32_t(dest.right - dest.left));
    put32(uint32_t(dest.bottom - dest.top));
    out_.insert(out_.end(), dib.begin(), dib.end());
    end();
    add_bounds(bounds);
}

void EMFWRITER::pattern_blt(const RECT& dest, DWORD rop, const QRect& bounds) {
    begin(EMR_BITBLT);
    put_bounds(bounds);
    put32(uint32_t(dest.left));
    put32(uint32_t(dest.top));
    put32(uint32_t(dest.right - dest.left));
    put32(uint32_t(dest.bottom - dest.top));
    put32(rop);
    put32(0);
    put32(0);
    // The identity transform for the source, which is present in the layout even though no bitmap
    // follows.
    float m[6] = {1, 0, 0, 1, 0, 0};
    for (float v : m) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        put32(u);
    }
    for (int i = 0; i < 6; ++i)
        put32(0); // background colour, usage, no bitmap
    end();
    add_bounds(bounds);
}

void EMFWRITER::fill_polygons(const std::vector<std::vector<POINT>>& rings, COLORREF colour,
                              const QRect& bounds) {
    if (rings.empty()) return;
    DWORD pen = curPen_, oldBrush = curBrush_;
    // The brush lives for this call only: its slot stays out of handles_ and goes back to the free
    // list after the delete record.
    DWORD ih = new_index();
    begin(EMR_CREATEBRUSHINDIRECT);
    put32(ih);
    put32(BS_SOLID);
    put32(colour & 0xFFFFFF);
    put32(0);
    end();
    set_dword(EMR_SELECTOBJECT, ih);
    set_dword(EMR_SELECTOBJECT, 0x80000000u | NULL_PEN);
    set_dword(EMR_SETPOLYFILLMODE, WINDING);
    std::vector<POINT> pts;
    std::vector<INT> counts;
    for (const auto& r : rings) {
        // Fewer than three points enclose no area. Skipping the ring for both lists keeps counts
        // in step with pts.
        if (r.size() < 3) continue;
        pts.insert(pts.end(), r.begin(), r.end());
        counts.push_back(INT(r.size()));
    }
    if (!counts.empty()) polypolygon(pts.data(), counts.data(), int(counts.size()), bounds);
    set_dword(EMR_SELECTOBJECT, pen);
    set_dword(EMR_SELECTOBJECT, oldBrush);
    set_dword(EMR_DELETEOBJECT, ih);
    freeSlots_.push_back(ih);
    add_bounds(bounds);
}

// Hands out the most recently freed slot before opening a new one. finish() reports maxSlot_ + 1
// as the table size, since slot 0 is reserved for the metafile itself.
DWORD EMFWRITER::new_index() {
    if (!freeSlots_.empty()) {
        DWORD i = freeSlots_.back();
        freeSlots_.pop_back();
        return i;
    }
    return ++maxSlot_;
}

// Returns the number by which records refer to an object. The first use of one that is not stock
// takes a slot and writes its creation record; later uses find the slot in handles_.
DWORD EMFWRITER::index_for(HGDIOBJ h, const GDIOBJECT& o) {
    if (o.stock && o.stockIndex >= 0) return 0x80000000u | DWORD(o.stockIndex);
    auto it = handles_.find(h);
    if (it != handles_.end()) return it->second;
    DWORD ih = new_index();
    handles_[h] = ih;
    switch (o.type) {
    case OBJ_PEN: {
        const auto& p = static_cast<const PENOBJ&>(o);
        // A style without further bits fits the simple pen record; geometric pens, or those with
        // caps and joins, need the extended one.
        if ((p.style & ~PS_STYLE_MASK) == 0) {
            begin(EMR_CREATEPEN);
            put32(ih);
            put32(p.style);
            put32(uint32_t(p.width));
            // The width is stored as a point, of which this is the unused y.
            put32(0);
            put32(p.color & 0xFFFFFF);
        } else {
            begin(95); // EMR_EXTCREATEPEN
            put32(ih);
            // No brush bitmap: its offsets point past the record, as readers expect.
            put32(56);
            put32(0);
            put32(56);
            put32(0);
            put32(p.style);
            put32(uint32_t(p.width));
            put32(BS_SOLID);
            put32(p.color & 0xFFFFFF);
            put32(0); // hatch
            put32(0); // no style entries
            put32(0); // the room readers count for one
        }
        end();
        break;
    }
    case OBJ_BRUSH: {
        const auto& b = static_cast<const BRUSHOBJ&>(o);
        if (b.style == BS_PATTERN && !b.pattern.isNull()) {
            std::vector<BYTE> dib = gdiimpl::dib24_of(b.pattern);
            begin(94); // EMR_CREATEDIBPATTERNBRUSHPT
            put32(ih);
            put32(DIB_RGB_COLORS);
            // The fixed part ends at 32, the 40-byte bitmap header follows, and the pixels begin
            // at 72.
            put32(32);
            put32(40);
            put32(72);
            put32(uint32_t(dib.size() - 40));
            out_.insert(out_.end(), dib.begin(), dib.end());
        } else {
            begin(EMR_CREATEBRUSHINDIRECT);
            put32(ih);
            // A pattern brush arrives here when it has no image; it is then recorded as a solid
            // brush of its colour.
            put32(b.style == BS_PATTERN ? BS_SOLID : b.style);
            put32(b.color & 0xFFFFFF);
            put32(uint32_t(b.hatch));
        }
        end();
        break;
    }
    case OBJ_FONT: {
        const LOGFONT& lf = static_cast<const FONTOBJ&>(o).lf;
        begin(EMR_EXTCREATEFONTINDIRECTW);
        put32(ih);
        put32(uint32_t(lf.lfHeight));
        put32(uint32_t(lf.lfWidth));
        put32(uint32_t(lf.lfEscapement));
        put32(uint32_t(lf.lfOrientation));
        put32(uint32_t(lf.lfWeight));
        for (BYTE v : {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                       lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily})
            out_.push_back(v);
        // The length is bounded because a name may fill the array without a terminator. The loop
        // below writes LF_FACESIZE units, zeros after the name.
        QString face = QString::fromLatin1(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE)));
        for (int i = 0; i < LF_FACESIZE; ++i)
            put16(i < face.size() ? face[i].unicode() : 0);
        end();
        break;
    }
    default:
        handles_.erase(h);
        return 0x80000000u | WHITE_BRUSH;
    }
    return ih;
}

// Objects other than pens, brushes and fonts leave no record. The current pen and brush are
// remembered because the fill methods select their own and have to put these back.
void EMFWRITER::select(HGDIOBJ h, const GDIOBJECT& o) {
    if (o.type != OBJ_PEN && o.type != OBJ_BRUSH && o.type != OBJ_FONT) return;
    DWORD ih = index_for(h, o);
    set_dword(EMR_SELECTOBJECT, ih);
    if (o.type == OBJ_PEN) curPen_ = ih;
    if (o.type == OBJ_BRUSH) curBrush_ = ih;
}

// Must run before the handle value is reused, or a new object would be taken for the old one in
// handles_. Objects without a slot, such as stock ones, write nothing.
void EMFWRITER::object_deleted(HGDIOBJ h) {
    auto it = handles_.find(h);
    if (it == handles_.end()) return;
    set_dword(EMR_DELETEOBJECT, it->second);
    freeSlots_.push_back(it->second);
    // Falls back to the default pen and brush, so a later restore does not name a slot that has
    // been freed or given to another object.
    if (curPen_ == it->second) curPen_ = 0x80000000u | BLACK_PEN;
    if (curBrush_ == it->second) curBrush_ = 0x80000000u | WHITE_BRUSH;
    handles_.erase(it);
}

// Closes the stream and assembles the file. The records are moved out of out_, so this is a single
// final call: a second one would find no drawing left.
std::vector<uint8_t> EMFWRITER::finish() {
    // The end record.
    begin(EMR_EOF);
    put32(0);
    put32(16);
    put32(20);
    end();
    std::vector<uint8_t> records;
    // Emptying out_ lets begin() and end() build the header from offset 0 with the same helpers.
    records.swap(out_);
    // Description: UTF-16, two texts each ended by a zero, one more zero.
    std::vector<uint16_t> desc;
    // The cast prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (char c : description_)
        desc.push_back(static_cast<unsigned char>(c));
    if (!desc.empty()) desc.push_back(0);
    size_t descBytes = ((desc.size() * 2) + 3) / 4 * 4;
    uint32_t headerSize = uint32_t(108 + descBytes);
    // Missing or zero capabilities are raised to 1, which keeps the divisions below defined.
    int horzres = std::max(1, ref_caps(HORZRES)), vertres = std::max(1, ref_caps(VERTRES));
    int horzsize = std::max(1, ref_caps(HORZSIZE)), vertsize = std::max(1, ref_caps(VERTSIZE));
    RECT frame;
    if (haveFrame_) {
        frame = frame_;
    } else if (bounds_.isEmpty()) {
        frame = RECT{0, 0, -1, -1};
    } else {
        // From the bounds in reference pixels to 0.01 mm.
        auto fx = [&](double px) { return LONG(std::lround(px * horzsize * 100.0 / horzres)); };
        auto fy = [&](double px) { return LONG(std::lround(px * vertsize * 100.0 / vertres)); };
        // With 320 mm across 1280 pixels, bounds from 0 to 99 give a left of 0 and a right of 100
        // * 320 * 100 / 1280 - 1 = 2499. The far edge is converted as exclusive and then made
        // inclusive again.
        frame = RECT{fx(bounds_.left()), fy(bounds_.top()), fx(bounds_.right() + 1) - 1,
                     fy(bounds_.bottom() + 1) - 1};
    }
    begin(EMR_HEADER);
    put_bounds(bounds_);
    put_rect(frame);
    put32(ENHMETA_SIGNATURE);
    put32(0x00010000);
    put32(0); // total bytes, patched below
    // The added one is the header, whose own end() has not run yet; the end record is already
    // counted.
    put32(records_ + 1);
    put16(int(maxSlot_ + 1));
    put16(0);
    put32(uint32_t(desc.size()));
    // The description starts right after the 108 fixed bytes of the header; without one the offset
    // is 0.
    put32(desc.empty() ? 0 : 108);
    put32(0);
    put32(uint32_t(horzres));
    put32(uint32_t(vertres));
    put32(uint32_t(horzsize));
    put32(uint32_t(vertsize));
    put32(0);
    put32(0);
    put32(0);
    put32(uint32_t(horzsize * 1000));
    put32(uint32_t(vertsize * 1000));
    for (uint16_t c : desc)
        put16(c);
    end();
    --records_; // the header was counted above already
    std::vector<uint8_t> file;
    file.swap(out_);
    (void)headerSize;
    file.insert(file.end(), records.begin(), records.end());
    uint32_t total = uint32_t(file.size());
    // Offset 48 is the header's field for the length of the whole file, which is known only once
    // the records are joined on.
    for (int i = 0; i < 4; ++i)
        file[48 + size_t(i)] = uint8_t((total >> (8 * i)) & 0xFF);
    return file;
}
