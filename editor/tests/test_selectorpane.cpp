// The picker panes in the running frame: names listed from their sorted list (with a prefix
// hidden, "$" names hidden without one, digit-aware order), items added in place, buttons and
// double clicks reported by the poll, the editing loop handing a pick to the mode's callback,
// and the library picker's buttons opening the pick form and the library manager by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/recordbuf.h"
#include "core/strtable.h"
#include "core/units.h"
#include "editor/appmain.h"
#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/placemodes.h"
#include "editor/selectorpane.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "forms/button.h"
#include "forms/formcallbacks.h"
#include "forms/selector.h"
#include "layout/component.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padrec.h"
#include "layout/symbol.h"
#include "libman/libraryfiles.h"
#include "platform/platform_test.h"
#include "platform/tests/rescompile.h"
#include "platform/winctl.h"
#include "platform/winres.h"
#include <cstring>

namespace {

struct NAMED {
    std::string name;
};
const char* name_of_record(const NAMED* n) {
    return n->name.c_str();
}
using NAMEDLIST = SORTEDARRAYOF<NAMED, name_of_record>;

LIBITEM* make_symbol(const char* name) {
    return new SYMBOL(name);
}

std::vector<std::string> listed(SELECTORPANE& pane) {
    std::vector<std::string> out;
    for (int i = 0; i < pane.list->count(); ++i)
        out.push_back(pane.list->item_text(i));
    return out;
}

// The screen point at the middle of the list's item.
POINT item_point(SELECTORPANE& pane, int index) {
    RECT r{};
    SendMessage(pane.list->hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(pane.list->hwnd, &p);
    return p;
}

int32_t objects_now() {
    int32_t tagged = 0, total = 0;
    object_list.count(tagged, total);
    return total;
}

std::vector<int> picks;
void record_pick(PCBEDITOR&, int item) {
    picks.push_back(item);
}

// What the stand-in pick form was given, and the pick it hands back.
struct PICKSEEN {
    std::string title, prefix, settings, value;
    LIBPICKTARGET* target = nullptr;
    LIBCACHE* cache = nullptr;
    std::string pick = "";
    LIBRARY* library = nullptr; // the library the pick comes from
} seen;

int standin_pick_callback(FORM* form, UINT message, WPARAM, LPARAM) {
    if (message != DM_INITIALISE) return 0;
    char title[100] = "";
    GetWindowText(form->hwnd, title, sizeof title);
    seen.title = title;
    FORMVARIABLE v;
    if (form->args.take_array(v, sizeof(LIBPICKTARGET), "pane"))
        seen.target = static_cast<LIBPICKTARGET*>(v.pointer);
    if (form->args.take_array(v, sizeof(LIBCACHE), "cache")) seen.cache = static_cast<LIBCACHE*>(v.pointer);
    const char* text = nullptr;
    if (form->args.take_text(text, "prefix")) seen.prefix = text;
    if (form->args.take_text(text, "settings")) seen.settings = text;
    if (form->args.take_text(text, "value")) seen.value = text;
    if (seen.target != nullptr && !seen.pick.empty())
        seen.target->set_pick(seen.pick.c_str(), -1, seen.library, form->hwnd);
    return 0;
}

const char* const STANDIN_TEMPLATES = R"(
dialog LIB_PICK
    style WS_POPUP | WS_CAPTION
    rect 0 0 100 40
    caption "0,,Stand-in"
    control 2 BUTTON "\x80Close" 5 20 50 14
end
dialog LIB_NEWPKGPICK
    style WS_POPUP | WS_CAPTION
    rect 0 0 100 40
    caption "0,,Stand-in"
    control 2 BUTTON "\x80Close" 5 20 50 14
end
)";

} // namespace

