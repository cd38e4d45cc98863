#include "output/cformat.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace {

// The C locale made once; uselocale changes only the calling thread.
locale_t c_locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

std::string c_vformat(const char* format, va_list args) {
    const locale_t c = c_locale();
    const locale_t previous = c != nullptr ? uselocale(c) : nullptr;
    va_list again;
    va_copy(again, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, format, args);
    std::string out;
    if (n > 0 && static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    if (previous != nullptr) uselocale(previous);
    return out;
}

std::string c_format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = c_vformat(format, args);
    va_end(args);
    return out;
}
