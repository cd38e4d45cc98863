/*
 * Builds the image as a string of "0" and "1" characters, with a listing row for each field or
 * data byte. Code grows upward from bit 0 through gen and store, while data_byte fills bytes
 * downward from the end, and each side checks that it does not run into the other. The first clash
 * sets overflow, after which nothing more is stored in that pass. start_file sizes the string for
 * a file; start_pass resets the counters but leaves the bits to be overwritten.
 */
#include "bs1/emitter.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

namespace bs1 {

namespace {
// Watched by the safety analysis: they hold the module's GOSUB return information.
bool watched(long var) {
    return var == 46 || var == 47 || var == 62;
}

// Picks the smallest of four widths: 12 takes 4 bits, 200 takes 8 and 300 takes 16. Callers mask
// the value to 16 bits first.
int constant_bits(unsigned v) {
    if (v <= 1) return 1;
    if (v <= 15) return 4;
    if (v <= 255) return 8;
    return 16;
}
} // namespace

void EMITTER::start_file(int image_size) {
    bits.assign(static_cast<size_t>(image_size) * 8, '0');
}

void EMITTER::resize(int image_size) {
    bits.resize(static_cast<size_t>(image_size) * 8, '0');
}

void EMITTER::start_pass() {
    bit_pointer = 0;
    gosub_count = 0;
    gosub_returns.clear();
    data_count = 0;
    overflow = false;
    reading_source = true;
    mask_low = mask_high = page_mask = 0;
    produced = false;
}

// These lengths have to agree with the fields gen builds. A constant 200 takes 3 + 8 = 11 bits;
// variable -16 takes 11 and -17 takes 19.
int EMITTER::field_length(int type, long value) {
    if (type >= -16 && type <= -1) return -type;
    switch (type) {
    case GEN_TOKEN:
        return 5;
    case GEN_VARIABLE:
        if (value >= 0) return 7;
        return (-value - 1) <= 15 ? 11 : 19;
    case GEN_CONSTANT:
        return 3 + constant_bits(static_cast<unsigned>(value) & 0xFFFF);
    case GEN_ADDRESS:
        return 11;
    case GEN_VARNUM:
        return 6;
    default:
        return 0;
    }
}

void EMITTER::gen(int type, long value, std::string_view meaning_in) {
    if (c_.reporter.suppress) return;
    std::string meaning(meaning_in);
    if (type == GEN_CHARACTER) {
        std::string chars = unquote(meaning);
        long v = 0;
        if (chars.size() == 1) v = static_cast<unsigned char>(chars[0]);
        // Two characters form one number, the first in the high byte: AB gives 65 * 256 + 66 =
        // 16706. An empty text gives 0.
        if (chars.size() >= 2)
            v = static_cast<unsigned char>(chars[0]) * 256 + static_cast<unsigned char>(chars[1]);
        gen(GEN_CONSTANT, v, meaning);
        return;
    }
    std::string row = position_text(bit_pointer) + "    ";
    std::string field, shown;
    const bool pass2 = c_.pass == 2;
    if (type >= -16 && type <= -1) {
        int n = -type;
        // Only the low n bits are kept, so 300 in an 8-bit field becomes 44.
        unsigned long v = static_cast<unsigned long>(value) & ((1UL << n) - 1);
        field = bin_digits(v, n);
        shown = field;
        if (type <= -2 && meaning.empty()) {
            if (v < 10)
                meaning = std::to_string(v);
            else if (v < 256)
                meaning = "$" + hex_digits(v, 2) + " / " + std::to_string(v);
            else
                meaning = "$" + hex_digits(v, 4) + " / " + std::to_string(v);
        }
    } else if (type == GEN_TOKEN) {
        unsigned v = static_cast<unsigned>(value) & 31;
        field = bin_digits(v, 5);
        shown = field;
        // The masks note which tokens were used, 16 to each: token 20 sets bit 4 of mask_high.
        if (v < 16)
            mask_low |= 1u << v;
        else
            mask_high |= 1u << (v - 16);
        if (pass2) c_.safety.statement_start(bit_pointer);
    } else if (type == GEN_VARIABLE) {
        if (value >= 0) {
            field = "0" + bin_digits(static_cast<unsigned>(value), 6);
            shown = "0 " + field.substr(1);
            if (pass2 && watched(value)) c_.safety.variable_use(bit_pointer, static_cast<int>(value));
        } else {
            // Negative values carry a number as -value - 1, so -5 means 4 and is written as "110"
            // and 00000100.
            unsigned long cc = static_cast<unsigned long>(-value - 1);
            if (cc <= 15) {
                field = "110" + bin_digits(cc, 8);
                shown = "1 10 " + field.substr(3);
            } else {
                field = "111" + bin_digits(cc & 255, 16);
                shown = "1 11 " + field.substr(3);
            }
        }
        meaning = lower_case(meaning);
    } else if (type == GEN_CONSTANT) {
        unsigned v = static_cast<unsigned>(value) & 0xFFFF;
        int n = constant_bits(v);
        // The two size bits tell how many value bits follow: 200 becomes "1", "10", "11001000".
        std::string size = n == 1 ? "00" : n == 4 ? "01" : n == 8 ? "10" : "11";
        field = "1" + size + bin_digits(v, n);
        shown = "1 " + size + " " + bin_digits(v, n);
    } else if (type == GEN_ADDRESS) {
        unsigned v = static_cast<unsigned>(value) & 2047;
        field = bin_digits(v, 11);
        // Shown as byte and bit within it: 403 is 50 * 8 + 3, so "00110010 011".
        shown = field.substr(0, 8) + " " + field.substr(8);
        // The header fills the first 19 bits, so a code address in pass 2 cannot be below 16 and
        // such a value means a page.
        if (pass2 && v < 16) {
            meaning = "PAGE " + std::to_string(v);
            page_mask |= 1u << v;
        } else {
            meaning = position_text(static_cast<int>(v)) + meaning;
        }
    } else if (type == GEN_VARNUM) {
        field = bin_digits(static_cast<unsigned long>(value) & 63, 6);
        shown = field;
        if (pass2 && watched(value)) c_.safety.variable_use(bit_pointer, static_cast<int>(value));
    } else {
        c_.reporter.report(std::string(msg::unknown_gen) + std::to_string(type) + ",...," + meaning +
                           ") type");
        return;
    }
    row += shown;
    if (!trim(meaning).empty()) {
        pad_to(row, limit::meaning_column);
        row += meaning;
    }
    c_.listing.token_row(row);
    store(field);
}

void EMITTER::store(const std::string& field) {
    const int length = static_cast<int>(field.size());
    if (!overflow) {
        // With 256 bytes, 10 data bytes and 3 GOSUBs still to get table entries, code may reach
        // bit 2048 - 80 - 33 = 1935.
        int limit_bits = 8 * image_size() - 8 * data_count;
        if (reading_source) limit_bits -= 11 * gosub_count;
        if (bit_pointer + length > limit_bits) {
            c_.reporter.report(msg::too_big_image);
            overflow = true;
        } else {
            bits.replace(static_cast<size_t>(bit_pointer), field.size(), field);
        }
    }
    // Moves on even after an overflow, so positions and the total length are still counted.
    bit_pointer += length;
    produced = true;
}

void EMITTER::data_byte(int address, int value, std::string_view meaning) {
    if (c_.reporter.suppress) return;
    const int last = image_size() - 1;
    if (address > last) {
        c_.reporter.report_text(msg::eeprom_address, "Address=" + std::to_string(address));
        return;
    }
    // Counts up to the highest address, gaps included: a single byte at address 9 makes it 10.
    if (address + 1 > data_count) data_count = address + 1;
    // Address 0 is the last byte of the image; in 256 bytes, address 10 lands at index 245.
    const int index = last - address;
    std::string byte = bin_digits(static_cast<unsigned>(value) & 255, 8);
    std::string row = hex_min(static_cast<unsigned>(index), 2) + ":0    " + byte;
    if (!trim(meaning).empty()) {
        pad_to(row, limit::meaning_column);
        row += meaning;
    }
    c_.listing.token_row(row);
    produced = true;
    if (overflow) return;
    if (8 * index >= bit_pointer + 11 * gosub_count) {
        bits.replace(static_cast<size_t>(index) * 8, 8, byte);
    } else {
        c_.reporter.report(msg::too_big_image);
        overflow = true;
    }
}

std::vector<uint8_t> EMITTER::image_bytes() const {
    std::vector<uint8_t> out(bits.size() / 8);
    for (size_t k = 0; k < out.size(); ++k) {
        unsigned v = 0;
        for (size_t b = 0; b < 8; ++b)
            v = (v << 1) | (bits[8 * k + b] == '1' ? 1u : 0u);
        out[k] = static_cast<uint8_t>(v);
    }
    return out;
}

} // namespace bs1
