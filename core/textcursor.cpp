/*
 * Walks a text through three pointers: start_, end_ (on the terminating NUL) and current_. A null
 * current_ means there is no current character, and before_start_ then tells the state before the
 * text from the one past its end. begin and end attach a string and find the first or last
 * readable character; next and previous move on, counting single braces into depth_. Writing may
 * move the text, and rebase then carries the pointers over to the new block.
 */
#include "core/textcursor.h"

#include <cstring>

#include "core/stringobj.h"

void TEXTCURSOR::attach(STRINGOBJ& string, int brace_mode) {
    string_ = &string;
    brace_ = brace_mode ? 1 : 0;
    depth_ = 0;
    before_start_ = false;
    start_ = string.data();
    end_ = start_ ? start_ + std::strlen(start_) : nullptr;
    current_ = nullptr;
}

bool TEXTCURSOR::skip_markup() {
    while (current_ < end_) {
        BRACEUNIT u = brace_unit(current_, end_, brace_);
        if (!u.markup) return true;
        // Each single "{" adds one and each "}" takes one off; previous does the reverse, so
        // walking back over a brace undoes its count.
        depth_ += *current_ == '{' ? 1 : -1;
        ++current_;
    }
    current_ = nullptr;
    depth_ = 0;
    return false;
}

int TEXTCURSOR::begin(STRINGOBJ& string, int brace_mode) {
    attach(string, brace_mode);
    current_ = start_;
    return start_ && skip_markup();
}

int TEXTCURSOR::end(STRINGOBJ& string, int brace_mode) {
    attach(string, brace_mode);
    // attach leaves current_ null and before_start_ false, so previous starts from end_.
    return previous();
}

int TEXTCURSOR::next() {
    if (!current_) return 0;
    current_ += brace_unit(current_, end_, brace_).length;
    return skip_markup();
}

int TEXTCURSOR::previous() {
    if (before_start_ || !start_) return 0;
    char* p = current_ ? current_ : end_;
    while (p > start_) {
        char* q = p - 1;
        if (brace_ && (*q == '{' || *q == '}')) {
            // Braces pair from the left of their run, so the run's length tells whether
            // the one before p is the second of a pair or a single markup brace.
            size_t at = static_cast<size_t>(q - start_), run = 1;
            // For "{{{" read from its end, the last brace has a run of 3 and is markup; the next
            // has a run of 2, so the pair at offset 0 becomes current, just as reading forward
            // splits it.
            while (run <= at && start_[at - run] == *q)
                ++run;
            if (run % 2 == 0) {
                current_ = q - 1;
                return 1;
            }
            depth_ += *q == '}' ? 1 : -1;
            p = q;
            continue;
        }
        current_ = q;
        return 1;
    }
    current_ = nullptr;
    before_start_ = true;
    depth_ = 0;
    return 0;
}

int32_t TEXTCURSOR::seek(int32_t offset) {
    if (!start_) return offset == 0 ? 0 : -1;
    char* base = current_ ? current_ : before_start_ ? start_ : end_;
    ptrdiff_t target = (base - start_) + offset;
    if (target < 0 || target > end_ - start_) return -1;
    before_start_ = false;
    // The text's length is a valid target and gives the state past the end: in a text of 5,
    // seek(5) from the start returns 5 with no current character.
    current_ = target == end_ - start_ ? nullptr : start_ + target;
    return static_cast<int32_t>(target);
}

void TEXTCURSOR::rebase(char* text, size_t length) {
    // The offset must be taken before start_ changes, as current_ still points into the old block.
    ptrdiff_t at = current_ ? current_ - start_ : -1;
    start_ = text;
    end_ = text + length;
    current_ = at >= 0 ? start_ + at : nullptr;
}

int TEXTCURSOR::reserve(size_t n) {
    if (!string_) return 0;
    size_t length = start_ ? static_cast<size_t>(end_ - start_) : 0;
    if (string_->data() && string_->allocated() >= length + n + 1) return 1;
    char* text = string_->reserve(length + n);
    if (!text) return 0;
    rebase(text, length);
    return 1;
}

int TEXTCURSOR::put_char(char c) {
    if (!string_) return 0;
    int count = brace_ && (c == '{' || c == '}') ? 2 : 1;
    size_t length = start_ ? static_cast<size_t>(end_ - start_) : 0;
    size_t at = current_ ? static_cast<size_t>(current_ - start_) : length;
    if (at + count > length) {
        size_t needed = at + static_cast<size_t>(count) - length;
        // One allocated byte is kept for the NUL: 16 allocated with a length of 15 leaves no
        // spare.
        size_t spare = string_->allocated() > length + 1 ? string_->allocated() - length - 1 : 0;
        if (!string_->data() || spare < needed) {
            // Grow by half again at least, so a long run of writes stays linear.
            if (!reserve(needed > length / 2 + 16 ? needed : length / 2 + 16)) return 0;
        }
    }
    for (int i = 0; i < count; ++i)
        start_[at + static_cast<size_t>(i)] = c;
    at += static_cast<size_t>(count);
    if (at > length) {
        length = at;
        start_[length] = 0;
        end_ = start_ + length;
    }
    before_start_ = false;
    current_ = at < length ? start_ + at : nullptr;
    return 1;
}

int TEXTCURSOR::current() const {
    // The cast keeps a byte of 0xFF at 255; as a signed char it would read as -1, the answer for
    // no character.
    return current_ ? static_cast<unsigned char>(*current_) : -1;
}

int32_t TEXTCURSOR::offset() const {
    if (current_) return static_cast<int32_t>(current_ - start_);
    if (before_start_ || !start_) return 0;
    return static_cast<int32_t>(end_ - start_);
}
