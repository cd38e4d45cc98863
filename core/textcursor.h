#pragma once
// A character cursor over a STRINGOBJ. In brace mode a single "{" or "}" is markup: it is
// skipped when reading while the markup depth counts up or down, and two braces in a row
// read as one brace character. Writing in brace mode doubles braces.
#include <cstddef>
#include <cstdint>

class STRINGOBJ;

// One readable unit at p (before end) of a text: its length (2 for a doubled brace) and
// whether it is markup (a single brace in brace mode).
struct BRACEUNIT {
    int length;
    bool markup;
};
inline BRACEUNIT brace_unit(const char* p, const char* end, bool brace_mode) {
    if (!brace_mode || (*p != '{' && *p != '}')) return {1, false};
    if (p + 1 < end && p[1] == *p) return {2, false};
    return {1, true};
}

// A raw line [begin, lf) continues on the next line when its last character (before a CR)
// is "\". Checked on the raw text, so a value wrapped in braces may end in "\".
inline bool line_continues(const char* begin, const char* lf) {
    const char* q = lf;
    if (q > begin && q[-1] == '\r') --q;
    return q > begin && q[-1] == '\\';
}

class TEXTCURSOR {
public:
    TEXTCURSOR() = default;

    // On the first (last) readable character; 1 when there is one.
    int begin(STRINGOBJ& string, int brace_mode);
    int end(STRINGOBJ& string, int brace_mode);
    // To the next (previous) readable character; past the end (before the start) the
    // current character becomes none, the depth 0 and the result 0.
    int next();
    int previous();
    // Moves by offset characters of the text from the current one (from the end when there
    // is none); -1, unmoved, when that would leave the text. The new offset from the start.
    int32_t seek(int32_t offset);
    // Room for n more characters in the string; the cursor stays valid. 1 on success.
    int reserve(size_t n);
    // Writes the character at the current position (at the end when there is none) and
    // moves behind it, doubling braces in brace mode. 1 on success.
    int put_char(char c);

    // The current character (a doubled brace reads as one), or -1 when there is none.
    int current() const;
    // The offset of the current character from the start, or the text's length when none.
    int32_t offset() const;
    int depth() const { return depth_; }
    int brace_mode() const { return brace_; }

private:
    void attach(STRINGOBJ& string, int brace_mode);
    // Steps over markup from the current position; false at the end.
    bool skip_markup();
    void rebase(char* text, size_t length);

    STRINGOBJ* string_ = nullptr;
    int brace_ = 0;
    int depth_ = 0;
    char* start_ = nullptr;
    char* end_ = nullptr;
    char* current_ = nullptr;
    bool before_start_ = false;
};
