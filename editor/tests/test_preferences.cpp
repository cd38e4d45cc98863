// The preferences block: stored and read back whole, refused when its size or signature is not
// the program's, and field by field kept to what the program can use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "cam/outputjobs.h"
#include "core/registry.h"
#include "editor/autosave.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
#include "layout/connectionlist.h"
#include "layout/strategy.h"
#include "platform/tests/scratch.h"
#include "routing/zonesettings.h"

namespace {

// Writes v into four bytes from offset at, lowest byte first, so 50800 (0xC670) becomes 70 C6 00
// 00. Going through uint32_t keeps the shifts free of the sign: -1 gives four FF bytes. Nothing
// checks the offset, so at + 3 must lie inside b.
void put32(std::vector<uint8_t>& b, int at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Stores the bit pattern of f, not its value turned into an integer: 1.25f goes in as 0x3FA00000.
// NaN and infinity therefore reach the block unchanged, which the range checks of the last test
// depend on.
void put_float(std::vector<uint8_t>& b, int at, float f) {
    int32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    put32(b, at, bits);
}

// The settings under test are globals, so they are reset both before and after each test. Without
// the second reset, values read by one test would still be live in whatever runs next.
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
    // Returns a copy, so a test can patch bytes without touching the live settings, and a copy
    // taken earlier still serves for comparison after a reset.
    static std::vector<uint8_t> block() {
        const PREFSBLOCK& p = preferences_block();
        return std::vector<uint8_t>(p.bytes.begin(), p.bytes.end());
    }
    // Changes the store only; the live settings stay as they are until read_preferences runs. The
    // length is that of the vector, which lets a test store a block of the wrong size.
    static void store(const std::vector<uint8_t>& b) {
        settings_set_binary(nullptr, "Preferences", b.data(), static_cast<int32_t>(b.size()));
    }
};

} // namespace

TEST_F(Preferences, TheBlockGoesRoundTheStoreAndFeedsTheSettingsItStandsFor) {
    std::vector<uint8_t> b = block();
    // An assertion that stops the test, because the writes below index into the vector unchecked.
    ASSERT_EQ(b.size(), 1828u);
    // The 24 bytes are the 23 characters of text and the 0x1A; the literal's closing zero is not
    // compared.
    EXPECT_EQ(std::memcmp(b.data(), "QUOR CONFIGURATION FILE\x1A", 24), 0);
    EXPECT_EQ(preference_layer_pair(0), 15);
    EXPECT_EQ(preference_layer_pair(11), 9);
    EXPECT_EQ(preference_grid_step(0), 2540);
    EXPECT_EQ(design_rule_defaults[3], 38100);

    put32(b, PREFS_DESIGN_RULES, 50800);
    put32(b, PREFS_LAYER_PAIRS + 4 * 1, 3);
    put32(b, PREFS_RATSNEST_COLOUR, 0x123456);
    // Two bytes are set by hand, low byte first, since put32 would also overwrite the two bytes
    // after them.
    b[PREFS_UNDO_DEPTH] = 40, b[PREFS_UNDO_DEPTH + 1] = 0;
    b[PREFS_AUTOSAVE_MINUTES] = 0, b[PREFS_AUTOSAVE_MINUTES + 1] = 0;
    store(b);
    reset_preferences();
    // A second argument of 1 makes the read return 0 and do nothing: the store already holds
    // 50800, yet the live rule stays at 25400.
    EXPECT_EQ(read_preferences("quor", 1), 0) << "skipped";
    EXPECT_EQ(design_rule_defaults[0], 25400);
    EXPECT_EQ(read_preferences("quor", 0), 1);
    // Comparing the whole block also covers the fields that have no check of their own below.
    EXPECT_EQ(block(), b);
    EXPECT_EQ(design_rule_defaults[0], 50800);
    EXPECT_EQ(preference_layer_pair(1), 3);
    EXPECT_EQ(ratsnest_colour, 0x123456);
    EXPECT_EQ(pcb_editor.undo_depth, 40);
    EXPECT_EQ(autosave_minutes, 0);

    // Written back, the store holds the live block.
    reset_preferences();
    // The live block is at its defaults here while the store still holds the patched one, so the
    // comparison below fails if the write leaves the store alone.
    EXPECT_EQ(write_preferences(), 1);
    std::vector<uint8_t> stored(1828);
    EXPECT_EQ(settings_get_binary(nullptr, "Preferences", stored.data(), 1828), 1828);
    EXPECT_EQ(stored, block());
}

