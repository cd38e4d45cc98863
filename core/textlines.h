#pragma once
// A list of text lines, split from a text at its line feeds or loaded from a text file,
// joined again or saved.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/dlist.h"

struct TEXTLINE : DLISTLINK {
    std::string text;
    // The larger of the line's own width and that of the lines below it (see insert).
    int32_t width = 0;
};

class TEXTLINES {
public:
    explicit TEXTLINES(const char* text = nullptr);
    ~TEXTLINES();
    TEXTLINES(const TEXTLINES&) = delete;
    TEXTLINES& operator=(const TEXTLINES&) = delete;

    // Frees the old lines and splits the text at every line feed: empty lines are kept, a
    // last line without a line feed is kept when not empty.
    void assign(const char* text);
    void clear();

    // Every line followed by a line feed, NUL-terminated, into a buffer of size bytes; a
    // line that would not fit within size - 1 characters is left out. The characters stored.
    size_t join(char* buffer, size_t size) const;
    std::string join() const;
    // The sum of (line length + 1) over the lines, plus 1.
    size_t joined_length() const;

    // A new line before the given one (null: at the end). From the new line to the end each
    // line's width becomes the larger of its own (or its stored width) and the next line's.
    TEXTLINE* insert(const char* text, TEXTLINE* before);

    // Appends the lines of a text file (LF or CR LF, lines of any length); 0 when the file
    // cannot be opened.
    int load(const char* path);
    // Writes every line with a line feed, replacing the file only once the new one is
    // complete; 0 on failure (an old file is then left as it was).
    int save(const char* path) const;

    TEXTLINE* first() const { return static_cast<TEXTLINE*>(list_.head()); }
    TEXTLINE* last() const { return static_cast<TEXTLINE*>(list_.tail()); }
    int32_t count() const { return list_.count(); }

private:
    DLIST list_;
};
