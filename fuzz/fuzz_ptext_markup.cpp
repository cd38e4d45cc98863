// Rich text mark-up as the rich text control parses it: the bytes are one text, parsed with and
// without mark-up, into a parser that keeps the state of the text before.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/uihooks.h"
#include "forms/ptextmarkup.h"

namespace {

class QUIETHOOKS : public UIHOOKS {
public:
    int internal_error(const char*) override { return 1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QUIETHOOKS hooks;
    static bool ready = (set_ui_hooks(&hooks), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    static PTEXTMARKUP kept;
    if (kept.lines.size() > 1000) kept.clear();
    kept.parse_text(text.c_str(), true);
    PTEXTMARKUP plain;
    plain.parse_text(text.c_str(), false);
    for (const PTEXTLINE& line : kept.lines)
        for (const PTEXTRUN& run : line.runs)
            if (run.link.size() > PTEXTMARKUP::MAX_LINK || run.face.size() > PTEXTMARKUP::MAX_FACE)
                __builtin_trap();
    (void)ptext_shown_text(text);
    (void)ptext_escape(text.c_str());
    return 0;
}
