/*
 * Keeps library parts in memory by name, loads them from libraries on demand, and writes and reads
 * them as a section of a stream. The cache owns its items: they stand in the array, fixed ones in
 * front and the rest sorted by name, or wait in a retired list after a reload has replaced them.
 * Before inserting in the sorted part, the methods check that the name is free, since an item
 * already there would be lost. Parts that share a name but differ in content are told apart by
 * numbered names, with the plain name kept as an alternate that lookups also accept.
 */
#include "layout/libcache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/recordbuf.h"
#include "core/stream.h"
#include "core/stringlist.h"
#include "core/textchar.h"
#include "core/transform.h"
#include "layout/libitem.h"
#include "layout/library.h"
#include "layout/libset.h"

namespace {
constexpr size_t BASE_CHARS = 16;

std::string base_of(const char* name) {
    const char* hash = std::strchr(name, '#');
    return hash ? std::string(name, static_cast<size_t>(hash - name)) : std::string(name);
}

// The n of a name ending "#n", or -1.
long number_of(const char* name) {
    // Anything but digits after the first # gives -1, as does a # at the very end.
    const char* hash = std::strchr(name, '#');
    if (!hash || !hash[1]) return -1;
    long n = 0;
    for (const char* p = hash + 1; *p; ++p) {
        // Checked before the multiplication: the largest n let through is 100000000, which gives
        // at most 1000000009 and still fits a 32-bit long.
        if (!is_digit(*p) || n > 100000000) return -1;
        n = n * 10 + (*p - '0');
    }
    return n;
}

int digits(long n) {
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// The base's length in a name "base#n": 16 characters, fewer once "#n" would not fit the
// 19 characters of a name.
size_t base_room(long n) {
    // The 1 is for the # itself. With 19 characters in all, 99 leaves 16 for the base and 100
    // leaves 15.
    const size_t room = static_cast<size_t>(LIBITEM::NAME_CHARS - 1 - digits(n));
    return room < BASE_CHARS ? room : BASE_CHARS;
}

std::string numbered(const std::string& base, long n) {
    return base.substr(0, base_room(n)) + "#" + std::to_string(n);
}

bool same_base(const std::string& base, const char* cached_name) {
    const std::string cached = base_of(cached_name);
    if (std::strchr(cached_name, '#')) {
        // A numbered name's base may have been cut: only the part it kept is compared.
        const long n = number_of(cached_name);
        const size_t kept = n >= 0 ? base_room(n) : BASE_CHARS;
        // A base that fills its whole room may have been cut, so a longer base matches by its
        // beginning: a 20-character base matches a #2 name that holds its first 16 characters. A
        // shorter base was never cut and must match in full.
        if (cached.size() == kept) return base.size() >= kept && base.compare(0, kept, cached) == 0;
    }
    return base == cached;
}

std::string serialised(LIBITEM* item) {
    MEMSTREAM stream;
    if (!item->write(stream)) return std::string();
    return std::string(reinterpret_cast<const char*>(stream.data()), static_cast<size_t>(stream.size()));
}

bool equal_nocase(const char* a, const char* b) {
    const size_t n = std::strlen(a);
    return std::strlen(b) == n && equal_nocase_n(a, b, n);
}
} // namespace

LIBCACHE::LIBCACHE(int32_t grow_step, LIBITEMCREATOR creator, LIBSET* set)
    : SORTEDARRAY(grow_step, REPLACE, nullptr), creator_(creator), set_(set) {}

LIBCACHE::~LIBCACHE() {
    // This has to run here: once the base destructor is running, virtual calls no longer reach
    // this class's delete_item.
    delete_all();
    for (int32_t i = 0; i < retired_.count(); ++i)
        delete static_cast<LIBITEM*>(retired_.at(i));
}

void LIBCACHE::delete_item(void* item) {
    // The cast matters, as deleting through a void pointer would not run the item's destructor.
    delete static_cast<LIBITEM*>(item);
}

const void* LIBCACHE::key_of(const void* item) const {
    // The array sorts by the item's own name, so a sorted item must be taken out before it is
    // renamed.
    return static_cast<const LIBITEM*>(item)->name();
}

LIBITEM* LIBCACHE::at(int32_t index) const {
    return static_cast<LIBITEM*>(SORTEDARRAY::at(index));
}

// An exact name wins over an alternate one. The scan of alternates ignores case and does not stop
// at the first match, so the last one counts. Checks for a free name call the base class's
// index_of instead, which leaves alternates out.
int32_t LIBCACHE::index_of(const char* name) const {
    if (!name) return -1;
    const int32_t exact = SORTEDARRAY::index_of(name);
    if (exact >= 0) return exact;
    int32_t found = -1;
    for (int32_t i = 0; i < count(); ++i)
        if (at(i)->alternate() && equal_nocase(at(i)->alternate(), name)) found = i;
    return found;
}

LIBITEM* LIBCACHE::load(const char* name, LIBRARY& library, const LIBENTRY& entry) {
    LIBRARY::BLOCK block = library.read_entry(&entry);
    if (block.empty() || !creator_) return nullptr;
    std::unique_ptr<LIBITEM> item(creator_(name));
    if (!item) return nullptr;
    item->set_time_stamp(entry.time_stamp);
    MEMSTREAM stream;
    stream.from_buffer(block.data(), static_cast<int32_t>(block.size()));
    // The flag tells the item how to read its blocks, so it has to be set before read.
    stream.set_flags(library.version() < 300 ? LIBITEM::NARROW_BLOCKS : 0);
    int ok = 0;
    // A block that passed its checksum may still be damaged inside: the part is not loaded.
    if (trap_run([&] { ok = item->read(stream); }) != 0 || !ok) return nullptr;
    return item.release();
}

// A cached item is returned at once unless reload is set. A library given by the caller is the
// only one searched; without one, the set finds both the entry and its library. Null means not
// found, unreadable or already being loaded, and in those cases the cached item, if there is one,
// stays in place.
LIBITEM* LIBCACHE::get(const char* name, LIBRARY* library, int reload, LIBITEM** replaced) {
    if (replaced) *replaced = nullptr;
    if (!name) return nullptr;
    const int32_t cached = index_of(name);
    if (cached >= 0 && !reload) return at(cached);
    LIBENTRY* entry = nullptr;
    LIBRARY* from = library;
    if (library)
        entry = library->find(name);
    else if (set_)
        set_->find_entry(name, &entry, &from);
    if (!entry || !from) return nullptr;
    // loading_ holds the names whose load has not yet returned. A part that asks for itself while
    // it is read, directly or through others, gets null here instead of recursing without end.
    if (loading_.size() >= MAX_NESTED_LOADS ||
        std::find(loading_.begin(), loading_.end(), name) != loading_.end())
        return nullptr;
    loading_.emplace_back(name);
    LIBITEM* item = nullptr;
    try {
        item = load(name, *from, *entry);
    } catch (...) {
        // Left in the list, the name would make every later get for it answer null.
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    if (!item) return nullptr;
    // Looked up afresh: the earlier index may stem from an alternate name, and loads nested in
    // this one may have shifted the array.
    const int32_t same = SORTEDARRAY::index_of(item->name());
    if (same >= 0) {
        // Components and symbol instances may still point at the old item.
        LIBITEM* old = at(same);
        set_at(same, item);
        // A caller that passes replaced gets the old item and has to deal with it; otherwise it
        // lives on in retired_ until the cache is destroyed.
        if (replaced)
            *replaced = old;
        else
            retired_.insert(old, -1);
    } else {
        SORTEDARRAY::insert(item->name(), item);
    }
    return item;
}

// Draws a part straight from the library without entering it in the cache; the temporary item is
// gone on return. A missing entry and an unreadable one give the same message.
int LIBCACHE::preview(const char* name, LIBRARY* library, DVC* view, std::string* info, STRINGLIST*) {
    if (info != nullptr) info->clear();
    if (!name || !library) return 0;
    const LIBENTRY* entry = library->find(name);
    std::unique_ptr<LIBITEM> item(entry != nullptr ? load(name, *library, *entry) : nullptr);
    if (!item) {
        if (info != nullptr) *info = std::string("The part ") + name + " cannot be read.";
        return 0;
    }
    const TRANSFORM identity{0, 0, 0, 0};
    item->draw(identity, view);
    return 1;
}

// On -1 nothing was taken, and the item still belongs to the caller.
int32_t LIBCACHE::add(LIBITEM* item) {
    if (!item || SORTEDARRAY::index_of(item->name()) >= 0) return -1;
    return SORTEDARRAY::insert(item->name(), item);
}

void LIBCACHE::add_fixed(LIBITEM* item) {
    if (!item) return;
    // Inserted by position behind the fixed items already there, not by name. Raising the pinned
    // count makes clear and remove_unused pass it by.
    PTRARRAY::insert(item, pinned());
    set_pinned(pinned() + 1);
}

// Takes over the item in every case and may delete it, so callers must go on with the returned
// pointer. If R is cached with other contents, adding a new R renames the cached one R#1 and
// stores the new one as R#2, with R as its alternate; a third, different R becomes R#3.
LIBITEM* LIBCACHE::add_unique(LIBITEM* item) {
    if (!item) return nullptr;
    const std::string base = base_of(item->name());
    const std::string bytes = serialised(item);
    LIBITEM* same = nullptr;
    int32_t same_index = -1;
    for (int32_t i = 0; i < count(); ++i) {
        LIBITEM* cached = at(i);
        if (!same_base(base, cached->name())) continue;
        same = cached;
        same_index = i;
        if (serialised(cached) == bytes) {
            // The name is read before the item is deleted; as an alternate it lets index_of find
            // the cached twin under it.
            cached->set_alternate(item->name());
            delete item;
            return cached;
        }
    }
    if (same) {
        item->set_alternate(item->name());
        // The last match in the array need not carry the highest number, so this is only where the
        // search for a free one starts.
        long next = number_of(same->name());
        if (next >= 0) {
            ++next;
        } else {
            // The cached item takes "#1", or the first free number when that is in use: an
            // item already of that name would otherwise be lost from the cache.
            long first_n = 1;
            while (SORTEDARRAY::index_of(numbered(base, first_n).c_str()) >= 0)
                ++first_n;
            const std::string first = numbered(base, first_n);
            if (same_index < pinned()) {
                same->set_name(first.c_str()); // a fixed item keeps its place
            } else {
                // remove_at hands the item back without deleting it; renamed in place, it would
                // break the order that lookups rely on.
                remove_at(same_index);
                same->set_name(first.c_str());
                SORTEDARRAY::insert(same->name(), same);
            }
            next = first_n + 1;
        }
        // Never onto a name in use: that item would be lost from the cache.
        while (SORTEDARRAY::index_of(numbered(base, next).c_str()) >= 0)
            ++next;
        item->set_name(numbered(base, next).c_str());
    }
    if (add(item) < 0) {
        // Only a name in use can refuse it, which the numbering above rules out.
        delete item;
        return nullptr;
    }
    return item;
}

void LIBCACHE::remove_unused(const STRINGLIST& used_names) {
    // Walking down keeps the indexes still to be visited valid after a removal. Only an item's
    // current name is looked for in the list, not its alternate.
    for (int32_t i = count() - 1; i >= pinned(); --i)
        if (!used_names.find(at(i)->name())) delete_item(remove_at(i));
}

void LIBCACHE::clear() {
    for (int32_t i = count() - 1; i >= pinned(); --i)
        delete_item(remove_at(i));
}

int LIBCACHE::write(STREAM& stream) const {
    // These bytes form the word -2, low byte first, by which read knows that time stamps are
    // present and that no count is given.
    if (stream.putc(0xFE) < 0 || stream.putc(0xFF) < 0) return 0;
    for (int32_t i = 0; i < count(); ++i) {
        LIBITEM* item = at(i);
        MEMSTREAM block;
        if (!stream_write_string(item->name(), stream) || !stream_write_int32(stream, item->time_stamp()) ||
            !item->write(block))
            return 0;
        // The reader finds the record's end by its length field: it must be the whole block.
        const int32_t n = block.size();
        int32_t length = 0;
        // The block's first four bytes must state its own size: a block of 120 bytes has to begin
        // with 120, or the write fails.
        if (n >= 4) std::memcpy(&length, block.data(), 4);
        if (n < 4 || length != n || stream.write(block.data(), n) != n) return 0;
    }
    // A zero stands where the next name's length would be and ends the section.
    return stream.putc(0) == 0;
}

// A positive first word is a count, and a negative one means records up to a zero length byte. The
// answer is 0 both when the stream ends early and when a record was damaged; items read before
// that stay in the cache.
int LIBCACHE::read(STREAM& stream) {
    int16_t count_word = 0;
    if (!stream_read_int16(stream, &count_word)) return 0;
    if (count_word == 0) return 1;
    int ok = 1;
    for (int32_t k = 0; count_word < 0 || k < count_word; ++k) {
        const int length = stream.getc();
        if (length < 0) return 0; // ended early
        if (length == 0) return ok;
        // The length comes from one byte, at most 255, so the name and its terminator fit.
        char name[256];
        if (stream.read(name, length) != length) return 0;
        name[length] = '\0';
        // Only the -2 form stores stamps; other records get the current time.
        int32_t stamp = static_cast<int32_t>(std::time(nullptr));
        if (count_word == -2 && !stream_read_int32(stream, &stamp)) return 0;
        RECORDBUF block(4096, 1);
        if (!block.read(stream)) return 0;
        std::unique_ptr<LIBITEM> item(creator_ ? creator_(name) : nullptr);
        if (!item) return 0;
        item->set_time_stamp(stamp);
        MEMSTREAM part;
        part.from_buffer(block.data(), block.length());
        int read_ok = 0;
        if (trap_run([&] { read_ok = item->read(part); }) != 0 || !read_ok) {
            ok = 0; // the record was taken whole, so the section goes on
            continue;
        }
        // The first item of a name stays; a later one is freed by its unique_ptr.
        if (SORTEDARRAY::index_of(item->name()) < 0) {
            LIBITEM* kept = item.release();
            SORTEDARRAY::insert(kept->name(), kept);
        }
    }
    return ok;
}
