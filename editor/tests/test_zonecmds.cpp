// The zone forms in the running program: the power-plane command's form with its net, layer and
// style selectors (a plane made, a second one on the same layer refused), and the zone form
// showing and storing a zone's values through its selectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/layerset.h"
#include "editor/appmain.h"
#include "editor/layerbar.h"
#include "editor/selectors.h"
#include "editorfixture.h"
#include "forms/checkbtn.h"
#include "forms/form.h"
#include "layout/gbox.h"
#include "layout/graphicobject.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "routing/zone.h"
#include "routing/zonesettings.h"

namespace {

// Lists the texts of a combo box in order. A null control or one of another kind fails the cast
// and gives an empty list, so the checks after the run report it and the handler does not crash.
std::vector<std::string> entries(DLGCONTROL* c) {
    std::vector<std::string> out;
    if (auto* combo = dynamic_cast<COMBOBOX*>(c))
        for (int i = 0; i < combo->count(); ++i)
            out.push_back(combo->item_text(i));
    return out;
}

// Gives the text of the chosen entry, or an empty string when nothing is chosen or the control is
// no combo box. The relief style check further down relies on the empty answer.
std::string chosen(DLGCONTROL* c) {
    auto* combo = dynamic_cast<COMBOBOX*>(c);
    return combo != nullptr && combo->current() >= 0 ? combo->item_text(combo->current()) : "";
}

// Collects the power planes from the global object list by walking it from the head. Other objects
// fail the cast and ordinary zones fail the power_plane test, so the board edge added by the test
// is not counted.
std::vector<ZONE*> planes() {
    std::vector<ZONE*> out;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* z = dynamic_cast<ZONE*>(o))
            if (z->power_plane) out.push_back(z);
    return out;
}

} // namespace

