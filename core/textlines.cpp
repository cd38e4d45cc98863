/*
 * Keeps lines as TEXTLINE nodes that the list owns: insert makes each with new and clear frees
 * them. assign and load both append through insert, which also keeps the widths up to date. The
 * joins and save walk the list from first and put a line feed behind every line.
 */
#include "core/textlines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/winbase.h"

TEXTLINES::TEXTLINES(const char* text) {
    assign(text);
}

TEXTLINES::~TEXTLINES() {
    clear();
}

void TEXTLINES::clear() {
    while (DLISTLINK* node = list_.head()) {
        // Unlinked before it is deleted, so that head() gives the next node on the following turn.
        list_.unlink(node);
        delete static_cast<TEXTLINE*>(node);
    }
}

void TEXTLINES::assign(const char* text) {
    // The old lines go first, so text must not point into one of them.
    clear();
    if (!text) return;
    const char* p = text;
    // Ending on the NUL means a final line feed adds no empty line: "a\n" gives one line, "a\n\nb"
    // gives three.
    while (*p) {
        const char* lf = std::strchr(p, '\n');
        if (!lf) {
            insert(p, nullptr);
            break;
        }
        insert(std::string(p, lf).c_str(), nullptr);
        p = lf + 1;
    }
}

size_t TEXTLINES::join(char* buffer, size_t size) const {
    if (!buffer || size == 0) return 0;
    size_t n = 0;
    for (TEXTLINE* line = first(); line; line = dlist_next(line)) {
        size_t len = line->text.size();
        // A line too long is passed over and later ones are still tried: with size 8, "abc",
        // "defg" and "h" give "abc\nh\n".
        if (n + len + 1 > size - 1) continue;
        std::memcpy(buffer + n, line->text.data(), len);
        n += len;
        buffer[n++] = '\n';
    }
    buffer[n] = 0;
    return n;
}

std::string TEXTLINES::join() const {
    std::string out;
    for (TEXTLINE* line = first(); line; line = dlist_next(line)) {
        out += line->text;
        out += '\n';
    }
    return out;
}

size_t TEXTLINES::joined_length() const {
    // The 1 is for the NUL, so a buffer of this size takes all the lines in join.
    size_t n = 1;
    for (TEXTLINE* line = first(); line; line = dlist_next(line))
        n += line->text.size() + 1;
    return n;
}

TEXTLINE* TEXTLINES::insert(const char* text, TEXTLINE* before) {
    auto* line = new TEXTLINE;
    line->text = text ? text : "";
    line->width = static_cast<int32_t>(line->text.size());
    list_.insert_before(line, before);
    // Each step reads the next line's width as stored before this pass. Inserting "ab" before a
    // line of width 5 gives the new line width 5; lines above it keep theirs.
    for (TEXTLINE* l = line; l; l = dlist_next(l)) {
        int32_t own =
            l->width > static_cast<int32_t>(l->text.size()) ? l->width : static_cast<int32_t>(l->text.size());
        TEXTLINE* next = dlist_next(l);
        l->width = next && next->width > own ? next->width : own;
    }
    return line;
}

int TEXTLINES::load(const char* path) {
    FILE* f = path ? std::fopen(path, "r") : nullptr;
    if (!f) return 0;
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t n;
    while ((n = getline(&buffer, &capacity, f)) > 0) {
        size_t len = static_cast<size_t>(n);
        bool ended = buffer[len - 1] == '\n';
        if (ended) --len;
        if (len && buffer[len - 1] == '\r') --len;
        // An empty line counts only if a line feed ended it; a lone CR at the end of the file adds
        // nothing.
        if (ended || len) insert(std::string(buffer, len).c_str(), nullptr);
    }
    std::free(buffer);
    std::fclose(f);
    return 1;
}

int TEXTLINES::save(const char* path) const {
    if (!path) return 0;
    std::string text = join();
    return save_file_atomic(path, text.data(), text.size()) ? 1 : 0;
}
