// The index of a library: the category, type, sub-category, manufacturer and description
// texts of its parts, kept with the directory entries and cached in the side file ".IDX",
// and the searches over them.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/binfile.h"
#include "core/namevaluelist.h"
#include "core/pathutil.h"
#include "core/scanner.h"
#include "core/strfuncs.h"
#include "core/stringobj.h"
#include "core/textchar.h"
#include "core/uihooks.h"
#include "layout/keywords.h"
#include "layout/library.h"
#include "platform/lefield.h"
#include "platform/winbase.h"

namespace {
// The cache opens with 32 bytes of header text, this version and the entry count, then holds one
// record per directory entry and ends with the trailer. load_index and write_index must agree on
// that layout, so a change to the record needs a new version number to make older caches count as
// invalid.
constexpr int32_t INDEX_VERSION = 101;
constexpr int32_t INDEX_TRAILER = 0x12345678;
constexpr int INDEX_HEADER_SIZE = 32;

// The bytes go out in little-endian order whatever the host is, which is what get_le32 expects in
// load_index.
void append32(std::vector<uint8_t>& out, int32_t v) {
    uint8_t bytes[4];
    put_le32(bytes, static_cast<uint32_t>(v));
    out.insert(out.end(), bytes, bytes + 4);
}
// A null text is written as a lone NUL, so each record has five terminated texts even when the
// entry has none of them.
void append_text(std::vector<uint8_t>& out, const char* text) {
    if (text) out.insert(out.end(), text, text + std::strlen(text));
    out.push_back(0);
}

// Null and the empty text both count as blank.
bool blank(const char* text) {
    for (; text && *text; ++text)
        if (!is_white(*text)) return false;
    return true;
}

// A field's value with its trailing white space removed, or null when it is absent or blank.
void set_trimmed(char*& field, const char* value) {
    // Returning here leaves the field as it was. It ends up empty only because take_index calls
    // clear_index first.
    if (!value || blank(value)) return;
    std::string v = value;
    while (!v.empty() && is_white(v.back()))
        v.pop_back();
    LIBENTRY::set_text(field, v.c_str());
}

// An absent field compares as the empty text.
bool equal_nocase(const char* filter, const char* field) {
    if (!field) field = "";
    const size_t n = std::strlen(filter);
    return std::strlen(field) == n && equal_nocase_n(filter, field, n);
}

// Entries with these names stay out of keyword_search and collect_index_values. The rule is wider
// than the one in index_entry, which skips only "[": a "$" entry gets its index texts but is not
// offered or matched.
bool excluded(const LIBENTRY* entry) {
    return entry->name[0] == '[' || entry->name[0] == '$';
}

// Whether one of the ","-separated items of the field is the filter. Items are compared
// without the blanks around them, as the value lists offered for the filters show them.
bool field_has_item(const char* field, const char* filter) {
    // The direct lookup comes first; the loop below handles items with blanks around them. In
    // "Resistor, Chip" the second item is " Chip", which equals the filter "Chip" only after
    // trimming.
    if (find_list_item(filter, field, ',')) return true;
    char item[256];
    for (const char* p = field;;) {
        const char* end = std::strchr(p, ',');
        std::string raw = end ? std::string(p, static_cast<size_t>(end - p)) : std::string(p);
        str_copy_trimmed(item, raw.c_str(), sizeof item);
        if (std::strcmp(item, filter) == 0) return true;
        if (!end) return false;
        p = end + 1;
    }
}

// A null filter lets everything through. An empty filter passes an entry whose field is absent,
// while any other filter text rejects such an entry.
bool filter_passes(const char* filter, const char* field) {
    if (!filter) return true;
    return field ? field_has_item(field, filter) : *filter == '\0';
}

// Decides whether keyword_matches compares with the digits of a name or with the whole name.
// "7400" and "74*" qualify; "74LS00" does not because of its letters, and "*" alone does not
// because it has no digit.
bool digits_keyword(const char* keyword) {
    // Digits, with "*" and "?" standing for digits of the name.
    bool digit = false;
    for (const char* p = keyword; *p; ++p) {
        if (is_digit(*p))
            digit = true;
        else if (*p != '*' && *p != '?')
            return false;
    }
    return digit;
}

// Some number in the text lies within the keyword's value divided by a million.
bool number_near(const char* keyword, const char* text) {
    const char* k = keyword;
    double value = 0;
    // The whole keyword must be a number. With text left over after the scan, as in "10k", there
    // is no numeric comparison.
    if (!scan_double(k, value) || *k != '\0') return false;
    // For the keyword "4.7" the tolerance is 0.0000047, so "4.70" in the text matches although the
    // characters differ, and 4.71 does not.
    const double tolerance = value / 1000000.0;
    for (const char* p = text; *p;) {
        // A number is tried only at the first digit of a run; otherwise "1234" would also be read
        // as 234, 34 and 4.
        if (is_digit(*p) && (p == text || !is_digit(p[-1]))) {
            const char* c = p;
            double number = 0;
            if (scan_double(c, number) && std::fabs(number - value) < tolerance) return true;
            // Continues behind the scanned number, or one character on when the scan consumed
            // nothing, so the loop always advances.
            p = c > p ? c : p + 1;
        } else {
            ++p;
        }
    }
    return false;
}

bool occurs(const char* keyword, const char* text, int whole_words) {
    const size_t n = std::strlen(keyword);
    // Each search resumes one character after the last hit, because a hit inside a longer word may
    // be followed by one that stands alone. The test of n ends the loop at once for an empty
    // keyword, which therefore never occurs in a text.
    for (const char* p = str_find_nocase(text, keyword); p && n > 0; p = str_find_nocase(p + 1, keyword)) {
        if (!whole_words) return true;
        // A whole word has no letter or digit on either side. The start of the text counts as a
        // boundary, and at its end p[n] is the NUL, which is still inside the string.
        const bool before = p > text && is_alnum(p[-1]);
        const bool after = is_alnum(p[n]);
        if (!before && !after) return true;
    }
    return false;
}

// Tries the name first, then the numbers in the descriptive texts, then plain occurrence in them;
// the first success decides. With whole_words set, a mere part of the name is not enough, but
// wildcards still apply to the name.
bool keyword_matches(const char* keyword, const LIBENTRY* entry, int whole_words) {
    const bool wild = std::strpbrk(keyword, "*?") != nullptr;
    if (digits_keyword(keyword)) {
        // All digits of the name are run together, so the keyword "7400" finds "SN74LS00": its
        // digits 7, 4, 0, 0 give "7400".
        std::string digits;
        for (const char* p = entry->name; *p; ++p)
            if (is_digit(*p)) digits += *p;
        if (digits == keyword) return true;
        if (!whole_words && !wild && std::strstr(digits.c_str(), keyword)) return true;
        if (wild && wildcard_compare(keyword, digits.c_str(), 0) == 0) return true;
    } else {
        if (equal_nocase(keyword, entry->name)) return true;
        if (!whole_words && !wild && str_find_nocase(entry->name, keyword)) return true;
        if (wild && wildcard_compare_nocase(keyword, entry->name, 0) == 0) return true;
    }
    // The blanks between the fields keep the last word of one from merging with the first word of
    // the next, which would upset the whole-word test. Type and manufacturer are not searched
    // here; they are reached through the filters of keyword_search.
    std::string text = entry->cat ? entry->cat : "";
    text += ' ';
    text += entry->subcat ? entry->subcat : "";
    text += ' ';
    text += entry->desc ? entry->desc : "";
    if (number_near(keyword, text.c_str())) return true;
    return occurs(keyword, text.c_str(), whole_words);
}

// An absent field sets its bit and adds nothing. Without a list the bit stays clear as well, so a
// clear bit says something only about the fields that were asked for.
void collect_items(STRINGLIST* list, const char* field, int bit, int& flags) {
    if (!list) return;
    if (!field) {
        flags |= bit;
        return;
    }
    for (const char* p = field;;) {
        const char* end = std::strchr(p, ',');
        std::string raw = end ? std::string(p, static_cast<size_t>(end - p)) : std::string(p);
        char item[256];
        str_copy_trimmed(item, raw.c_str(), sizeof item);
        // Items that are empty after trimming are dropped: "A, B,,A" contributes A and B.
        if (item[0]) list->add_unique(item);
        if (!end) return;
        p = end + 1;
    }
}
} // namespace

