// The pad stack form in the running program: the hole kind and the per-layer style lists, what
// an accepted and a cancelled form leave in the stack, layer names that found no style, the
// naming rule, and the stacks pane's edit button.
#include <gtest/gtest.h>

#include <string>

#include "core/memstream.h"
#include "core/units.h"
#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/placemodes.h"
#include "editor/selectorpane.h"
#include "editor/statusbar.h"
#include "editorfixture.h"
#include "formdriver.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "layout/cpadstyle.h"
#include "layout/padstack.h"
#include "layout/rsmpadstyle.h"
#include "layout/spadstyle.h"
#include "layout/styleforms.h"
#include "layout/styletable.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// A thousandth of an inch in the design's units. The text "80th" typed into the form must
// therefore come back as 80 * 2540 = 203200.
constexpr int32_t TH = 2540;
// Control ids of the form's template.
constexpr int ID_TYPE = 303, ID_MARK = 1026, ID_SLOT_A = 1282, ID_TOP = 2306, ID_TOP_PASTE = 2310,
              ID_BOTTOM = 1538, ID_BOTTOM_PASTE = 1542, ID_INNER_1 = 1794;

HWND item(FORM& form, const char* name) {
    DLGCONTROL* c = form.control_by_name(name);
    return c != nullptr ? c->hwnd : nullptr;
}

// The text of a list's chosen entry ("" when nothing is chosen).
std::string shown(FORM& form, const char* name) {
    // A missing control gets a text of its own, so it cannot be mistaken for a list with nothing
    // chosen.
    return item(form, name) == nullptr ? "(no list)" : list_text(form, name);
}

// Chooses an entry by its text as the user does, the form hearing of the change.
void choose(FORM& form, const char* name, const char* entry) {
    HWND w = item(form, name);
    ASSERT_NE(w, nullptr) << name;
    // Searches the whole list for the exact text, ignoring case, so an entry that merely starts
    // with the name does not count.
    const LRESULT i =
        SendMessage(w, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
    ASSERT_GE(i, 0) << name << " lists no " << entry;
    // Setting the selection does not notify the form, so CBN_SELCHANGE is sent after it. The lists
    // that follow the top side are updated in answer to that message.
    SendMessage(w, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(w));
}

// Uses the kind's value directly as the position in the list, so the STACK_ constants and the
// order of the entries have to agree.
void choose_kind(FORM& form, int kind) {
    HWND w = GetDlgItem(form.hwnd, ID_TYPE);
    SendMessage(w, CB_SETCURSEL, static_cast<WPARAM>(kind), 0);
    SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(ID_TYPE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(w));
}

bool enabled(FORM& form, int id) {
    return IsWindowEnabled(GetDlgItem(form.hwnd, id)) != 0;
}

bool lists(FORM& form, const char* name, const char* entry) {
    HWND w = item(form, name);
    return w != nullptr &&
           SendMessage(w, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry)) >= 0;
}

// Looks the style up afresh by name. The cast is unchecked, so the name must belong to a pad style
// in the table, as PSA, PSB and PSR do here.
PADSTYLE* pad(const char* name) {
    return static_cast<PADSTYLE*>(pad_styles.at(pad_styles.find(name, -1)));
}

// Two through-hole styles, one surface mount style, and a drilled stack on them in the design's
// table. Layer 5 and the bottom resist name styles the table does not have.
PADSTACK* make_styles_and_stack() {
    // The pad styles go in before the stack, because pad() finds them in the table when the layers
    // are assigned.
    pad_styles.add_or_replace(new CPADSTYLE("PSA", 60 * TH, 30 * TH));
    pad_styles.add_or_replace(new SPADSTYLE("PSB", 70 * TH, 30 * TH));
    pad_styles.add_or_replace(new RSMPADSTYLE("PSR", 40 * TH, 60 * TH));
    auto* stack = new PADSTACK("STK", nullptr);
    for (int layer : {0, 1, 2, 15, 18})
        stack->set_layer_style(layer, pad("PSA"));
    // Only a name is set for these two layers. After the references are resolved they still have a
    // name but no style, which is the case the tests follow through the form.
    stack->set_layer_name(5, "GONE");
    stack->set_layer_name(19, "LOSTMASK");
    stack->mark = 10 * TH;
    stack->hole = 20 * TH;
    pad_styles.add_or_replace(stack);
    // Resolving comes after the stack has joined the table. The returned pointer refers to the
    // table's own object, so callers use it without deleting it.
    stack->resolve_references(pad_styles);
    return stack;
}

// Gives the stack as it would be saved, which lets a test compare its whole state as text. The
// length is passed explicitly because the stream's data need not end in a zero.
std::string written(const PADSTACK& stack) {
    MEMSTREAM out;
    char line[8192];
    stack.write_fields(line, sizeof line, out);
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(out.size()));
}

} // namespace

