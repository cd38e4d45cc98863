/*
 * Swaps a cached package or symbol for a newly read copy and points its users at the new one. The
 * two public functions only choose a PARTKIND; update_part does the work for both. It checks the
 * name, asks, opens an undo step, reads the part, tells the users and closes the step. Old and new
 * item must both be alive while the users are told, since each callback receives the two pointers.
 */
#include "layout/partupdate.h"

#include <string>

#include "core/usermsg.h"
#include "layout/designdoc.h"
#include "layout/layouthooks.h"
#include "layout/libcache.h"
#include "layout/libitem.h"
#include "layout/msgtext.h"
#include "layout/netlistpart.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/symbol.h"
#include "layout/undosnapshot.h"

namespace {

constexpr int MSG_REPLACE_PACKAGE = 1545, MSG_REPLACING_PACKAGE = 1546;
constexpr int MSG_REPLACE_SYMBOL = 1547, MSG_REPLACING_SYMBOL = 1548;
constexpr int MSG_PART_UNREADABLE = 1549;

// Binds a cache to the callbacks that know its item type. The casts in those callbacks are valid
// only while the pairing is right: package_cache with the package functions, symbol_cache with
// tell_symbol. tell_parts may be null, tell_object may not.
struct PARTKIND {
    LIBCACHE& cache;
    int question, progress;
    // Tells one object; tells the netlist parts (packages only).
    void (*tell_object)(LAYOUTOBJECT& object, LIBITEM* old_item, LIBITEM* new_item);
    void (*tell_parts)(LIBITEM* old_item, LIBITEM* new_item);
};

void tell_package(LAYOUTOBJECT& object, LIBITEM* old_item, LIBITEM* new_item) {
    object.package_replaced(static_cast<PACKAGE*>(old_item), static_cast<PACKAGE*>(new_item));
}

void tell_symbol(LAYOUTOBJECT& object, LIBITEM* old_item, LIBITEM* new_item) {
    object.symbol_replaced(static_cast<SYMBOL*>(old_item), static_cast<SYMBOL*>(new_item));
}

// Covers placed and unplaced parts alike, and compares pointers rather than names, so only users
// of this very copy change.
void tell_netlist_parts(LIBITEM* old_item, LIBITEM* new_item) {
    auto* old_package = static_cast<PACKAGE*>(old_item);
    auto* new_package = static_cast<PACKAGE*>(new_item);
    for (NETLISTPARTTABLE* table : {&netlist_parts, &unplaced_parts})
        for (int32_t i = 0; i < table->count(); ++i)
            if (table->part(i)->package == old_package)
                table->part(i)->replace_package(old_package, new_package);
}

int update_part(DESIGNDOC& editor, const PARTKIND& kind, const char* name, LIBRARY* library, int quiet) {
    // An uncached name ends here, before any question is asked or undo step opened.
    if (name == nullptr || kind.cache.index_of(name) < 0) return 0;
    LIBITEM* const old_item = kind.cache.at(kind.cache.index_of(name));
    // The text is copied, so the cache read and the messages don't depend on the old item's
    // storage.
    const std::string part = old_item->name();
    if (!quiet &&
        !layout_hooks()->ask_question(kind.question, message_text(kind.question, "s", part.c_str())))
        return 0;
    process_message("%s", message_text(kind.progress, "s", part.c_str()).c_str());
    // Opened before the cache is touched. Every path from here must end in UNDO_ABANDON or
    // UNDO_COMMIT.
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    // The cache keeps the old copy alive: library parts and symbols nested in others may still
    // point at it.
    LIBITEM* const new_item = kind.cache.get(part.c_str(), library, 1);
    // Getting the same pointer back means no new copy was made, so it counts as a failed read.
    if (new_item == nullptr || new_item == old_item) {
        layout_undo_checkpoint(editor, UNDO_ABANDON);
        status_message("%s", "");
        warning_by_id(MSG_PART_UNREADABLE, "s", part.c_str());
        return 0;
    }
    if (kind.tell_parts != nullptr) kind.tell_parts(old_item, new_item);
    // The deleted objects too, which undo may bring back.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        kind.tell_object(*o, old_item, new_item);
    for (LAYOUTOBJECT* o = object_list.deleted_head(); o != nullptr; o = OBJECTLIST::next(o))
        kind.tell_object(*o, old_item, new_item);
    layout_undo_checkpoint(editor, UNDO_COMMIT);
    status_message("%s", "");
    layout_hooks()->redraw_all();
    return 1;
}

} // namespace

int update_package_in_design(DESIGNDOC& editor, const char* name, LIBRARY* library, int quiet) {
    const PARTKIND kind{package_cache, MSG_REPLACE_PACKAGE, MSG_REPLACING_PACKAGE, tell_package,
                        tell_netlist_parts};
    return update_part(editor, kind, name, library, quiet);
}

int update_symbol_in_design(DESIGNDOC& editor, const char* name, LIBRARY* library, int quiet) {
    const PARTKIND kind{symbol_cache, MSG_REPLACE_SYMBOL, MSG_REPLACING_SYMBOL, tell_symbol, nullptr};
    return update_part(editor, kind, name, library, quiet);
}
