// The commands of library management: the library manager over the packages or the symbols; the
// library compile into a chosen package library; packages and symbols made from the tagged
// objects, and tagged components broken up; the library browser.
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "editor/placemodes.h"
#include "editor/selectorpane.h"
#include "layout/libcache.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/symbol.h"
#include "libman/libbrowser.h"
#include "libman/libcompile.h"
#include "libman/libmanform.h"
#include "libman/makepart.h"

namespace {
// The editing mode that places symbols: the symbols pane is the one shown then.
constexpr int32_t MODE_SYMBOL = 38;
// The editing mode that places packages.
constexpr int32_t MODE_PACKAGE = 1;
} // namespace

// The library manager over the libraries of the pane shown: the symbols when that is the
// symbols pane, else the packages.
int cmd_library_manager(PCBEDITOR& editor) {
    const bool symbols = editor.mode == MODE_SYMBOL;
    library_manager(symbols ? symbol_libraries : package_libraries,
                    library_manager_title(symbols ? "SYMBOLS" : "PACKAGES").c_str());
    return 0;
}

// The library browser: a pick goes to the packages or the symbols pane, and the editor then
// places parts of that kind.
int cmd_library_browser(PCBEDITOR& editor) {
    BROWSERTARGETS targets;
    targets.panes[0] = placement_panes.packages;
    targets.panes[1] = placement_panes.symbols;
    targets.set_mode = [&editor](int32_t mode) { editor.set_mode(mode); };
    return library_browser(targets);
}
// A part made from the board: the pane of its kind lists and selects it, and the editor places
// parts of that kind next.
static bool object_is_live(const LAYOUTOBJECT* object) {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (o == object) return true;
    return false;
}

static void show_made_part(PCBEDITOR& editor, LIBPICKER* pane, const SORTEDARRAY& cache,
                           const std::string& name, int32_t mode) {
    if (pane != nullptr) {
        pane->fill(&cache);
        pane->select(name.c_str(), 1);
    }
    editor.refresh_picker(&cache);
    editor.set_mode(mode);
}

int cmd_make_package(PCBEDITOR& editor) {
    std::string made;
    const int result = make_package(editor, nullptr, nullptr, &made);
    if (result && !made.empty())
        show_made_part(editor, placement_panes.packages, package_cache, made, MODE_PACKAGE);
    return result;
}
int cmd_make_symbol(PCBEDITOR& editor) {
    std::string made;
    const int result = make_symbol(editor, &made);
    if (result && !made.empty())
        show_made_part(editor, placement_panes.symbols, symbol_cache, made, MODE_SYMBOL);
    return result;
}
int cmd_decompose(PCBEDITOR& editor) {
    const int result = decompose_tagged(editor);
    // The objects broken up are gone from the board: the editor forgets the one it points at.
    if (result && editor.current_object != nullptr && !object_is_live(editor.current_object))
        editor.current_object = nullptr;
    return result;
}
int cmd_compile_library(PCBEDITOR& editor) {
    return compile_library_by_form(editor);
}
// Command 0x88 of the global table.
int cmd_picker_library(PCBEDITOR& editor) {
    return cmd_library_manager(editor);
}