// Each form is answered by the on_form handler, which records what the form shows, changes its
// selectors and presses OK. The steps start the commands and check the zones that result; the
// recorded contents are checked after run has returned.
TEST_F(EditorRun, ThePowerPlaneAndZoneFormsWorkThroughTheirSelectors) {
    const std::string board = sample_copy("zonecmds");
    // Filled in by the form handler while the program runs. The flags plane_shown and step_enabled
    // start at the opposite of what is expected, so a form that did not open cannot pass those
    // checks.
    struct SEEN {
        std::vector<std::string> nets, layers, styles;
        std::string layer, style;
        std::string zone_net, zone_layer, zone_style, relief_style, step;
        bool plane_shown = false, step_enabled = true;
        int plane_forms = 0, zone_forms = 0;
    } seen;
    on_form = [&](FORM& form) {
        const std::string name = form.template_name;
        if (name == "tl_pgf") {
            ++seen.plane_forms;
            seen.nets = entries(form.control_by_name("NET"));
            seen.layers = entries(form.control_by_name("LAYER"));
            seen.styles = entries(form.control_by_name("STYLE"));
            seen.layer = chosen(form.control_by_name("LAYER"));
            seen.style = chosen(form.control_by_name("STYLE"));
            // The form opens twice in this test, and the first time is enough for the picture.
            if (seen.plane_forms == 1) {
                platform_test::pump_messages();
                EXPECT_TRUE(
                    platform_test::save_window_image(form.hwnd, editor_artifact("form_power_plane.png")));
            }
            // The same net, layer and style are chosen each time the form opens. On the second
            // opening layer 3 already has its plane, which is the case to be refused.
            static_cast<NETSEL*>(form.control_by_name("NET"))->select_net(net_table.find_net("GND"));
            static_cast<LAYERSEL*>(form.control_by_name("LAYER"))->select_value(3);
            static_cast<COMBOBOX*>(form.control_by_name("STYLE"))->select_text("T10");
            // The OK command is posted and not sent, so it is handled after this handler has
            // returned and not in the middle of it.
            PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
            return true;
        }
        if (name == "zone_edit") {
            ++seen.zone_forms;
            // Everything shown is read before the selectors are changed below; reading later would
            // record the test's own choices.
            seen.zone_net = chosen(form.control_by_name("NET"));
            seen.zone_layer = chosen(form.control_by_name("LAYER"));
            seen.zone_style = chosen(form.control_by_name("BSTYLE"));
            seen.relief_style = chosen(form.control_by_name("RSTYLE"));
            char text[32] = "";
            GetWindowText(form.control_by_name("STEP")->hwnd, text, sizeof text);
            seen.step = text;
            seen.step_enabled = IsWindowEnabled(form.control_by_name("STEP")->hwnd) != 0;
            seen.plane_shown =
                SendMessage(form.control_by_name("PPG")->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
            // Handles the messages still waiting, paint messages among them, so that the picture
            // shows the form fully drawn.
            platform_test::pump_messages();
            EXPECT_TRUE(platform_test::save_window_image(form.hwnd, editor_artifact("form_zone_edit.png")));
            // The zone comes in on layer 3, so storing 4 shows that the form's choice reaches the
            // zone.
            static_cast<LAYERSEL*>(form.control_by_name("LAYER"))->select_value(4);
            static_cast<COMBOBOX*>(form.control_by_name("RSTYLE"))->select_text("T10");
            PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
            return true;
        }
        return false;
    };
    step([] {
        // Turns automatic regeneration off for this test; the last step puts the settings back to
        // their defaults.
        zone_settings.auto_regenerate = 0;
        net_table.intern("GND");
        // A net with a generated name, added so that its absence from the form's list can be
        // checked at the end.
        net_table.intern("%GEN1");
        (new GRAPHICOBJECT(LAYERSET(static_cast<uint32_t>(LAYER_BOARD_EDGE)),
                           new GBOX(BOX(0, 0, 3000000, 2000000), nullptr)))
            ->attach();
        post_command(CMD_POWER_PLANE);
    });
    step([&] {
        ASSERT_EQ(seen.plane_forms, 1);
        const std::vector<ZONE*> made = planes();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->layer, 3);
        EXPECT_STREQ(made[0]->net_name, "GND");
        EXPECT_STREQ(made[0]->zone_style, "T10");
        // The same layer again: refused with a warning.
        alerts.clear();
        post_command(CMD_POWER_PLANE);
    });
    step([&] {
        EXPECT_EQ(seen.plane_forms, 2);
        EXPECT_EQ(planes().size(), 1u);
        // One alert and still one plane: the second command reached the form, was refused and
        // added nothing.
        EXPECT_EQ(alerts.size(), 1u);
        ZONE* zone = planes().front();
        // Two edge cases for the zone form: a step of 0, and in the next line a relief style name
        // that the form's list does not have.
        zone->hatch_step = 0;
        std::strcpy(zone->relief_style, "NONE");
        // The form opens and closes within this call, with the handler answering it, so the zone
        // can be checked straight after.
        EXPECT_EQ(zone->edit_properties(LAYERSET(), 0, 0), 1);
        EXPECT_EQ(zone->layer, 4) << "the layer chosen in the form";
        EXPECT_STREQ(zone->net_name, "GND");
        EXPECT_STREQ(zone->relief_style, "T10");
    });
    step([] { zone_settings = ZONESETTINGS{}; });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);

    // The form's lists: nets without the generated ones (a default entry first), every copper
    // layer, the trace styles; the initial layer Bottom Copper, the style DEFAULT not there.
    ASSERT_FALSE(seen.nets.empty());
    EXPECT_EQ(seen.nets.front(), "<NONE>");
    EXPECT_EQ(std::count(seen.nets.begin(), seen.nets.end(), "GND"), 1);
    EXPECT_EQ(std::count(seen.nets.begin(), seen.nets.end(), "%GEN1"), 0);
    EXPECT_EQ(seen.layers.size(), 16u);
    // Layer 15 is the initial choice, the last of the 16 copper layers counted from 0.
    EXPECT_EQ(seen.layer, layer_name(15));
    EXPECT_EQ(std::count(seen.styles.begin(), seen.styles.end(), "T10"), 1);
    // The zone form: the zone's values, step 0 shown as the default step (25 thou).
    EXPECT_EQ(seen.zone_forms, 1);
    EXPECT_EQ(seen.zone_net, "GND");
    EXPECT_EQ(seen.zone_layer, layer_name(3));
    EXPECT_EQ(seen.zone_style, "T10");
    EXPECT_EQ(seen.relief_style, "") << "a style the design lacks selects nothing";
    EXPECT_FALSE(seen.step_enabled) << "a solid zone has no hatch step";
    EXPECT_TRUE(seen.plane_shown);
    // The text depends on the units in use: 25 thou is 0.635 mm, so either number is accepted.
    EXPECT_TRUE(seen.step.find("25") != std::string::npos || seen.step.find("0.635") != std::string::npos)
        << seen.step;
}