void LIBRARY::index_header(char* text) const {
    // load_index compares all 32 bytes, so the unused tail must be zero. At most 16 characters of
    // type text plus 6 for the suffix are used, which fits.
    std::memset(text, 0, INDEX_HEADER_SIZE);
    size_t n = 0;
    while (n < TYPE_SIZE && header_[n] != 0 && header_[n] != 0x1A)
        ++n;
    std::memcpy(text, header_, n);
    std::memcpy(text + n, " INDEX", 6);
}

// Fills the entry from the "INDEX" section of the part's properties. CAT decides: when it is
// missing or blank the other values are ignored too, and the entry gets only a sub-category, the
// base name of the library file.
void LIBRARY::take_index(LIBENTRY* entry, const BLOCK& block) {
    entry->clear_index();
    std::string properties;
    // The second int32 of a block is where its property text starts (0: none); the text
    // ends at its NUL or at the end of the block, whichever comes first.
    if (length_size_ == 4 && block.size() >= 8) {
        const int32_t at = get_le32(block.data() + 4);
        // The offset comes from the file, so it is checked against the block before use. The size
        // test above ensures that the four bytes holding it exist.
        if (at > 0 && static_cast<size_t>(at) < block.size()) {
            const char* text = reinterpret_cast<const char*>(block.data()) + at;
            properties.assign(text, strnlen(text, block.size() - static_cast<size_t>(at)));
        }
    }
    NAMEVALUELIST values;
    if (!properties.empty()) {
        STRINGOBJ text(properties.c_str());
        values.load_section(text, "INDEX");
    }
    const char* cat = values.value("CAT");
    if (cat && !blank(cat)) {
        set_trimmed(entry->cat, cat);
        set_trimmed(entry->type, values.value("TYPE"));
        set_trimmed(entry->subcat, values.value("SUBCAT"));
        set_trimmed(entry->mfr, values.value("MFR"));
        set_trimmed(entry->desc, values.value("DESC"));
    } else {
        char name[PATH_SIZE];
        LIBENTRY::set_text(entry->subcat, path_base_name(name, path_.c_str()) ? name : "");
    }
}

