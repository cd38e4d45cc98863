#pragma once
// The NC drill device: the board renderer's drill pass as an Excellon file written into the
// current entry of the run's archive. Every round hole is a hit of the tool for its size and
// layer span; the file holds one block of hits per tool ("M48", "%", "T01" and its hits, ...,
// "M30"). Tool sizes are not in the file: the tool information file lists them.
//
// Device units are 0.0001 inch relative to the output origin, as on the photoplotter. The
// first pass collects the tools and writes nothing; pass n writes tool n's hits. Lines, text
// and graphics draw nothing. In drill mode the pads pass their layer span as the colour word:
// the first layer in bits 8 and up, the last in the low byte.
#include <cstdint>
#include <unordered_map>

#include "output/aperture.h"
#include "output/dvc.h"

class ZIPARCHIVE;

class DRILLDVC : public DVC {
public:
    // The largest coordinate that keeps the hits' fixed columns (six digits).
    static constexpr int32_t FORMAT_LIMIT = 999999;

    DRILLDVC(APERTURELIST& tools, double divisor, ZIPARCHIVE& archive);

    void begin_page(const BOX& world, int32_t origin_x, int32_t origin_y) override;
    int next_pass() override;
    void end_page() override;
    void pad_round(POINT p, int32_t size_x, int32_t size_y, int32_t hole_x, int32_t hole_y,
                   int32_t colour) override;
    void pad_rect(POINT p, int32_t size_x, int32_t size_y, int32_t corner_x, int32_t corner_y, int32_t hole_x,
                  int32_t hole_y, int32_t colour) override;
    void pad_polygon(POINT p, const POLYGON& polygon, int32_t hole_x, int32_t hole_y,
                     int32_t colour) override;
    void bitmap(const POINT* corners, const void* bits, const BITMAPINFO* info, int32_t colour) override;

    // Holes of this file that are not drilled because they are slotted or not round (hole x
    // differs from hole y), for the run to warn.
    int32_t undrilled() const { return undrilled_; }
    // Hits of this file beyond the six-digit columns.
    int32_t out_of_range() const { return out_of_range_; }

private:
    void hole(POINT p, int32_t hole_x, int32_t hole_y, int32_t span);
    // The tool of the size and span, appended when it is new. Each one's index is kept (by the
    // forced output unit too, which its description is written in), so a hole costs neither a
    // description nor a search through the tools' texts.
    int32_t tool(int32_t size, int32_t span);
    void put_line(const char* format, ...) __attribute__((format(printf, 2, 3)));

    ZIPARCHIVE& archive_;
    APERTURELIST& tools_;
    int32_t current_ = -1;
    int32_t pass_ = 0;
    int32_t undrilled_ = 0;
    int32_t out_of_range_ = 0;
    struct KEY {
        int32_t size, span, unit;
        bool operator==(const KEY&) const = default;
    };
    struct KEYHASH {
        size_t operator()(const KEY& k) const {
            return (static_cast<size_t>(static_cast<uint32_t>(k.size)) * 0x9E3779B97F4A7C15ull) ^
                   (static_cast<size_t>(static_cast<uint32_t>(k.span)) << 7) ^ static_cast<uint32_t>(k.unit);
        }
    };
    std::unordered_map<KEY, int32_t, KEYHASH> known_;
};
