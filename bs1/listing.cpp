/*
 * Builds the compiler's listing as one string in memory and writes it, and the image files,
 * through the host. Rows either go out whole through line() or grow piece by piece in row_ until
 * end_row() closes them. Source text waits in pending_ until the first token row takes it along or
 * flush_pending() writes it without one. A pass runs from begin() through the head and the token
 * rows to the closing sections, and save() comes last.
 */
#include "bs1/listing.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

void LISTING::begin() {
    text_.clear();
    row_.clear();
    row_open_ = false;
    pending_.clear();
}

// The flag decides, not the length of row_, so a row opened with no characters still comes out as
// a blank line.
void LISTING::end_row() {
    if (!row_open_) return;
    text_ += row_ + "\n";
    row_.clear();
    row_open_ = false;
}

// Closing the open row first keeps the rows in order. That also clears row_, so s must not be a
// view of row_.
void LISTING::line(std::string_view s) {
    end_row();
    text_ += s;
    text_ += "\n";
}

void LISTING::text(std::string_view s) {
    row_ += s;
    row_open_ = true;
}

void LISTING::at_source_column(std::string_view s) {
    std::string row;
    pad_to(row, limit::pending_column);
    line(row + std::string(s));
}

// pending_ is emptied once used, so a source line that yields three token rows shows its text
// beside the first only.
void LISTING::token_row(std::string row) {
    if (!pending_.empty()) {
        pad_to(row, limit::pending_column);
        row += pending_;
        pending_.clear();
    }
    line(row);
}

void LISTING::flush_pending() {
    if (pending_.empty()) return;
    std::string row = row_open_ ? row_ : std::string();
    // The open row is already copied and must be dropped here, or the end_row() inside line()
    // would write it a second time.
    row_.clear();
    row_open_ = false;
    pad_to(row, limit::pending_column);
    row += pending_;
    pending_.clear();
    line(row);
}

std::string LISTING::not_optimised_reason() const {
    // The /CHECK text is simply what remains when /STRICT is off, so ask for a reason only when
    // c_.not_optimised is set, as both calls here do.
    std::string_view why = c_.sw.strict && c_.sw.check ? text::not_optimised_both
                           : c_.sw.strict              ? text::not_optimised_strict
                                                       : text::not_optimised_check;
    return std::string(text::not_optimised) + std::string(why);
}

void LISTING::write_head() {
    line("");
    std::string using_line = "Compiled using " + std::string(text::banner);
    line(using_line);
    line(std::string(using_line.size(), '='));
    line("");
    line("Source File : " + c_.display_dir + c_.name);
    line("");
    line("Command was : " + c_.program_name + " " + trim(c_.command_line));
    line("");
    line("Compiled at : " + c_.date + " " + c_.time);
    line("");
    line("");
    line("Source Code");
    line("===========");
    // begin() discards the pass 1 rows, so this warning stays only in a listing that got no
    // further than pass 1.
    if (c_.pass == 1) {
        line("");
        line(text::listing_warning);
    }
    if (c_.not_optimised) {
        line("");
        line(not_optimised_reason());
    }
    line("");
    line(text::table_head);
    line(text::table_rule);
    line("");
}

void LISTING::section(std::string_view title) {
    line("");
    line("");
    line(title);
    line(std::string(title.size(), '='));
    line("");
}

// Lists the symbols from "from" up to but not including "to"; an empty range prints "None".
void LISTING::symbol_lines(int from, int to) {
    const auto& symbols = c_.tables.symbols;
    size_t longest = 7;
    for (int i = from; i < to; ++i)
        longest = std::max(longest, symbols[static_cast<size_t>(i)].name.size());
    // Moves the text column to the next multiple of 8 past the longest name, which leaves at least
    // one blank. A longest name of 7 pads to 8, one of 8 pads to 16.
    const size_t column = 8 * (longest / 8 + 1) + 1;
    for (int i = from; i < to; ++i) {
        std::string row = symbols[static_cast<size_t>(i)].name;
        pad_to(row, column - 1);
        line(row + symbols[static_cast<size_t>(i)].text);
    }
    if (from >= to) line("None");
}