void LIBRARY::index_entry(LIBENTRY* entry) {
    // Clearing comes first, so an entry whose block cannot be read ends without index texts
    // instead of keeping outdated ones.
    entry->clear_index();
    if (entry->name[0] == '[') return;
    BLOCK block = read_entry(entry);
    if (!block.empty()) take_index(entry, block);
}

void LIBRARY::index_all() {
    const int32_t n = directory_.count();
    int last = -1;
    for (int32_t i = 0; i < n; ++i) {
        // The 64-bit product keeps 100 * i from overflowing in a large directory. An empty
        // directory never gets here, so n is not zero.
        const int p = static_cast<int>(100LL * i / n);
        // Reports each multiple of five once. With 1000 entries the first ten all give 0 percent,
        // and last suppresses nine of them; with 3 entries the values are 0, 33 and 66, and only 0
        // is shown.
        if (p % 5 == 0 && p != last) {
            splash_status("Indexing library '%s' (%d%%)", path_file_name(path_.c_str()), p);
            last = p;
        }
        index_entry(directory_[i]);
    }
}

int LIBRARY::load_index() {
    std::string found;
    if (index_path_.empty() || !find_file_nocase(index_path_.c_str(), found)) return 0;
    std::FILE* f = std::fopen(found.c_str(), "rb");
    if (!f) return 0;
    std::vector<uint8_t> data;
    read_rest_of_file(f, data); // a file cut short fails the checks below
    std::fclose(f);

    const size_t size = data.size();
    // The header, version, count and trailer alone take 44 bytes. Anything shorter is refused
    // before the fixed offsets below are read.
    if (size <= 43) return 0;
    char expected[INDEX_HEADER_SIZE];
    index_header(expected);
    // Records carry no names: record i belongs to directory entry i. A differing count therefore
    // makes the whole file useless.
    const int32_t n = directory_.count();
    if (std::memcmp(data.data(), expected, INDEX_HEADER_SIZE) != 0 || get_le32(&data[32]) != INDEX_VERSION ||
        get_le32(&data[36]) != n || get_le32(&data[size - 4]) != INDEX_TRAILER)
        return 0;

    // Every text is bounded by the end of the file; a record cut short makes the file invalid.
    size_t at = 40;
    for (int32_t i = 0; i < n; ++i) {
        if (at + 4 > size) return 0;
        const int32_t stamp = get_le32(&data[at]);
        at += 4;
        const char* texts[5];
        for (const char*& text : texts) {
            const void* nul = at < size ? std::memchr(data.data() + at, 0, size - at) : nullptr;
            if (!nul) return 0;
            text = reinterpret_cast<const char*>(data.data() + at);
            at = static_cast<size_t>(static_cast<const uint8_t*>(nul) - data.data()) + 1;
        }
        LIBENTRY* entry = directory_[i];
        // An equal time stamp means the cached texts still belong to this part. Otherwise only
        // this part is read again from the library, not all of them.
        if (stamp == entry->time_stamp) {
            char** fields[5] = {&entry->cat, &entry->type, &entry->subcat, &entry->mfr, &entry->desc};
            // An empty text goes back to null, the form of an absent field. collect_items relies
            // on null to report that an entry lacks the field.
            for (int k = 0; k < 5; ++k)
                LIBENTRY::set_text(*fields[k], *texts[k] ? texts[k] : nullptr);
        } else {
            index_entry(entry);
        }
    }
    // The trailer must also follow directly after the last record, which shows that the records
    // were split where write_index ended them. When 0 is returned from here or from inside the
    // loop, some entries may already have received texts.
    return at + 4 <= size && get_le32(&data[at]) == INDEX_TRAILER;
}

