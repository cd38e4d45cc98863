// The text readers over arbitrary input: the scanner, property text, the expression
// evaluator, record buffers, and lengths written and read back. None may crash, hang or read
// out of bounds, and a few results are checked as they must hold for any input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/errortrap.h"
#include "core/expression.h"
#include "core/namevaluelist.h"
#include "core/numformat.h"
#include "core/propertytext.h"
#include "core/recordbuf.h"
#include "core/scanner.h"
#include "core/stringobj.h"

namespace {

// Lets the text choose its own readers: the byte at the cursor, modulo 9, picks the next one. '-'
// is 45 and goes to scan_coord, '1' is 49 and goes to scan_colour. The cast to unsigned char
// matters, as a negative char would give a negative remainder and land in default.
void scan_all(const char* text) {
    char buf[16];
    std::string big;
    for (const char* p = text; *p;) {
        const char* before = p;
        int32_t i;
        uint32_t u;
        double d;
        switch (static_cast<unsigned char>(*p) % 9) {
        case 0:
            scan_coord(p, i, 2540, 1);
            break;
        case 1:
            scan_real(p, d, '.');
            break;
        case 2:
            scan_double(p, d);
            break;
        case 3:
            scan_number(p, i);
            break;
        case 4:
            scan_colour(p, u);
            break;
        case 5:
            scan_token(p, buf, ",;", sizeof buf - 1);
            break;
        case 6:
            scan_name_to(p, buf, sizeof buf, '=');
            break;
        case 7:
            scan_identifier(p, buf);
            break;
        default:
            scan_token_unbounded(p, big, ",");
            break;
        }
        // Guarantees an end: a reader that refuses its input may leave p where it was, and the
        // same byte would pick the same reader again.
        if (p == before) ++p; // nothing read: step on
    }
}

// Runs the input in two roles: as a whole property text in p, where only survival counts, and as a
// single value set into the known text q, where the result is checked.
void property_text(const char* text) {
    PROPERTYTEXT p(text);
    NAMEVALUELIST list;
    p.get("COMPONENT", "KEY");
    p.get(nullptr, "A");
    p.load_section("COMPONENT", list, 0, 1);
    list.load_section(p, "COMPONENT");
    p.section_text("COMPONENT", 1);
    // Whatever the value, setting a key makes it readable again, and adds no section.
    std::string value(text, std::strlen(text) > 200 ? 200 : std::strlen(text));
    // Builds what get should return: each line end becomes one space, with "\r\n" counted once, so
    // "a\r\nb\nc" gives "a b c".
    std::string expected;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
        expected.push_back(value[i] == '\r' || value[i] == '\n' ? ' ' : value[i]);
    }
    // An empty expected switches off the comparison below, which then asks only that the key
    // exists.
    if (expected.find_first_of("{}") != std::string::npos) expected.clear(); // braces are markup
    PROPERTYTEXT q("*S\nA=1\n*T\nB=2\n");
    q.set("S", "K", value.c_str());
    auto back = q.get("S", "K");
    if (!back || (!expected.empty() && *back != expected)) __builtin_trap();
    // Section T is the control: a value such as "x\n*T\nB=9" must stay inside K and leave B at 2.
    if (q.get("T", "B").value_or("") != "2") __builtin_trap();
    p.set("COMPONENT", "KEY", value.c_str(), PROPERTYTEXT::KEEP_WRAPPING);
    p.remove(nullptr, "A");
    p.replace_section("X", text);
}

// The same bytes serve as the packed record and as the list of operations on it. With 3 and 200 in
// front, the first step is take(200), and the second, as 200 % 4 is 0, unpacks a string.
void record_block(const uint8_t* data, size_t size) {
    RECORDBUF buf;
    if (!buf.from_packed(data, size, size % 2)) return;
    trap_run([&] {
        STRINGOBJ s;
        // At most 32 steps, so the loop ends even if a step consumes nothing.
        for (size_t i = 0; i < 32 && buf.remaining() > 0; ++i) {
            switch (data[i % size] % 4) {
            case 0:
                s.unpack(buf);
                break;
            case 1:
                buf.take(-1);
                break;
            case 2:
                buf.take_int32();
                break;
            default:
                buf.take(data[(i + 1) % size]);
                break;
            }
        }
    });
}

// Writes a length as text in a chosen unit and traps unless reading it back gives exactly the same
// value. It uses nine bytes: four for the value, four for the scale, one for the unit.
void length_round_trip(const uint8_t* data, size_t size) {
    if (size < 9) return;
    int32_t value, scale;
    std::memcpy(&value, data, 4);
    std::memcpy(&scale, data + 4, 4);
    static const int32_t units[] = {0, 1, 100, 2540, 100000, 1000000, 2540000, 30480000, 91440000, 100000000};
    // Goes through unsigned so the remainder can't be negative; the scale ends up in 1 to 100000.
    // Raw -1 becomes 4294967295, leaves 67295 and gives 67296.
    scale = 1 + static_cast<int32_t>(static_cast<uint32_t>(scale) % 100000);
    // Multiplied as double, since the int32_t product could overflow. 30000 at scale 100000 is 3e9
    // and is skipped.
    if (static_cast<double>(value) * scale > 2.1e9 || static_cast<double>(value) * scale < -2.1e9) return;
    int32_t previous = set_output_unit(units[data[8] % 10]);
    int32_t unit = 0;
    char text[NUMBER_TEXT_SIZE];
    format_coord(value, &unit, scale, text, sizeof text);
    const char* cursor = text;
    int32_t back = 0;
    if (value != 0 && (!scan_coord(cursor, back, unit, scale) || back != value)) __builtin_trap();
    // The output unit outlives this call, so the earlier one is put back for the next input.
    set_output_unit(previous);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The text readers stop at the first NUL in the input, while record_block and
    // length_round_trip get the raw bytes with their size.
    const char* t = text.c_str();
    switch (data[0] % 5) {
    case 0:
        scan_all(t);
        break;
    case 1:
        property_text(t);
        break;
    case 2: {
        EXPRSTATE state;
        double v;
        const char* cursor = t;
        // Bit 3 of the selector byte doubles as an argument: 2 and 12 both lead here, but only 12
        // has it set.
        evaluate_expression(state, v, cursor, nullptr, data[0] & 8, 1);
        expression_is_valid(t);
        break;
    }
    case 3:
        record_block(data + 1, size - 1);
        break;
    default:
        length_round_trip(data + 1, size - 1);
        break;
    }
    return 0;
}
