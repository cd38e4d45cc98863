#include "forms/charset.h"

namespace {

void set_range(CHARTABLE& t, int first, int last, bool include) {
    for (int c = first; c <= last; ++c)
        t[static_cast<size_t>(c)] = include ? static_cast<uint8_t>(c) : 0;
}

void set_one(CHARTABLE& t, unsigned char c, bool include) {
    set_range(t, c, c, include);
}

void set_word(CHARTABLE& t, bool include, bool extra) {
    set_range(t, 'A', 'Z', include);
    set_range(t, 'a', 'z', include);
    set_range(t, '0', '9', include);
    set_one(t, '_', include);
    if (extra) {
        set_one(t, '(', include);
        set_one(t, ')', include);
        set_one(t, '-', include);
    }
}

} // namespace

int charset_from_spec(const char*& cursor, std::unique_ptr<CHARTABLE>& table, char delimiter,
                      int with_controls) {
    const char* p = cursor != nullptr ? cursor : "";
    auto at_end = [&](const char* q) { return *q == '\0' || *q == delimiter; };
    if (at_end(p)) {
        table.reset();
        if (*p == delimiter && *p != '\0') ++p;
        cursor = p;
        return 0;
    }
    auto t = std::make_unique<CHARTABLE>();
    t->fill(0);
    bool include = true, named = false;
    for (; !at_end(p); ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\\') {
            for (++p; !at_end(p); ++p) {
                set_one(*t, static_cast<unsigned char>(*p), include);
                named = true;
            }
            break;
        }
        bool known = true;
        switch (c) {
        case '!':
            include = !include;
            break;
        case '0':
            set_range(*t, '0', '9', include);
            break;
        case '7':
            set_range(*t, 32, 127, include);
            break;
        case '8':
            set_range(*t, 128, 255, include);
            break;
        case 'A':
            set_range(*t, 'A', 'Z', include);
            break;
        case 'a':
            set_range(*t, 'a', 'z', include);
            break;
        case 'C':
            set_one(*t, ',', include);
            break;
        case 'D':
            set_one(*t, static_cast<unsigned char>(delimiter), include);
            break;
        case 'E':
            set_one(*t, '!', include);
            break;
        case 'O':
            set_one(*t, '\\', include);
            break;
        case 'Q':
            set_one(*t, '"', include);
            break;
        case 'q':
            set_one(*t, '\'', include);
            break;
        case 'S':
            set_one(*t, ' ', include);
            break;
        case '_':
            set_one(*t, '_', include);
            break;
        case 'N':
            set_range(*t, 33, 127, include);
            set_one(*t, '"', !include);
            set_one(*t, ',', !include);
            break;
        case 'W':
        case 'w':
            set_word(*t, include, c == 'W');
            break;
        default:
            known = false; // names nothing
            break;
        }
        named = named || (known && c != '!');
    }
    if (named && with_controls) set_range(*t, 1, 31, true);
    (*t)[0] = 0;
    if (*p == delimiter && *p != '\0') ++p;
    cursor = p;
    table = std::move(t);
    return named ? 1 : 0;
}
