/*
 * Turns the tagged objects of the board into a package or symbol stored in a writable library, and
 * breaks tagged components back into free objects. All three jobs gather the tagged objects in a
 * local PACKAGEPARTS first and build from that. The two making runs store the built part in the
 * library and then either update the design, when its cache already has the name, or give the part
 * to the cache. The library index chosen in a form outlives the run, so it is checked against the
 * current list before use. Other windows learn of library changes through a registered message.
 */
#include "libman/makepart.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "core/errortrap.h"
#include "core/recordbuf.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/formshooks.h"
#include "layout/copperstore.h"
#include "layout/gobject.h"
#include "layout/gpolyline.h"
#include "layout/graphicobject.h"
#include "layout/layouthooks.h"
#include "layout/libcache.h"
#include "layout/library.h"
#include "layout/libset.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padobject.h"
#include "layout/partupdate.h"
#include "layout/scriptblock.h"
#include "layout/symbol.h"
#include "layout/textblock.h"
#include "libman/classify.h"
#include "libman/libmanager.h"
#include "libman/libmanhooks.h"
#include "libman/packageparts.h"
#include "platform/winuser.h"

namespace {

constexpr size_t NAME_SIZE = 20; // 19 characters and the NUL

// The board layer of each package list.
constexpr int LIST_LAYERS[PACKAGE_LAYER_LISTS] = {LAYER_TOP_SILK,   LAYER_BOTTOM_SILK, LAYER_KEEPOUT,
                                                  LAYER_OCCUPANCY,  LAYER_MECH_1,      LAYER_MECH_1 + 1,
                                                  LAYER_MECH_1 + 2, LAYER_MECH_1 + 3};

// The library chosen last in each form during this run.
int32_t package_library_index = 0;
int32_t symbol_library_index = 0;

// Any result but IDCANCEL and -1 counts as accepted, while the package form must end with IDOK. A
// form that gave no result counts as cancelled.
bool accepted_not_cancelled(const FORMOPENED& opened) {
    return opened.result != nullptr && opened.result->result != IDCANCEL && opened.result->result != -1;
}

// Tagged objects come first, then tagged tracks, which live in the copper store and not in the
// object list.
void collect_tagged_package_parts(PACKAGEPARTS& parts) {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (o->tagged) parts.add_package_parts(*o);
    for (int layer = 0; layer < COPPER_STORES; ++layer)
        copper_store.for_each_track(layer, [&](TRACK* t) {
            // The track itself goes in, not a copy.
            if (t->is_tagged()) parts.tracks.insert(t, -1);
        });
    // Tagged silk tracks become polylines of the silk lists.
    for (int list : {PACKAGE_TOP_SILK, PACKAGE_BOTTOM_SILK})
        copper_store.for_each_track(LIST_LAYERS[list], [&](TRACK* t) {
            if (!t->is_tagged()) return;
            // A new polyline is made from the vertices; the track stays in the store as it is.
            parts.graphics[list].insert(new GPOLYLINE(t->vertices(), t->vertices() + t->segments, nullptr),
                                        -1);
        });
}

// Stores the block in the library inside a trap: a raised error is shown (4101) and the run goes
// on.
template <class PART> void store_part(LIBRARY& library, const PART& part) {
    const int code = trap_run([&] {
        RECORDBUF block(4096, 1);
        part.write(block);
        library.add(part.name(), block.data());
    });
    if (code != 0) libman_hooks()->warn(message_text(MSG_STORE_FAILED, "s", ERRORTRAP::message()));
}

// The answer is the index of the button pressed, so 0 is the first of YES_NO.
bool ask_replace(int message, const char* name) {
    return libman_hooks()->ask(message_text(message, "s", name), YES_NO) == 0; // Yes
}

// Works in two ways: with a given name the given library is used and nothing is asked; without one
// the form supplies both. The checks on pins and texts come before the form, so nobody fills it in
// for parts that cannot make a package.
int run_make_package(DESIGNDOC& editor, const char* given_name, LIBRARY* given_library, std::string* made) {
    PACKAGEPARTS parts;
    collect_tagged_package_parts(parts);
    if (package_libraries.writable_count() == 0 && given_name == nullptr) {
        error_text_by_id(MSG_NO_PACKAGE_LIBRARY, "");
        return 0;
    }
    if (parts.pins.count() == 0) {
        error_text_by_id(MSG_NO_PINS, "");
        return 0;
    }
    if (parts.texts.count() > 1) {
        error_text_by_id(MSG_TOO_MANY_TEXTS, "");
        return 0;
    }
    PROPERTYTEXT properties = parts.joined_text();
    char name[NAME_SIZE] = {};
    // The name property only proposes a name and is then taken out of the text that goes to the
    // form and the package. Longer names are cut: one of 25 characters keeps its first 19.
    std::snprintf(name, sizeof name, "%s", properties.get("PACKAGE", "NAME").value_or("").c_str());
    properties.remove("PACKAGE", "NAME");

    LIBRARY* library = given_library;
    if (given_name != nullptr) {
        std::snprintf(name, sizeof name, "%s", given_name);
        if (library == nullptr) return 0;
    } else {
        const std::vector<const char*> names = writable_library_names(package_libraries);
        // The set may have shrunk since the last run: index 3 with two libraries left falls back
        // to 0.
        if (package_library_index < 0 || package_library_index >= static_cast<int32_t>(names.size()))
            package_library_index = 0;
        register_form_callback("lb_mpf", classify_part_callback);
        std::unique_ptr<FORM> form = form_open("lb_mpf", name, &package_library_index,
                                               form_items(names.data(), names.size() * sizeof(char*)),
                                               static_cast<int32_t>(names.size()))
                                         .form;
        if (!form || form->hwnd == nullptr) return 0;
        LIBCACHE* cache = &package_cache;
        PROPERTYTEXT* text = &properties;
        // The callback gets this run's own property text, so whatever it changes there goes into
        // the package built below.
        const FORMARG run_arguments[] = {FORMARG(cache), FORMARG(text)};
        if (form->run(FORMARGLIST{run_arguments, 2}) != IDOK || name[0] == '\0') return 0;
        // Closes the form before the replace question can appear.
        form.reset();
        // The form had a pointer to the index, so it is checked again before it picks a library.
        if (package_library_index < 0 || package_library_index >= static_cast<int32_t>(names.size()))
            return 0;
        library = &package_libraries.writable(package_library_index)->library;
        if (library->find(name) != nullptr && !ask_replace(MSG_REPLACE_PACKAGE_IN_LIBRARY, name)) return 0;
    }

    // Looked up before the design changes, because it decides between updating and adding below.
    const int32_t old_index = package_cache.index_of(name);
    std::unique_ptr<PACKAGE> package(parts.build_package(name, parts.package_origin(), properties));
    store_part(*library, *package);
    // On an update the built package is freed here with its pointer; otherwise release() hands it
    // to the cache.
    if (old_index >= 0)
        update_package_in_design(editor, name, library, 0);
    else
        package_cache.add(package.release());
    if (made != nullptr) *made = name;
    return 1;
}

} // namespace

