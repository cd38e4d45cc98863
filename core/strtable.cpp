/*
 * Loads lists of texts from binary resources and finds them by number or name. A table built
 * before the resources module is known puts itself in a queue, and strtable_set_module later loads
 * the queued tables; one built afterwards loads at once. Loading splits the name list, parses each
 * resource into records that own malloc copies, and sorts after each one, which the binary
 * searches in both find methods depend on. Texts handed out point into the table and last until
 * clear, load or destruction.
 */
#include "core/strtable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/usermsg.h"
#include "platform/lefield.h"
#include "platform/msgbox.h"
#include "platform/winbase.h"
#include "platform/winres.h"

namespace {
constexpr int max_queued = 16;
HMODULE resources_module = nullptr;
// Holds addresses of tables, not copies. These variables have constant initial values, so they are
// ready before the constructor of a static table in any source file uses them.
STRTABLE* queue[max_queued];
int queue_count = 0;

int fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

int compare_nocase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int x = fold(static_cast<unsigned char>(*a)), y = fold(static_cast<unsigned char>(*b));
        // Ends on the first difference or on the NUL of both. Letters fold to lower case, so "A_"
        // comes before "AB": '_' is 95 and 'b' is 98.
        if (x != y || !x) return x - y;
    }
}

char* copy_text(const char* s, size_t n) {
    // Allocated with malloc because clear releases it with free.
    auto* p = static_cast<char*>(std::malloc(n + 1));
    if (!p) throw std::bad_alloc();
    std::memcpy(p, s, n);
    p[n] = '\0';
    return p;
}

// The length of a NUL-ended text starting at pos, or -1 when the resource ends first.
long text_length(const unsigned char* data, uint32_t size, uint32_t pos) {
    const void* end = pos < size ? std::memchr(data + pos, 0, size - pos) : nullptr;
    return end ? static_cast<const unsigned char*>(end) - (data + pos) : -1;
}

} // namespace

STRTABLE app_messages("APPLNMESSAGES,XJLIBMESSAGES", 1);
STRTABLE app_strings("APPLNSTRINGS,XJLIBSTRINGS", 1);

STRTABLE::STRTABLE(const char* names, int report_missing)
    : report_missing_(report_missing), numbered_(29), named_(29) {
    std::snprintf(names_, sizeof names_, "%s", names ? names : "");
    if (resources_module) {
        load(names_);
    } else if (queue_count < max_queued) {
        queue[queue_count++] = this;
    } else {
        std::fprintf(stderr, "String table '%s' cannot wait for the resources library: the queue is full.\n",
                     names_);
    }
}

STRTABLE::~STRTABLE() {
    clear();
    for (int i = 0; i < queue_count; ++i)
        if (queue[i] == this) {
            // Closes the gap and keeps the order; removing entry 0 of 3 moves 3 - 0 - 1 = 2
            // pointers down. Without this, strtable_set_module would call load on a destroyed
            // table.
            std::memmove(queue + i, queue + i + 1,
                         sizeof queue[0] * static_cast<size_t>(queue_count - i - 1));
            --queue_count;
            break;
        }
}

int STRTABLE::load(const char* names) {
    // The constructor and strtable_set_module pass names_ itself, and snprintf must not copy a
    // buffer onto itself.
    if (names != names_) std::snprintf(names_, sizeof names_, "%s", names ? names : "");
    clear();
    return parse_resources(names_);
}

void STRTABLE::clear() {
    for (int32_t i = 0; i <= numbered_.last(); ++i)
        std::free(numbered_.records()[i].text);
    for (int32_t i = 0; i <= named_.last(); ++i)
        std::free(named_.records()[i].text);
    numbered_.free();
    named_.free();
}

// Adds to what the table holds; load is what empties it first. An empty list succeeds, and a
// missing or damaged resource turns the result to 0 while the later names are still tried.
int STRTABLE::parse_resources(const char* names) {
    if (!resources_module) return 0;
    if (!names || !*names) return 1;
    int result = 1;
    const char* p = names;
    while (*p) {
        // For "A,,B" the passes take "A", then an empty name that is skipped, then "B"; each pass
        // steps over one comma.
        const char* comma = std::strchr(p, ',');
        size_t n = comma ? static_cast<size_t>(comma - p) : std::strlen(p);
        char name[100];
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(n), p);
        p += n;
        if (*p == ',') ++p;
        if (!*name) continue;
        HRSRC r = FindResource(resources_module, name, RT_RCDATA);
        const void* data = r ? LockResource(LoadResource(resources_module, r)) : nullptr;
        if (!data) {
            DWORD gle = GetLastError();
            result = 0;
            if (report_missing_) {
                char text[300];
                std::snprintf(text, sizeof text, "String table resource '%s' not found (GLE=0x%08X).\n.",
                              name, static_cast<unsigned>(gle));
                MessageBox(nullptr, text, "String Table Error", MB_OK | MB_ICONERROR);
            }
            continue;
        }
        if (!parse_one(name, static_cast<const unsigned char*>(data), SizeofResource(resources_module, r)))
            result = 0;
        // The sort is stable, so for a key that occurs twice the record loaded first stays in
        // front, and that is the one lower_bound finds: an earlier resource in the list overrides
        // a later one.
        sort();
    }
    return result;
}

