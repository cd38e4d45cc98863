#pragma once
// The short text a layout object carries for its reference or value: at most 30 characters,
// a placement, a justification code and a text style, read the right way up.
#include <cstdint>

#include "core/box.h"
#include "core/transform.h"
#include "output/textstyle.h"

class DVC;
class REGIONREADER;
class REGIONWRITER;
class STREAM;

class LABEL {
public:
    static constexpr int TEXT_MAX = 30;

    // Empty, the identity placement, centred (flags 0x0A), the stroke font.
    LABEL();
    LABEL(const char* label_text, const TEXTSTYLE& text_style);

    void set_text(const char* label_text);
    void set_placement(const TRANSFORM& t, uint8_t justification);
    void transform(const TRANSFORM& t, int keep_upright);
    BOX bounds() const;
    int hit_test(POINT p) const;
    void draw(DVC& device, int mode, int32_t colour, int32_t second_colour) const;
    void read_binary(STREAM& stream);
    void write_binary(STREAM& stream) const;
    int read_text(REGIONREADER& reader);
    void write_text(REGIONWRITER& writer) const;

    char text[TEXT_MAX + 1];
    TRANSFORM placement;
    uint8_t flags;    // justification code
    uint8_t reserved; // 0
    TEXTSTYLE style;
};
