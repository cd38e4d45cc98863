/*
 * Keeps one process-wide output file, described by a single state record that every function here
 * reads or changes. A run goes from output_file_open through printf and write calls to
 * output_file_close, and the latch then tells the caller how it ended. Once the latch is set,
 * writes are skipped, so a device need not check each call.
 */
#include "output/outputfile.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "output/cformat.h"
#include "output/outputhooks.h"
#include "platform/filebeside.h"

namespace {

struct OUTPUTFILE {
    bool named = false;
    std::string name;      // the target
    std::string temporary; // written here, renamed onto the target at close; empty: direct
    std::FILE* stream = nullptr;
    int32_t latch = 0;
};

OUTPUTFILE state;

void report(const std::string& text) {
    output_hooks()->output_file_error(text.c_str());
}

} // namespace

void output_file_report(const char* text) {
    report(text != nullptr ? text : "");
}

bool output_file_is_open() {
    // A run opened with a null path answers false here, although output_file_open answered true.
    return state.named;
}

bool output_file_open(const char* path) {
    // Closing first puts an earlier file in place. Its latch is cleared just after, so a caller
    // that wants that result must read it before opening again.
    output_file_close();
    state.latch = 0;
    state.named = false;
    state.name.clear();
    state.temporary.clear();
    state.stream = nullptr;
    if (path == nullptr) return true;
    std::string temporary;
    std::FILE* f = open_beside(path, temporary, true);
    if (f == nullptr) {
        report(std::string("Cannot open file:\n") + path);
        return false;
    }
    state.named = true;
    state.name = path;
    state.temporary = temporary;
    state.stream = f;
    return true;
}

bool output_file_flush() {
    if (state.latch == 0 && state.stream != nullptr) {
        // A write that failed before the flush leaves the stream's error flag, and the flush
        // itself may then have nothing left to write.
        if (std::fflush(state.stream) != 0 || std::ferror(state.stream))
            state.latch = OUTPUT_FILE_WRITE_ERROR;
    }
    return state.latch == 0;
}

int output_file_printf(const char* format, ...) {
    if (state.latch != 0) return 0;
    va_list args;
    va_start(args, format);
    const std::string text = c_vformat(format, args);
    va_end(args);
    std::string converted;
    converted.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    // The result counts the added CRs: "HO\n" is three characters but gives 4.
    return output_file_write(converted.data(), converted.size());
}

int output_file_write(const void* bytes, size_t n) {
    if (state.latch != 0) return 0;
    // The poll comes before the stream check, so Escape also latches in a run that has no file.
    if (output_hooks()->user_abort() != 0) {
        state.latch = OUTPUT_FILE_ABORTED;
        return OUTPUT_FILE_ABORTED;
    }
    if (state.stream == nullptr || n == 0) return 0;
    // A short count is only returned here; the stream's error flag carries the failure to the next
    // flush, which latches it.
    return static_cast<int>(std::fwrite(bytes, 1, n, state.stream));
}

void output_file_close() {
    // The flush has to settle the latch before it is decided below whether the new file replaces
    // the old one.
    output_file_flush();
    if (state.stream != nullptr) {
        // A write error keeps the old file; an aborted file is closed like any other.
        const bool keep = state.latch != OUTPUT_FILE_WRITE_ERROR;
        const bool failed = !close_beside(state.stream, state.temporary, state.name, keep);
        state.stream = nullptr;
        if (failed) report("Error writing file:\n" + state.name);
    }
    state.named = false;
    state.name.clear();
    state.temporary.clear();
}

int32_t output_file_error() {
    return state.latch;
}
