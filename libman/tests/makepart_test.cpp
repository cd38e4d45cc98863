// Packages and symbols made from the tagged objects of the board through their forms, the
// classification of a new package, and components broken up into free objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/memstream.h"
#include "core/recordbuf.h"
#include "core/registry.h"
#include "forms/checkbtn.h"
#include "forms/combobox.h"
#include "layout/component.h"
#include "layout/graphicobject.h"
#include "layout/gsymbol.h"
#include "layout/libset.h"
#include "layout/msgtext.h"
#include "layout/padobject.h"
#include "layout/scriptblock.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/libfixture.h"
#include "layout/textblock.h"
#include "libman/classify.h"
#include "libman/makepart.h"
#include "libman/packageparts.h"
#include "libman/tests/formtest.h"
#include "libman/tests/libmantest.h"

namespace {

using NAMES = std::vector<std::string>;

// A plain global because the window procedure knows nothing of the fixture. Slot 1 counts symbol
// updates and slot 2 package updates. SetUp zeroes it, as do the tests that loop over cases.
int library_messages[3] = {0, 0, 0}; // by wParam

// The message id is got by a call, so it is compared here instead of in a switch. The bound on
// wparam keeps the index inside the three counters.
LRESULT listener_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == library_update_message_id() && wparam < 3) ++library_messages[wparam];
    return DefWindowProc(window, message, wparam, lparam);
}

