// The layer selector's lists per kind, the via span along the layer pair chain, and the layer
// bar in the running frame: a layer remembered per kind, space toggling the sides, Page Up and
// Page Down.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/layerset.h"
#include "editor/framewindow.h"
#include "editor/layerbar.h"
#include "editor/preferences.h"
#include "editor/rebarhost.h"
#include "editorfixture.h"
#include "platform/platform_test.h"
#include "platform/winctl.h"
#include "platform/wingdi.h"
#include "view/inputstep.h"

namespace {

// Keeps the order of the entries, so the comparisons below check the order of a list as well as
// its contents.
std::vector<uint32_t> values(const std::vector<LAYERENTRY>& entries) {
    std::vector<uint32_t> out;
    for (const LAYERENTRY& e : entries)
        out.push_back(e.value);
    return out;
}

} // namespace

// Goes through the kinds one by one. The second argument is a mask with one bit per copper layer;
// the third is a mask for the layers from 16 up, each at its own bit number.
TEST(LayerSelector, EntriesPerKind) {
    // Every layer: never the ECO rip or drill layers, Occupancy where Board Edge was, Board Edge
    // last but for the ALL entry.
    const std::vector<uint32_t> every = values(layer_selector_entries(10, 0xFFFF, 0));
    EXPECT_EQ(std::count(every.begin(), every.end(), uint32_t(LAYER_ECO_RIP)), 0);
    EXPECT_EQ(std::count(every.begin(), every.end(), uint32_t(LAYER_DRILL)), 0);
    // 31 layers less the two left out plus the ALL entry make 30. This is an ASSERT because the
    // fixed indexes read next would run past a shorter list.
    ASSERT_EQ(every.size(), 31u - 2u + 1u);
    EXPECT_EQ(every[26], uint32_t(LAYER_KEEPOUT));
    EXPECT_EQ(every[27], uint32_t(LAYER_OCCUPANCY));
    EXPECT_EQ(every[28], uint32_t(LAYER_BOARD_EDGE));
    EXPECT_EQ(every.back(), 0xFFFFFFFFu);

    int flags = 0;
    // 0x8003 has bits 0, 1 and 15 set, which gives exactly those three copper layers in rising
    // order.
    EXPECT_EQ(values(layer_selector_entries(5, 0x8003, 0)), (std::vector<uint32_t>{0, 1, 15}));
    // Bits 16, 28 and 29 are set, yet 29 yields no entry for this kind: a set bit alone is not
    // enough.
    EXPECT_EQ(values(layer_selector_entries(8, 0, (1u << 16) | (1u << 28) | (1u << 29))),
              (std::vector<uint32_t>{16, 28}));
    const auto vias = layer_selector_entries(6, 0xFFFF, 0, &flags);
    EXPECT_EQ(flags, LAYERSEL_VIA);
    EXPECT_EQ(values(vias), (std::vector<uint32_t>{LAYERSET_ALL_COPPER, 0, 15, LAYERSET_INNER}));
    EXPECT_EQ(vias[3].name, "Buried");
    // flags still holds LAYERSEL_VIA from the call before, so the 0 expected next proves that the
    // function writes the flags even when none apply.
    const auto sides = layer_selector_entries(0, 0, 0, &flags);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(sides[0].name, "Component Side");
    EXPECT_EQ(values(sides), (std::vector<uint32_t>{LAYERSET_TOP_SIDE, LAYERSET_BOTTOM_SIDE}));
    EXPECT_EQ(values(layer_selector_entries(2, 0, 0, &flags)),
              (std::vector<uint32_t>{0, 15, uint32_t(LAYER_DRILL), LAYERSET_ALL_COPPER}));
    EXPECT_EQ(flags, LAYERSEL_NO_GREY);
    EXPECT_EQ(layer_selector_entries(11, 0, 0).size(), 3u + 14u);
    // Both masks are empty here, so this list is fixed and does not depend on the layers in use.
    EXPECT_EQ(values(layer_selector_entries(13, 0, 0)), (std::vector<uint32_t>{22, 23, 24, 25}));
    // The same masks, layers 0, 15 and 16, for two kinds: kind 14 adds ALL at the end, while kind
    // 15 has just three entries.
    EXPECT_EQ(layer_selector_entries(14, 0x8001, 1u << 16).back().name, "ALL");
    EXPECT_EQ(layer_selector_entries(15, 0x8001, 1u << 16).size(), 3u);
    // Kinds past either end of the range give an empty list, even though the masks have layers to
    // offer.
    EXPECT_TRUE(layer_selector_entries(16, 0xFFFF, 0xFFFF).empty());
    EXPECT_TRUE(layer_selector_entries(-1, 0xFFFF, 0xFFFF).empty());
}

