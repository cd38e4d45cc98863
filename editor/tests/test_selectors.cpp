// The application's selector controls in forms: the factory of the template kinds 1-4, what each
// selector lists (styles by kind, nets with and without the generated ones, the layers of a
// kind, the netlist parts with their packages), and the values each binding loads and stores.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/layerset.h"
#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
#include "editor/selectors.h"
#include "forms/form.h"
#include "forms/formopen.h"
#include "forms/formshooks.h"
#include "forms/tests/formdriver.h"
#include "forms/toolkit.h"
#include "layout/cpadstyle.h"
#include "layout/designdoc.h"
#include "layout/net.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/spadstyle.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"

namespace {

// Runs one dialog, TS_SEL, against a small design built in the editor's global tables, and checks
// both what its controls show and what they write back. The fixture installs a hook that passes
// the dialog's control kinds to the selector factory, and fills the tables before a form opens. A
// test then queues steps with when_shown and calls form_open, whose pointers follow the order of
// the controls in this template. The steps run inside the open form and end by posting OK or
// Cancel, so results are checked once form_open returns. The last two tests need no dialog.
const char* const templates = R"(
dialog TS_SEL
    rect 0 0 200 150
    caption "0,A,Selectors"
    font 8 "MS Sans Serif"
    control 101 COMBOBOX "\x01=LAYER,U,V,7" 5 5 90 80 style CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL
    control 102 COMBOBOX "\x02=TRACE,U,T,138" 5 20 90 80 style CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL
    control 103 COMBOBOX "\x02=PAD,U,V,*" 5 35 90 80 style CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL
    control 104 COMBOBOX "\x03=NET,U,T,0" 100 5 90 80 style CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL
    control 105 COMBOBOX "\x03=ANYNET,U,V,129" 100 20 90 80 style CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL
    control 106 COMBOBOX "\x01=SIDE,U,I,0" 100 35 90 80 style CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL
    control 107 LISTBOX "\x04=PARTS,U,D,0" 5 55 185 60 style LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTIPLESEL | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    control 108 STATIC "\x05=OTHER" 5 120 50 10
    control 1 BUTTON "\x80OK" 90 130 50 14 style BS_DEFPUSHBUTTON | WS_TABSTOP
    control 2 BUTTON "\x80Cancel" 145 130 50 14 style WS_TABSTOP
end
)";

// The factory the editor installs, without the rest of the editor.
class SELECTORHOOKS : public FORMSHOOKS {
public:
    // Called for the template's controls whose leading byte is 1 to 5, but not for the two 0x80
    // buttons. A null result from the factory leaves the form without that control, which is how
    // OTHER goes missing while the form still opens.
    DLGCONTROL* create_app_control(FORM& form, uint8_t kind, int id, const char* caption,
                                   HWND window) override {
        ++asked;
        return create_selector_control(form, kind, id, caption, window);
    }
    // Counts refused kinds too, since it goes up before the factory decides. The hooks object
    // belongs to the fixture, so the count starts at 0 in each test.
    int asked = 0;
};

