/*
 * Each pair is one heap block, the name and the value each ending in a NUL, kept in a sorted array
 * that is searched by name. The block's address serves as both key and item, because a string
 * comparison stops at the first NUL. write() and read() carry the same blocks with length
 * prefixes, and load_section() fills the list from text through set().
 */
#include "core/namevaluelist.h"

#include <algorithm>
#include <cstring>

#include "core/natural_compare.h"
#include "core/scanner.h"
#include "core/stream.h"
#include "core/stringobj.h"
#include "core/stringstream.h"
#include "core/textchar.h"

namespace {
// Room is taken as the bytes arrive, so a damaged length cannot ask for a huge block.
constexpr int32_t read_step = 65536;
} // namespace

NAMEVALUELIST::NAMEVALUELIST(int32_t grow_step, int overwrite)
    : SORTEDARRAY(grow_step, FREE_AND_REPLACE, natural_compare_nocase), overwrite_(overwrite ? 1 : 0) {}

NAMEVALUELIST::~NAMEVALUELIST() {
    delete_all();
}

// Matches the new char[] in set() and read(); the items must come from there.
void NAMEVALUELIST::delete_item(void* item) {
    delete[] static_cast<char*>(item);
}

int32_t NAMEVALUELIST::set(const char* name, const char* value) {
    if (name == nullptr) return -1;
    if (value == nullptr) value = "";
    // Refused before anything is allocated, so there is nothing to free.
    if (!overwrite_ && index_of(name) >= 0) return -1;
    size_t ln = std::strlen(name), lv = std::strlen(value);
    // "Size" and "10" take 4 + 2 + 2 = 8 bytes.
    char* item = new char[ln + lv + 2];
    std::memcpy(item, name, ln + 1);
    std::memcpy(item + ln + 1, value, lv + 1);
    return insert(item, item);
}

// The result points into the stored block and is valid only as long as that pair stays in the
// list.
const char* NAMEVALUELIST::value(const char* name) const {
    int32_t index = index_of(name);
    return index >= 0 ? value_at(index) : nullptr;
}

const char* NAMEVALUELIST::value_at(int32_t index) const {
    const char* item = name_at(index);
    return item != nullptr ? item + std::strlen(item) + 1 : nullptr;
}

int NAMEVALUELIST::remove_at(int32_t index) {
    void* item = SORTEDARRAY::remove_at(index);
    if (item == nullptr) return 0;
    delete_item(item);
    return 1;
}

int NAMEVALUELIST::write(STREAM& stream) const {
    if (!stream_write_int32(stream, count())) return 0;
    for (int32_t i = 0; i < count(); ++i) {
        const char* name = name_at(i);
        const char* value = value_at(i);
        auto length = static_cast<int32_t>(std::strlen(name) + std::strlen(value) + 2);
        // The length counts both NULs, and one write from the start of the name covers the value
        // too, as they are adjacent.
        if (!stream_write_int32(stream, length) || stream.write(name, length) != length) return 0;
    }
    return 1;
}

// The old pairs go first. A failure part way returns 0 but leaves the pairs already read in the
// list.
int NAMEVALUELIST::read(STREAM& stream) {
    delete_all();
    int32_t n = 0;
    if (!stream_read_int32(stream, &n) || n < 0) return 0;
    grow(std::min(n, read_step));
    for (int32_t i = 0; i < n; ++i) {
        int32_t length = 0;
        // The shortest pair is an empty name and an empty value: two NULs.
        if (!stream_read_int32(stream, &length) || length < 2) return 0;
        char* item = new char[static_cast<size_t>(std::min(length, read_step))];
        int32_t got = 0, room = std::min(length, read_step);
        while (got < length) {
            if (got == room) {
                // Room doubles from 65536 to 131072 and so on, but never beyond length.
                room = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(room) * 2, length));
                char* bigger = new char[static_cast<size_t>(room)];
                std::memcpy(bigger, item, static_cast<size_t>(got));
                delete[] item;
                item = bigger;
            }
            int r = stream.read(item + got, room - got);
            if (r <= 0) break;
            got += r;
        }
        // A pair is a name and a value, each NUL-terminated, and nothing else.
        const char* name_end =
            got == length ? static_cast<const char*>(std::memchr(item, 0, length)) : nullptr;
        // Exactly two NULs are accepted, the second as the last byte. For the 8 bytes of "Size"
        // and "10" the first is at 4 and the last at 7, and bytes 5 and 6 are searched for a stray
        // one.
        if (name_end == nullptr || name_end == item + length - 1 || item[length - 1] != '\0' ||
            std::memchr(name_end + 1, 0, static_cast<size_t>(item + length - 1 - (name_end + 1))) !=
                nullptr) {
            delete[] item;
            return 0;
        }
        insert(item, item);
    }
    return 1;
}

int NAMEVALUELIST::load_section(const STRINGOBJ& text, const char* section) {
    // The stream only reads, so the text is not changed.
    STRINGSTREAM stream(const_cast<STRINGOBJ*>(&text), 0);
    bool taking = section == nullptr || *section == '\0';
    // Without a section name only the lines before the first '*' line are taken.
    bool unnamed_only = taking;
    int added = 0;
    std::string line;
    while (stream.read_line(line)) {
        if (line[0] == '*') {
            if (unnamed_only) break;
            size_t n = line.size();
            while (n > 1 && is_white(line[n - 1]))
                --n;
            // n still counts the asterisk: "*Units  " is trimmed to 6, leaving 5 characters to
            // compare. Equal lengths are required, so a mere prefix doesn't match.
            taking = n - 1 == std::strlen(section) && equal_nocase_n(line.c_str() + 1, section, n - 1);
            continue;
        }
        if (!taking) continue;
        const char* p = line.c_str();
        char name[SCAN_NAME_MAX + 1];
        if (!scan_name_to(p, name, sizeof name, '=') || name[0] == ';') continue;
        while (is_white(*p))
            ++p;
        if (*p == '\0') continue;
        // A CR of a CR LF text is not part of the value.
        std::string value(p);
        if (!value.empty() && value.back() == '\r') value.pop_back();
        // Empty values are skipped, and a name that set() refuses isn't counted.
        if (!value.empty() && set(name, value.c_str()) >= 0) ++added;
    }
    return added;
}