TEST(LayerSelector, PairsOnlyForCopper) {
    // The built-in pairs, whatever an earlier run of the program took.
    reset_preferences();
    EXPECT_EQ(layer_pair_of(0), 15);
    EXPECT_EQ(layer_pair_of(15), 0);
    // A pair need not be mutual: 0 and 15 name each other, but 11 leads back to 9 as the closing
    // link of the ring 9-10-11. Following the pairs from a layer can therefore take more than one
    // step.
    EXPECT_EQ(layer_pair_of(11), 9);
    EXPECT_EQ(layer_pair_of(16), -1);
    EXPECT_EQ(layer_pair_of(-1), -1);
}

// The step is only queued here; run() at the end starts the program and carries it out. Locals
// captured by reference have to live until run() returns.
TEST_F(EditorRun, TheLayerBarRemembersALayerPerKindAndTakesItsKeys) {
    const std::string board = sample_copy("layerbar");
    step([&] {
        ASSERT_NE(layer_bar, nullptr);
        EXPECT_EQ(layer_bar->host, main_frame->top);
        LAYERBAR& bar = *layer_bar;
        // Sides: space swaps them.
        bar.set_kind(0);
        EXPECT_EQ(bar.selector->value(), LAYERSET_TOP_SIDE);
        // The key is put straight into the input state that poll() reads, so no window message or
        // focus is involved.
        input_state.key = VK_SPACE;
        EXPECT_EQ(bar.poll(), CMD_LAYER_CHANGED);
        EXPECT_EQ(bar.selector->value(), LAYERSET_BOTTOM_SIDE);
        EXPECT_EQ(input_state.key, 0) << "the bar took the key";
        EXPECT_EQ(bar.toggle_pair(), LAYERSET_TOP_SIDE);
        EXPECT_EQ(bar.poll(), 0u) << "no key, no change since the last poll";

        // Tracks -> vias -> tracks keeps the track layer.
        bar.set_kind(5);
        // The paging checks below need a second entry to step to, and a last entry that differs
        // from the first.
        ASSERT_GE(bar.selector->count(), 2);
        EXPECT_EQ(bar.selector->value(), 15u);
        // Layer 0 differs from the starting layer 15, so finding it again after the detour through
        // kind 6 shows that it was remembered and not just reset.
        bar.selector->select_value(0);
        bar.set_kind(6);
        EXPECT_EQ(bar.selector->value(), LAYERSET_ALL_COPPER);
        bar.set_kind(5);
        EXPECT_EQ(bar.selector->value(), 0u);

        // Page Down and Page Up step, with Ctrl they go to the ends.
        const int n = bar.selector->count();
        input_state.key = VK_NEXT | INPUT_EXTENDED_KEY;
        EXPECT_EQ(bar.poll(), CMD_LAYER_CHANGED);
        EXPECT_EQ(bar.selector->current(), 1);
        input_state.key = VK_PRIOR | INPUT_EXTENDED_KEY;
        bar.poll();
        EXPECT_EQ(bar.selector->current(), 0);
        input_state.key = VK_PRIOR | INPUT_EXTENDED_KEY;
        EXPECT_EQ(bar.poll(), 0u) << "already at the first entry";
        input_state.key = VK_NEXT | INPUT_EXTENDED_KEY | INPUT_CONTROL;
        bar.poll();
        EXPECT_EQ(bar.selector->current(), n - 1);
        input_state.key = VK_PRIOR | INPUT_EXTENDED_KEY | INPUT_CONTROL;
        bar.poll();
        EXPECT_EQ(bar.selector->current(), 0);
        // Leaves no key pending when the step ends.
        input_state.key = 0;

        // Via spans from the track layer along the pair chain.
        struct CASE {
            uint32_t track, span, want;
        } cases[] = {
            {0, LAYERSET_ALL_COPPER, LAYERSET_ALL_COPPER},
            {1, LAYERSET_INNER, 0x80000006},  // 1 <-> 2
            {1, 0, 0x80000007},               // 1-2 and the top
            {9, 15, 0x8000FE00},              // the ring 9-10-11 and the bottom
            {12, LAYERSET_INNER, 0x80007000}, // the ring 12-13-14
        };
        // With the sides showing, the selector holds neither a track nor a via layer, so
        // via_layers() has to work from the remembered values set in the loop.
        bar.set_kind(0);
        for (const CASE& c : cases) {
            bar.remembered[5] = c.track;
            bar.remembered[6] = c.span;
            EXPECT_EQ(bar.via_layers(), c.want) << "track " << c.track << " span " << c.span;
        }
        // Puts back the track layer and via span that the bar held at the start of the test.
        bar.remembered[5] = 15;
        bar.remembered[6] = LAYERSET_ALL_COPPER;
    });
    EXPECT_EQ(run("/Q " + board), 0);
}

