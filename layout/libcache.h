#pragma once
// The parts loaded into the design (one cache for packages, one for symbols), sorted by name
// in natural order, loaded on demand from a library set. The first items may be fixed: they
// stay in the order they were added, ahead of the sorted run, and clearing keeps them. The
// cache owns its items; the layout file carries them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/sortedarray.h"

class DVC;
class LIBENTRY;
class LIBITEM;
class LIBRARY;
class LIBSET;
class STREAM;
class STRINGLIST;

// Makes an empty item of the cache's class from a name.
using LIBITEMCREATOR = LIBITEM* (*)(const char* name);

class LIBCACHE : public SORTEDARRAY {
public:
    static constexpr size_t MAX_NESTED_LOADS = 32;

    LIBCACHE(int32_t grow_step, LIBITEMCREATOR creator, LIBSET* set);
    ~LIBCACHE() override;

    void delete_item(void* item) override;
    const void* key_of(const void* item) const override;

    // The first item of that name (natural comparison, case-sensitive), else the last whose
    // alternate name equals it ignoring case; -1 when none.
    int32_t index_of(const char* name) const;
    LIBITEM* at(int32_t index) const;

    // The cached item of the name, else (and always with reload) the part read from the
    // library, or from the newest entry over the set; null when there is none or it cannot
    // be read. A part asked for while it is being loaded (a part that holds itself, directly
    // or through others) and a part nested more than MAX_NESTED_LOADS deep are not loaded, so
    // that a damaged library cannot make loading recurse without end. A reload replaces an item of that name
    // in the cache without destroying it: it goes to *replaced when given (the caller redirects its users and
    // then deletes it), else the cache keeps it alive until the cache itself goes, so that nothing that still
    // points at it is left dangling.
    LIBITEM* get(const char* name, LIBRARY* library, int reload, LIBITEM** replaced = nullptr);
    // Reads the part from the library into a temporary item and lets it draw itself fitted
    // into the view (the item picks the page around itself; the view's own fit limit keeps small
    // parts from being blown up), then frees it: whether it could be read. Without drawing, the
    // information text (when given) says why; the package list (when given) receives the part's
    // alternative packages (packages and symbols have none).
    int preview(const char* name, LIBRARY* library, DVC* view, std::string* info = nullptr,
                STRINGLIST* packages = nullptr);
    // Adds an item that arrived under a name that may already be in use by a different part
    // (region files, symbol imports): an identical cached item is kept instead (the new one
    // is destroyed); a different one of the same base name makes them "base#1", "base#2", ...
    // The item kept.
    LIBITEM* add_unique(LIBITEM* item);
    // Takes the item in name order: its index, or -1 (the item not taken) when the name is
    // already there.
    int32_t add(LIBITEM* item);
    // Takes the item as the last of the fixed head.
    void add_fixed(LIBITEM* item);
    // Destroys every item after the fixed ones whose name is not in the list.
    void remove_unused(const STRINGLIST& used_names);
    // Destroys every item after the fixed ones.
    void clear();

    // The cache section of the layout file: 0xFE 0xFF, then per item its name, its time stamp
    // and its block, then an empty name. 1 when all was written.
    int write(STREAM& stream) const;
    // Reads such a section (or the counted form of older files); an item whose name is
    // already cached is dropped. 0 when the section ends early or holds a damaged block.
    int read(STREAM& stream);

    LIBSET* set() const { return set_; }
    LIBITEMCREATOR creator() const { return creator_; }

private:
    // The item read from the entry's block, or null.
    LIBITEM* load(const char* name, LIBRARY& library, const LIBENTRY& entry);

    LIBITEMCREATOR creator_;
    LIBSET* set_;
    PTRARRAY retired_;                 // items replaced by a reload that nobody took
    std::vector<std::string> loading_; // names being loaded, outermost first
};
