#pragma once
// The token emitter: appends bit fields to the image under construction, writes a listing row
// for each, and keeps the image inside its size (program from the top, EEPROM data from the end).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bs1 {

class COMPILER;

// The image as a text of "0" and "1", eight characters a byte, most significant bit first.
using IMAGEBITS = std::string;

// Field types of gen: -n (1..16) raw field of n bits, and these.
enum GEN_TYPE {
    GEN_TOKEN = 0,
    GEN_VARIABLE = 1,
    GEN_CONSTANT = 2,
    GEN_CHARACTER = 3,
    GEN_ADDRESS = 5,
    GEN_VARNUM = 6
};

// The statement tokens of the interpreter: the first field of a statement's code.
enum class TOKENCODE : int {
    HIGH = 0,
    LOW = 1,
    INPUT = 2,
    OUTPUT = 3,
    TOGGLE = 4,
    REVERSE = 5,
    PWM = 6,
    POT = 7,
    PULSOUT = 8,
    PULSIN = 9,
    FOR = 10,
    READ = 11,
    WRITE = 12,
    LOOKDOWN = 13,
    GOSUB = 14,
    PAUSE = 15,
    RANDOM = 16,
    BUTTON = 17,
    SOUND = 18,
    SEROUT = 19,
    SERIN = 20,
    LET = 21,
    LOOKUP = 22,
    NEXT = 23,
    IF = 24,
    GOTO = 25,
    BRANCH = 26,
    RETURN = 27,
    NAP = 28,
    SLEEP = 29,
    DEBUG = 30,
    END = 31,
};

class EMITTER {
public:
    explicit EMITTER(COMPILER& c) : c_(c) {}

    void start_file(int image_size);
    void start_pass();
    void resize(int image_size);

    void gen(int type, long value, std::string_view meaning);
    // A statement's token, with the text the listing shows for it.
    void gen_token(TOKENCODE code, std::string_view meaning) {
        gen(GEN_TOKEN, static_cast<long>(code), meaning);
    }
    // The number of bits gen writes for a field (0 for an unknown type).
    static int field_length(int type, long value);
    void data_byte(int address, int value, std::string_view meaning);

    std::vector<uint8_t> image_bytes() const;
    int code_bytes() const { return (bit_pointer + 7) / 8; }
    int image_size() const { return static_cast<int>(bits.size() / 8); }

    IMAGEBITS bits;
    int bit_pointer = 0;
    int gosub_count = 0;
    std::vector<int> gosub_returns;
    int data_count = 0;
    bool overflow = false;
    bool reading_source = true;
    unsigned mask_low = 0, mask_high = 0, page_mask = 0;
    bool produced = false; // the current source line produced output

private:
    void store(const std::string& field);
    COMPILER& c_;
};

} // namespace bs1