TEST_F(EditorRun, APaneListsItsNamesInOrderAndReportsButtonsAndDoubleClicks) {
    NAMEDLIST records;
    for (const char* n : {"R10", "R2", "C1"})
        records.insert(n, new NAMED{n});
    SELECTORPANE* pane = nullptr;
    SELECTORPANE* shown_before = nullptr;
    picks.clear();
    step([&] {
        pane = new SELECTORPANE(main_window(), "C!E", 0x300, "CIRC THRU", nullptr, &records);
        ASSERT_NE(pane->hwnd, nullptr);
        ASSERT_EQ(pane->buttons.size(), 2u);
        EXPECT_EQ(pane->default_button, 1);
        char label[8] = "";
        GetWindowText(pane->buttons[1]->hwnd, label, sizeof label);
        pane->fill_list();
        EXPECT_EQ(listed(*pane), (std::vector<std::string>{"C1", "R2", "R10"}));
        // A new item goes in at its place, selected; an item already there is not new.
        auto* r3 = new NAMED{"R3"};
        EXPECT_EQ(pane->add_item(r3, 1), 1);
        EXPECT_EQ(listed(*pane), (std::vector<std::string>{"C1", "R2", "R3", "R10"}));
        EXPECT_EQ(pane->current(), r3);
        auto* again = new NAMED{"R3"};
        EXPECT_EQ(pane->add_item(again, 1), 0);
        delete again;
        EXPECT_EQ(pane->select("R10", 0), 3);
        EXPECT_STREQ(pane->current_name(), "R10");
        EXPECT_EQ(pane->select("NONE", 0), -1);
        // A refresh for another list leaves the list alone; for its own it keeps the selection.
        records.insert("A1", new NAMED{"A1"});
        NAMEDLIST other;
        pane->refresh(&other);
        EXPECT_EQ(pane->list->count(), 4);
        pane->select("R2", 0);
        pane->refresh(&records);
        EXPECT_EQ(listed(*pane).front(), "A1");
        EXPECT_STREQ(pane->current_name(), "R2");

        // In the picker area in place of the mode's pane, with a callback taking the picks.
        shown_before = pcb_editor.picker_pane;
        if (shown_before != nullptr) shown_before->show(0);
        pcb_editor.picker_pane = pane;
        pcb_editor.picker_callback = record_pick;
        pane->show(1);
        place_picker_pane(pcb_editor);
        EXPECT_EQ(pane->poll(main_window()), 0);
    });
    step([&] {
        // A double click on an item presses the default button E (bit 1).
        const POINT p = item_point(*pane, 3);
        platform_test::inject_mouse(WM_MOUSEMOVE, p);
        for (int i = 0; i < 2; ++i) {
            platform_test::inject_mouse(WM_LBUTTONDOWN, p);
            platform_test::inject_mouse(WM_LBUTTONUP, p);
        }
    });
    wait_for([&] { return !picks.empty(); });
    step([&] {
        EXPECT_EQ(picks, (std::vector<int>{2}));
        EXPECT_STREQ(pane->current_name(), "R3");
        picks.clear();
        // The C button (bit 0).
        platform_test::inject_click(pane_button_point(*pane, 0));
    });
    wait_for([&] { return !picks.empty(); });
    step([&] {
        EXPECT_EQ(picks, (std::vector<int>{1}));
        picks.clear();
        // A disabled default button is not pressed by a double click; a click in the list is
        // reported as -1 and the counters are cleared.
        pcb_editor.picker_pane = nullptr;
        pane->enable_buttons(0x1);
        pane->presses[0] = 0;
        SendMessage(pane->hwnd, WM_LBUTTONDBLCLK, 0, 0);
        EXPECT_EQ(pane->presses[1], 0);
        pane->enable_buttons(0x3);
        SendMessage(pane->hwnd, DM_BUTTONCLICK, 1, 0);
        SendMessage(pane->hwnd, DM_BUTTONCLICK, 7, 0);
        EXPECT_EQ(pane->poll(main_window()), 2);
        SendMessage(pane->hwnd, DM_BUTTONCLICK, 0, 0);
        SendMessage(pane->hwnd, DM_LBSAMECLICK, PANE_LIST_ID, 0);
        EXPECT_EQ(pane->poll(main_window()), -1);
        EXPECT_EQ(pane->poll(main_window()), 0);
        pcb_editor.picker_callback = nullptr;
        platform_test::save_window_image(pane->hwnd, editor_artifact("selector_pane.png"));
        delete pane;
        records.delete_all();
        pcb_editor.picker_pane = shown_before;
        if (shown_before != nullptr) shown_before->show(1);
        pane = nullptr;
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
}

TEST_F(EditorRun, ALibraryPaneListsTheCacheWithItsPrefixHidden) {
    LIBSET set(10, 0);
    LIBCACHE cache(10, make_symbol, &set);
    for (const char* n : {"$MKRORIGIN", "$MKRX", "R10", "R2", "$HIDDEN", "GND"})
        cache.add(new SYMBOL(n));
    step([&] {
        // A markers pane: the names with the prefix, shown without it.
        LIBPICKER markers(main_window(), "", PANE_MARKERS_ID, "MARKERS", "$MKR", {}, &cache, 0);
        markers.refresh(nullptr);
        EXPECT_EQ(listed(markers), (std::vector<std::string>{"ORIGIN", "X"}));
        EXPECT_STREQ(markers.current_name(), nullptr);
        EXPECT_EQ(markers.select("$MKRX", 0), 1);
        // A symbols pane without a prefix hides the "$" names; a fixed name comes first.
        LIBPICKER symbols(main_window(), "PL", PANE_SYMBOLS_ID, "SYMBOLS", nullptr, {"R10"}, &cache, 0);
        symbols.refresh(&cache);
        EXPECT_EQ(listed(symbols), (std::vector<std::string>{"R10", "GND", "R2"}));
        // Another list's change leaves the pane as it is.
        LIBCACHE other(10, make_symbol, &set);
        EXPECT_EQ(symbols.update(&other), 0);
        // A part added to the pane joins the cache.
        auto* added = new SYMBOL("R3");
        EXPECT_EQ(symbols.add_item(added, 1), 1);
        EXPECT_EQ(cache.index_of("R3") >= 0, true);
        EXPECT_STREQ(symbols.current_name(), "R3");
        EXPECT_EQ(LIBPICKER::pick_title("SYMBOLS"), "Pick Symbols");
        EXPECT_STREQ(LIBPICKER::pick_form_name(4), "LIB_NEWPKGPICK");
        EXPECT_EQ(LIBPICKER::pick_form_name(5), nullptr);
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
}

TEST_F(EditorRun, TheLibraryPaneButtonsOpenThePickFormAndTheManager) {
    const std::string folder = sample_copy("libpicker");
    const std::string dir = folder.substr(0, folder.find_last_of('/'));
    const std::string standins = dir + "/standin_pick.DLL";
    std::string messages;
    ASSERT_TRUE(compile_resources(STANDIN_TEMPLATES, standins, &messages)) << messages;
    LIBSET set(10, 0);
    LIBCACHE cache(10, make_symbol, &set);
    cache.add(new SYMBOL("GND"));
    std::vector<std::string> forms;
    step([&] {
        LIBPICKER pane(main_window(), "PL", PANE_SYMBOLS_ID, "SYMBOLS", nullptr, {}, &cache, 0);
        pane.refresh(nullptr);
        // No library in the set: the message, no form.
        alerts.clear();
        EXPECT_EQ(pane.open_pick_form(main_window(), "", 1), 0);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].find("No Libraries Found!"), std::string::npos);

        // With a library: P opens "LIB_PICK" by name, titled from the caption, given the pane,
        // the cache, the prefix, the settings title and the value; its pick lands in the pane.
        LIBRARY made;
        create_library(made, (dir + "/PARTS.SLB").c_str(), "SYMBOL LIBRARY", 4, 20);
        made.close();
        ASSERT_NE(set.add_library((dir + "/PARTS.SLB").c_str()), nullptr);
        cache.add(new SYMBOL("VCC"));
        register_form_callback("LIB_PICK", standin_pick_callback);
        register_form_callback("LIB_NEWPKGPICK", standin_pick_callback);
        set_form_test_driver([&](FORM& form) {
            forms.push_back(form.template_name);
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        });
        seen = PICKSEEN{};
        seen.pick = "VCC";
        const HMODULE program = strtable_module();
        const HMODULE standin = LoadLibrary(standins.c_str());
        ASSERT_NE(standin, nullptr);
        strtable_set_module(standin);
        EXPECT_EQ(pane.button(0), 0);
        strtable_set_module(program);
        EXPECT_EQ(forms, (std::vector<std::string>{"LIB_PICK"}));
        EXPECT_EQ(seen.title, "Pick Symbols");
        EXPECT_EQ(seen.settings, "Pick Symbols Settings");
        EXPECT_EQ(seen.target, static_cast<LIBPICKTARGET*>(&pane));
        EXPECT_EQ(seen.cache, &cache);
        EXPECT_EQ(seen.prefix, "");
        platform_test::pump_messages();
        EXPECT_STREQ(pane.current_name(), "VCC");
        EXPECT_EQ(pane.poll(main_window()), -1);

        // The keyword kind, modeless: kept open until it closes.
        pane.kind = 4;
        seen = PICKSEEN{};
        strtable_set_module(standin);
        EXPECT_EQ(pane.open_pick_form(main_window(), "GN", 0), 1);
        strtable_set_module(program);
        EXPECT_NE(pane.pick_form, nullptr);
        EXPECT_EQ(seen.value, "GN");
        pane.close_pick_form();
        EXPECT_EQ(pane.pick_form, nullptr);

        // L opens the library manager over the set.
        forms.clear();
        std::string title;
        set_form_test_driver([&](FORM& form) {
            forms.push_back(form.template_name);
            char text[100] = "";
            GetWindowText(form.hwnd, text, sizeof text);
            title = text;
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(pane.button(1), 0);
        EXPECT_EQ(forms, (std::vector<std::string>{"LM_MEF"}));
        EXPECT_NE(title.find("Symbol Libraries Manager"), std::string::npos) << title;
        // Other buttons are reported.
        EXPECT_EQ(pane.button(2), 1);
        set.close();
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
}

TEST_F(EditorRun, APackagePickedFromAScratchLibraryIsPlacedByAClick) {
    const std::string board = sample_copy("pickplace");
    const std::string dir = board.substr(0, board.find_last_of('/'));
    const std::string standins = dir + "/standin_pick.DLL";
    std::string messages;
    ASSERT_TRUE(compile_resources(STANDIN_TEMPLATES, standins, &messages)) << messages;
    COMPONENT* placed = nullptr;
    int32_t before = 0;
    step([&] {
        // A scratch library holding one package of one pin.
        const std::string path = dir + "/SCRATCH.PLB";
        LIBRARY made;
        create_library(made, path.c_str(), LIBRARY::kind_text(LIBRARY::PACKAGE), 4, 20);
        made.close();
        LIBSET::ELEMENT* element = package_libraries.add_library(path.c_str());
        ASSERT_NE(element, nullptr);
        PACKAGE part("PK1");
        part.pins = new PINROW[1]();
        part.pin_count = 1;
        part.pins[0].pad.init(LAYER_TOP_COPPER, 0, 0, 0, 0);
        std::snprintf(part.pins[0].name, sizeof part.pins[0].name, "1");
        part.body = BOX::raw(-20 * LENGTH_MIL, -20 * LENGTH_MIL, 20 * LENGTH_MIL, 20 * LENGTH_MIL);
        RECORDBUF block(4096, 1);
        part.write(block);
        ASSERT_EQ(element->library.hold_open(1), 1);
        ASSERT_NE(element->library.add("PK1", block.data()), 0);
        element->library.hold_open(0);
        ASSERT_EQ(package_cache.index_of("PK1"), -1);

        // P on the packages pane: the pick form hands back PK1, which the pane takes and selects.
        pcb_editor.set_mode(MODE_PACKAGES);
        register_form_callback("LIB_PICK", standin_pick_callback);
        seen = PICKSEEN{};
        seen.pick = "PK1";
        seen.library = &element->library;
        const HMODULE program = strtable_module();
        const HMODULE standin = LoadLibrary(standins.c_str());
        ASSERT_NE(standin, nullptr);
        strtable_set_module(standin);
        placement_panes.packages->button(0);
        strtable_set_module(program);
        platform_test::pump_messages();
        EXPECT_GE(package_cache.index_of("PK1"), 0) << "the pick is loaded into the design";
        EXPECT_STREQ(placement_panes.packages->current_name(), "PK1");
        before = objects_now();
        click_board(pcb_editor.work_area.centre());
    });
    wait_for([&] { return objects_now() == before + 1; });
    step([&] {
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            if (auto* c = dynamic_cast<COMPONENT*>(o);
                c != nullptr && c->package != nullptr && std::strcmp(c->package->name(), "PK1") == 0)
                placed = c;
        ASSERT_NE(placed, nullptr);
        EXPECT_STREQ(placed->get_property("REF"), "") << "without Ctrl no reference";
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
}
