// Menu images: the four-state image made from a strip's cell, the items of the running program's
// menu drawn by the program with their commands' images, and "NoMenuBitmap".
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <string>

#include "core/registry.h"
#include "editor/cmdinfo.h"
#include "editor/framewindow.h"
#include "editor/menubar.h"
#include "editorfixture.h"
#include "output/dibfile.h"
#include "platform/platform_test.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace {

// A COLORREF has blue in the high byte and red in the low one, so 0x00FFFF is red plus green,
// which is yellow.
constexpr COLORREF GREY = 0xC0C0C0, BLACK = 0x000000, YELLOW = 0x00FFFF;

// A strip of two 16 x 15 cells: the second with a black pixel at (3, 4) and a yellow one at (5, 6)
// on the transparent grey.
HBITMAP test_strip() {
    // The caller owns the returned bitmap and has to delete it.
    HDC screen = GetDC(nullptr);
    // Made from the screen DC, because a fresh memory DC would give a monochrome bitmap and lose
    // the yellow.
    HBITMAP strip = CreateCompatibleBitmap(screen, 32, 15);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, strip);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 32; ++x)
            SetPixel(dc, x, y, GREY);
    SetPixel(dc, 16 + 3, 4, BLACK);
    SetPixel(dc, 16 + 5, 6, YELLOW);
    // A bitmap can be selected into only one DC at a time, so it has to be released here before
    // others can draw from it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return strip;
}

// Needs a bitmap that is not selected into another DC. A read outside it gives CLR_INVALID, which
// the mask turns into 0xFFFFFF, the same as white.
COLORREF pixel(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

// Packs two answers into one number: the menu item type, with the top bit added when the item has
// a checkmark image. An id that is not found leaves the zeroed structure and gives 0.
UINT item_type(HMENU menu, UINT id) {
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_CHECKMARKS;
    GetMenuItemInfo(menu, id, FALSE, &info);
    return info.fType | (info.hbmpChecked != nullptr ? 0x80000000u : 0);
}

} // namespace

TEST(MenuImages, ACellBecomesFourStatesAndACellBeyondTheStripNone) {
    HBITMAP strip = test_strip();
    HBITMAP image = menu_image_make(strip, 1);
    ASSERT_NE(image, nullptr);
    BITMAP info{};
    GetObject(image, sizeof info, &info);
    // Four cells of 20 x 19 side by side. Each holds the 16 x 15 image with a margin of 2 on all
    // sides: 2 + 16 + 2 = 20 and 2 + 15 + 2 = 19.
    EXPECT_EQ(info.bmWidth, 80);
    EXPECT_EQ(info.bmHeight, 19);
    const COLORREF menu = GetSysColor(COLOR_MENU) & 0xFFFFFF;
    struct CASE {
        int x, y;
        COLORREF colour;
    };
    // Positions are the state's cell offset, then the margin, then the pixel in the strip's cell.
    // The yellow pixel (5, 6) of the marked state is at 60 + 2 + 5 = 67 across and 2 + 6 = 8 down.
    const CASE cases[] = {
        {2 + 3, 2 + 4, BLACK},                                // normal
        {40 + 2 + 3, 2 + 4, BLACK},                           // selected
        {60 + 2 + 5, 2 + 6, YELLOW},                          // marked
        {60, 0, 0xE0E0E0},                                    // the marked cell's background
        {2, 2, menu},                                         // transparent pixels leave the background
        {20 + 2 + 3, 2 + 4, GetSysColor(COLOR_BTNSHADOW)},    // disabled: dark pixels in the shadow colour
        {20 + 3 + 3, 3 + 4, GetSysColor(COLOR_BTNHIGHLIGHT)}, // with a highlight one down and right
        {20 + 2 + 5, 2 + 6, menu},                            // and the light ones left out
    };
    for (const CASE& c : cases)
        EXPECT_EQ(pixel(image, c.x, c.y), c.colour & 0xFFFFFF) << c.x << "," << c.y;
    // The strip has cells 0 and 1 only, so 2 is the first index past its end.
    EXPECT_EQ(menu_image_make(strip, 2), nullptr);
    EXPECT_EQ(menu_image_make(strip, -1), nullptr);
    EXPECT_EQ(menu_image_make(nullptr, 0), nullptr);
    DeleteObject(image);
    DeleteObject(strip);
}