LISTING::SIGNATURE LISTING::signature() const {
    SIGNATURE s{};
    unsigned sum = 0, x = 0;
    for (uint8_t b : c_.emitter.image_bytes()) {
        // The sum is kept to one byte and later becomes the high byte, with the exclusive-or as
        // the low byte. The bytes F0 and 20 give sum 10 and x D0, so the checksum is 10D0.
        sum = (sum + b) & 255;
        x ^= b;
    }
    s.checksum = sum << 8 | x;
    s.mask_high = c_.emitter.mask_high;
    s.mask_low = c_.emitter.mask_low;
    s.pages = c_.emitter.page_mask;
    unsigned flags = 0;
    if (c_.sw.enhanced) flags |= 0x8000;
    if (c_.sw.strict) flags |= 0x4000;
    if (c_.sw.letfor) flags |= 0x2000;
    // 0x80 tells page 0 from no page at all, which is negative. Page 3 gives 0x380; pages up to 15
    // stay within bits 8 to 11, below the switch flags.
    if (c_.page >= 0) flags |= 0x80 + static_cast<unsigned>(c_.page) * 256;
    bool ram_values = false;
    for (int v : c_.ram_values)
        ram_values |= v >= 0;
    if (ram_values) flags |= 4;
    if (c_.rtc_used) flags |= 2;
    if (c_.ram_used) flags |= 1;
    s.flags = flags;
    return s;
}

namespace {
// A share of the image in whole percent, rounded to the closest.
int percent(int count, int size) {
    if (count == 0 || size <= 0) return 0;
    // Mirrors the positive case, because integer division cuts towards zero and would round
    // negative shares differently.
    if (count < 0) return -percent(-count, size);
    // Adding half the divisor before dividing rounds to the closest: 2 of 256 is (400 + 256) / 512
    // = 1, while 1 of 256 gives 0.
    return (count * 200 + size) / (2 * size);
}

std::string bytes_text(int n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

std::string width3(int n) {
    std::string s = std::to_string(n);
    while (s.size() < 3)
        s = " " + s;
    return s;
}
} // namespace

// Turns negative when code and data together exceed the image size.
int LISTING::free_percent() const {
    const int size = c_.emitter.image_size();
    return percent(size - c_.emitter.code_bytes() - c_.emitter.data_count, size);
}

void LISTING::write_sections() {
    section("Code Signature");
    SIGNATURE s = signature();
    line(hex_digits(s.checksum, 4) + " " + hex_digits(s.mask_high, 4) + " " + hex_digits(s.mask_low, 4) +
         " " + hex_digits(s.pages, 4) + " " + hex_digits(s.flags, 4));

    // The predefined symbols must stand first in the table, since this one count splits it into
    // the two sections.
    const int predefined = c_.tables.predefined_count;
    const int all = static_cast<int>(c_.tables.symbols.size());
    section("Compiler Defined Symbols");
    symbol_lines(0, predefined);
    section("User Defined Symbols");
    symbol_lines(predefined, all);

    section("Statement Labels Used");
    for (auto& l : c_.tables.labels)
        line(position_text(l.address) + "    " + l.name);
    if (c_.tables.labels.empty()) line("None");

    section("DEBUG Statement Variables");
    for (auto& d : c_.debugs)
        line(position_text(d.address) + "    " + d.text);
    if (c_.debugs.empty()) line("None");

    bool ram_values = false;
    for (int v : c_.ram_values)
        ram_values |= v >= 0;
    // With nothing predefined the whole section is left out, unlike the lists above, which print
    // "None".
    if (ram_values) {
        // Sixteen bytes a row; "--" is a byte that is not predefined.
        section("Predefined RAM Values");
        for (int row = 0; row < limit::ram_size / 16; ++row) {
            std::string r = hex_digits(static_cast<unsigned>(row), 1) + "0 :";
            for (int k = 0; k < 16; ++k) {
                int v = c_.ram_values[static_cast<size_t>(row * 16 + k)];
                r += v >= 0 ? " " + hex_digits(static_cast<unsigned>(v), 2) : std::string(" --");
            }
            line(r);
        }
    }

    section("Compiled Image");
    line("Compiled Image File : " + c_.host.current_directory() + c_.image_name);
    line("");
    std::vector<uint8_t> bytes = c_.emitter.image_bytes();
    for (size_t row = 0; row * 16 < bytes.size(); ++row) {
        // The row number as one hexadecimal digit and "0": 00, 10, ... F0.
        std::string r = hex_digits(row, 1) + "0 :";
        for (size_t k = row * 16; k < row * 16 + 16 && k < bytes.size(); ++k)
            r += " " + hex_digits(bytes[k], 2);
        line(r);
    }
    line("");
    const int size = c_.emitter.image_size();
    const int code = c_.emitter.code_bytes(), data = c_.emitter.data_count;
    const int free = size - code - data;
    const int free_pc = percent(free, size);
    const bool data_larger = data >= code;
    const int larger_pc = percent(data_larger ? data : code, size);
    // The smaller part takes the remainder so that the three shares add up to 100. With 3 bytes of
    // code, 1 of data and 252 free, free is 98 and code 1, so data shows 1; rounded by itself it
    // would be 0 and the sum 99.
    const int other_pc = 100 - free_pc - larger_pc;
    const int code_pc = data_larger ? other_pc : larger_pc;
    const int data_pc = data_larger ? larger_pc : other_pc;
    line("Code space : " + width3(code_pc) + "% / " + bytes_text(code));
    line("Data space : " + width3(data_pc) + "% / " + bytes_text(data));
    line("Free space : " + width3(free_pc) + "% / " + bytes_text(free));

    // Image files are written only from the final pass and only without errors, so a failed
    // compilation leaves earlier ones untouched.
    if (c_.pass == 2 && c_.reporter.errors == 0) {
        if (c_.not_optimised) c_.console() << "Warning : " << not_optimised_reason() << "\n\n";
        write_image_files();
    }
}

namespace {
// Low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 255);
    out += static_cast<char>((v >> 8) & 255);
}

// Cuts before it pads, so a field has exactly its width and the fields after it keep their
// offsets.
std::string fixed(std::string_view s, size_t width, bool right = false) {
    std::string out(s.substr(0, width));
    if (right)
        while (out.size() < width)
            out = " " + out;
    pad_to(out, width);
    return out;
}
} // namespace

