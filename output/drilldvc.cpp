/*
 * Turns pads into drill hits, one text block per tool, over repeated passes of the same drawing.
 * The page starts in pass 0, where hole only registers tools; next_pass then selects tool 1, 2 and
 * so on until the list runs out. The pad callbacks funnel into hole, which asks tool for a list
 * index and writes only when that index belongs to the current pass. The tool list comes from
 * outside and begin_page does not clear it, so tools already there keep their numbers.
 */
#include "output/drilldvc.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/numformat.h"
#include "core/ziparchive.h"
#include "output/cformat.h"

DRILLDVC::DRILLDVC(APERTURELIST& tools, double div, ZIPARCHIVE& archive)
    : DVC(nullptr, nullptr, nullptr, div), archive_(archive), tools_(tools) {
    set_resolution(10000, 10000, 0, 1, 1);
    device_kind = 2;
    set_rotation(1, 1, 1, 0, 0);
}

void DRILLDVC::put_line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = c_vformat(format, args) + "\r\n";
    va_end(args);
    archive_.write(text.data(), text.size());
}

void DRILLDVC::begin_page(const BOX&, int32_t origin_x, int32_t origin_y) {
    // An empty box makes the base class put device zero at the given origin.
    DVC::begin_page(BOX::empty(), origin_x, origin_y);
    current_ = -1;
    pass_ = 0;
    undrilled_ = 0;
    out_of_range_ = 0;
    put_line("M48");
    put_line("%%");
}

int DRILLDVC::next_pass() {
    ++pass_;
    // With two tools the calls return 0, 0 and 1, writing T01 and T02; the last writes nothing.
    if (pass_ > tools_.count()) return 1;
    put_line("T%02d", pass_);
    return 0;
}

void DRILLDVC::end_page() {
    put_line("M30");
}

void DRILLDVC::hole(POINT p, int32_t hole_x, int32_t hole_y, int32_t span) {
    if (hole_x != hole_y || hole_x <= 0) {
        // Counted once per file, in the collecting pass.
        if (pass_ == 0 && hole_x != hole_y && (hole_x > 0 || hole_y > 0)) ++undrilled_;
        return;
    }
    current_ = tool(hole_x, span);
    // Pass numbers start at 1 for index 0; in pass 0 the tool is only registered.
    if (pass_ != 0 && pass_ == current_ + 1) {
        if (std::llabs(p.x) > FORMAT_LIMIT || std::llabs(p.y) > FORMAT_LIMIT) ++out_of_range_;
        // "X%+07dY%+07d"
        char text[40];
        char* at = text;
        *at++ = 'X';
        at = put_decimal(at, p.x, 7, true);
        *at++ = 'Y';
        at = put_decimal(at, p.y, 7, true);
        *at++ = '\r';
        *at++ = '\n';
        archive_.write(text, static_cast<size_t>(at - text));
    }
}

int32_t DRILLDVC::tool(int32_t size, int32_t span) {
    const KEY key{size, span, output_unit()};
    auto known = known_.find(key);
    // An index past the end of the list is stale, so the tool is looked up again.
    if (known != known_.end() && known->second < tools_.count()) return known->second;
    char text_size[NUMBER_TEXT_SIZE];
    format_coord(size, nullptr, 254, text_size, sizeof text_size);
    // A span of 0x0103 reads as (1-3).
    const std::string text = c_format("%s (%d-%d)", text_size, (span >> 8) & 0xFFFF, span & 0xFF);
    char description[APERTURE::DESCRIPTION_SIZE] = {};
    std::strncpy(description, text.c_str(), sizeof description - 1);
    int32_t index = -1;
    // The description is the identity: sizes that print alike share one tool.
    for (int32_t i = 0; i < tools_.count() && index < 0; ++i)
        if (std::strcmp(tools_[i]->description, description) == 0) index = i;
    if (index < 0) {
        auto* t = new APERTURE;
        std::memcpy(t->description, description, sizeof description);
        index = tools_.count();
        t->code = index + 1;
        tools_.insert(t, -1);
    }
    known_[key] = index;
    return index;
}

void DRILLDVC::pad_round(POINT p, int32_t, int32_t, int32_t hole_x, int32_t hole_y, int32_t colour) {
    hole(p, hole_x, hole_y, colour);
}

void DRILLDVC::pad_rect(POINT p, int32_t, int32_t, int32_t, int32_t, int32_t hole_x, int32_t hole_y,
                        int32_t colour) {
    hole(p, hole_x, hole_y, colour);
}

void DRILLDVC::pad_polygon(POINT p, const POLYGON&, int32_t hole_x, int32_t hole_y, int32_t colour) {
    hole(p, hole_x, hole_y, colour);
}

void DRILLDVC::bitmap(const POINT*, const void*, const BITMAPINFO*, int32_t) {}