// Reads records until the end byte, never past the resource's size. A damaged resource keeps
// the records before the damage and is reported as an internal error.
bool STRTABLE::parse_one(const char* resource_name, const unsigned char* data, uint32_t size) {
    uint32_t pos = 0;
    bool ended = false;
    while (pos < size) {
        if (data[pos] == STRTABLE_END) {
            ended = true;
            break;
        }
        if (data[pos] == STRTABLE_NUMBERED) {
            // The tag, a 2-byte id and a 4-byte value make 7 bytes, so a record with the text "OK"
            // takes 7 + 2 + 1 = 10.
            if (size - pos < 7) break;
            long len = text_length(data, size, pos + 7);
            if (len < 0) break;
            NUMBEREDTEXT rec;
            rec.id = static_cast<int16_t>(data[pos + 1] | (data[pos + 2] << 8));
            rec.value = get_le32(data + pos + 3);
            rec.text = copy_text(reinterpret_cast<const char*>(data + pos + 7), static_cast<size_t>(len));
            *numbered_.at(numbered_.last() + 1) = rec;
            pos += 7 + static_cast<uint32_t>(len) + 1;
        } else {
            // A record with any tag but the two tested above is read as named: tag, name, NUL,
            // 4-byte value, text, NUL.
            long name_len = text_length(data, size, pos + 1);
            if (name_len < 0) break;
            uint32_t value_pos = pos + 1 + static_cast<uint32_t>(name_len) + 1;
            // The name's NUL was found inside the resource, so value_pos is at most size and this
            // subtraction cannot wrap.
            if (size - value_pos < 4) break;
            long len = text_length(data, size, value_pos + 4);
            if (len < 0) break;
            NAMEDTEXT rec;
            std::snprintf(rec.name, sizeof rec.name, "%.*s", static_cast<int>(name_len < 31 ? name_len : 31),
                          reinterpret_cast<const char*>(data + pos + 1));
            rec.value = get_le32(data + value_pos);
            rec.text =
                copy_text(reinterpret_cast<const char*>(data + value_pos + 4), static_cast<size_t>(len));
            *named_.at(named_.last() + 1) = rec;
            pos = value_pos + 4 + static_cast<uint32_t>(len) + 1;
        }
    }
    if (ended) return true;
    internal_error("String table resource '%s' is damaged: a record runs past its end at byte %u.",
                   resource_name, static_cast<unsigned>(pos));
    return false;
}

void STRTABLE::sort() {
    if (numbered_.last() > 0)
        std::stable_sort(numbered_.records(), numbered_.records() + numbered_.last() + 1,
                         [](const NUMBEREDTEXT& a, const NUMBEREDTEXT& b) { return a.id < b.id; });
    if (named_.last() > 0)
        std::stable_sort(
            named_.records(), named_.records() + named_.last() + 1,
            [](const NAMEDTEXT& a, const NAMEDTEXT& b) { return compare_nocase(a.name, b.name) < 0; });
}

const NUMBEREDTEXT* STRTABLE::find(int id) const {
    if (id < 0 || id > 0xFFFF || numbered_.last() < 0) return nullptr;
    // Ids are kept as int16, so 65425 is searched for as 65425 - 65536 = -111, the form parse_one
    // stored; in sorted order the ids from 0x8000 up come before 0.
    auto key = static_cast<int16_t>(static_cast<uint16_t>(id));
    const NUMBEREDTEXT* first = numbered_.records();
    const NUMBEREDTEXT* last = first + numbered_.last() + 1;
    const NUMBEREDTEXT* it =
        std::lower_bound(first, last, key, [](const NUMBEREDTEXT& e, int16_t k) { return e.id < k; });
    return it != last && it->id == key ? it : nullptr;
}

const NAMEDTEXT* STRTABLE::find(const char* name) const {
    if (!name || named_.last() < 0) return nullptr;
    const NAMEDTEXT* first = named_.records();
    const NAMEDTEXT* last = first + named_.last() + 1;
    const NAMEDTEXT* it = std::lower_bound(
        first, last, name, [](const NAMEDTEXT& e, const char* k) { return compare_nocase(e.name, k) < 0; });
    return it != last && compare_nocase(it->name, name) == 0 ? it : nullptr;
}

const char* STRTABLE::text(int id) const {
    const NUMBEREDTEXT* e = find(id);
    return e ? e->text : "";
}

const char* STRTABLE::text(const char* name) const {
    const NAMEDTEXT* e = find(name);
    return e ? e->text : "";
}

int STRTABLE::lookup(int id, const char** text, int32_t* value) const {
    const NUMBEREDTEXT* e = find(id);
    if (text) *text = e ? e->text : "";
    if (value) *value = e ? e->value : 0;
    return e ? 1 : 0;
}

int STRTABLE::lookup(const char* name, const char** text, int32_t* value) const {
    const NAMEDTEXT* e = find(name);
    if (text) *text = e ? e->text : "";
    if (value) *value = e ? e->value : 0;
    return e ? 1 : 0;
}

int STRTABLE::entry_at(int32_t ordinal, STRKEY* key, const char** text) const {
    if (ordinal < 0) return 0;
    if (ordinal <= numbered_.last()) {
        const NUMBEREDTEXT& e = numbered_.records()[ordinal];
        if (key) *key = STRKEY{static_cast<uint16_t>(e.id), nullptr};
        if (text) *text = e.text;
        return 1;
    }
    // With 3 numbered entries, ordinal 4 becomes 4 - 3 = 1, the second named entry.
    ordinal -= numbered_.last() + 1;
    if (ordinal > named_.last()) return 0;
    const NAMEDTEXT& e = named_.records()[ordinal];
    // 0x10000 lies just above the number range, so a named key cannot be taken for a numbered one.
    if (key) *key = STRKEY{0x10000, e.name};
    if (text) *text = e.text;
    return 1;
}

int strtable_set_module(HMODULE module) {
    resources_module = module;
    int result = 1;
    // The queue is not emptied, so a further call loads the same tables again from the new module.
    for (int i = 0; i < queue_count; ++i)
        if (!queue[i]->load(queue[i]->names())) result = 0;
    return result;
}

HMODULE strtable_module() {
    return resources_module;
}
