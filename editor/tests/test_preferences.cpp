// The preferences block: stored and read back whole, refused when its size or signature is not
// the program's, and field by field kept to what the program can use.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/registry.h"
#include "editor/autosave.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
#include "layout/connectionlist.h"
#include "layout/strategy.h"
#include "platform/tests/scratch.h"
#include "routing/zonesettings.h"

namespace {

void put32(std::vector<uint8_t>& b, int at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        registry_open_file((scratch_subdir("prefs") + "/QUOR.DAT").c_str());
        reset_preferences();
    }
    void TearDown() override {
        registry_close();
        reset_preferences();
    }
    static std::vector<uint8_t> block() {
        const PREFSBLOCK& p = preferences_block();
        return std::vector<uint8_t>(p.bytes.begin(), p.bytes.end());
    }
    static void store(const std::vector<uint8_t>& b) {
        settings_set_binary(nullptr, "Preferences", b.data(), static_cast<int32_t>(b.size()));
    }
};

} // namespace

TEST_F(Preferences, TheBlockGoesRoundTheStoreAndFeedsTheSettingsItStandsFor) {
    std::vector<uint8_t> b = block();
    ASSERT_EQ(b.size(), 1828u);
    EXPECT_EQ(std::memcmp(b.data(), "QUOR CONFIGURATION FILE\x1A", 24), 0);
    EXPECT_EQ(preference_layer_pair(0), 15);
    EXPECT_EQ(preference_layer_pair(11), 9);
    EXPECT_EQ(preference_grid_step(0), 2540);
    EXPECT_EQ(design_rule_defaults[3], 38100);

    put32(b, PREFS_DESIGN_RULES, 50800);
    put32(b, PREFS_LAYER_PAIRS + 4 * 1, 3);
    put32(b, PREFS_RATSNEST_COLOUR, 0x123456);
    b[PREFS_UNDO_DEPTH] = 40, b[PREFS_UNDO_DEPTH + 1] = 0;
    b[PREFS_AUTOSAVE_MINUTES] = 0, b[PREFS_AUTOSAVE_MINUTES + 1] = 0;
    store(b);
    reset_preferences();
    EXPECT_EQ(read_preferences("quor", 1), 0) << "skipped";
    EXPECT_EQ(design_rule_defaults[0], 25400);
    EXPECT_EQ(read_preferences("quor", 0), 1);
    EXPECT_EQ(block(), b);
    EXPECT_EQ(design_rule_defaults[0], 50800);
    EXPECT_EQ(preference_layer_pair(1), 3);
    EXPECT_EQ(ratsnest_colour, 0x123456);
    EXPECT_EQ(pcb_editor.undo_depth, 40);
    EXPECT_EQ(autosave_minutes, 0);

    // Written back, the store holds the live block.
    reset_preferences();
    EXPECT_EQ(write_preferences(), 1);
    std::vector<uint8_t> stored(1828);
    EXPECT_EQ(settings_get_binary(nullptr, "Preferences", stored.data(), 1828), 1828);
    EXPECT_EQ(stored, block());
}

TEST_F(Preferences, BlocksOfAnotherSizeOrSignatureAreRefusedAndUnusableFieldsKeepTheirDefaults) {
    const std::vector<uint8_t> defaults = block();
    std::vector<uint8_t> changed = defaults;
    put32(changed, PREFS_DESIGN_RULES, 50800);
    struct CASE {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> foreign = changed;
    foreign[0] = 'X';
    std::vector<uint8_t> longer = changed;
    longer.push_back(0);
    const CASE refused[] = {{"1827 bytes", std::vector<uint8_t>(changed.begin(), changed.end() - 1)},
                            {"1829 bytes", longer},
                            {"foreign signature", foreign}};
    for (const CASE& c : refused) {
        reset_preferences();
        store(c.bytes);
        read_preferences("quor", 0);
        EXPECT_EQ(block(), defaults) << c.what;
        EXPECT_EQ(design_rule_defaults[0], 25400) << c.what;
        EXPECT_EQ(load_preferences_image(pcb_editor, c.bytes.data(), c.bytes.size()), 1828) << c.what;
        EXPECT_EQ(block(), defaults) << c.what;
    }

    // Out of range: a pair beyond the copper layers, a negative one, grid steps of 0 and below.
    std::vector<uint8_t> unsound = changed;
    put32(unsound, PREFS_LAYER_PAIRS + 4 * 2, 16);
    put32(unsound, PREFS_LAYER_PAIRS + 4 * 3, -1);
    put32(unsound, PREFS_GRIDS, 0);
    put32(unsound, PREFS_GRIDS + 4 * 5, -2540);
    put32(unsound, PREFS_GRIDS + 4 * 1, 5080);
    for (int image = 0; image < 2; ++image) {
        reset_preferences();
        if (image) {
            EXPECT_EQ(load_preferences_image(pcb_editor, unsound.data(), unsound.size()), 0);
        } else {
            store(unsound);
            EXPECT_EQ(read_preferences("quor", 0), 1);
        }
        EXPECT_EQ(preference_layer_pair(2), 1) << image;
        EXPECT_EQ(preference_layer_pair(3), 4) << image;
        EXPECT_EQ(preference_grid_step(0), 2540) << image;
        EXPECT_EQ(preference_grid_step(5), 50000) << image;
        EXPECT_EQ(preference_grid_step(1), 5080) << image << ": the rest is used";
        EXPECT_EQ(design_rule_defaults[0], 50800) << image;
    }
}

TEST_F(Preferences, TheZoneSettingsAndTheEditorsRegenerationSwitchComeFromTheBlockAndGoBack) {
    EXPECT_EQ(zone_settings.auto_regenerate, 1);
    EXPECT_EQ(zone_settings.fast_drawing, 0);
    EXPECT_EQ(zone_settings.background_threshold, 1000);
    EXPECT_EQ(pcb_editor.zone_option, 1);
    std::vector<uint8_t> b = block();
    put32(b, PREFS_ZONE_AUTO_REGENERATE, 0);
    put32(b, PREFS_ZONE_FAST_DRAWING, 1);
    put32(b, PREFS_ZONE_BACKGROUND_THRESHOLD, 7);
    store(b);
    EXPECT_EQ(read_preferences("quor", 0), 1);
    EXPECT_EQ(zone_settings.auto_regenerate, 0);
    EXPECT_EQ(zone_settings.fast_drawing, 1);
    EXPECT_EQ(zone_settings.background_threshold, 7);
    EXPECT_EQ(pcb_editor.zone_option, 0) << "the switch follows";
    EXPECT_EQ(preference_zone_threshold(), 7);
    // Settings changed since are what the block keeps.
    zone_settings.background_threshold = 0;
    zone_settings.auto_regenerate = 1;
    preferences_keep_zone_settings();
    put32(b, PREFS_ZONE_AUTO_REGENERATE, 1);
    put32(b, PREFS_ZONE_BACKGROUND_THRESHOLD, 0);
    EXPECT_EQ(block(), b);
}
