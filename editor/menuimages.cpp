// Menu items drawn by the program: each item with a command of the command information shows
// that command's image beside its text. An image is 80 x 19 pixels, four 20-pixel cells for the
// normal, disabled (embossed), selected and marked states, made from the 16 x 15 cell of an image
// strip (0xC0C0C0 is transparent). Items keep their texts; the frame measures and paints them.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/registry.h"
#include "core/strtable.h"
#include "core/usermsg.h"
#include "editor/cmdinfo.h"
#include "editor/menubar.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace {

// Turns ordinary menus into owner-drawn ones and paints them with images. menu_apply_images walks
// a menu and its popups, sets the owner-draw flag, stores the popup's handle as item data and
// attaches the image found through the command table. Images come from menu_image_load, which
// keeps strips and finished images in maps so that menu_image_make runs once per strip and cell.
// The frame then calls menu_measure_item, which finds the popup through the item data, and
// menu_draw_item, which picks one cell of the image by the item's state.
constexpr int CELL = 20, IMAGE_W = 4 * CELL, IMAGE_H = 19;
constexpr int STRIP_CELL_W = 16, STRIP_CELL_H = 15;
constexpr COLORREF TRANSPARENT_COLOUR = 0xC0C0C0, MARKED_BACKGROUND = 0xE0E0E0;
constexpr int DISABLED_CELL = 20, SELECTED_CELL = 40, MARKED_CELL = 60;
constexpr int MAX_POPUPS = 512;
constexpr int TEXT_GAP = 21;
constexpr const char* DEFAULT_CHECK_MARK = "MENUCHECKMARK";

// The strips loaded so far, by name, and the images made, by strip and cell.
std::map<std::string, HBITMAP>& strips() {
    static std::map<std::string, HBITMAP> loaded;
    return loaded;
}
std::map<std::pair<std::string, int>, HBITMAP>& images() {
    static std::map<std::pair<std::string, int>, HBITMAP> made;
    return made;
}
// Set during the first menu_image_make call. While it is null, a marked item without an image is
// drawn with an empty image area.
HBITMAP default_check_mark = nullptr;
bool check_mark_loaded = false;

// Widths of the texts and of the keys after the tab, per popup, measured once.
std::map<HMENU, std::pair<int, int>>& popup_widths() {
    static std::map<HMENU, std::pair<int, int>> widths;
    return widths;
}

bool dark(COLORREF c) {
    // Weighted brightness from 0 to 255: pure red gives 76.5 and counts as dark, pure green gives
    // 140.25 and does not.
    return 0.30 * GetRValue(c) + 0.55 * GetGValue(c) + 0.15 * GetBValue(c) < 128;
}

HFONT menu_font() {
    static HFONT font = nullptr;
    // The font is made once and kept. If the system query fails it stays null and the next call
    // tries again, so callers test for null before selecting it.
    if (font == nullptr) {
        NONCLIENTMETRICS metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font = CreateFontIndirect(&metrics.lfMenuFont);
    }
    return font;
}

std::string item_string(HMENU menu, UINT id, UINT by) {
    // Text beyond 599 characters is cut off, and a failed call leaves the empty string.
    char text[600] = "";
    GetMenuString(menu, id, text, sizeof text, by);
    return text;
}

// The parts of an item's text before and after the tab.
std::pair<std::string, std::string> split_at_tab(const std::string& text) {
    // Only the first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O".
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) return {text, ""};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// Measures with the font currently selected in the DC, so the caller must select the menu font
// first.
int text_width(HDC dc, const std::string& text) {
    if (text.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
}

} // namespace