TEST_F(Preferences, BlocksOfAnotherSizeOrSignatureAreRefusedAndUnusableFieldsKeepTheirDefaults) {
    const std::vector<uint8_t> defaults = block();
    std::vector<uint8_t> changed = defaults;
    // A valid change that serves as a marker: if a refused block were taken after all, rule 0
    // would move from 25400 to 50800.
    put32(changed, PREFS_DESIGN_RULES, 50800);
    struct CASE {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> foreign = changed;
    foreign[0] = 'X';
    std::vector<uint8_t> longer = changed;
    longer.push_back(0);
    // One byte short and one byte over, so the size has to match 1828 exactly.
    const CASE refused[] = {{"1827 bytes", std::vector<uint8_t>(changed.begin(), changed.end() - 1)},
                            {"1829 bytes", longer},
                            {"foreign signature", foreign}};
    for (const CASE& c : refused) {
        reset_preferences();
        store(c.bytes);
        read_preferences("quor", 0);
        EXPECT_EQ(block(), defaults) << c.what;
        EXPECT_EQ(design_rule_defaults[0], 25400) << c.what;
        // The image loader's result runs the other way from that of read_preferences: 1828 for a
        // refused block and 0 for an accepted one.
        EXPECT_EQ(load_preferences_image(pcb_editor, c.bytes.data(), c.bytes.size()), 1828) << c.what;
        EXPECT_EQ(block(), defaults) << c.what;
    }

    // Out of range: a pair beyond the copper layers, a negative one, grid steps of 0 and below.
    std::vector<uint8_t> unsound = changed;
    // One more than 15, the value pair 0 has by default.
    put32(unsound, PREFS_LAYER_PAIRS + 4 * 2, 16);
    put32(unsound, PREFS_LAYER_PAIRS + 4 * 3, -1);
    put32(unsound, PREFS_GRIDS, 0);
    put32(unsound, PREFS_GRIDS + 4 * 5, -2540);
    put32(unsound, PREFS_GRIDS + 4 * 1, 5080);
    // The same bytes go in twice, first through the store and then straight from memory, as both
    // paths must filter the fields alike.
    for (int image = 0; image < 2; ++image) {
        reset_preferences();
        if (image) {
            EXPECT_EQ(load_preferences_image(pcb_editor, unsound.data(), unsound.size()), 0);
        } else {
            store(unsound);
            EXPECT_EQ(read_preferences("quor", 0), 1);
        }
        // An unusable field does not cost the block its acceptance: entries 2 and 3 fall back to 1
        // and 4, while grid step 1 and the design rule take their new values.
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
    // Nothing wrote this switch directly; it went from 1 to 0 with the auto_regenerate field.
    EXPECT_EQ(pcb_editor.zone_option, 0) << "the switch follows";
    EXPECT_EQ(preference_zone_threshold(), 7);
    // Settings changed since are what the block keeps.
    zone_settings.background_threshold = 0;
    zone_settings.auto_regenerate = 1;
    // Assigning to zone_settings does not by itself stand for a change to the block; this call
    // carries the values over. The expected bytes are patched to match, with fast drawing still 1
    // from the read above.
    preferences_keep_zone_settings();
    put32(b, PREFS_ZONE_AUTO_REGENERATE, 1);
    put32(b, PREFS_ZONE_BACKGROUND_THRESHOLD, 0);
    EXPECT_EQ(block(), b);
}

TEST_F(Preferences, ThePrinterAndPlotterSettingsAreWhatThePrintAndPlotJobsStartFrom) {
    // Untouched, the jobs start as they always have.
    const PRINTPLOTDEFAULTS jobs;
    EXPECT_EQ(print_plot_defaults.plot_dialect, 16);
    EXPECT_EQ(print_plot_defaults.plot_pen_width, 20320);
    EXPECT_EQ(print_plot_defaults.plot_velocity, 50);
    EXPECT_EQ(print_plot_defaults.printer_plotter_pen_width, 20320);
    EXPECT_EQ(print_plot_defaults.print_scale_index, 1);
    EXPECT_EQ(print_plot_defaults.print_aspect_x, 1.0f);

    // Each at the edge of its range.
    std::vector<uint8_t> b = block();
    // 19 is the highest dialect taken, as 20 is refused further down. Likewise -1 is the lowest
    // velocity, with -2 refused, and 1000 the highest segmentation, with 1001 refused.
    put32(b, PREFS_PLOT_DIALECT, 19);
    put32(b, PREFS_PLOT_PEN_WIDTH, 12700);
    put32(b, PREFS_PLOT_VELOCITY, -1);
    put32(b, PREFS_PLOT_SEGMENTATION, 1000);
    put32(b, PREFS_PRINTER_PLOTTER_PEN, 5080);
    put32(b, PREFS_PRINT_PLOTTER, 1);
    put32(b, PREFS_PRINT_SCALE, 5);
    put32(b, PREFS_PRINT_ONLY_SHRINK, 1);
    put_float(b, PREFS_PRINT_ASPECT_X, 1.25f);
    put_float(b, PREFS_PRINT_ASPECT_Y, 0.5f);
    store(b);
    EXPECT_EQ(read_preferences("quor", 0), 1);
    EXPECT_EQ(block(), b);
    // A reference to the global, so the checks in the loop below see the values left by each later
    // read.
    const PRINTPLOTDEFAULTS& d = print_plot_defaults;
    EXPECT_EQ(d.plot_dialect, 19);
    EXPECT_EQ(d.plot_pen_width, 12700);
    EXPECT_EQ(d.plot_velocity, -1);
    EXPECT_EQ(d.plot_segmentation, 1000);
    EXPECT_EQ(d.printer_plotter_pen_width, 5080);
    const OUTPUTJOB& plot = output_job(OUTPUTKIND::VECTOR);
    EXPECT_EQ(plot.plot_dialect, 19) << "the plot job takes them";
    EXPECT_EQ(plot.plot_pen_width, 12700);
    EXPECT_EQ(plot.plot_velocity, -1);
    EXPECT_EQ(plot.plot_segmentation, 1000);
    const OUTPUTSETTINGS& print = output_job(OUTPUTKIND::PRINT).settings;
    EXPECT_EQ(print.plotter, 1) << "and the print job";
    EXPECT_EQ(print.scale_index, 5);
    EXPECT_EQ(print.only_shrink, 1);
    // The two aspect fields of the block arrive in the print job as its scale factors.
    EXPECT_EQ(print.scale_factor_x, 1.25f);
    EXPECT_EQ(print.scale_factor_y, 0.5f);
    EXPECT_EQ(write_preferences(), 1);
    std::vector<uint8_t> stored(1828);
    EXPECT_EQ(settings_get_binary(nullptr, "Preferences", stored.data(), 1828), 1828);
    EXPECT_EQ(stored, b);

    // Just outside each range, below and above: each keeps the built-in value, the rest is used.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // One row holds a bad value for every field at once, the first row below the ranges and the
    // second above. NaN needs its own case because every ordered comparison with it is false, so a
    // check that only rejects too small or too large would let it pass.
    struct SIDE {
        int32_t dialect, pen, velocity, chords, printer_pen, plotter, scale, shrink;
        float x, y;
    };
    const SIDE sides[] = {{15, 0, -2, -1, 0, -1, -1, -1, 0.0f, nan},
                          {20, 2540000, 1001, 1001, 2540000, 2, 6, 2, 1000.0f, inf}};
    for (const SIDE& side : sides) {
        std::vector<uint8_t> unsound = block();
        put32(unsound, PREFS_DESIGN_RULES, 50800);
        put32(unsound, PREFS_PLOT_DIALECT, side.dialect);
        put32(unsound, PREFS_PLOT_PEN_WIDTH, side.pen);
        put32(unsound, PREFS_PLOT_VELOCITY, side.velocity);
        put32(unsound, PREFS_PLOT_SEGMENTATION, side.chords);
        put32(unsound, PREFS_PRINTER_PLOTTER_PEN, side.printer_pen);
        put32(unsound, PREFS_PRINT_PLOTTER, side.plotter);
        put32(unsound, PREFS_PRINT_SCALE, side.scale);
        put32(unsound, PREFS_PRINT_ONLY_SHRINK, side.shrink);
        put_float(unsound, PREFS_PRINT_ASPECT_X, side.x);
        put_float(unsound, PREFS_PRINT_ASPECT_Y, side.y);
        store(unsound);
        EXPECT_EQ(read_preferences("quor", 0), 1);
        EXPECT_EQ(design_rule_defaults[0], 50800) << side.dialect << ": the rest is used";
        // There is no reset before the read, so on the first pass the live dialect is still 19.
        // Refusing 15 must bring back the built-in 16, not keep the value read before.
        EXPECT_EQ(d.plot_dialect, jobs.plot_dialect) << side.dialect;
        EXPECT_EQ(d.plot_pen_width, jobs.plot_pen_width) << side.dialect;
        EXPECT_EQ(d.plot_velocity, jobs.plot_velocity) << side.dialect;
        EXPECT_EQ(d.plot_segmentation, jobs.plot_segmentation) << side.dialect;
        EXPECT_EQ(d.printer_plotter_pen_width, jobs.printer_plotter_pen_width) << side.dialect;
        EXPECT_EQ(d.print_plotter, jobs.print_plotter) << side.dialect;
        EXPECT_EQ(d.print_scale_index, jobs.print_scale_index) << side.dialect;
        EXPECT_EQ(d.print_only_shrink, jobs.print_only_shrink) << side.dialect;
        EXPECT_EQ(d.print_aspect_x, 1.0f) << side.dialect;
        EXPECT_EQ(d.print_aspect_y, 1.0f) << side.dialect;
        // The plot job held -1 earlier, so 50 shows that the fallback reaches the jobs as well as
        // the defaults.
        EXPECT_EQ(output_job(OUTPUTKIND::VECTOR).plot_velocity, 50) << side.dialect;
    }
}