// Gives the board one package library and one symbol library in an emptied folder, plus a window
// that counts the update messages. Tests tag objects, register steps for the forms and then call
// make_package, make_symbol or decompose_tagged.
class MAKEPART : public BOARD {
protected:
    void SetUp() override {
        BOARD::SetUp();
        ASSERT_TRUE(start_forms_toolkit());
        folder = scratch_subdir("makepart");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        old_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        registry_open_file((folder + "/QUOR.DAT").c_str());
        write_new_library(folder + "/pkgs.lib", package_type, 0, 20);
        write_new_library(folder + "/syms.lib", LIBRARY::kind_text(LIBRARY::SYMBOL), 0, 20);
        package_libraries.scan(folder.c_str(), package_type);
        symbol_libraries.scan(folder.c_str(), LIBRARY::kind_text(LIBRARY::SYMBOL));
        // writable(0) below needs an entry in each set, so the setup stops here if a scan found
        // none.
        ASSERT_EQ(package_libraries.writable_count(), 1);
        ASSERT_EQ(symbol_libraries.writable_count(), 1);
        // Both pointers lead into the sets, which own the libraries, so they must not be used
        // after the sets are closed.
        packages = &package_libraries.writable(0)->library;
        symbols = &symbol_libraries.writable(0)->library;
        // The form's lists are expected to show these values. SOIC occurs with SMD and DIP with
        // THT, which lets a test see the sub-categories follow the type.
        seed("SO8", "*INDEX\nCAT=IC\nTYPE=SMD\nSUBCAT=SOIC\n");
        seed("DIP8", "*INDEX\nCAT=IC\nTYPE=THT\nSUBCAT=DIP\n");
        seed("R0805", "*INDEX\nCAT=Passive\nTYPE=SMD\nSUBCAT=Chip\n");
        WNDCLASS wc{};
        wc.lpfnWndProc = listener_proc;
        wc.lpszClassName = "MAKEPARTLISTENER";
        // A later test registers the same name again. That call then fails, which does no harm
        // because the first registration still serves.
        RegisterClass(&wc);
        // A top-level window without a parent, since broadcast messages go to top-level windows
        // only. It is never shown.
        listener = CreateWindow("MAKEPARTLISTENER", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        for (int& n : library_messages)
            n = 0;
        steps.install();
    }
    void TearDown() override {
        DestroyWindow(listener);
        // A destroyed window's widget goes when the queue next runs.
        platform_test::pump_messages();
        package_libraries.close();
        symbol_libraries.close();
        registry_close();
        std::filesystem::current_path(old_folder);
        BOARD::TearDown();
    }
    // Writes a six-pin package with the given index text into the library. The object is freed on
    // return, so what remains is the stored record.
    void seed(const char* name, const char* properties) {
        std::unique_ptr<PACKAGE> p(six_pins(name));
        p->properties.set(properties);
        store_package(*packages, *p);
    }
    // The messages posted so far, by wParam.
    std::vector<int> broadcasts() {
        // The messages are posted, so they are counted only once the queue has run. Slot 0 is left
        // out of the result: the first number is for symbols, the second for packages.
        platform_test::pump_messages();
        return {library_messages[1], library_messages[2]};
    }
    // Reads the record back from the library without going through the cache, so tests see what
    // was really written. Gives null when the name is not there or the record cannot be read.
    std::unique_ptr<PACKAGE> stored(const char* name) {
        LIBRARY::BLOCK block = packages->read(name);
        if (block.empty()) return nullptr;
        auto package = std::make_unique<PACKAGE>(name);
        MEMSTREAM in;
        in.from_buffer(block.data(), static_cast<int32_t>(block.size()));
        return package->read(in) ? std::move(package) : nullptr;
    }
    static void choose(FORM& form, const char* list, const char* text) {
        auto* c = dynamic_cast<COMBOBOX*>(form.control_by_name(list));
        ASSERT_NE(c, nullptr) << list;
        // A text that is not listed fails the test here, but the ASSERT leaves only this helper
        // and the step goes on.
        const int i = c->find_text(text, 1);
        ASSERT_GE(i, 0) << text;
        // CB_SETCURSEL sends no notification, so the form is told by the next line. The lists that
        // depend on this one are refilled in answer to it.
        SendMessage(c->hwnd, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        SendMessage(form.hwnd, DM_CBSELCHANGE, static_cast<WPARAM>(c->id()), 0);
    }
    static HWND window_of(FORM& form, const char* name) {
        DLGCONTROL* c = form.control_by_name(name);
        return c != nullptr ? c->hwnd : nullptr;
    }
    // An empty result stands for no selection and also for a name that is no combo box in the
    // form.
    static std::string selected(FORM& form, const char* list) {
        auto* c = dynamic_cast<COMBOBOX*>(form.control_by_name(list));
        return c != nullptr && c->current() >= 0 ? c->current_text() : "";
    }
    static void type_into(FORM& form, const char* edit, const char* text) {
        HWND w = window_of(form, edit);
        SetWindowText(w, text);
        SendMessage(form.hwnd, DM_TEXTCHANGED, static_cast<WPARAM>(GetDlgCtrlID(w)), 0);
    }
    static void click(FORM& form, const char* name) {
        auto* check = dynamic_cast<CHECKBTN*>(form.control_by_name(name));
        ASSERT_NE(check, nullptr);
        check->click(check->hwnd, 0);
    }
    static bool visible(FORM& form, const char* name) {
        return IsWindowVisible(window_of(form, name)) != FALSE;
    }

    static SCRIPTBLOCK* script(const char* text) {
        return new SCRIPTBLOCK(LAYERSET(LAYER_TOP_SILK),
                               TEXTBLOCK(text, TEXTSTYLE(VECTOR_FONT_NAME, 0, 0, 0, 0)));
    }
    // Puts the object on the board and tags it, as the functions tested work on tagged objects. It
    // returns the pointer in its own type, so that calls such as set_name can follow directly.
    template <class T> T* tagged(T* object) {
        object->attach();
        object->tagged = 1;
        return object;
    }

    LIBMANLOG log;
    FORMSTEPS steps;
    DESIGNDOC doc;
    std::string folder;
    std::filesystem::path old_folder;
    LIBRARY* packages = nullptr;
    LIBRARY* symbols = nullptr;
    HWND listener = nullptr;
};

} // namespace

TEST_F(MAKEPART, APlacedComponentBecomesAClassifiedPackageThatTheCacheHoldsAsStored) {
    PACKAGE* dil = cached(dil4(false));
    // Placed well away from zero and turned, so that the check of the first pin shows the
    // placement taken out again.
    tagged(new COMPONENT("U1", "", dil, LAYERSET(LAYER_TOP_SILK), {2000000, 1000000, 900, 0}));
    NAMES cats, types, subcats_tht;
    std::string proposed, cat_shown;
    steps.on(
        "lb_mpf",
        [&](FORM& form) {
            proposed = window_text(window_of(form, "NAME"));
            cats = combo_rows(window_of(form, "CATLIST"));
            types = combo_rows(window_of(form, "TYPELIST"));
            cat_shown = selected(form, "CATLIST");
            EXPECT_FALSE(visible(form, "CATEDIT")) << "simple mode";
            EXPECT_TRUE(visible(form, "CATLIST"));
            choose(form, "TYPELIST", "THT");
            subcats_tht = combo_rows(window_of(form, "SUBCATLIST"));
            // DIP is chosen under THT, dropped on the change to SMD, and must be chosen again
            // after going back, because the form does not remember it.
            choose(form, "SUBCATLIST", "DIP");
            choose(form, "TYPELIST", "SMD");
            EXPECT_EQ(selected(form, "SUBCATLIST"), "") << "DIP is no SMD sub-category";
            choose(form, "TYPELIST", "THT");
            choose(form, "SUBCATLIST", "DIP");
            // The blanks at both ends are there to be removed: Four pins is what must be stored.
            type_into(form, "DESC", "  Four pins  ");
            type_into(form, "NAME", "DIL4NEW");
            PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        },
        "lb_mpf.png");
    std::string made;
    ASSERT_EQ(make_package(doc, nullptr, nullptr, &made), 1);
    EXPECT_EQ(made, "DIL4NEW");
    EXPECT_EQ(proposed, "DIL4") << "the component's package name is proposed";
    EXPECT_EQ(cat_shown, "IC");
    EXPECT_EQ(cats, (NAMES{"IC", "Passive"}));
    EXPECT_EQ(types, (NAMES{"SMD", "THT"}));
    EXPECT_EQ(subcats_tht, (NAMES{"DIP"}));

    const std::unique_ptr<PACKAGE> p = stored("DIL4NEW");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pin_count, 4);
    EXPECT_EQ(p->pins[0].pad.x, 0) << "the first pin is the origin";
    EXPECT_EQ(p->properties.get("INDEX", "CAT").value_or(""), "IC");
    EXPECT_EQ(p->properties.get("INDEX", "TYPE").value_or(""), "THT");
    EXPECT_EQ(p->properties.get("INDEX", "SUBCAT").value_or(""), "DIP");
    EXPECT_EQ(p->properties.get("INDEX", "DESC").value_or(""), "Four pins");
    // The index lines are stored in braces, while get finds the same key without them.
    EXPECT_NE(std::string(p->properties.text()).find("{DESC=Four pins}"), std::string::npos)
        << "hidden key lines: " << p->properties.text();
    EXPECT_FALSE(p->properties.get("PACKAGE", "NAME").has_value()) << "the proposed name is taken out";

