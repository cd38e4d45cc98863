/*
 * Reads a STRINGOBJ line by line and gathers written bytes for it, with separate places for the
 * two. Reading loads one logical line into line_ through fill_line, and getc and read_line hand it
 * out from line_pos_. Writing only appends to pending_; flush puts that into the string through a
 * TEXTCURSOR at write_at_, so reads do not see written text before then. The string is borrowed
 * and must stay alive until the stream is closed, since closing flushes into it.
 */
#include "core/stringstream.h"

#include <cstring>

#include "core/stringobj.h"
#include "core/textcursor.h"

STRINGSTREAM::STRINGSTREAM(STRINGOBJ* string, int mode) {
    if (string) open(string, mode);
}

STRINGSTREAM::~STRINGSTREAM() {
    close();
}

int STRINGSTREAM::open(STRINGOBJ* string, int mode) {
    if (string_) close();
    fail_ = string == nullptr;
    string_ = string;
    mode_ = mode;
    read_at_ = 0;
    line_.clear();
    line_pos_ = 0;
    pending_.clear();
    write_at_ = string && (mode & APPEND) ? string->length() : 0;
    return !fail_;
}

int STRINGSTREAM::flush() {
    if (!string_) return pending_.empty() ? 1 : 0;
    if (pending_.empty()) return 1;
    bool brace = !(mode_ & RAW);
    TEXTCURSOR cursor;
    cursor.begin(*string_, brace);
    cursor.seek(static_cast<int32_t>(write_at_) - cursor.offset());
    // With braces doubled, each pending character can take two places, so 3 pending characters
    // reserve 6.
    bool ok = cursor.reserve(brace ? 2 * pending_.size() : pending_.size());
    for (size_t i = 0; ok && i < pending_.size(); ++i)
        ok = cursor.put_char(pending_[i]);
    write_at_ = static_cast<size_t>(cursor.offset());
    // Dropped even when a character failed, so a later flush does not write the first ones twice.
    pending_.clear();
    if (!ok) fail_ = true;
    return ok;
}

int STRINGSTREAM::close() {
    if (!string_) return !fail_;
    int ok = flush();
    string_ = nullptr;
    if (!ok) fail_ = true;
    return ok;
}

// Reads the next line of the text into line_, joining continued lines outside raw mode.
bool STRINGSTREAM::fill_line() {
    line_.clear();
    line_pos_ = 0;
    if (!string_) return false;
    const char* text = string_->text();
    const char* end = text + string_->length();
    const char* p = text + (read_at_ < string_->length() ? read_at_ : string_->length());
    bool brace = !(mode_ & RAW);
    const char* physical = p;
    while (p < end) {
        BRACEUNIT u = brace_unit(p, end, brace);
        if (!u.markup) line_.push_back(*p);
        p += u.length;
        if (u.markup || *(p - 1) != '\n') continue;
        if (brace && line_continues(physical, p - 1)) {
            // The "\" (and a CR) and the line feed become one space.
            size_t n = line_.size();
            // For "ab\" followed by CR LF, n is 5 and cr is 1, so 5 - 2 - 1 leaves "ab" before the
            // space is added.
            size_t cr = line_[n - 2] == '\r' ? 1 : 0;
            line_.resize(n - 2 - cr);
            line_.push_back(' ');
            physical = p;
            continue;
        }
        break;
    }
    read_at_ = static_cast<size_t>(p - text);
    // A blank line still holds its line feed, so an empty line_ means that nothing but markup or
    // the end was left.
    return !line_.empty();
}

int STRINGSTREAM::getc() {
    if (line_pos_ >= line_.size() && !fill_line()) return -1;
    // Unsigned, so that byte 0xFF comes back as 255 and not as the -1 of the end.
    return static_cast<unsigned char>(line_[line_pos_++]);
}

int STRINGSTREAM::read_line(std::string& line) {
    line.clear();
    if (line_pos_ >= line_.size() && !fill_line()) return 0;
    line.assign(line_, line_pos_, std::string::npos);
    line_pos_ = line_.size();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return 1;
}

int STRINGSTREAM::putc(int byte) {
    if (!string_) return -1;
    pending_.push_back(static_cast<char>(byte));
    return 0;
}

int STRINGSTREAM::seek(long offset, int whence) {
    if (!string_) return 0;
    long length = static_cast<long>(string_->length());
    long base = whence == 0 ? 0 : whence == 1 ? static_cast<long>(read_at_) : length;
    long target = base + offset;
    if (target < 0 || target > length) return 0;
    read_at_ = static_cast<size_t>(target);
    line_.clear();
    line_pos_ = 0;
    return 1;
}

long STRINGSTREAM::tell() {
    return static_cast<long>(read_at_);
}
