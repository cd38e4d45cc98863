/*
 * Manages a group of part libraries of one type through three lists that share the same elements:
 * all_ owns them, search_ holds those that lookups visit, in order, and writable_ holds those of
 * search_ that can be changed. scan finds and opens the files, then load_order arranges search_
 * and writable_ from the saved settings; close saves the order and lets everything go. Lookups by
 * part name walk search_ and prefer the newest entry. Because only all_ owns, an element has to
 * leave the other two lists before it is deleted.
 */
#include "layout/libset.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/errortrap.h"
#include "core/pathutil.h"
#include "core/registry.h"
#include "core/textchar.h"
#include "core/uihooks.h"
#include "platform/winbase.h"

namespace {
// Library names are compared without regard to case throughout the set.
bool same_name(const char* a, const char* b) {
    const size_t n = std::strlen(a);
    return std::strlen(b) == n && equal_nocase_n(a, b, n);
}

// The result is a position in the given list only; the same library can stand elsewhere in the
// other lists.
int32_t position_of(const PTRARRAY& list, const char* name) {
    for (int32_t i = 0; i < list.count(); ++i)
        if (same_name(static_cast<const LIBSET::ELEMENT*>(list.at(i))->name, name)) return i;
    return -1;
}

// Compares the pointers, not the names: the question is whether this very element is listed.
bool contains(const PTRARRAY& list, const void* item) {
    for (int32_t i = 0; i < list.count(); ++i)
        if (list.at(i) == item) return true;
    return false;
}

// Empties a list that does not own its items.
void forget_all(PTRARRAY& list) {
    while (list.count() > 0)
        list.remove_at(list.count() - 1);
}

bool in_names(const std::vector<std::string>& names, const char* name) {
    for (const std::string& n : names)
        if (same_name(n.c_str(), name)) return true;
    return false;
}

// Values "000", "001", ... of a settings key up to the first that is missing or empty.
std::vector<std::string> numbered_values(const std::string& key) {
    // A gap ends the list: with "000" and "002" present but not "001", only the first value is
    // returned. save_order therefore numbers without gaps.
    std::vector<std::string> values;
    for (int i = 0;; ++i) {
        char value_name[16], text[256];
        std::snprintf(value_name, sizeof value_name, "%03d", i);
        if (settings_get_string(key.c_str(), value_name, text, sizeof text) <= 0 || !text[0]) break;
        values.emplace_back(text);
    }
    return values;
}

// Null pointers in the array are skipped.
std::vector<std::string> names_given(const char* const* names, int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i)
        if (names[i]) list.emplace_back(names[i]);
    return list;
}
} // namespace

LIBSET::LIBSET(int32_t grow_step, int indexed)
    : indexed_(indexed ? 1 : 0), all_(grow_step), search_(grow_step), writable_(grow_step) {}

LIBSET::~LIBSET() {
    // The two borrowing lists are emptied before all_ deletes the elements, so they never hold
    // dangling pointers. The order is not saved here; only close does that.
    forget_all(search_);
    forget_all(writable_);
    all_.delete_all();
}

// Turns a type text into the settings key for that type. Each word gets a capital and continues in
// small letters, and characters other than letters, digits and blanks are dropped without starting
// a new word: "QUOR_SYM_LIB" becomes "Quorsymlib". Changing this rule would orphan the orders
// already saved.
void LIBSET::section_name(const char* type_text, char* out, size_t size) {
    std::string name;
    bool word_start = true;
    for (size_t i = 0; type_text && i < LIBRARY::TYPE_SIZE && type_text[i]; ++i) {
        const char c = type_text[i];
        if (c == ' ') {
            name += c;
            word_start = true;
        } else if (is_alnum(c)) {
            name += word_start ? fold_upper(c) : fold_lower(c);
            word_start = false;
        }
    }
    if (size == 0) return;
    std::snprintf(out, size, "%s", name.c_str());
}

LIBSET::ELEMENT* LIBSET::open_element(const char* path, const char* type) {
    auto element = std::make_unique<ELEMENT>();
    path_base_name(element->name, sizeof element->name, path);
    // Until the open succeeds the element belongs to the local pointer, so a library that answers
    // 0 is freed and joins no list.
    if (!element->library.open(path, type, indexed_, 0)) return nullptr;
    ELEMENT* e = element.release();
    all_.insert(e, -1);
    append_searched(e);
    return e;
}

// The one place that extends search_, which keeps writable_ a subset of it. The caller makes sure
// the element is not listed yet.
void LIBSET::append_searched(ELEMENT* element) {
    search_.insert(element, -1);
    if (!element->library.read_only()) writable_.insert(element, -1);
}

