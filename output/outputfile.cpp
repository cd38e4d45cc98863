#include "output/outputfile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/uihooks.h"
#include "output/cformat.h"

namespace {

void warn(const char* text) {
    ui_hooks()->alert_warning(text);
}

struct OUTPUTFILE {
    bool named = false;
    std::string name;      // the target
    std::string temporary; // written here, renamed onto the target at close; empty: direct
    std::FILE* stream = nullptr;
    int32_t latch = 0;
    OUTPUTFILEERRORFN report = warn;
    OUTPUTFILEABORTFN abort_poll = nullptr;
};

OUTPUTFILE state;

void report(const std::string& text) {
    if (state.report != nullptr) state.report(text.c_str());
}

// Opens the temporary file beside the target, with the target's permissions (or the usual
// ones for a new file). A target that exists but is no regular file (a device, a pipe) is
// written directly.
std::FILE* open_stream(const std::string& path, std::string& temporary) {
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return std::fopen(path.c_str(), "wb");
    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return nullptr;
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::FILE* f = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        close(fd);
        unlink(tmp.c_str());
        return nullptr;
    }
    temporary = tmp;
    return f;
}

} // namespace

OUTPUTFILEERRORFN output_file_set_error_callback(OUTPUTFILEERRORFN callback) {
    const OUTPUTFILEERRORFN old = state.report;
    state.report = callback != nullptr ? callback : warn;
    return old;
}

void output_file_report(const char* text) {
    report(text != nullptr ? text : "");
}

OUTPUTFILEABORTFN output_file_set_abort_poll(OUTPUTFILEABORTFN poll) {
    const OUTPUTFILEABORTFN old = state.abort_poll;
    state.abort_poll = poll;
    return old;
}

bool output_file_is_open() {
    return state.named;
}

bool output_file_open(const char* path) {
    output_file_close();
    state.latch = 0;
    state.named = false;
    state.name.clear();
    state.temporary.clear();
    state.stream = nullptr;
    if (path == nullptr) return true;
    std::string temporary;
    std::FILE* f = open_stream(path, temporary);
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
    return output_file_write(converted.data(), converted.size());
}

int output_file_write(const void* bytes, size_t n) {
    if (state.latch != 0) return 0;
    if (state.abort_poll != nullptr && state.abort_poll() != 0) {
        state.latch = OUTPUT_FILE_ABORTED;
        return OUTPUT_FILE_ABORTED;
    }
    if (state.stream == nullptr || n == 0) return 0;
    return static_cast<int>(std::fwrite(bytes, 1, n, state.stream));
}

void output_file_close() {
    output_file_flush();
    if (state.stream != nullptr) {
        bool failed = fsync(fileno(state.stream)) != 0 && errno != EINVAL && errno != EROFS;
        failed = std::fclose(state.stream) != 0 || failed;
        state.stream = nullptr;
        if (!state.temporary.empty()) {
            // A write error keeps the old file; an aborted file is closed like any other.
            const bool keep = !failed && state.latch != OUTPUT_FILE_WRITE_ERROR;
            if (keep && std::rename(state.temporary.c_str(), state.name.c_str()) != 0) failed = true;
            if (!keep || failed) unlink(state.temporary.c_str());
        }
        if (failed) report("Error writing file:\n" + state.name);
    }
    state.named = false;
    state.name.clear();
    state.temporary.clear();
}

int32_t output_file_error() {
    return state.latch;
}