HBITMAP menu_image_make(HBITMAP strip, int index) {
    if (!check_mark_loaded) {
        // Set before the nested call below, which would otherwise enter this block again without
        // end.
        check_mark_loaded = true;
        if (HBITMAP mark =
                strtable_module() != nullptr ? LoadBitmap(strtable_module(), DEFAULT_CHECK_MARK) : nullptr)
            default_check_mark = menu_image_make(mark, 0);
    }
    BITMAP info{};
    // The 64-bit sum in the next test cannot overflow for a large index. With a strip 64 pixels
    // wide, index 3 ends at 64 and passes, while index 4 ends at 80 and gives null.
    if (strip == nullptr || index < 0 || GetObject(strip, sizeof info, &info) == 0) return nullptr;
    // A cell beyond the strip gives no image.
    if (static_cast<int64_t>(index) * STRIP_CELL_W + STRIP_CELL_W > info.bmWidth ||
        info.bmHeight < STRIP_CELL_H)
        return nullptr;
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
    // give a monochrome image.
    HBITMAP image = CreateCompatibleBitmap(screen, IMAGE_W, IMAGE_H);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old_from = SelectObject(from, strip);
    HGDIOBJ old_to = SelectObject(to, image);
    HBRUSH menu = CreateSolidBrush(GetSysColor(COLOR_MENU));
    HBRUSH marked = CreateSolidBrush(MARKED_BACKGROUND);
    RECT all{0, 0, MARKED_CELL, IMAGE_H}, mark{MARKED_CELL, 0, IMAGE_W, IMAGE_H};
    // The cells are filled with the menu colour as it is now; an image already made keeps its old
    // background if the system colours change.
    FillRect(to, &all, menu);
    FillRect(to, &mark, marked);
    DeleteObject(menu);
    DeleteObject(marked);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const int x0 = index * STRIP_CELL_W;
    for (int y = 0; y < STRIP_CELL_H; ++y)
        for (int x = 0; x < STRIP_CELL_W; ++x) {
            const COLORREF c = GetPixel(from, x0 + x, y) & 0xFFFFFF;
            if (c == TRANSPARENT_COLOUR) continue;
            for (int cell : {0, SELECTED_CELL, MARKED_CELL})
                SetPixel(to, cell + 2 + x, 2 + y, c);
            // Only dark pixels are embossed. The highlight falls where the shadow of the pixel one
            // right and one down goes; that pixel is visited later, so its shadow wins.
            if (dark(c)) {
                SetPixel(to, DISABLED_CELL + 3 + x, 3 + y, highlight);
                SetPixel(to, DISABLED_CELL + 2 + x, 2 + y, shadow);
            }
        }
    // The bitmaps must leave their DCs before these are deleted, since a bitmap can be selected
    // into only one DC at a time and the image is selected again for painting.
    SelectObject(from, old_from);
    SelectObject(to, old_to);
    DeleteDC(from);
    DeleteDC(to);
    return image;
}

// The handle returned belongs to the cache and may be shared by several items, so callers must not
// delete it.
HBITMAP menu_image_load(const char* name, int index) {
    if (name == nullptr || name[0] == '\0') return nullptr;
    auto made = images().find({name, index});
    // A null stored by an earlier failure is returned too, so the same name and index is not
    // reported twice.
    if (made != images().end()) return made->second;
    // The reference stays valid while other entries are added, so assigning to it fills the cache.
    HBITMAP& strip = strips()[name];
    if (strip == nullptr) {
        strip = strtable_module() != nullptr ? LoadBitmap(strtable_module(), name) : nullptr;
        if (strip == nullptr) {
            internal_error("Cannot find bitmap '%s'.\n", name);
            return images()[{name, index}] = nullptr;
        }
    }
    return images()[{name, index}] = menu_image_make(strip, index);
}

void menu_apply_images(HMENU menu, int top_level, int32_t context, const CMDINFOTABLE& info) {
    if (menu == nullptr || settings_get_bool(nullptr, "NoMenuBitmap", 0)) return;
    std::vector<HMENU> popups{menu};
    // The list grows while it is walked, so nested popups are reached without recursion;
    // MAX_POPUPS bounds it.
    for (size_t p = 0; p < popups.size(); ++p) {
        HMENU popup = popups[p];
        // Forgets the old widths, so the popup is measured afresh after its items change.
        popup_widths().erase(popup);
        const int n = GetMenuItemCount(popup);
        for (int i = 0; i < n; ++i) {
            MENUITEMINFO item{};
            item.cbSize = sizeof item;
            item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
            if (!GetMenuItemInfo(popup, static_cast<UINT>(i), TRUE, &item)) continue;
            // Queued before the skip below, so the popups under the bar are handled even when the
            // bar's own items are not.
            if (item.hSubMenu != nullptr && static_cast<int>(popups.size()) < MAX_POPUPS)
                popups.push_back(item.hSubMenu);
            // The bar's own items stay as the system draws them, unless asked.
            if ((item.hSubMenu != nullptr && p == 0 && top_level) || (item.fType & MFT_SEPARATOR)) continue;
            MENUITEMINFO change{};
            change.cbSize = sizeof change;
            change.fMask = MIIM_FTYPE | MIIM_DATA;
            change.fType = item.fType | MFT_OWNERDRAW;
            change.dwItemData = reinterpret_cast<ULONG_PTR>(popup);
            // The low four bits of the context are ignored: 0x21 matches 0x2F but not 0x31. The
            // first matching entry with a bitmap name ends the search, even if its image fails to
            // load.
            if (item.hSubMenu == nullptr)
                for (const CMDINFO& c : info)
                    if ((c.context & ~0xF) == (context & ~0xF) && c.code == item.wID &&
                        !c.bitmap_name.empty()) {
                        if (HBITMAP image = menu_image_load(c.bitmap_name.c_str(), c.bitmap_index)) {
                            change.fMask |= MIIM_CHECKMARKS;
                            // The check mark field carries the whole four-cell image, and
                            // menu_draw_item reads it back from there.
                            change.hbmpChecked = change.hbmpUnchecked = image;
                        }
                        break;
                    }
            SetMenuItemInfo(popup, static_cast<UINT>(i), TRUE, &change);
        }
    }
}