void LIBSET::scan(const char* folders, const char* type) {
    std::memset(type_text_, 0, sizeof type_text_);
    if (type) std::memcpy(type_text_, type, strnlen(type, LIBRARY::TYPE_SIZE));
    uint8_t wanted[LIBRARY::TYPE_SIZE];
    LIBRARY::type_bytes(type_text_, wanted);

    // The current folder is searched first, so its files take precedence over files of the same
    // name in the given folders.
    std::vector<std::string> dirs{"."};
    for (const char* p = folders ? folders : ""; *p;) {
        const char* end = std::strchr(p, ';');
        std::string dir = end ? std::string(p, static_cast<size_t>(end - p)) : std::string(p);
        for (char& c : dir)
            if (c == '\\') c = '/'; // stored paths may use either separator
        // Empty items are skipped: "lib;;old" gives ".", "lib" and "old".
        if (!dir.empty()) dirs.push_back(dir);
        if (!end) break;
        p = end + 1;
    }

    std::vector<std::string> met;
    for (const std::string& dir : dirs) {
        char pattern[LIBRARY::PATH_SIZE];
        if (!path_join(pattern, dir.c_str(), "*.LIB")) continue;
        // The names are collected and the search handle closed before any library of the folder is
        // opened.
        std::vector<std::string> files;
        WIN32_FIND_DATA found;
        HANDLE search = FindFirstFile(pattern, &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.emplace_back(found.cFileName);
        } while (FindNextFile(search, &found));
        FindClose(search);

        for (const std::string& file : files) {
            if (in_names(met, file.c_str())) continue;
            // The name counts as met before the file is examined. A file that turns out unreadable
            // or of another type still hides one of the same name in a later folder.
            met.push_back(file);
            char path[LIBRARY::PATH_SIZE];
            if (!path_join(path, dir.c_str(), file.c_str())) continue;
            uint8_t head[LIBRARY::TYPE_SIZE] = {};
            std::FILE* f = std::fopen(path, "rb");
            if (!f) continue;
            const size_t n = std::fread(head, 1, sizeof head, f);
            std::fclose(f);
            // Old type texts are mapped first, so libraries that carry them are found under the
            // current type of their kind.
            LIBRARY::map_type_text(head);
            // Files of another type are passed over quietly here; LIBRARY::open would raise
            // CORRUPTED for them and the user would get a warning for each.
            if (n != sizeof head || std::memcmp(head, wanted, sizeof head) != 0) continue;
            // One library that cannot be opened (damaged, of a newer version) must not keep
            // the others from being found.
            if (trap_run([&] { open_element(path, type_text_); }) != 0)
                ui_hooks()->alert_warning(ERRORTRAP::message());
        }
    }
    // open_element has listed the libraries as they were found. This rebuilds search_ and
    // writable_ with the saved order and without the hidden ones.
    load_order(nullptr, 0, nullptr, 0);
}

// A null array means the names come from the settings, while an array with a count of 0 means an
// empty list. Hiding wins over ordering, and libraries named in neither list follow at the end.
// With A, B, C, D loaded, order C, A and B hidden, the search order is C, A, D.
void LIBSET::load_order(const char* const* order, int order_count, const char* const* hidden,
                        int hidden_count) {
    char section[64];
    section_name(type_text_, section, sizeof section);
    const std::vector<std::string> order_names =
        order ? names_given(order, order_count) : numbered_values(std::string(section) + "\\Order");
    const std::vector<std::string> hidden_names =
        hidden ? names_given(hidden, hidden_count) : numbered_values(std::string(section) + "\\Hidden");

    forget_all(search_);
    forget_all(writable_);
    for (const std::string& name : order_names) {
        if (in_names(hidden_names, name.c_str())) continue;
        const int32_t at = position_of(all_, name.c_str());
        // Names without a loaded library are ignored, and the test against search_ keeps a name
        // given twice from listing its library twice.
        if (at >= 0 && !contains(search_, all_.at(at))) append_searched(all_[at]);
    }
    for (int32_t i = 0; i < all_.count(); ++i)
        if (!in_names(hidden_names, all_[i]->name) && !contains(search_, all_[i])) append_searched(all_[i]);
}

void LIBSET::save_order() {
    char section[64];
    section_name(type_text_, section, sizeof section);
    const std::string key = std::string(section) + "\\Order";
    // The old values go first. If three names replaced five, "003" and "004" would otherwise
    // remain and numbered_values would read them as part of the order.
    settings_delete_key(key.c_str());
    for (int32_t i = 0; i < search_.count(); ++i) {
        char value_name[16];
        std::snprintf(value_name, sizeof value_name, "%03d", static_cast<int>(i));
        settings_set_string(key.c_str(), value_name, search(i)->name);
    }
}