// Shares the global design tables, the forms hooks and the string table module with the rest of
// the test program, so whatever SetUp replaces TearDown has to put back.
class Selectors : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(forms_ui_started());
        // Static, so the template library is built on the first SetUp only and the same module
        // serves the later tests. TearDown therefore just deselects it.
        static HMODULE library = test_library("selectors.DLL", templates);
        ASSERT_NE(library, nullptr);
        strtable_set_module(library);
        old_hooks_ = set_forms_hooks(&hooks_);
        // A small design: trace, pad and via styles, nets (one generated, one reserved) and parts.
        layout_clear(pcb_editor);
        // Added out of name order on purpose: W20 goes in before W10, yet the selector has to list
        // W10 first.
        trace_styles.add_or_replace(new TRACESTYLE("W20", 50800));
        trace_styles.add_or_replace(new TRACESTYLE("W10", 25400));
        pad_styles.add_or_replace(new CPADSTYLE("ROUND", 152400, 81280));
        pad_styles.add_or_replace(new SPADSTYLE("BOX", 152400, 81280));
        // The same class as ROUND, told apart only by its type code, which is set before the style
        // enters the table. The pad selector limited to square pads must show neither of them.
        auto* via = new CPADSTYLE("VIA", 101600, 50800);
        via->set_type_code(STYLE_CVIA);
        pad_styles.add_or_replace(via);
        gnd_ = net_table.intern("GND");
        vcc_ = net_table.intern("VCC");
        generated_ = net_table.intern("%N0001");
        // Must not turn up in either net selector, not even in ANYNET, which does list the
        // generated net.
        net_table.intern("{HIDDEN}");
        // These references separate digit-aware order from plain text order: the list must read
        // C1, R2, R10, where comparing characters would put R10 before R2.
        for (const char* reference : {"R2", "R10", "C1"}) {
            auto* part = new NETLISTPART(reference);
            netlist_parts.insert(part->reference, part);
        }
    }
    void TearDown() override {
        // Steps given to a form capture the test body's locals by reference, and those are gone by
        // now, so no driver may stay installed.
        set_form_test_driver(nullptr);
        // Messages still queued are handled while the hooks and the template module are in place,
        // before the next lines take them away.
        platform_test::pump_messages();
        // hooks_ dies with the fixture, so the previous hooks must be back before then.
        set_forms_hooks(old_hooks_);
        strtable_set_module(nullptr);
        layout_clear(pcb_editor);
    }
    static void when_shown(std::function<void(FORM&)> steps) { when_form_shown(std::move(steps)); }
    // Reads the entries in display order from either a combo box or a list selector. A null
    // control fails both casts and gives an empty vector, the same result as a control with no
    // entries.
    static std::vector<std::string> items(DLGCONTROL* c) {
        std::vector<std::string> out;
        if (auto* combo = dynamic_cast<COMBOBOX*>(c))
            for (int i = 0; i < combo->count(); ++i)
                out.push_back(combo->item_text(i));
        if (auto* list = dynamic_cast<SELECTOR*>(c))
            for (int i = 0; i < list->count(); ++i)
                out.push_back(list->item_text(i));
        return out;
    }
    // Gives an empty string when nothing is selected, and also for a null control or one that is
    // not a combo box, so an empty result alone does not tell these apart.
    static std::string shown_text(DLGCONTROL* c) {
        auto* combo = dynamic_cast<COMBOBOX*>(c);
        return combo != nullptr && combo->current() >= 0 ? combo->item_text(combo->current()) : "";
    }

    SELECTORHOOKS hooks_;
    FORMSHOOKS* old_hooks_ = nullptr;
    NET gnd_ = nullptr, vcc_ = nullptr, generated_ = nullptr;
};

} // namespace

