// The commands of library management: the library manager over the packages or the symbols; the
// library compile into a chosen package library; the library browser and package making answer
// 0 until they exist.
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "layout/package.h"
#include "layout/symbol.h"
#include "libman/libcompile.h"
#include "libman/libmanform.h"

namespace {
// The editing mode that places symbols: the symbols pane is the one shown then.
constexpr int32_t MODE_SYMBOL = 38;
} // namespace

// The library manager over the libraries of the pane shown: the symbols when that is the
// symbols pane, else the packages.
int cmd_library_manager(PCBEDITOR& editor) {
    const bool symbols = editor.mode == MODE_SYMBOL;
    library_manager(symbols ? symbol_libraries : package_libraries,
                    library_manager_title(symbols ? "SYMBOLS" : "PACKAGES").c_str());
    return 0;
}

int cmd_library_browser(PCBEDITOR&) {
    return 0;
}
int cmd_make_package(PCBEDITOR&) {
    return 0;
}
int cmd_make_symbol(PCBEDITOR&) {
    return 0;
}
int cmd_decompose(PCBEDITOR&) {
    return 0;
}
int cmd_compile_library(PCBEDITOR& editor) {
    return compile_library_by_form(editor);
}
// Command 0x88 of the global table.
int cmd_picker_library(PCBEDITOR& editor) {
    return cmd_library_manager(editor);
}
