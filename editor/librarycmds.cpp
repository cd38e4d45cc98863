// The commands of library management: they hand the editor to the library browser, package
// making and library compile once they exist; until then they answer 0.
#include "editor/commands.h"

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
int cmd_compile_library(PCBEDITOR&) {
    return 0;
}
int cmd_picker_library(PCBEDITOR&) {
    return 0;
}