TEST_F(EditorRun, TheMenuItemsAreDrawnWithTheirCommandsImagesUnlessNoMenuBitmap) {
    UINT new_type = 0, bar_type = 0;
    std::string new_text;
    step([&] {
        HMENU bar = GetMenu(main_window());
        // Looked up by command id, which also finds items inside the submenus.
        new_type = item_type(bar, 0x10);
        MENUITEMINFO top{};
        top.cbSize = sizeof top;
        top.fMask = MIIM_FTYPE;
        // Read by position, because an item that opens a submenu is not known by a command id
        // here.
        GetMenuItemInfo(bar, 0, TRUE, &top);
        bar_type = top.fType;
        char text[128] = "";
        GetMenuString(bar, 0x10, text, sizeof text, MF_BYCOMMAND);
        new_text = text;
        // The File menu's items as the frame draws them, one under the other.
        HMENU file = GetSubMenu(bar, 0);
        const int n = GetMenuItemCount(file);
        MEASUREITEMSTRUCT measure{ODT_MENU, 0, 0x10, 0, 0, reinterpret_cast<ULONG_PTR>(file)};
        // The size it fills in is used for the bitmap below, so the test cannot go on without it.
        ASSERT_EQ(menu_measure_item(measure), 1);
        EXPECT_GT(measure.itemWidth, 32u);
        HDC screen = GetDC(nullptr);
        HBITMAP picture = CreateCompatibleBitmap(screen, static_cast<int>(measure.itemWidth),
                                                 n * static_cast<int>(measure.itemHeight));
        HDC dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, picture);
        RECT all{0, 0, static_cast<int>(measure.itemWidth), n * static_cast<int>(measure.itemHeight)};
        // A new bitmap has no defined content, and the items skipped below would leave it showing.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        for (int i = 0; i < n; ++i) {
            const UINT id = GetMenuItemID(file, i);
            // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu;
            // neither is a command with an image.
            if (id == 0 || id == static_cast<UINT>(-1)) continue;
            const int top_y = i * static_cast<int>(measure.itemHeight);
            // Draws the second item as selected and the third as greyed, so the picture shows
            // those states beside the normal one. For a menu, the field that otherwise holds a
            // window carries the menu handle.
            DRAWITEMSTRUCT draw{ODT_MENU,
                                0,
                                id,
                                ODA_DRAWENTIRE,
                                static_cast<UINT>(i == 1   ? ODS_SELECTED
                                                  : i == 2 ? ODS_GRAYED
                                                           : 0),
                                reinterpret_cast<HWND>(file),
                                dc,
                                RECT{0, top_y, static_cast<int>(measure.itemWidth),
                                     top_y + static_cast<int>(measure.itemHeight)},
                                reinterpret_cast<ULONG_PTR>(file)};
            EXPECT_EQ(menu_draw_item(draw), 1);
        }
        // The picture has to be out of the DC before dib_write reads its bits.
        SelectObject(dc, old);
        DeleteDC(dc);
        const std::string bmp = artifact("menu_file.bmp");
        // The BMP is only a step on the way: Qt reads it back, saves it as PNG, and the file is
        // then removed.
        dib_write(bmp.c_str(), picture, nullptr, 24);
        QImage(QString::fromStdString(bmp)).save(QString::fromStdString(artifact("menu_file.png")));
        std::remove(bmp.c_str());
        DeleteObject(picture);
    });
    EXPECT_EQ(run("/Q " + sample_copy("menuimages")), 0);
    EXPECT_TRUE(new_type & MFT_OWNERDRAW);
    EXPECT_TRUE(new_type & 0x80000000u) << "File New has its image";
    EXPECT_FALSE(bar_type & MFT_OWNERDRAW) << "the bar's own items stay";
    // rfind with position 0 tests only the start of the text, so the shortcut's last part is left
    // open. An owner-drawn item could easily lose its string, hence the check.
    EXPECT_EQ(new_text.rfind("&New\tCtrl+", 0), 0u) << "the item keeps its text: " << new_text;

    // Without images the items are plain.
    settings_set_string(nullptr, "NoMenuBitmap", "yes");
    step([&] { new_type = item_type(GetMenu(main_window()), 0x10); });
    EXPECT_EQ(run("/Q " + sample_copy("menuplain")), 0);
    EXPECT_FALSE(new_type & MFT_OWNERDRAW);
    EXPECT_FALSE(new_type & 0x80000000u);
}
