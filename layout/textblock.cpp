/*
 * Stores, measures and draws a text of several lines in which brace markup and the characters
 * inside it are hidden. lines_of splits the text into its visible lines, and extent and draw then
 * stack those lines one style height apart before the label's placement is applied. The label
 * carries the style, flags and placement, plus the text itself when it is short enough, so changes
 * to the text go through sync_label. In a stream the label record comes first, then the length,
 * then the characters of a text too long for the label.
 */
#include "layout/textblock.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/drawmode.h"
#include "core/exactmath.h"
#include "core/stream.h"
#include "core/textcursor.h"
#include "output/dvc.h"
#include "output/gstyle.h"

namespace {
// One line of the text: what shows, and whether it holds markup or hidden characters.
struct BLOCKLINE {
    std::string shown;
    bool hidden = false;
    // A truly blank line takes up a line's height, while a line with nothing but markup or hidden
    // characters takes none.
    bool measured() const { return !shown.empty() || !hidden; }
};

// There is always at least one line, and a final line end adds an empty one: "ab\n" gives "ab" and
// "".
std::vector<BLOCKLINE> lines_of(const char* text) {
    std::vector<BLOCKLINE> lines(1);
    const char* end = text + std::strlen(text);
    // The depth is not reset at a line end, so a group opened on one line goes on hiding
    // characters on the next.
    int depth = 0;
    for (const char* p = text; p < end;) {
        if (*p == '\n') {
            lines.emplace_back();
            ++p;
            continue;
        }
        if (*p == '\r' && p + 1 < end && p[1] == '\n') {
            ++p;
            continue;
        }
        const BRACEUNIT unit = brace_unit(p, end, true);
        if (unit.markup) {
            // A closing brace without an opening one leaves the depth at 0, so the text after it
            // still shows.
            depth = *p == '{' ? depth + 1 : std::max(depth - 1, 0);
            lines.back().hidden = true;
        } else if (depth > 0) {
            lines.back().hidden = true;
        } else {
            // A unit may be longer than one character. Only its first is shown, and the step below
            // passes over the whole unit.
            lines.back().shown += *p;
        }
        p += unit.length;
    }
    return lines;
}

bool any_hidden(const std::vector<BLOCKLINE>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const BLOCKLINE& l) { return l.hidden; });
}

// Offsets of many tall lines may pass the 32-bit range; boxes stop at its ends.
void shift(BOX& box, int64_t dy) {
    if (box.is_empty()) return;
    box.y1 = clamp32(box.y1 + dy);
    box.y2 = clamp32(box.y2 + dy);
}
} // namespace

TEXTBLOCK::TEXTBLOCK(const char* text, const TEXTSTYLE& style)
    : PROPERTYTEXT(nullptr), label(nullptr, style) {
    set(text);
}

TEXTBLOCK::TEXTBLOCK(const TEXTBLOCK& other) : PROPERTYTEXT(nullptr) {
    assign(other);
}

TEXTBLOCK& TEXTBLOCK::operator=(const TEXTBLOCK& other) {
    assign(other);
    return *this;
}

TEXTBLOCK::~TEXTBLOCK() = default;

void TEXTBLOCK::assign(const TEXTBLOCK& other) {
    if (this == &other) return;
    label = other.label;
    PROPERTYTEXT::assign(other);
}

void TEXTBLOCK::sync_label() {
    // A text too long for the label leaves the label without one; the full text stays in the
    // string.
    label.set_text(length() <= static_cast<size_t>(LABEL::TEXT_MAX) ? text() : nullptr);
}

void TEXTBLOCK::set(const char* text) {
    STRINGOBJ::set(text);
    sync_label();
}

char* TEXTBLOCK::reserve(size_t n) {
    char* storage = STRINGOBJ::reserve(n);
    sync_label();
    return storage;
}

BOX TEXTBLOCK::extent(int placeholder) const {
    BOX all;
    if (empty()) return all;
    const std::vector<BLOCKLINE> lines = lines_of(text());
    const bool top = (label.flags & 0x0C) == JUST_TOP;
    int64_t offset = 0;
    bool measured = false;
    for (const BLOCKLINE& line : lines) {
        if (!line.measured()) continue;
        BOX b;
        text_extent(b, label.style, label.flags, line.shown.c_str());
        // Lines go down from the anchor for top justification and up otherwise. With a height of
        // 100, three lines are moved by 0, -100 and -200, or by 0, 100 and 200.
        shift(b, top ? -offset : offset);
        all.unite(b);
        offset += label.style.height;
        measured = true;
    }
    if (!measured && placeholder && any_hidden(lines))
        text_extent(all, label.style, label.flags, PLACEHOLDER);
    // The lines are stacked in the text's own axes, so the rotation and mirroring must come last.
    all.transform(label.placement);
    return all;
}

