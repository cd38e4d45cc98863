#pragma once
// Field encoders written from the emitter's field table, for hand-worked expected bits.
#include <string>

namespace bs1test {

inline std::string bits(unsigned long v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i)
        s += ((v >> i) & 1) ? '1' : '0';
    return s;
}
// Statement token, constant operand, variable operand, 6-bit variable, 11-bit address.
inline std::string T(int code) {
    return bits(static_cast<unsigned long>(code), 5);
}
inline std::string C(unsigned long v) {
    if (v <= 1) return "100" + bits(v, 1);
    if (v <= 15) return "101" + bits(v, 4);
    if (v <= 255) return "110" + bits(v, 8);
    return "111" + bits(v, 16);
}
inline std::string V(int n) {
    return "0" + bits(static_cast<unsigned long>(n), 6);
}
inline std::string N(int n) {
    return bits(static_cast<unsigned long>(n), 6);
}
inline std::string A(int addr) {
    return bits(static_cast<unsigned long>(addr), 11);
}

// Variable numbers of the module.
enum { B0 = 34, B1 = 35, B2 = 36, B3 = 37, W0 = 50, W1 = 52, W2 = 54, PORT = 48 };

} // namespace bs1test