// Windows gives the same number to every program that registers the same text in a session, so the
// text must stay identical in all running copies. The static keeps it to one registration per run.
UINT library_update_message_id() {
    static const UINT message = RegisterWindowMessage("MaldrinLibraryUpdateMessage");
    return message;
}

// Posting returns without waiting for the receivers. The main window in lParam lets a copy
// recognise its own message.
void broadcast_library_update(WPARAM kind) {
    PostMessage(HWND_BROADCAST, library_update_message_id(), kind,
                reinterpret_cast<LPARAM>(forms_hooks()->main_window()));
}

// The wrapper sends the message after every return of the run, also when it gave 0.
int make_package(DESIGNDOC& editor, const char* name, LIBRARY* library, std::string* made) {
    const int result = run_make_package(editor, name, library, made);
    broadcast_library_update(LIBRARY_UPDATE_PACKAGES);
    return result;
}

// Gives 1 once the form is accepted with a name, even if no graphics were found or replacing was
// declined; only `made` tells that a symbol was built. The returns before that point send no
// message.
int make_symbol(DESIGNDOC& editor, std::string* made) {
    if (symbol_libraries.writable_count() == 0) {
        error_text_by_id(MSG_NO_SYMBOL_LIBRARY, "");
        return 0;
    }
    const std::vector<const char*> names = writable_library_names(symbol_libraries);
    if (symbol_library_index < 0 || symbol_library_index >= static_cast<int32_t>(names.size()))
        symbol_library_index = 0;
    char name[NAME_SIZE] = {};
    const FORMOPENED opened =
        form_open("lb_msf", name, &symbol_library_index,
                  form_items(names.data(), names.size() * sizeof(char*)), static_cast<int32_t>(names.size()));
    if (!accepted_not_cancelled(opened) || name[0] == '\0') return 0;
    if (symbol_library_index >= 0 && symbol_library_index < static_cast<int32_t>(names.size())) {
        LIBRARY& library = symbol_libraries.writable(symbol_library_index)->library;
        PACKAGEPARTS parts;
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            if (o->tagged) parts.add_symbol_parts(*o);
        if (parts.graphics[0].count() == 0) {
            error_text_by_id(MSG_NO_SYMBOL_GRAPHICS, "");
        } else {
            BOX bounds;
            object_list.bounds(1, bounds);
            std::unique_ptr<SYMBOL> symbol(parts.build_symbol(name, parts.symbol_origin(bounds)));
            const int32_t old_index = symbol_cache.index_of(name);
            // The question comes only when the library already has the name. After a No the symbol
            // is freed and library and design stay untouched.
            if (library.find(name) == nullptr || ask_replace(MSG_REPLACE_SYMBOL_IN_LIBRARY, name)) {
                store_part(library, *symbol);
                if (old_index >= 0)
                    update_symbol_in_design(editor, name, &library, 0);
                else
                    symbol_cache.add(symbol.release());
                if (made != nullptr) *made = name;
            }
        }
    }
    broadcast_library_update(LIBRARY_UPDATE_SYMBOLS);
    return 1;
}