void TEXTBLOCK::draw(DVC& device, int mode, int32_t colour) const {
    if (empty()) return;
    const int m = mode & DRAW_MODE_MASK;
    // The box includes the placeholder's extent, so a block with only hidden text is covered as
    // well.
    if (m == DRAW_ERASE || m == DRAW_FIXED) {
        const int32_t fill = m == DRAW_FIXED && device.background >= 0 ? colour ^ device.background : colour;
        device.fill_world_box(extent(1), fill);
        return;
    }
    if (m == DRAW_OUTLINE_VIEW) {
        GSTYLE outline;
        outline.init_line(label.style.colour, 0);
        device.draw_box(extent(1), outline, 0);
        return;
    }
    const std::vector<BLOCKLINE> lines = lines_of(text());
    const bool top = (label.flags & 0x0C) == JUST_TOP;
    const auto draw_line = [&](const char* shown, int64_t dy) {
        // The offset is applied before the placement, so the lines of a rotated block stay stacked
        // along its own axis.
        POINT at{0, clamp32(dy)};
        at.transform(label.placement);
        TEXTPLACEMENT tp;
        tp.x = at.x;
        tp.y = at.y;
        tp.rotation = label.placement.rotation;
        tp.mirror = label.placement.mirror_flags;
        tp.justification = label.flags;
        tp.text = shown;
        tp.style = &label.style;
        tp.colour = colour;
        device.draw_text(tp);
    };
    bool drawn = false;
    int64_t offset = 0;
    if (top) {
        for (const BLOCKLINE& line : lines) {
            if (!line.measured()) continue;
            if (!line.shown.empty()) {
                draw_line(line.shown.c_str(), -offset);
                drawn = true;
            }
            offset += label.style.height;
        }
    } else {
        // From the last line upwards, so that the lowest lines stay at the anchor; the first
        // empty line met (the one after a final line end) takes no room.
        bool empty_met = false;
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (!line->measured()) continue;
            // For "a\nb\n" the empty last line is skipped, b is drawn at the anchor and a one
            // height above it.
            if (line->shown.empty() && !empty_met) {
                empty_met = true;
                continue;
            }
            if (!line->shown.empty()) {
                draw_line(line->shown.c_str(), offset);
                drawn = true;
            }
            offset += label.style.height;
        }
    }
    // The placeholder keeps a block with no visible text findable on the screen; other devices
    // draw nothing for it.
    if (!drawn && any_hidden(lines) && device.is_screen()) draw_line(PLACEHOLDER, 0);
}

int TEXTBLOCK::read_binary(STREAM& stream, int32_t inline_limit) {
    if (!label.read_binary(stream)) return 0;
    int32_t n = 0;
    if (!stream_read_int32(stream, &n) || n < 0) return 0;
    // The limit must match the one the data was written with, because it decides whether
    // characters follow the length. write_binary puts every text of up to TEXT_MAX characters in
    // the label record.
    if (inline_limit > LABEL::TEXT_MAX) inline_limit = LABEL::TEXT_MAX;
    if (n <= inline_limit) {
        // set() rewrites the label's own text through sync_label, so it works from a copy, which
        // then restores the label as it was read.
        const LABEL kept = label;
        set(kept.text);
        label = kept;
        return 1;
    }
    // The characters are read in pieces, so a damaged length costs no more memory than the
    // data that is really there.
    std::string characters;
    while (static_cast<int32_t>(characters.size()) < n) {
        char piece[4096];
        // A length of 5000 is read as 4096 and then 904 characters.
        const int want =
            static_cast<int>(std::min<int64_t>(sizeof piece, n - static_cast<int64_t>(characters.size())));
        if (stream.read(piece, want) != want) return 0;
        characters.append(piece, static_cast<size_t>(want));
    }
    set(characters.c_str());
    return 1;
}

int TEXTBLOCK::write_binary(STREAM& stream) const {
    const auto n = static_cast<int32_t>(length());
    LABEL record = label;
    // The text is dropped from a copy of the label, so writing leaves the block itself unchanged.
    record.set_text(n <= LABEL::TEXT_MAX ? text() : nullptr);
    if (!record.write_binary(stream) || !stream_write_int32(stream, n)) return 0;
    return n <= LABEL::TEXT_MAX || stream.write(text(), n) == n;
}