namespace {

// Draws the bar's current entry into a bitmap: whether any pixel has the colour.
bool entry_drawn_in(LAYERBAR& bar, COLORREF colour) {
    HDC screen = GetDC(bar.hwnd);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with that would have no colours to compare.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = LAYER_SELECTOR_ID;
    item.itemID = static_cast<UINT>(bar.selector->current());
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 120, 16};
    SendMessage(bar.hwnd, WM_DRAWITEM, LAYER_SELECTOR_ID, reinterpret_cast<LPARAM>(&item));
    bool found = false;
    for (int y = 0; y < 16 && !found; ++y)
        for (int x = 0; x < 120 && !found; ++x)
            found = GetPixel(dc, x, y) == colour;
    // The bitmap has to leave the DC before it is deleted, as GDI does not delete a bitmap that is
    // still selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(bar.hwnd, screen);
    return found;
}

} // namespace

TEST_F(EditorRun, TheLayerBarDrawsItsLayerGreyUnlessTheKindIsNeverGrey) {
    const std::string board = sample_copy("layerbargrey");
    step([&] {
        LAYERBAR& bar = *layer_bar;
        // The two colours must differ on the system running the test, or the EXPECT_FALSE checks
        // could not hold.
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), ink = GetSysColor(COLOR_WINDOWTEXT);
        bar.set_kind(5);
        bar.set_grey(0);
        EXPECT_TRUE(entry_drawn_in(bar, ink));
        EXPECT_FALSE(entry_drawn_in(bar, grey));
        bar.set_grey(1);
        EXPECT_TRUE(entry_drawn_in(bar, grey));
        EXPECT_FALSE(entry_drawn_in(bar, ink));
        // Lets pending paints run first, so that the saved picture shows the grey state.
        platform_test::pump_messages();
        platform_test::save_window_image(main_window(), artifact("layer_bar_grey.png"));
        // Pad layers (kind 2) are never drawn grey.
        bar.set_kind(2);
        EXPECT_TRUE(entry_drawn_in(bar, ink));
        bar.set_grey(0);
    });
    EXPECT_EQ(run("/Q " + board), 0);
}
