// The zone settings form and the outside autorouter's option form, driven headless as a user
// would: the settings shown and stored (or kept on Cancel) and the switch following them; the
// option form without the router (OK disabled, MODE 0) and with it (the file controls follow
// MODE). Pictures of both go to build/artifacts/routing/.
#include <cstdio>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "forms/checkbtn.h"
#include "forms/dlgcontrol.h"
#include "forms/form.h"
#include "forms/formopen.h"
#include "forms/tests/formdriver.h"
#include "forms/toolkit.h"
#include "output/testdevices/filedevices.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/winuser.h"
#include "routing/electraform.h"
#include "routing/zonesettings.h"

namespace {

// The zone settings and the router's install path are globals that the forms read or change, so
// each test works on them directly and TearDown puts the saved values back.
class ZONEFORMS : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(forms_ui_started());
        strtable_set_module(program_library());
        saved_ = zone_settings;
        std::memcpy(path_, electra_install_path, sizeof path_);
    }
    void TearDown() override {
        // The driver goes first and waiting messages are handled next, so nothing left over from a
        // form runs after the globals are restored.
        set_form_test_driver(nullptr);
        platform_test::pump_messages();
        zone_settings = saved_;
        std::memcpy(electra_install_path, path_, sizeof path_);
        strtable_set_module(nullptr);
    }
    // The steps run while the call that opens the form is still in progress, so they may capture
    // the test's locals by reference. What they record is checked after that call returns.
    static void when_shown(std::function<void(FORM&)> steps) { when_form_shown(std::move(steps)); }
    static HWND item(FORM& form, const char* name) {
        const DLGCONTROL* c = form.control_by_name(name);
        return c != nullptr ? c->hwnd : nullptr;
    }
    static bool checked(FORM& form, const char* name) {
        return SendMessage(item(form, name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // A control that isn't found counts as disabled.
    static bool enabled(HWND w) { return w != nullptr && IsWindowEnabled(w) != 0; }

    ZONESETTINGS saved_;
    char path_[sizeof electra_install_path] = "";
};

} // namespace

TEST_F(ZONEFORMS, TheSettingsFormShowsAndStoresTheThreeValues) {
    zone_settings = ZONESETTINGS{};
    struct SEEN {
        // Each flag starts at the opposite of the value expected, so the test fails if the steps
        // never run.
        bool automatic = false, fast = true;
        char threshold[16] = "";
    } seen;
    when_shown([&](FORM& form) {
        EXPECT_TRUE(platform_test::save_window_image(form.hwnd, artifact("form_zone_settings.png")));
        seen.automatic = checked(form, "AUTO");
        seen.fast = checked(form, "FAST");
        GetWindowText(item(form, "THRESHOLD"), seen.threshold, sizeof seen.threshold);
        // BM_CLICK acts as a press by the user and flips the box: AUTO goes from on to off, FAST
        // from off to on.
        SendMessage(item(form, "AUTO"), BM_CLICK, 0, 0);
        SendMessage(item(form, "FAST"), BM_CLICK, 0, 0);
        SetWindowText(item(form, "THRESHOLD"), "250");
        // Posted, not sent: the form handles OK only after these steps have returned, so it isn't
        // closed while they still use its controls.
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    // Starts at 1 so that the 0 expected below must have been written by the command.
    int32_t auto_switch = 1;
    EXPECT_EQ(cmd_zone_settings(CMD_ZONE_SETTINGS, auto_switch), 1);
    EXPECT_TRUE(seen.automatic);
    EXPECT_FALSE(seen.fast);
    EXPECT_STREQ(seen.threshold, "1000");
    EXPECT_EQ(zone_settings.auto_regenerate, 0);
    EXPECT_EQ(zone_settings.fast_drawing, 1);
    EXPECT_EQ(zone_settings.background_threshold, 250);
    EXPECT_EQ(auto_switch, 0) << "the editor's switch follows the setting";

    // Cancelled: nothing changes. Another command code opens nothing but sets the switch.
    when_shown([](FORM& form) {
        // FAST is on from the first round, so this click turns it off in the form; the stored 1
        // must survive the Cancel.
        SendMessage(item(form, "FAST"), BM_CLICK, 0, 0);
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(cmd_zone_settings(CMD_ZONE_SETTINGS, auto_switch), 0);
    EXPECT_EQ(zone_settings.fast_drawing, 1);
    // With no driver left to press a button, the next command has to return without opening a
    // form. The switch is 0 at this point, so the 1 it ends with comes from the setting.
    set_form_test_driver(nullptr);
    zone_settings.auto_regenerate = 1;
    EXPECT_EQ(cmd_zone_settings(0, auto_switch), 0);
    EXPECT_EQ(auto_switch, 1);
}

TEST_F(ZONEFORMS, TheRouterFormFollowsItsInstallationAndMode) {
    struct SEEN {
        // Again the opposite of what is expected, here for the form without the router; the second
        // form overwrites the first three values.
        bool ok = true, file = true, browse = true;
        bool file_after = false, browse_after = false;
        bool file_off_again = true;
    } seen;
    // Mode 1 would normally enable the file controls, so finding them off shows that the missing
    // installation overrides the mode passed in.
    int32_t mode = 1;
    char dofile[260] = "";

    // Not installed: OK disabled, MODE 0, the file controls off.
    electra_install_path[0] = '\0';
    when_shown([&](FORM& form) {
        seen.ok = enabled(GetDlgItem(form.hwnd, IDOK));
        seen.file = enabled(item(form, "DOFILE"));
        seen.browse = enabled(item(form, "BROWSE"));
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    form_open("tl_electra", &mode, dofile);
    EXPECT_FALSE(seen.ok);
    EXPECT_FALSE(seen.file);
    EXPECT_FALSE(seen.browse);

    // Installed: choosing a mode other than 0 enables the file controls, 0 disables them.
    std::snprintf(electra_install_path, sizeof electra_install_path, "/opt/electra");
    // Back to 0, so the file controls start disabled and the clicks below are what changes them.
    mode = 0;
    when_shown([&](FORM& form) {
        EXPECT_TRUE(platform_test::save_window_image(form.hwnd, artifact("form_electra.png")));
        seen.ok = enabled(GetDlgItem(form.hwnd, IDOK));
        seen.file = enabled(item(form, "DOFILE"));
        auto* group = dynamic_cast<CHECKGROUP*>(form.control_by_name("MODE"));
        // A failed ASSERT here leaves only this lambda, not the test around it.
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->buttons.size(), 2u);
        HWND route = group->buttons[1];
        // SendMessage returns after the click has been handled, so the state of the file controls
        // can be read on the next line.
        SendMessage(route, BM_CLICK, 0, 0);
        seen.file_after = enabled(item(form, "DOFILE"));
        seen.browse_after = enabled(item(form, "BROWSE"));
        SendMessage(group->buttons[0], BM_CLICK, 0, 0);
        seen.file_off_again = enabled(item(form, "DOFILE"));
        // Mode 1 is chosen again because the click before went back to 0; OK must then store 1
        // along with the file name.
        SendMessage(route, BM_CLICK, 0, 0);
        SetWindowText(item(form, "DOFILE"), "route.do");
        PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
    });
    // On OK the form writes through the pointers it was given, so mode and dofile hold the user's
    // choices once this returns.
    const FORM_RESULT* r = form_open("tl_electra", &mode, dofile).result;
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(seen.ok);
    EXPECT_FALSE(seen.file) << "MODE 0 at first";
    EXPECT_TRUE(seen.file_after);
    EXPECT_TRUE(seen.browse_after);
    EXPECT_FALSE(seen.file_off_again);
    EXPECT_EQ(mode, 1);
    EXPECT_STREQ(dofile, "route.do");
}
