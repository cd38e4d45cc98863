// The editor's side of the zone settings: the switch of automatic regeneration starts from the
// preferences, is the menu check of the regenerate command and goes back into the preferences;
// the redraw takes the stored worker threshold again and fills the zones not generated yet.
#include <gtest/gtest.h>

#include <cstring>

#include "core/path.h"
#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/menubar.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
#include "editorfixture.h"
#include "layout/objectlist.h"
#include "platform/platform_test.h"
#include "routing/zone.h"
#include "routing/zonesettings.h"

namespace {

int32_t stored(int offset) {
    int32_t v = 0;
    std::memcpy(&v, preferences_block().bytes.data() + offset, 4);
    return v;
}

// The check mark as the menu shows it when opened.
bool checked(uint32_t id) {
    main_menu->on_popup(nullptr);
    return (GetMenuState(GetMenu(main_window()), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

} // namespace

TEST_F(EditorRun, TheRegenerationSwitchComesFromThePreferencesIsTheMenuCheckAndIsKept) {
    const std::string board = sample_copy("zoneswitch");
    step([&] {
        EXPECT_EQ(pcb_editor.zone_option, 1) << "the stored setting";
        EXPECT_EQ(zone_settings.auto_regenerate, 1);
        EXPECT_TRUE(checked(0x65));
        EXPECT_TRUE(platform_test::pick_menu_item(main_window(), 0x65));
    });
    step([&] {
        // The item turned the switch over once, and the settings and the preferences follow.
        EXPECT_EQ(pcb_editor.zone_option, 0);
        EXPECT_EQ(zone_settings.auto_regenerate, 0);
        EXPECT_EQ(stored(PREFS_ZONE_AUTO_REGENERATE), 0);
        EXPECT_FALSE(checked(0x65));
        // A posted command (a key) turns it over by itself.
        post_command(0x65);
    });
    step([&] {
        EXPECT_EQ(pcb_editor.zone_option, 1);
        EXPECT_EQ(zone_settings.auto_regenerate, 1);
        EXPECT_EQ(stored(PREFS_ZONE_AUTO_REGENERATE), 1);
        EXPECT_TRUE(checked(0x65));
    });
    step([&] {
        // The redraw takes the stored threshold again and fills a zone not generated yet.
        zone_settings.background_threshold = 3;
        PATH path;
        path.set_box(BOX(0, 0, 500000, 400000));
        auto* zone = new ZONE(LAYER_BOTTOM_COPPER, path, ZONE_SOLID, "", "T10", 0);
        zone->attach();
        ASSERT_FALSE(zone->valid);
        cmd_redraw(pcb_editor);
        EXPECT_EQ(zone_settings.background_threshold, 1000);
        EXPECT_TRUE(zone->valid);
        pcb_editor.modified = 0;
    });
    EXPECT_EQ(run("/Q " + board), 0);
    EXPECT_EQ(steps_run, 4);
}