void LIBRARY::write_index() {
    std::vector<uint8_t> out;
    char head[INDEX_HEADER_SIZE];
    index_header(head);
    out.insert(out.end(), head, head + INDEX_HEADER_SIZE);
    append32(out, INDEX_VERSION);
    append32(out, directory_.count());
    for (int32_t i = 0; i < directory_.count(); ++i) {
        const LIBENTRY* entry = directory_[i];
        append32(out, entry->time_stamp);
        append_text(out, entry->cat);
        append_text(out, entry->type);
        append_text(out, entry->subcat);
        append_text(out, entry->mfr);
        append_text(out, entry->desc);
    }
    append32(out, INDEX_TRAILER);
    if (index_path_.empty()) return;
    // Written whole into a new file that then takes the old one's place, so no stale tail
    // survives; an index that cannot be written is simply built again next time.
    std::string found;
    if (!find_file_nocase(index_path_.c_str(), found)) found = index_path_;
    save_file_atomic(found.c_str(), out.data(), out.size());
}

int LIBRARY::keyword_search(const KEYWORD* keywords, int count, const char* cat, const char* type,
                            const char* subcat, const char* mfr, int whole_words) {
    int matches = 0;
    for (int32_t i = 0; i < directory_.count(); ++i) {
        LIBENTRY* entry = directory_[i];
        // Cleared before any test, so a mark from an earlier search does not survive on an entry
        // that now fails a filter.
        entry->match = 0;
        if (excluded(entry) || !filter_passes(cat, entry->cat) || !filter_passes(type, entry->type) ||
            !filter_passes(subcat, entry->subcat) || !filter_passes(mfr, entry->mfr))
            continue;
        bool all = true;
        // Every keyword has to match, and the loop stops at the first that does not. With a count
        // of 0 the filters alone decide.
        for (int k = 0; k < count && all; ++k)
            all = keyword_matches(keywords[k], entry, whole_words);
        if (!all) continue;
        entry->match = 1;
        ++matches;
    }
    return matches;
}

int LIBRARY::collect_index_values(const char* cat, const char* type, STRINGLIST* cats, STRINGLIST* types,
                                  STRINGLIST* subcats, STRINGLIST* mfrs, STRINGLIST* suffixes,
                                  int only_matched) {
    int flags = 0;
    for (int32_t i = 0; i < directory_.count(); ++i) {
        const LIBENTRY* entry = directory_[i];
        // With only_matched the result depends on the marks left by the last keyword_search, which
        // must have run before.
        if (excluded(entry) || (only_matched && !entry->match)) continue;
        // Here the filter is compared with the whole field, ignoring case, and not item by item as
        // in filter_passes. An absent field equals an empty filter.
        if ((cat && !equal_nocase(cat, entry->cat)) || (type && !equal_nocase(type, entry->type))) continue;
        collect_items(cats, entry->cat, 1, flags);
        collect_items(types, entry->type, 2, flags);
        collect_items(subcats, entry->subcat, 4, flags);
        collect_items(mfrs, entry->mfr, 8, flags);
        if (suffixes) {
            // The suffix begins after the first dot, so "A.B.C" gives "B.C". A name without a dot
            // adds nothing.
            const char* dot = std::strchr(entry->name, '.');
            if (dot) suffixes->add_unique(dot + 1);
        }
    }
    return flags;
}
