#include "core/progress.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/usermsg.h"

namespace {

struct PROGRESS {
    std::string text; // empty: no report running
    bool marked = false;
    int32_t total = 0;
    int32_t count = 0;
    int32_t last_percent = 0;
} state;

// The text with the percentage in place of every "100%" (after it when there is none and a
// total is known). The text is never used as a format: a "%" in a file or net name stays.
std::string with_percent(int32_t percent) {
    std::string number = std::to_string(percent) + "%";
    std::string out;
    const std::string& t = state.text;
    size_t at = 0;
    for (size_t hit; (hit = t.find("100%", at)) != std::string::npos; at = hit + 4)
        out += t.substr(at, hit - at) + number;
    out += t.substr(at);
    if (!state.marked && state.total) out += number;
    return out;
}

void show(const std::string& text) {
    status_message("%s", text.c_str());
}

} // namespace

void progress_begin(int32_t total, const char* format, ...) {
    char text[256] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    state.text = text;
    state.marked = state.text.find("100%") != std::string::npos;
    state.total = total > 0 ? total : 0;
    state.count = 0;
    state.last_percent = 0;
    show(with_percent(0));
}

int progress_step() {
    if (state.text.empty()) return 0;
    if (state.total) {
        if (state.count >= state.total) return 0;
        ++state.count;
        auto percent = static_cast<int32_t>(static_cast<int64_t>(state.count) * 100 / state.total);
        if (percent == state.last_percent || percent % 5 != 0) return 0;
        state.last_percent = percent;
        show(with_percent(percent));
        return 1;
    }
    state.count = (state.count + 1) % 5;
    std::string bar = state.text + " ";
    for (int32_t i = 0; i < state.count; ++i)
        bar += "[]";
    show(bar);
    return 1;
}

void progress_end() {
    state = PROGRESS();
    status_message("%s", "");
}