// Opens the form on the prepared stack, records the lists and enabled fields before and after the
// changes, and accepts. One of the changes, the name, must be refused while the others are stored.
TEST_F(EditorRun, AnAcceptedStackFormTakesTheKindAndLayersAndKeepsLayerNamesWithoutAStyle) {
    struct SEEN {
        std::string top, top_resist, top_paste, inner_5;
        // Each flag starts as the opposite of what is expected, so a form that never opened fails
        // the checks instead of passing them.
        bool hole_on = false, slot_on = true, paste_on = true, bottom_paste_on = true;
        bool slot_on_after = false, hole_on_after = true, surface_listed = true;
        std::string top_resist_after, top_paste_after;
    } seen;
    PADSTACK* stack = nullptr;
    int accepted = -1;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "pads_stef") return false;
        seen.top = shown(form, "TOP");
        seen.top_resist = shown(form, "TR");
        seen.top_paste = shown(form, "TM");
        seen.inner_5 = shown(form, "I5");
        seen.hole_on = enabled(form, ID_MARK);
        seen.slot_on = enabled(form, ID_SLOT_A);
        seen.paste_on = enabled(form, ID_TOP_PASTE);
        seen.bottom_paste_on = enabled(form, ID_BOTTOM_PASTE);
        seen.surface_listed = lists(form, "TOP", "PSR");
        // A new top copper style takes the top resist with it; the paste list has no such pad.
        choose(form, "TOP", "PSB");
        seen.top_resist_after = shown(form, "TR");
        seen.top_paste_after = shown(form, "TM");
        // Going from a drilled hole to a slot must swap the enabled fields: the slot size becomes
        // available and the hole mark does not.
        choose_kind(form, STACK_SLOT);
        seen.slot_on_after = enabled(form, ID_SLOT_A);
        seen.hole_on_after = enabled(form, ID_MARK);
        type_into(form, "SLOTA", "80th");
        type_into(form, "NAME", "PSA"); // another style's name: refused
        // Lets waiting messages, painting among them, be handled before the picture of the form is
        // taken.
        platform_test::pump_messages();
        platform_test::grab_window(form.hwnd).save(QString::fromStdString(artifact("padstack_form.png")));
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        return true;
    };
    step([&] {
        stack = make_styles_and_stack();
        // Empties the status bar first, so the message found after the edit must come from the
        // refused name.
        main_frame->status_bar->show_message('S', "", -1, 0, -1, 0);
        STYLEEDITCONTEXT context;
        // The call returns after the form has closed, so the result and the status bar can be
        // examined on the next lines.
        accepted = stack->edit(context);
        EXPECT_NE(std::string(main_frame->status_bar->message()).find("is used by another style"),
                  std::string::npos);
    });
    EXPECT_EQ(run("/Q"), 0);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(seen.top, "PSA");
    EXPECT_EQ(seen.top_resist, "PSA");
    EXPECT_EQ(seen.top_paste, "<NONE>");
    EXPECT_EQ(seen.inner_5, "<NONE>") << "a name without a style shows no pad";
    EXPECT_TRUE(seen.hole_on);
    EXPECT_FALSE(seen.slot_on);
    EXPECT_FALSE(seen.paste_on);
    EXPECT_FALSE(seen.bottom_paste_on);
    EXPECT_FALSE(seen.surface_listed) << "a drilled stack lists through-hole pads";
    EXPECT_EQ(seen.top_resist_after, "PSB");
    EXPECT_EQ(seen.top_paste_after, "<NONE>");
    EXPECT_TRUE(seen.slot_on_after);
    EXPECT_FALSE(seen.hole_on_after);

    EXPECT_STREQ(stack->name(), "STK") << "the name rule keeps the stack's name";
    EXPECT_EQ(stack->hole_kind, STACK_SLOT);
    EXPECT_EQ(stack->slot_a, 80 * TH);
    EXPECT_EQ(stack->layer_style(0), pad("PSB"));
    // Layer 18 is the top resist, which was never chosen by hand. It has to be stored with the
    // style it took over from the top copper.
    EXPECT_EQ(stack->layer_style(18), pad("PSB"));
    EXPECT_EQ(stack->layer_style(15), pad("PSA")) << "the bottom is not the top's";
    EXPECT_EQ(stack->layer_style(1), pad("PSA"));
    EXPECT_EQ(stack->layer_style(20), nullptr);
    // Layers the user left alone keep the names that found no style, also in the saved text.
    EXPECT_STREQ(stack->layer_name(5), "GONE");
    EXPECT_STREQ(stack->layer_name(19), "LOSTMASK");
    const std::string text = written(*stack);
    EXPECT_NE(text.find("STK,STACK,SLOT,"), std::string::npos) << text;
    // The layers are written in order from layer 0: PSB on top, PSA on 1 and 2, nothing on 3 and
    // 4, then the unresolved name on 5.
    EXPECT_NE(text.find("+ PSB\n+ PSA\n+ PSA\n+ <NONE>\n+ <NONE>\n+ GONE\n"), std::string::npos) << text;
    // Layers 18 and 19 follow each other in the text, the resist that changed and the one whose
    // name was kept.
    EXPECT_NE(text.find("+ PSB\n+ LOSTMASK\n"), std::string::npos) << text;
}