int menu_measure_item(MEASUREITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU) return 0;
    // The measure request does not name the menu, so the handle stored as item data identifies the
    // popup.
    auto* popup = reinterpret_cast<HMENU>(item.itemData);
    item.itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENU) + 2);
    auto found = popup_widths().find(popup);
    if (found == popup_widths().end()) {
        int texts = 0, keys = 0;
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = menu_font() != nullptr ? SelectObject(dc, menu_font()) : nullptr;
        const int n = popup != nullptr ? GetMenuItemCount(popup) : 0;
        for (int i = 0; i < n; ++i) {
            const auto [text, key] = split_at_tab(item_string(popup, static_cast<UINT>(i), MF_BYPOSITION));
            texts = std::max(texts, text_width(dc, text));
            keys = std::max(keys, text_width(dc, key));
        }
        if (old != nullptr) SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        found = popup_widths().emplace(popup, std::make_pair(texts, keys)).first;
    }
    // Every item of a popup gets the same width, so the keys line up: texts of 90 and keys of 40
    // give 162.
    item.itemWidth = static_cast<UINT>(32 + found->second.first + found->second.second);
    return 1;
}

int menu_draw_item(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU) return 0;
    // For menu items this field holds the menu's handle, not a window.
    auto* menu = reinterpret_cast<HMENU>(item.hwndItem);
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    const bool grey = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool marked = (item.itemState & ODS_CHECKED) != 0;
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    // On failure the zeroed structure leaves the image null.
    GetMenuItemInfo(menu, item.itemID, FALSE, &info);
    HBRUSH menu_brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    RECT image_area{r.left, r.top, r.left + TEXT_GAP, r.bottom};
    FillRect(dc, &image_area, menu_brush);
    DeleteObject(menu_brush);
    // The image's cell by the state; a marked item without an image shows the check mark.
    HBITMAP image = info.hbmpChecked;
    // Grey wins over selected, and selected over marked.
    int cell = grey ? DISABLED_CELL : selected ? SELECTED_CELL : marked ? MARKED_CELL : 0;
    if (image == nullptr && marked) {
        image = default_check_mark;
        cell = MARKED_CELL;
    }
    if (image != nullptr) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, image);
        // Centres the image in the row: a height of 23 leaves 2 pixels above it.
        BitBlt(dc, r.left, r.top + (r.bottom - r.top - IMAGE_H) / 2, CELL, IMAGE_H, source, cell, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    RECT text_area{r.left + TEXT_GAP, r.top, r.right, r.bottom};
    HBRUSH background = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    FillRect(dc, &text_area, background);
    DeleteObject(background);
    const auto [text, key] = split_at_tab(item_string(menu, item.itemID, MF_BYCOMMAND));
    HGDIOBJ old_font = menu_font() != nullptr ? SelectObject(dc, menu_font()) : nullptr;
    // Without this the second pass of grey text would paint its background over the first.
    SetBkMode(dc, TRANSPARENT);
    auto draw = [&](int dx, int dy, COLORREF colour) {
        SetTextColor(dc, colour);
        RECT left{text_area.left + 4 + dx, text_area.top + dy, text_area.right - 8 + dx,
                  text_area.bottom + dy};
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &left,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!key.empty())
            DrawText(dc, key.c_str(), static_cast<int>(key.size()), &left,
                     DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    };
    if (grey) {
        // The highlight goes first, one pixel right and down, so the shadow text lies on top.
        draw(1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        draw(0, 0, GetSysColor(COLOR_BTNSHADOW));
    } else {
        draw(0, 0, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    if (old_font != nullptr) SelectObject(dc, old_font);
    return 1;
}
