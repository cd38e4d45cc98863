#pragma once
// A free text graphic: a string of at most 255 characters with its own font, character size,
// justification and placement. Its colour is the pen colour of its graphic style.
#include "core/units.h"
#include "layout/gobject.h"
#include "output/textstyle.h"

class GTEXT : public GOBJECT {
public:
    static constexpr int32_t SIZE = 352;
    // The object size of a text with an empty string; each character adds one.
    static constexpr int32_t FIXED_SIZE = 97;
    static constexpr int FONT_SIZE = 34;
    static constexpr int TEXT_MAX = 255;
    // Justification bit of the texts of old libraries.
    static constexpr uint16_t OLD_LIBRARY = 0x1000;

    // What new texts start with, and what the text form changes after a new text is made.
    struct DEFAULTS {
        uint16_t justification = 0;
        int16_t text_flags = 0;
        int32_t height = 152400;
        int32_t width = 50 * LENGTH_MIL;
        char font[FONT_SIZE] = "Default Font";
    };
    static DEFAULTS defaults;

    // For the factories: the defaults, no string, object size 0.
    GTEXT();
    // The defaults at the placement; without a string the object size is 0 until the text
    // form has given it one.
    GTEXT(const TRANSFORM& at, const char* style_name, const char* string);

    GOBJECT* clone(int compact_copy) const override;
    BOX& bounds(BOX& out) const override;
    int hit_test(POINT p, int32_t& best) const override;
    int get_placement(TRANSFORM& out) const override;
    void transform(const TRANSFORM& t) override;
    void draw(const TRANSFORM& t, DVC& device, int32_t colour) const override;
    int edit_style() override;
    void write_binary(RECORDBUF& buffer) const override;
    void read_binary(RECORDBUF& reader) override;
    void read_legacy(RECORDBUF& reader) override;
    void scale(int32_t numerator, int32_t denominator) override;
    int read_text(REGIONREADER& file) override;
    void write_text(REGIONWRITER& file) const override;
    void make_drc_shapes(int shape_kind, LAYERSET layers, const TRANSFORM& t,
                         SHAPELIST& shapes) const override;

    // The string, cut to 255 characters; the object size follows it.
    void set_string(const char* string);
    void set_font(const char* name);
    // The text style of measuring and drawing: font, size, pen colour and text flags.
    TEXTSTYLE text_style() const;

    // The text form's two choice indices and the justification code they stand for
    // (horizontal: left, centre, right; vertical: top, middle, bottom).
    static uint16_t justification_of(int horizontal, int vertical);
    static void indices_of(uint16_t justification, int& horizontal, int& vertical);
    // After the text form: a new text with a string makes its settings the defaults; the
    // object size follows the string once the text has a size or a string.
    void finish_form(int was_new);

    TRANSFORM placement{0, 0, 0, 0};
    uint16_t justification = 0;
    int32_t height = 0;
    int32_t width = 0;
    char font[FONT_SIZE] = {};
    int16_t text_flags = 0;
    char text[TEXT_MAX + 1] = {};

private:
    void take_defaults();
};

// The full text form "text_edit" on the text: 1 when confirmed (the text then holds the edited
// values), else 0 with the text unchanged.
int run_text_edit_form(GTEXT& text);
