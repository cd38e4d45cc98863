#include "layout/designdoc.h"

#include <cstring>
#include <map>
#include <string>

#include "core/layerset.h"
#include "core/strfuncs.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/designsettings.h"
#include "layout/layouthooks.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/registry.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/symbol.h"
#include "layout/undosnapshot.h"

DESIGNDOC::DESIGNDOC() {
    str_copy_limited(file_name, UNTITLED_NAME, sizeof file_name - 1);
    netlist_file.set_path(file_name, "SDF");
}

DESIGNDOC::~DESIGNDOC() {
    free_undo_lists();
}

void DESIGNDOC::set_name(const char* path) {
    if (path != file_name)
        str_copy_limited(file_name, path != nullptr ? path : UNTITLED_NAME, sizeof file_name - 1);
    netlist_file.move_to(file_name);
}

void DESIGNDOC::free_undo_lists() {
    for (DLIST* list : {&undo_list, &redo_list})
        while (DLISTLINK* node = list->tail()) {
            list->unlink(node);
            delete static_cast<UNDOSNAPSHOT*>(node);
        }
}

void layout_clear(DESIGNDOC& editor) {
    // Nothing may still be working from the design while it goes.
    run_before_clear();
    layout_hooks()->close_check_windows();
    layout_hooks()->forget_pending_objects();
    // The ratsnest goes first and whole: each object's destructor would otherwise look through
    // every connection for its pins. Then the objects: their destructors release pins into the
    // copper store, and components point at netlist parts and packages. What they mark in the
    // ratsnest meanwhile goes with a second clear.
    connection_list.clear();
    object_list.free_live();
    object_list.free_deleted();
    connection_list.clear();
    copper_store.clear();
    netlist_clear();
    strategy_table.clear();
    design_notes.delete_all();
    package_cache.clear();
    symbol_cache.clear();
    pad_styles.clear();
    trace_styles.clear();
    nets_clear();
    editor.work_area = DEFAULT_WORK_AREA;
    editor.grid_origin = POINT{0, 0};
    editor.snap_origin = POINT{0, 0};
    editor.change_erase = BOX();
    editor.change_draw = BOX();
    editor.modified = 0;
    editor.file_flags = 0;
    editor.loaded_from_file = 0;
    editor.read_only = 0;
    editor.own_snap_origin = 0;
    create_reserved_nets(net_table);
}

namespace {
std::map<std::string, const CONVERTERLIB*>& converters() {
    static std::map<std::string, const CONVERTERLIB*> table;
    return table;
}
} // namespace

const CONVERTERLIB* find_converter(const char* name) {
    if (name == nullptr) return nullptr;
    auto found = converters().find(name);
    return found != converters().end() ? found->second : nullptr;
}

void register_converter(const char* name, const CONVERTERLIB* library) {
    if (name == nullptr) return;
    if (library == nullptr)
        converters().erase(name);
    else
        converters()[name] = library;
}
