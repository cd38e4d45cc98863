#pragma once
// The short text a layout object carries for its reference or value: at most 30 characters,
// a placement, a justification code and a text style, read the right way up.
#include <cstdint>

#include "core/box.h"
#include "core/layerset.h"
#include "core/transform.h"
#include "output/textstyle.h"

class DVC;
class REGIONREADER;
class REGIONWRITER;
class SHAPELIST;
class STREAM;

class LABEL {
public:
    static constexpr int TEXT_MAX = 30;
    // Flags byte of a new label: centred, middle.
    static constexpr uint8_t CENTRED = 0x0A;
    // First byte of a label record (any other first byte is the length of an old one).
    static constexpr int RECORD_MARK = 255;

    // Empty, the identity placement, centred (flags 0x0A), the stroke font.
    LABEL();
    LABEL(const char* label_text, const TEXTSTYLE& text_style);

    // At most 30 characters; null gives the empty text.
    void set_text(const char* label_text);
    // From the identity placement and the justification, transformed keeping upright.
    void set_placement(const TRANSFORM& t, uint8_t justification);
    // With keep_upright a label whose reading direction the transform turns over is turned
    // by a half turn more, its justification mirrored, so it never reads upside down.
    void transform(const TRANSFORM& t, int keep_upright);
    // The placed text box; empty for an invisible label.
    BOX bounds() const;
    int hit_test(POINT p) const;
    // Mode 1 fills the text box in the colour, mode 2 in the colour exclusive-or the device's
    // background; mode 3 draws nothing; other modes draw the text when its characters show.
    void draw(DVC& device, int mode, int32_t colour, int32_t second_colour) const;
    // The record: 1 when it was whole (the old form without the leading 255 is read too).
    int read_binary(STREAM& stream);
    int write_binary(STREAM& stream) const;
    // The region-file form: quoted text, placement, width, height and flags. 1 when whole.
    int read_text(REGIONREADER& reader);
    void write_text(REGIONWRITER& writer) const;

    bool is_visible() const { return style.is_visible(); }
    // A visible label's text box under its placement, a filled SHAPE_GRAPHIC rectangle on the
    // layers.
    void add_clearance_shapes(LAYERSET layers, SHAPELIST& shapes) const;
    // The box of the text in label coordinates ("$" marks, "$$" is one dollar sign).
    BOX text_box() const;

    char text[TEXT_MAX + 1];
    TRANSFORM placement;
    uint8_t flags;    // justification code
    uint8_t reserved; // 0
    TEXTSTYLE style;
};
