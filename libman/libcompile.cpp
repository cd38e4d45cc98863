/*
 * Turns the objects of the global object list into packages and stores them in a library, which
 * the user can choose in a form. The form function settles on a writable library and passes it to
 * the compile loop, which names, collects, builds and stores one object at a time.
 */
#include "libman/libcompile.h"

#include <memory>
#include <string>
#include <vector>

#include "forms/formopen.h"

#include "core/usermsg.h"
#include "layout/library.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "libman/libmanager.h"
#include "libman/libmanhooks.h"
#include "libman/packageparts.h"

namespace {

// The name an object is compiled under, or empty for none.
std::string compile_name(LAYOUTOBJECT& object) {
    // An object without REF is skipped even if it has PACKAGE; an empty REF falls back to PACKAGE.
    const char* reference = object.get_property("REF");
    if (reference == nullptr) return {};
    if (reference[0] != '\0') return reference;
    const char* package = object.get_property("PACKAGE");
    return package != nullptr ? package : "";
}

} // namespace

int32_t compile_packages_to_library(DESIGNDOC&, LIBRARY& library) {
    status_message("%s", message_text(MSG_COMPILING, "s", library.path()).c_str());
    int32_t written = 0;
    for (LAYOUTOBJECT* object = object_list.head(); object != nullptr; object = OBJECTLIST::next(object)) {
        const std::string name = compile_name(*object);
        if (name.empty()) continue;
        PACKAGEPARTS parts;
        // An object that yields no parts or no pins is passed over without a message.
        if (!parts.add_package_parts(*object) || parts.pins.count() == 0) continue;
        const std::unique_ptr<PACKAGE> package(
            parts.build_package(name.c_str(), parts.package_origin(), parts.joined_text()));
        store_package(library, *package);
        status_message("%s", message_text(MSG_COMPILED_PACKAGE, "s", package->name()).c_str());
        // Counts stores, not distinct names: two objects named alike add 2.
        ++written;
    }
    info_message("%s", message_text(MSG_COMPILE_DONE, "is", static_cast<int>(written),
                                    library_display_name(library).c_str())
                           .c_str());
    return written;
}

int compile_library_by_form(DESIGNDOC& editor) {
    // Static, so the form opens on the library chosen last time.
    static int32_t chosen = 0;
    const std::vector<const char*> names = writable_library_names(package_libraries);
    if (names.empty()) {
        libman_hooks()->warn(message_text(MSG_NO_WRITABLE_PACKAGE_LIBRARY, ""));
        return 0;
    }
    // The list may have shrunk since the last call: a remembered 3 with two names left becomes 0.
    if (chosen < 0 || chosen >= static_cast<int32_t>(names.size())) chosen = 0;
    const FORMOPENED opened =
        form_open("lb_lcf", &chosen, form_items(names.data(), names.size() * sizeof(char*)),
                  static_cast<int32_t>(names.size()));
    if (opened.result == nullptr || opened.result->result == IDCANCEL || opened.result->result == -1)
        return 0;
    // The form writes through the pointer to chosen, so the index is checked again before use. It
    // must mean the same library in names and in writable().
    if (chosen < 0 || chosen >= static_cast<int32_t>(names.size())) return 0;
    compile_packages_to_library(editor, package_libraries.writable(chosen)->library);
    return 1;
}