int decompose_tagged(DESIGNDOC&) {
    if (!layout_hooks()->block_check_locked()) return 0;
    PACKAGEPARTS parts;
    int32_t broken = 0;
    // The successor is read before detach() takes the object out of the list. New objects are
    // attached only after this walk; being tagged, they could otherwise be met and broken up
    // again.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr;) {
        LAYOUTOBJECT* next = OBJECTLIST::next(o);
        if (o->tagged && parts.add_package_parts(*o)) {
            // Tracks are not made anew below: they become free by losing their owner, before the
            // component is detached. The loop covers all tracks gathered so far, and clearing
            // earlier ones again changes nothing.
            for (int32_t i = 0; i < parts.tracks.count(); ++i)
                static_cast<TRACK*>(parts.tracks.at(i))->owner = nullptr;
            o->detach();
            ++broken;
        }
        o = next;
    }
    if (broken == 0) return 0;
    auto attach = [](LAYOUTOBJECT* object) {
        object->attach();
        object->tagged = 1;
    };
    // The list index picks the board layer: graphics of list 4 go to LAYER_MECH_1.
    for (int list = PACKAGE_LAYER_LISTS - 1; list >= 0; --list) {
        PTRARRAY& graphics = parts.graphics[list];
        for (int32_t i = 0; i < graphics.count(); ++i)
            attach(new GRAPHICOBJECT(LAYERSET(static_cast<uint32_t>(LIST_LAYERS[list])),
                                     static_cast<GOBJECT*>(graphics.at(i))));
        // The new objects hold these same graphics, not copies, so the list is emptied before
        // `parts` is destroyed.
        while (graphics.count() > 0)
            graphics.remove_at(graphics.count() - 1);
    }
    for (int32_t i = 0; i < parts.pins.count(); ++i) {
        const auto* row = static_cast<const PINROW*>(parts.pins.at(i));
        // Each pad gets its own copy of the record, since the pin rows stay with `parts`.
        auto* image = new PADREC{};
        image->copy(row->pad);
        attach(new PADOBJECT(image, row->name));
    }
    for (int32_t i = 0; i < parts.texts.count(); ++i)
        attach(new SCRIPTBLOCK(LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                               *static_cast<const TEXTBLOCK*>(parts.texts.at(i))));
    BOX erase, redraw;
    object_list.update_all(erase, redraw);
    // One repaint covers both areas, where objects vanished and where new ones appeared.
    erase.unite(redraw);
    layout_hooks()->repaint_area(erase);
    return 1;
}