void LISTING::write_image_files() {
    std::vector<uint8_t> bytes = c_.emitter.image_bytes();
    std::string image(bytes.begin(), bytes.end());
    auto write = [&](const std::string& file, const std::string& data) {
        // A failed write ends the run through STOP, so files due after it are not attempted.
        if (!c_.host.write_file(file, data)) {
            c_.console() << msg::cannot_write << file << "\n";
            throw STOP{1};
        }
    };
    if (!c_.sw.enhanced) {
        write(c_.image_name, image);
        write(std::string(text::code_obj), image);
        return;
    }
    // The /ENHANCED object file, field by field.
    std::string out;
    out += fixed(text::enhanced_id, 16);
    out += fixed(text::enhanced_contact, 16);
    out += fixed(c_.base, 8);
    out += fixed(std::to_string(bytes.size()), 4, true);
    std::string version(text::version);
    // text::version must contain a dot: "2.01" becomes " 2" and "01", two characters each.
    size_t dot = version.find('.');
    out += fixed(version.substr(0, dot), 2, true);
    out += fixed(version.substr(dot + 1, 2), 2);
    out += fixed(text::original_version, 16);
    out += image;
    out += '\x01';
    out += '\x05';
    SIGNATURE s = signature();
    for (unsigned v : {s.checksum, s.mask_high, s.mask_low, s.pages, s.flags})
        put16(out, v);
    out += '\x02';
    out += fixed(c_.date, 10);
    out += fixed(c_.time, 8);
    out += '\x03';
    // The count has a single byte, which is why limit::max_debug_records is 255; 256 records would
    // be stored as 0.
    out += static_cast<char>(c_.debugs.size() & 255);
    for (auto& d : c_.debugs) {
        // Drops the first five characters, the length of the word DEBUG, and keeps the trimmed
        // rest. The length written before the text lets a reader step to the next record.
        std::string t = d.text.size() > 5 ? trim(d.text.substr(5)) : std::string();
        put16(out, static_cast<unsigned>(d.address));
        put16(out, static_cast<unsigned>(t.size()));
        out += t;
    }
    // Predefined RAM: mark 4, the count of bytes, then address and value of each.
    std::string ram;
    unsigned count = 0;
    for (int a = 0; a < limit::ram_size; ++a) {
        int v = c_.ram_values[static_cast<size_t>(a)];
        if (v < 0) continue;
        ram += static_cast<char>(a);
        ram += static_cast<char>(v);
        ++count;
    }
    // Mark 4 appears only if at least one RAM byte is predefined, so a reader must expect the
    // closing zero in its place.
    if (count) {
        out += '\x04';
        put16(out, count);
        out += ram;
    }
    // Appended as a character, this really adds one zero byte; a string literal would end at the
    // zero and add nothing.
    out += '\0';
    write(c_.image_name, out);
}

// An open row is closed so that it is not lost, but text still in pending_ is not written. The
// result is true or STOP is thrown; false is not returned.
bool LISTING::save() {
    end_row();
    if (c_.host.write_file(c_.listing_name, text_)) return true;
    c_.console() << msg::cannot_write << c_.listing_name << "\n";
    throw STOP{1};
}

} // namespace bs1
