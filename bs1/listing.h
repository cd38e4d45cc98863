#pragma once
// The listing file: the head of each pass, the token table rows (written by the emitter, the
// reporter and the statements), and the closing sections with the image files.
#include <string>
#include <string_view>

namespace bs1 {

class COMPILER;

class LISTING {
public:
    explicit LISTING(COMPILER& c) : c_(c) {}

    void begin();                  // each pass writes the listing anew
    void line(std::string_view s); // a whole row (an open row is ended first)
    void text(std::string_view s); // appends to the open row
    void end_row();
    void at_source_column(std::string_view s); // a row holding this text from column 49
    // A row of the token table: the line's pending source text joins the first one.
    void token_row(std::string row);

    void set_pending(std::string text) { pending_ = std::move(text); }
    bool has_pending() const { return !pending_.empty(); }
    void flush_pending(); // the pending source text alone from column 49 (on the open row)

    void write_head();
    void write_sections(); // the closing sections; in a clean pass 2 also the image files
    std::string not_optimised_reason() const;

    const std::string& contents() const { return text_; }
    bool save(); // writes the listing file

    // The values of the code signature.
    struct SIGNATURE {
        unsigned checksum, mask_high, mask_low, pages, flags;
    };
    SIGNATURE signature() const;
    int free_percent() const;

private:
    void section(std::string_view title);
    void symbol_lines(int from, int to);
    void write_image_files();

    COMPILER& c_;
    std::string text_;
    std::string row_;
    bool row_open_ = false;
    std::string pending_;
};

} // namespace bs1
