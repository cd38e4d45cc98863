#pragma once
// The text of a script block: a property text of any length whose lines are drawn with a
// label's placement, justification and style. Text between single braces is hidden markup
// (a doubled brace stands for one brace). A text of at most 30 characters travels inside the
// label's record; a longer one follows it.
#include <cstdint>

#include "core/box.h"
#include "core/propertytext.h"
#include "layout/label.h"

class DVC;
class STREAM;

class TEXTBLOCK : public PROPERTYTEXT {
public:
    // What stands for a block whose text is all markup.
    static constexpr const char* PLACEHOLDER = "<TEXT>";

    TEXTBLOCK(const char* text, const TEXTSTYLE& style);
    TEXTBLOCK(const TEXTBLOCK& other);
    TEXTBLOCK& operator=(const TEXTBLOCK& other);
    ~TEXTBLOCK() override;

    // The text, the current section and the label.
    void assign(const TEXTBLOCK& other);
    using PROPERTYTEXT::set;
    void set(const char* text) override;
    char* reserve(size_t n) override;
    void set_text(const char* text) { set(text); }

    // The box of the lines that show, placed by the label; with placeholder set, a text of
    // markup only takes the box of "<TEXT>".
    BOX extent(int placeholder) const;
    void draw(DVC& device, int mode, int32_t colour) const;
    // The label record, an int32 length and, when the length exceeds the inline limit (30 in
    // layout files from format 504 on, 15 before), the characters. 1 when whole.
    int read_binary(STREAM& stream, int32_t inline_limit);
    int write_binary(STREAM& stream) const;

    LABEL label;

private:
    void sync_label();
};