    // The cache holds the package byte for byte as the library does.
    const int32_t at = package_cache.index_of("DIL4NEW");
    // Checked before at() is called with it, since a negative index means the cache does not hold
    // the name.
    ASSERT_GE(at, 0);
    RECORDBUF cached_block(4096, 1);
    // Writes the cached package out again, so that both sides can be compared as plain bytes.
    static_cast<PACKAGE*>(package_cache.at(at))->write(cached_block);
    const LIBRARY::BLOCK block = packages->read("DIL4NEW");
    EXPECT_EQ(LIBRARY::BLOCK(cached_block.data(), cached_block.data() + cached_block.length()), block);
    // One package update and no symbol update.
    EXPECT_EQ(broadcasts(), (std::vector<int>{0, 1}));
}

TEST_F(MAKEPART, FreePadsWithAnOriginMarkerAndACommaInTheCategoryOpenInAdvancedMode) {
    // The marker stands at 500000, 500000. The pads at x 600000 and 700000 must therefore come out
    // at 100000 and 200000, both with y 0.
    SYMBOL* origin = new SYMBOL(ORIGIN_MARKER);
    symbol_cache.add(origin);
    tagged(new GRAPHICOBJECT(LAYERSET(LAYER_TOP_SILK), new GSYMBOL({500000, 500000, 0, 0}, origin)));
    auto* pad1 = tagged(new PADOBJECT(LAYERSET(LAYER_TOP_COPPER), 600000, 500000, 0, 0));
    pad1->set_name("A");
    tagged(new PADOBJECT(LAYERSET(LAYER_TOP_COPPER), 700000, 500000, 0, 0))->set_name("B");
    // The simple lists cannot take a comma in a category, so this text makes the form open in
    // advanced mode with the switch disabled. The switch is enabled again once the comma is gone.
    tagged(script("*INDEX\nCAT=IC,Logic\n"));
    std::vector<std::string> warnings_seen;
    bool advanced_at_start = false, enabled_at_start = true, enabled_without_comma = false;
    steps.on("lb_mpf", [&](FORM& form) {
        advanced_at_start = dynamic_cast<CHECKBTN*>(form.control_by_name("ADVMODE"))->value != 0;
        enabled_at_start = IsWindowEnabled(window_of(form, "ADVMODE")) != FALSE;
        EXPECT_TRUE(visible(form, "CATEDIT"));
        EXPECT_FALSE(visible(form, "CATLIST"));
        EXPECT_EQ(window_text(window_of(form, "CATEDIT")), "IC,Logic");
        type_into(form, "NAME", "PADS2");
        // Sent, not posted, so that the refusal is over and its warning recorded when the next
        // line copies the warnings. The form stays open.
        SendMessage(form.hwnd, WM_COMMAND, IDOK, 0); // no type yet: refused
        warnings_seen = log.warnings;
        type_into(form, "CATEDIT", "Logic");
        enabled_without_comma = IsWindowEnabled(window_of(form, "ADVMODE")) != FALSE;
        // The outer blanks are removed, but the comma and the blank inside stay: the stored type
        // is Gate, Buffer.
        type_into(form, "TYPEEDIT", "  Gate, Buffer ");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(make_package(doc, nullptr, nullptr), 1);
    EXPECT_TRUE(advanced_at_start);
    EXPECT_FALSE(enabled_at_start);
    EXPECT_TRUE(enabled_without_comma);
    ASSERT_EQ(warnings_seen.size(), 1u);
    EXPECT_EQ(warnings_seen[0], message_text(MSG_NO_TYPE, ""));
    const std::unique_ptr<PACKAGE> p = stored("PADS2");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->pin_count, 2);
    EXPECT_STREQ(p->pins[0].name, "A");
    EXPECT_EQ(p->pins[0].pad.x, 100000) << "taken from the origin marker";
    EXPECT_EQ(p->pins[1].pad.x, 200000);
    EXPECT_EQ(p->pins[1].pad.y, 0);
    EXPECT_EQ(p->properties.get("INDEX", "CAT").value_or(""), "Logic");
    EXPECT_EQ(p->properties.get("INDEX", "TYPE").value_or(""), "Gate, Buffer");
}

TEST_F(MAKEPART, WhatCannotBeMadeSaysSoAndStillBroadcasts) {
    // No step is registered for the form in this test, and the third case relies on it being
    // cancelled then.
    struct CASE {
        const char* what;
        int pads, scripts, graphics;
        int error; // the error message, 0: the form is cancelled
    } cases[] = {
        {"graphics only", 0, 0, 1, MSG_NO_PINS},
        {"two script blocks", 1, 2, 0, MSG_TOO_MANY_TEXTS},
        {"the form cancelled", 1, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        // The objects of the previous case are still on the board and tagged, so they are freed
        // first. Otherwise the numbers of pads and scripts would add up over the cases.
        object_list.free_live();
        log.status.clear();
        for (int& n : library_messages)
            n = 0;
        for (int i = 0; i < c.pads; ++i)
            tagged(new PADOBJECT(LAYERSET(LAYER_TOP_COPPER), 100000 * i, 0, 0, 0));
        for (int i = 0; i < c.scripts; ++i)
            tagged(script("*INDEX\nCAT=IC\n"));
        for (int i = 0; i < c.graphics; ++i)
            tagged(
                new GRAPHICOBJECT(LAYERSET(LAYER_TOP_SILK), new GLINE(SEGMENT{{0, 0}, {1000, 0}}, nullptr)));
        const int32_t before = packages->directory().count();
        EXPECT_EQ(make_package(doc, nullptr, nullptr), 0) << c.what;
        EXPECT_EQ(packages->directory().count(), before) << c.what;
        if (c.error != 0) {
            ASSERT_FALSE(log.status.empty()) << c.what;
            // The log keeps status messages as kind letter, colon and text, so E marks an error
            // here.
            EXPECT_EQ(log.status.back(), "E: " + message_text(c.error, "")) << c.what;
        }
        // The package update goes out after a failure too. make_symbol differs: it sends its
        // update only on success.
        EXPECT_EQ(broadcasts(), (std::vector<int>{0, 1})) << c.what;
    }
}

TEST_F(MAKEPART, AnExistingNameIsReplacedOnlyWhenTheUserSaysYes) {
    tagged(new PADOBJECT(LAYERSET(LAYER_TOP_COPPER), 0, 0, 0, 0));
    // One step serves both calls of make_package, and just the queued answer differs.
    steps.on("lb_mpf", [&](FORM& form) {
        type_into(form, "NAME", "SO8");
        choose(form, "CATLIST", "IC");
        choose(form, "TYPELIST", "SMD");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    const LIBRARY::BLOCK before = packages->read("SO8");
    // Answers are button positions counted from 0, and each is used up by one question.
    log.answers = {1}; // No
    EXPECT_EQ(make_package(doc, nullptr, nullptr), 0);
    EXPECT_EQ(packages->read("SO8"), before);
    ASSERT_EQ(log.questions.size(), 1u);
    EXPECT_EQ(log.questions[0], message_text(MSG_REPLACE_PACKAGE_IN_LIBRARY, "s", "SO8"));
    log.answers = {0}; // Yes
    EXPECT_EQ(make_package(doc, nullptr, nullptr), 1);
    const std::unique_ptr<PACKAGE> p = stored("SO8");
    ASSERT_NE(p, nullptr);
    // The seeded SO8 had six pins, so a single pin proves that the record was replaced.
    EXPECT_EQ(p->pin_count, 1);
}

TEST_F(MAKEPART, ANewValueIsAddedThroughTheNameFormWhichRefusesCommasAndQuotes) {
    tagged(new PADOBJECT(LAYERSET(LAYER_TOP_COPPER), 0, 0, 0, 0));
    std::string typed, title;
    steps.on("df_getname", [&](FORM& form) {
        char caption[64] = "";
        GetWindowText(form.hwnd, caption, sizeof caption);
        title = caption;
        HWND edit = GetDlgItem(form.hwnd, 258);
        SetFocus(edit);
        // Typed one character at a time, because the form refuses characters as they are typed.
        // The comma and both kinds of quote drop out and Power remains.
        for (char ch : std::string("Po,w\"e'r"))
            SendMessage(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 0);
        typed = window_text(edit);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    std::string cat;
    NAMES cats;
    steps.on("lb_mpf", [&](FORM& form) {
        type_into(form, "NAME", "ONEPAD");
        // Opens the name form on top of this one and returns when that is closed. The step for
        // df_getname has then run, and the new value can be read.
        press(form, 262); // New... beside the categories
        cat = selected(form, "CATLIST");
        cats = combo_rows(window_of(form, "CATLIST"));
        choose(form, "TYPELIST", "SMD");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(make_package(doc, nullptr, nullptr), 1);
    EXPECT_EQ(title, "New Category");
    EXPECT_EQ(typed, "Power");
    EXPECT_EQ(cat, "Power");
    EXPECT_EQ(cats, (NAMES{"IC", "Passive", "Power"}));
    const std::unique_ptr<PACKAGE> p = stored("ONEPAD");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->properties.get("INDEX", "CAT").value_or(""), "Power");
}

TEST_F(MAKEPART, ASymbolIsMadeOfTheTaggedGraphicsCentredOnThem) {
    tagged(
        new GRAPHICOBJECT(LAYERSET(LAYER_TOP_SILK), new GLINE(SEGMENT{{0, 0}, {400000, 200000}}, nullptr)));
    struct CASE {
        const char* name;
        bool cancel;
        int result;
        // An empty name and a cancelled form give no symbol and no message. Only the last case
        // gives one of each.
        int broadcasts;
    } cases[] = {{"", false, 0, 0}, {"GATE", true, 0, 0}, {"GATE", false, 1, 1}};
    // The step is registered once for all cases and looks up the current one through this pointer,
    // so it must be set before make_symbol runs.
    const CASE* running = nullptr;
    steps.on("lb_msf", [&](FORM& form) {
        SetWindowText(GetDlgItem(form.hwnd, 257), running->name);
        PostMessage(form.hwnd, WM_COMMAND, running->cancel ? IDCANCEL : IDOK, 0);
    });
    for (const CASE& c : cases) {
        for (int& n : library_messages)
            n = 0;
        running = &c;
        std::string made;
        EXPECT_EQ(make_symbol(doc, &made), c.result) << c.name << c.cancel;
        EXPECT_EQ(broadcasts(), (std::vector<int>{c.broadcasts, 0})) << c.name << c.cancel;
    }
    LIBRARY::BLOCK block = symbols->read("GATE");
    ASSERT_FALSE(block.empty());
    const int32_t at = symbol_cache.index_of("GATE");
    ASSERT_GE(at, 0);
    BOX b;
    static_cast<SYMBOL*>(symbol_cache.at(at))->members[0]->bounds(b);
    // The line runs from 0, 0 to 400000, 200000, so its middle is 200000, 100000. Taking that away
    // from both ends gives this box.
    EXPECT_EQ(b, BOX(-200000, -100000, 200000, 100000)) << "centred on the tagged objects";
}

// The reverse of making a package: the component's parts are put on the board as free objects,
// tagged, so that they can be worked on together.
TEST_F(MAKEPART, DecomposingAComponentGivesItsGraphicsPadsAndOneScriptBlock) {
    PACKAGE* dil = cached(dil4(false));
    tagged(new COMPONENT("U1", "", dil, LAYERSET(LAYER_TOP_SILK), {1000000, 0, 0, 0}));
    ASSERT_EQ(decompose_tagged(doc), 1);
    std::vector<int> graphic_layers;
    NAMES pads, scripts;
    // Walks the live objects in list order, which is what the expected order of layers and pads
    // below refers to.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        EXPECT_TRUE(o->tagged);
        if (auto* g = dynamic_cast<GRAPHICOBJECT*>(o))
            graphic_layers.push_back(static_cast<int>(g->layers.first()));
        if (auto* p = dynamic_cast<PADOBJECT*>(o)) pads.emplace_back(p->name);
        if (auto* s = dynamic_cast<SCRIPTBLOCK*>(o))
            scripts.push_back(s->block.get("PACKAGE", "NAME").value_or("") + "/" +
                              s->block.get("INDEX", "CAT").value_or(""));
        EXPECT_EQ(dynamic_cast<COMPONENT*>(o), nullptr) << "the component is gone";
    }
    EXPECT_EQ(graphic_layers, (std::vector<int>{LAYER_MECH_1, LAYER_TOP_SILK})) << "Mech 1 first";
    EXPECT_EQ(pads, (NAMES{"1", "2", "3", "4"}));
    // The package's name travels in the script block under PACKAGE, NAME, next to its index texts.
    // make_package leaves that entry out of what it stores.
    EXPECT_EQ(scripts, (NAMES{"DIL4/IC"}));
    // The component has left the live list but is kept among the deleted objects.
    EXPECT_NE(object_list.deleted_head(), nullptr) << "undo can bring the component back";
}
