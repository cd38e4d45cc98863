/*
 * Reads a compiled program image back into statements and checks that it is consistent. The image
 * is expanded into a string of bits, and a reader steps through it, using each 5-bit token to know
 * which fields follow. On the way it collects jump targets, addresses that must point just past
 * their own statement, and the place each GOSUB must return to. These are compared only after the
 * walk, when all statement starts are known, and each mismatch becomes a text in the result's
 * problem list.
 */
#include "decoder.h"

#include <algorithm>
#include <functional>
#include <set>

namespace bs1test {

namespace {
struct READER {
    const std::string& bits;
    int pos;
    bool ok = true;
    // Takes the highest bit first. Reading past the end clears ok, returns 0 and still advances
    // pos, so a damaged image ends the loops that wait for a 0 bit or test ok.
    int take(int n) {
        if (pos + n > static_cast<int>(bits.size())) {
            ok = false;
            pos += n;
            return 0;
        }
        int v = 0;
        for (int i = 0; i < n; ++i)
            v = v * 2 + (bits[static_cast<size_t>(pos + i)] == '1');
        pos += n;
        return v;
    }
    // A variable ("0" + 6 bits) or a constant ("1" + size + value).
    void operand() {
        // A variable takes 7 bits in all. A constant takes 3 bits plus its value, so one with size
        // code 2 takes 11.
        if (take(1) == 0) {
            take(6);
            return;
        }
        static const int sizes[4] = {1, 4, 8, 16};
        take(sizes[take(2)]);
    }
};
} // namespace

DECODED decode(const std::string& image) {
    std::string bits;
    for (unsigned char b : image)
        for (int i = 7; i >= 0; --i)
            bits += ((b >> i) & 1) ? '1' : '0';
    DECODED d;
    READER r{bits, 0};
    const int length_byte = r.take(8);
    // The header is 19 bits long, so the first statement starts at bit 19.
    d.table_start = r.take(11);
    std::vector<int> jumps;                 // must be statement starts
    std::vector<std::pair<int, int>> nexts; // (address, where it must point)
    int gosubs = 0;
    std::vector<int> gosub_ends; // where each GOSUB must return to
    while (r.pos < d.table_start && r.ok) {
        // Braced initialisers are evaluated left to right, so the position is noted before the
        // token is taken.
        DECODED::STATEMENT s{r.pos, r.take(5)};
        d.statements.push_back(s);
        auto addr = [&] { return r.take(11); };
        // The cases cover all 32 values of a 5-bit token. Each must consume exactly its
        // statement's fields, or everything after it is read from the wrong bit.
        switch (s.token) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 15: // pin or time
            r.operand();
            break;
        case 6: // PWM
            r.operand();
            r.operand();
            r.operand();
            break;
        case 7:
        case 9: // POT, PULSIN
            r.operand();
            r.operand();
            r.take(6);
            break;
        case 8: // PULSOUT
            r.operand();
            r.operand();
            break;
        case 10: // FOR
            r.operand();
            r.take(6);
            break;
        case 11: { // READ
            int a = addr();
            r.operand();
            r.take(6);
            // The address comes first in the statement but is compared with the position after the
            // last field, so it is recorded here.
            nexts.push_back({a, r.pos});
            break;
        }
        case 12: { // WRITE
            int a = addr();
            r.operand();
            r.operand();
            nexts.push_back({a, r.pos});
            break;
        }
        case 13:
        case 22: // LOOKDOWN, LOOKUP
            r.operand();
            r.take(6);
            do
                r.operand();
            while (r.take(1) && r.ok);
            break;
        case 14: // GOSUB
            r.take(4);
            jumps.push_back(addr());
            // Noted after both fields are read, since execution resumes behind the whole GOSUB.
            gosub_ends.push_back(r.pos);
            ++gosubs;
            break;
        case 16: // RANDOM
            r.take(6);
            break;
        case 17: // BUTTON
            r.operand();
            r.operand();
            r.operand();
            r.operand();
            r.take(6);
            r.operand();
            jumps.push_back(addr());
            break;
        case 18: // SOUND
            r.operand();
            do {
                r.operand();
                r.operand();
            } while (r.take(1) && r.ok);
            break;
        case 19: // SEROUT
            r.operand();
            r.operand();
            do {
                r.operand();
                r.take(1);
            } while (r.take(1) && r.ok);
            break;
        case 20: { // SERIN
            r.operand();
            r.operand();
            bool vars = true;
            // A 1 bit opens the optional first part: an operand, an address and further operands.
            // The bit after that part tells whether variables follow. Without the part, at least
            // one variable is read.
            if (r.take(1)) {
                r.operand();
                int a = addr();
                nexts.push_back({a, r.pos});
                while (r.take(1) && r.ok)
                    r.operand();
                vars = r.take(1) != 0;
            }
            while (vars && r.ok) {
                r.take(1);
                r.take(6);
                vars = r.take(1) != 0;
            }
            break;
        }
        case 21: // LET
            r.operand();
            r.take(6);
            r.take(4);
            while (r.take(1) && r.ok) {
                r.operand();
                r.take(4);
            }
            break;
        case 23: // NEXT
            r.operand();
            r.take(6);
            r.take(1);
            r.operand();
            r.operand();
            jumps.push_back(addr());
            break;
        case 24: { // IF
            int link = 0;
            do {
                r.operand();
                r.take(6);
                // Link 0 marks the last comparison, but its 3 remaining bits are still read before
                // the loop ends.
                link = r.take(2);
                r.take(3);
            } while (link != 0 && r.ok);
            jumps.push_back(addr());
            break;
        }
        case 25: // GOTO
            jumps.push_back(addr());
            break;
        case 26: // BRANCH
            r.operand();
            do
                jumps.push_back(addr());
            while (r.take(1) && r.ok);
            break;
        case 27:
        case 31: // RETURN, END
            break;
        case 28:
        case 29: { // NAP, SLEEP
            int a = addr();
            r.operand();
            nexts.push_back({a, r.pos});
            break;
        }
        case 30: { // DEBUG
            int a = addr();
            nexts.push_back({a, r.pos});
            break;
        }
        }
    }
    // The last statement must end exactly where the table begins; running over it is as wrong as
    // stopping early.
    if (!r.ok || r.pos != d.table_start)
        d.problems.push_back("statements end at " + std::to_string(r.pos) + ", the table starts at " +
                             std::to_string(d.table_start));
    // The table holds one 11-bit return address per GOSUB, in program order. An entry beyond the
    // image reads as 0, which can't equal a real return position and is reported below.
    for (int i = 0; i < gosubs; ++i)
        d.returns.push_back(r.take(11));
    const int length = d.table_start + 11 * gosubs;
    // The byte holds the inverted number of whole bytes before the end of the table. With the
    // table at bit 100 and two GOSUBs the length is 122 bits, so 15 bytes, and the byte must be
    // 240.
    if (length_byte != (((length / 8) & 255) ^ 255))
        d.problems.push_back("length byte " + std::to_string(length_byte) + " for " + std::to_string(length) +
                             " bits");
    std::set<int> starts;
    for (auto& s : d.statements)
        starts.insert(s.position);
    for (int j : jumps)
        if (!starts.count(j) && j >= 16)
            d.problems.push_back("jump to " + std::to_string(j) + " is no statement start");
    for (auto& [a, want] : nexts)
        if (a != want)
            d.problems.push_back("address " + std::to_string(a) + " should be " + std::to_string(want));
    for (size_t i = 0; i < d.returns.size(); ++i)
        if (d.returns[i] != gosub_ends[i] || (!starts.count(d.returns[i]) && d.returns[i] != d.table_start))
            d.problems.push_back("return address " + std::to_string(d.returns[i]) + " of GOSUB " +
                                 std::to_string(i));
    return d;
}

} // namespace bs1test