TEST_F(Selectors, EachKindListsItsEntriesAndLoadsTheBoundValue) {
    // The bound values differ from what an untouched control would show: layer 15 is the last of
    // 16 entries, W20 the last trace style, and side 1 the second entry. The mask 0x5 has bits 0
    // and 2 set, so two parts must come up selected.
    uint32_t layer = 15;
    char trace[12] = "W20";
    STYLE* pad = nullptr;
    char net[256] = "";
    NET any = vcc_;
    int32_t side = 1;
    uint32_t parts = 0x5;
    struct SEEN {
        std::vector<std::string> layers, traces, pads, nets, any_nets, parts;
        std::string layer, trace, pad, net, any, side;
        std::string keyword_layer, keyword_parts;
        // Starts as true, and parts_selected as -1, so that the checks fail if the steps never
        // run.
        bool other_built = true;
        int parts_selected = -1;
    } seen;
    when_shown([&](FORM& form) {
        seen.layers = items(form.control_by_name("LAYER"));
        seen.traces = items(form.control_by_name("TRACE"));
        seen.pads = items(form.control_by_name("PAD"));
        seen.nets = items(form.control_by_name("NET"));
        seen.any_nets = items(form.control_by_name("ANYNET"));
        seen.parts = items(form.control_by_name("PARTS"));
        seen.layer = shown_text(form.control_by_name("LAYER"));
        seen.trace = shown_text(form.control_by_name("TRACE"));
        seen.pad = shown_text(form.control_by_name("PAD"));
        seen.net = shown_text(form.control_by_name("NET"));
        seen.any = shown_text(form.control_by_name("ANYNET"));
        seen.side = shown_text(form.control_by_name("SIDE"));
        seen.keyword_layer = form.control_by_name("LAYER")->type_keyword();
        seen.keyword_parts = form.control_by_name("PARTS")->type_keyword();
        seen.other_built = form.control_by_name("OTHER") != nullptr;
        if (auto* list = dynamic_cast<SELECTOR*>(form.control_by_name("PARTS")))
            seen.parts_selected = list->selected_count();
        // Posted rather than sent, so the form closes only after these steps have returned and the
        // controls have been read.
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    // The pad selector's kind comes from the arguments (1: square pads), after its variable.
    form_open("TS_SEL", &layer, trace, &pad, 1, net, &any, &side, &parts);
    // Controls 101 to 108 make eight requests, the refused kind 5 included. The check has to come
    // before the second form_open, which would raise the count again.
    EXPECT_EQ(hooks_.asked, 8);
    EXPECT_FALSE(seen.other_built) << "kind 5 is no selector";
    EXPECT_EQ(seen.keyword_layer, "LAYERSEL");
    EXPECT_EQ(seen.keyword_parts, "CHPSEL");
    EXPECT_EQ(seen.layers.size(), 16u);
    EXPECT_EQ(seen.layer, layer_name(15));
    EXPECT_EQ(seen.traces, (std::vector<std::string>{"<NONE>", "W10", "W20"}));
    EXPECT_EQ(seen.trace, "W20");
    EXPECT_EQ(seen.pads, (std::vector<std::string>{"BOX"}));
    EXPECT_EQ(seen.pad, "") << "a null style without a default entry selects nothing";
    // Kind 0 leaves out the generated net; kind 129 (default entry, low bits set) lists it.
    EXPECT_EQ(seen.nets, (std::vector<std::string>{"GND", "VCC"}));
    EXPECT_EQ(seen.any_nets, (std::vector<std::string>{"<NONE>", "%N0001", "GND", "VCC"}));
    EXPECT_EQ(seen.any, "VCC");
    EXPECT_EQ(seen.side, "Solder Side");
    EXPECT_EQ(seen.parts, (std::vector<std::string>{"C1", "R2", "R10"}));
    EXPECT_EQ(seen.parts_selected, 2);

    // A style kind outside the table lists nothing; the bound style is left as it was (nothing
    // is chosen).
    std::vector<std::string> pads{"?"};
    STYLE* kept = pad_styles.style(0);
    pad = kept;
    when_shown([&](FORM& form) {
        pads = items(form.control_by_name("PAD"));
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    // Closed with OK, so the store does run, and an empty selector must not overwrite the bound
    // pointer with null.
    form_open("TS_SEL", &layer, trace, &pad, 12, net, &any, &side, &parts);
    EXPECT_TRUE(pads.empty());
    EXPECT_EQ(pad, kept);
}

TEST_F(Selectors, AcceptingStoresNamesIndexesAndValues) {
    // Most of these values start out empty, so the form first shows how each binding loads
    // "nothing", and the steps then choose something else for OK to store.
    uint32_t layer = LAYERSET_NONE;
    char trace[12] = "";
    STYLE* pad = pad_styles.style(pad_styles.find("BOX", -1));
    char net[256] = "%N0001";
    NET any = nullptr;
    int32_t side = 0;
    uint32_t parts = 0;
    std::vector<std::string> nets;
    std::string loaded_layer, loaded_trace, loaded_any;
    when_shown([&](FORM& form) {
        nets = items(form.control_by_name("NET"));
        loaded_layer = shown_text(form.control_by_name("LAYER"));
        loaded_trace = shown_text(form.control_by_name("TRACE"));
        loaded_any = shown_text(form.control_by_name("ANYNET"));
        auto* l = static_cast<LAYERSEL*>(form.control_by_name("LAYER"));
        l->select_value(3);
        // The default entry takes index 0, so W10 is at 1 and W20 at 2.
        static_cast<COMBOBOX*>(form.control_by_name("TRACE"))->select(1); // W10
        static_cast<STYLESEL*>(form.control_by_name("PAD"))->select_style(nullptr);
        static_cast<NETSEL*>(form.control_by_name("NET"))->select_net(gnd_);
        // Possible only because ANYNET lists generated nets. The binding holds the NET itself,
        // while the NET control above copies the name into a text buffer.
        static_cast<NETSEL*>(form.control_by_name("ANYNET"))->select_net(generated_);
        static_cast<COMBOBOX*>(form.control_by_name("SIDE"))->select(1);
        // Bits 1 and 2, and the same mask must come back in parts after OK.
        static_cast<SELECTOR*>(form.control_by_name("PARTS"))->select_mask(0x6);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    // The pad selector of kind 0x89 (all pads with the default entry).
    form_open("TS_SEL", &layer, trace, &pad, 0x89, net, &any, &side, &parts);
    // The bound generated net is listed although kind 0 hides the others; the empty set loads
    // as the first entry, the empty name as the default entry.
    EXPECT_EQ(nets, (std::vector<std::string>{"%N0001", "GND", "VCC"}));
    EXPECT_EQ(loaded_layer, layer_name(0));
    EXPECT_EQ(loaded_trace, "<NONE>");
    EXPECT_EQ(loaded_any, "<NONE>");
    EXPECT_EQ(layer, 3u);
    EXPECT_STREQ(trace, "W10");
    EXPECT_EQ(pad, nullptr) << "the default entry stores no style";
    EXPECT_STREQ(net, "GND");
    EXPECT_EQ(any, generated_);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(parts, 0x6u);

    // Cancelled: nothing changes. The default entry stores an empty name.
    when_shown([&](FORM& form) {
        // Selects the entry that would empty the name. Since the form is cancelled, W10 from the
        // previous run must survive, and the same choice with OK below then clears it.
        static_cast<COMBOBOX*>(form.control_by_name("TRACE"))->select(0);
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    form_open("TS_SEL", &layer, trace, &pad, 0x89, net, &any, &side, &parts);
    EXPECT_STREQ(trace, "W10");
    when_shown([&](FORM& form) {
        static_cast<COMBOBOX*>(form.control_by_name("TRACE"))->select(0);
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    form_open("TS_SEL", &layer, trace, &pad, 0x89, net, &any, &side, &parts);
    EXPECT_STREQ(trace, "");
}

// The name lookup and the factory must agree on the range 1 to 4: outside it the first answers
// "UNKNOWN" and the second null. No window is needed, because nothing gets built.
TEST(SelectorFactory, KindsOutsideTheTableBuildNothing) {
    EXPECT_STREQ(selector_control_type_name(1), "LAYERSEL");
    EXPECT_STREQ(selector_control_type_name(2), "STYLESEL");
    EXPECT_STREQ(selector_control_type_name(3), "NETSEL");
    EXPECT_STREQ(selector_control_type_name(4), "CHPSEL");
    EXPECT_STREQ(selector_control_type_name(0), "UNKNOWN");
    EXPECT_STREQ(selector_control_type_name(5), "UNKNOWN");
    struct WINDOWLESSFORM : FORM {};
    WINDOWLESSFORM form;
    for (uint8_t kind : {uint8_t(0), uint8_t(5), uint8_t(0x7F)})
        EXPECT_EQ(create_selector_control(form, kind, 100, "", nullptr), nullptr);
}

// Pairs are looked up one way and need not be mutual: after the change layer 1 leads to 5, while
// layer 2 still leads to 1.
TEST(LayerPairs, ThePairToggleFollowsThePreferencesTable) {
    reset_preferences();
    EXPECT_EQ(layer_pair_of(0), 15);
    EXPECT_EQ(layer_pair_of(11), 9);
    PREFSBLOCK block = preferences_block();
    const int32_t to = 5;
    // The table holds one 4-byte integer per layer, so the entry for layer 1 starts 4 bytes in.
    // Only the copied block changes here; the lookup sees the new value after the image is loaded.
    std::memcpy(block.bytes.data() + PREFS_LAYER_PAIRS + 4 * 1, &to, 4);
    ASSERT_EQ(load_preferences_image(pcb_editor, block.bytes.data(), block.bytes.size()), 0);
    EXPECT_EQ(layer_pair_of(1), 5);
    EXPECT_EQ(layer_pair_of(2), 1);
    // Layers run from 0 to 15, so 16 is the first number past the table and has no pair.
    EXPECT_EQ(layer_pair_of(16), -1);
    // The preferences are global, so the defaults are restored for tests that run later.
    reset_preferences();
}