void LIBSET::refresh() {
    // Goes through all_, so hidden libraries are refreshed too.
    for (int32_t i = 0; i < all_.count(); ++i)
        all_[i]->library.refresh();
}

void LIBSET::close() {
    // Must come before the lists are emptied, since the order is taken from search_.
    save_order();
    forget_all(search_);
    forget_all(writable_);
    // A library whose tables cannot be written back still goes; the others close normally.
    for (int32_t i = 0; i < all_.count(); ++i)
        trap_run([&] { all_[i]->library.close(); });
    all_.delete_all();
}

// The new library goes to the end of the search order. Errors raised by the open are not trapped
// here, as they are in scan, but reach the caller.
LIBSET::ELEMENT* LIBSET::add_library(const char* path) {
    return open_element(path, nullptr);
}

int LIBSET::delete_library(const char* name) {
    // Looking only in writable_ means that a read-only or hidden library is refused with 0.
    const int32_t at = position_of(writable_, name);
    if (at < 0) return 0;
    ELEMENT* element = writable(at);
    element->library.close();
    // The path is copied because the element that holds it is deleted before the file is.
    const std::string path = element->library.path();
    writable_.remove(element);
    search_.remove(element);
    all_.remove(element);
    delete element;
    // A 0 here means that the file could not be deleted; the library has left the set all the
    // same.
    return unlink(path.c_str()) == 0;
}

int LIBSET::remove_library(const char* name) {
    // Looks in all_, so a hidden library can be removed as well. The file itself stays on disk.
    const int32_t at = position_of(all_, name);
    if (at < 0) return 0;
    ELEMENT* element = all(at);
    trap_run([&] { element->library.close(); }); // it goes even when its tables cannot be written
    writable_.remove(element);
    search_.remove(element);
    all_.remove(element);
    delete element;
    return 1;
}

int LIBSET::set_read_only(const char* name, int mode) {
    const int32_t at = position_of(search_, name);
    if (at < 0) return 0;
    ELEMENT* element = search(at);
    const int now = element->library.read_only();
    // A negative mode toggles the current state, 0 makes the library writable and a positive mode
    // makes it read-only.
    const int wanted = mode < 0 ? !now : (mode ? 1 : 0);
    if (wanted == now) return 1;
    const int done = element->library.set_read_only(wanted);
    if (done) {
        // Keeps writable_ in step with the flag. A library made writable again goes to the end of
        // that list, so its order can differ from that of search_.
        if (element->library.read_only())
            writable_.remove(element);
        else if (!contains(writable_, element))
            writable_.insert(element, -1);
    }
    return done;
}

bool LIBSET::find_entry(const char* name, LIBENTRY** entry, LIBRARY** library) const {
    LIBENTRY* best = nullptr;
    LIBRARY* best_library = nullptr;
    for (int32_t i = 0; i < search_.count(); ++i) {
        LIBRARY& lib = search(i)->library;
        LIBENTRY* e = lib.find(name);
        // The newest part wins; on equal stamps the library met first.
        if (e && (!best || e->time_stamp > best->time_stamp)) {
            // With stamps 100, 300 and 300 in search order the second library wins, because an
            // equal stamp does not replace the best so far.
            best = e;
            best_library = &lib;
        }
    }
    // Either output may be null when the caller does not need it. When nothing is found, those
    // given are set to null.
    if (entry) *entry = best;
    if (library) *library = best_library;
    return best != nullptr;
}

LIBRARY::BLOCK LIBSET::read_part(const char* name) const {
    LIBENTRY* entry = nullptr;
    LIBRARY* library = nullptr;
    // An unknown name and a block that cannot be read both give an empty block, so the caller
    // cannot tell them apart.
    if (!find_entry(name, &entry, &library)) return {};
    return library->read_entry(entry);
}

int32_t LIBSET::find_library(const char* name, int32_t positions[3]) const {
    const int32_t in_all = name ? position_of(all_, name) : -1;
    // The positions are those in all_, search_ and writable_, with -1 where the library is not
    // listed. A hidden library at position 2 gives 2, -1, -1.
    if (positions) {
        positions[0] = in_all;
        positions[1] = name ? position_of(search_, name) : -1;
        positions[2] = name ? position_of(writable_, name) : -1;
    }
    return in_all;
}