// The same changes are made in two forms. The first is cancelled and must leave the saved text
// unchanged, and the second is opened from the pane and accepted, so the difference lies in how
// the form ends.
TEST_F(EditorRun, ASurfaceMountStackFollowsItsTopSideAndACancelledFormChangesNothing) {
    struct SEEN {
        std::string top, inner_1;
        bool bottom_on = true, inner_on = true, paste_on = false, surface_listed = false;
        std::string bottom, top_resist, top_paste, bottom_resist, bottom_paste;
    };
    SEEN cancelled, taken;
    int forms = 0;
    bool cancel = true;
    PADSTACK* stack = nullptr;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "pads_stef") return false;
        ++forms;
        // The step switches the flag between the two forms, which decides both where the readings
        // go and which button closes the form.
        SEEN& s = cancel ? cancelled : taken;
        // The kind is changed before anything is read. The lists then offer surface mount pads, so
        // the former choice PSA disappears and the top shows <NONE>.
        choose_kind(form, STACK_SMT);
        s.top = shown(form, "TOP");
        s.inner_1 = shown(form, "I1");
        s.bottom_on = enabled(form, ID_BOTTOM);
        s.inner_on = enabled(form, ID_INNER_1);
        s.paste_on = enabled(form, ID_TOP_PASTE);
        s.surface_listed = lists(form, "TOP", "PSR");
        // Choosing the top style must fill the bottom, both resists and both pastes, although the
        // bottom list is disabled for the user.
        choose(form, "TOP", "PSR");
        s.bottom = shown(form, "BOT");
        s.top_resist = shown(form, "TR");
        s.top_paste = shown(form, "TM");
        s.bottom_resist = shown(form, "BR");
        s.bottom_paste = shown(form, "BM");
        PostMessage(form.hwnd, WM_COMMAND, cancel ? IDCANCEL : IDOK, 0);
        return true;
    };
    std::string before;
    step([&] {
        stack = make_styles_and_stack();
        before = written(*stack);
        STYLEEDITCONTEXT context;
        EXPECT_EQ(stack->edit(context), 0);
        EXPECT_EQ(written(*stack), before) << "a cancelled form leaves the stack as it was";
        // The stacks pane's edit button opens the same form.
        cancel = false;
        pcb_editor.set_mode(16 + STYLE_STACK);
        // The mode set just before brings up the stacks pane. The stack has to be selected there,
        // since the button works on the pane's selection.
        ASSERT_GE(placement_panes.pads[STYLE_STACK]->select("STK", 0), 0);
        pad_pane_button(pcb_editor, 2);
    });
    EXPECT_EQ(run("/Q"), 0);
    ASSERT_NE(stack, nullptr);
    // Two forms prove that the pane's button really opened one, as the first came from the direct
    // call.
    EXPECT_EQ(forms, 2);
    for (const SEEN* s : {&cancelled, &taken}) {
        EXPECT_EQ(s->top, "<NONE>") << "a through-hole pad is no surface mount choice";
        EXPECT_EQ(s->inner_1, "<NONE>");
        EXPECT_FALSE(s->bottom_on);
        EXPECT_FALSE(s->inner_on);
        EXPECT_TRUE(s->paste_on);
        EXPECT_TRUE(s->surface_listed);
        for (const std::string& follows :
             {s->bottom, s->top_resist, s->top_paste, s->bottom_resist, s->bottom_paste})
            EXPECT_EQ(follows, "PSR");
    }
    EXPECT_EQ(stack->hole_kind, STACK_SMT);
    // Outer copper, resist and paste on both sides all end up with the chosen style. LOSTMASK on
    // layer 19 is replaced here, because the layer took a new style.
    for (int layer : {0, 15, 18, 19, 20, 21})
        EXPECT_EQ(stack->layer_style(layer), pad("PSR")) << layer;
    // The inner layers are emptied, the name that found no style with them.
    for (int layer : {1, 2, 5}) {
        EXPECT_EQ(stack->layer_style(layer), nullptr) << layer;
        EXPECT_EQ(stack->layer_name(layer), nullptr) << layer;
    }
}

// The lookup is made in a step, while the program is running and before a form has been opened, so
// the callback must already be registered by then. The name is given in capitals, whereas the open
// form reports its template as pads_stef.
TEST_F(EditorRun, TheStyleFormsCallbacksAreRegisteredFromTheStart) {
    bool found = false;
    step([&] { found = find_form_callback("PADS_STEF") == padstack_form_callback; });
    EXPECT_EQ(run("/Q"), 0);
    EXPECT_TRUE(found);
}
