// Window geometry of the system services, on the platform's offscreen screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/registry.h"
#include "core/screen.h"
#include "platform/tests/scratch.h"
#include "platform/winuser.h"

namespace {
// Windows need the Qt application; only these tests make it (offscreen), the numbers of the
// other tests keep the C locale, and it goes when the tests end, with what Qt holds.
class QTAPP : public ::testing::Environment {
public:
    // The application is deleted while the test program still runs, not among the destructors of
    // static objects after main.
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }
    void make() {
        if (app_) return;
        // A platform chosen by the caller is kept. The variable must be set before the application
        // is built, because Qt picks its platform plugin there.
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QApplication keeps references to argc and argv, so they must live as long as it does;
        // hence the statics.
        static int argc = 1;
        static char name[] = "core_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        // On Unix, QApplication takes over the locale of the environment, so this has to come
        // after it. Otherwise a decimal comma could appear in numbers that other tests format.
        std::setlocale(LC_ALL, "C");
    }

private:
    QApplication* app_ = nullptr;
};

// The static registers the environment once, however many tests call this. The test framework owns
// it from then on and calls its TearDown.
void ensure_application() {
    static QTAPP* env = static_cast<QTAPP*>(::testing::AddGlobalTestEnvironment(new QTAPP));
    env->make();
}

LRESULT plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

const char* window_class() {
    // The lambda runs on the first call only, since a second registration of the same class name
    // would fail.
    static const char* name = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = "XJ_CoreTest_NoDC";
        RegisterClass(&wc);
        return "XJ_CoreTest_NoDC";
    }();
    return name;
}

class ScreenWindows : public ::testing::Test {
protected:
    // The application must exist before a test makes its first window. Saved positions go to a
    // settings file in the scratch directory.
    void SetUp() override {
        ensure_application();
        dir_ = scratch_subdir("screen");
        registry_open_file((dir_ + "/QUOR.DAT").c_str());
    }
    void TearDown() override {
        // Destroying a parent also destroys its children, which stand later in the list; IsWindow
        // skips those.
        for (HWND h : windows_)
            if (IsWindow(h)) DestroyWindow(h);
        registry_close();
    }
    HWND make(HWND parent, int x, int y, int w, int h, int id = 0, DWORD style = 0) {
        // For a child window the menu parameter carries its id, which the lookups by id rely on.
        HWND wnd = CreateWindowEx(0, window_class(), "w", style | (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE,
                                  x, y, w, h, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                  nullptr, nullptr);
        windows_.push_back(wnd);
        return wnd;
    }
    static RECT rect_of(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return r;
    }
    std::string dir_;
    std::vector<HWND> windows_;
};

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

TEST_F(ScreenWindows, SavedPositionsComeBackInsideTheWorkArea) {
    HWND w = make(nullptr, 120, 80, 300, 200);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(save_window_position(w, "Print Preview"), 1);
    // The blank is dropped from the name, and the value is four 32-bit coordinates, 16 bytes.
    EXPECT_EQ(settings_value_size("Window Positions", "PrintPreview"), 16);
    RECT saved = rect_of(w);
    MoveWindow(w, 10, 10, 50, 50, TRUE);
    ASSERT_EQ(restore_window_position(w, "Print Preview"), 1);
    EXPECT_TRUE(same(rect_of(w), saved));

    // A rectangle from a larger screen is brought onto this one.
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    unsigned char far[16];
    // The rectangle is 300 wide and starts 500 pixels right of the work area, so none of it would
    // be visible.
    const int32_t values[4] = {area.right + 500, area.top + 10, area.right + 800, area.top + 210};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            far[4 * i + b] = static_cast<unsigned char>((static_cast<uint32_t>(values[i]) >> (8 * b)) & 0xFF);
    settings_set_binary("Window Positions", "Far", far, 16);
    ASSERT_EQ(restore_window_position(w, "Far"), 1);
    RECT r = rect_of(w);
    // The window is moved 800 pixels left until its right edge meets the area's, and it keeps its
    // width.
    EXPECT_EQ(r.right, area.right);
    EXPECT_EQ(r.right - r.left, 300);

    // The system's 44-byte placement record: its normal position is applied, clamped.
    unsigned char placement[44] = {};
    // Eleven 32-bit fields make the 44 bytes: the length first, the show state third, the normal
    // rectangle in the last four. Its left edge lies 40 pixels outside the area, so it is shifted
    // right by 40 and stays 200 wide.
    const int32_t fields[11] = {
        44, 0, SW_SHOWNORMAL, 0, 0, 0, 0, area.left - 40, area.top + 20, area.left + 160, area.top + 120};
    for (int i = 0; i < 11; ++i)
        for (int b = 0; b < 4; ++b)
            placement[4 * i + b] =
                static_cast<unsigned char>((static_cast<uint32_t>(fields[i]) >> (8 * b)) & 0xFF);
    settings_set_binary("Window Positions", "Main", placement, 44);
    ASSERT_EQ(restore_window_position(w, "Main"), 1);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(w, &wp);
    EXPECT_EQ(wp.rcNormalPosition.left, area.left);
    EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 200);

    EXPECT_EQ(restore_window_position(w, "Never Saved"), 0);
    ShowWindow(w, SW_MINIMIZE);
    // A minimised window has no useful rectangle, so nothing is stored, as the missing value below
    // confirms.
    EXPECT_EQ(save_window_position(w, "Minimised"), 0);
    EXPECT_EQ(settings_value_size("Window Positions", "Minimised"), -1);
}

TEST_F(ScreenWindows, WindowLookupsAndCentring) {
    HWND top = make(nullptr, 100, 100, 400, 300, 0, WS_CAPTION);
    HWND panel = make(top, 10, 20, 200, 100, 5);
    HWND button = make(panel, 5, 6, 50, 20, 7);
    // The search goes below the direct children: the button is a child of the panel.
    EXPECT_EQ(find_child_window(top, 7, nullptr), button);
    // Id 0 leaves the id out of the search, and the class name matches without regard to case. The
    // button has the same class, but the panel is met first.
    EXPECT_EQ(find_child_window(top, 0, "xj_coretest_nodc"), panel);
    EXPECT_EQ(find_child_window(top, 9, nullptr), nullptr);
    // The second argument names style bits the ancestor must have, the third bits it must not
    // have. The panel has no caption, so the first search passes it and the second stops there.
    EXPECT_EQ(find_parent_window(button, WS_CAPTION, 0), top);
    EXPECT_EQ(find_parent_window(button, 0, WS_CAPTION), panel);
    RECT r{};
    child_window_rect(top, button, &r);
    RECT panel_in_top{};
    child_window_rect(top, panel, &panel_in_top);
    // Only the difference is checked, because the caption and border of the top window may shift
    // both rectangles alike.
    EXPECT_EQ(r.left - panel_in_top.left, 5);
    EXPECT_EQ(r.right - r.left, 50);
    HWND small = make(nullptr, 0, 0, 100, 50);
    int x = -1, y = -1;
    window_centre_position(small, top, &x, &y);
    // Centred on the parent: 100 + 150 = 250 across, and 100 + 125 = 225 down.
    EXPECT_EQ(x, 100 + (400 - 100) / 2);
    EXPECT_EQ(y, 100 + (300 - 50) / 2);
    window_centre_position(small, nullptr, &x, &y);
    EXPECT_EQ(x, (GetSystemMetrics(SM_CXSCREEN) - 100) / 2);
}

TEST_F(ScreenWindows, TextsAreMeasuredAndShortened) {
    HWND w = make(nullptr, 0, 0, 300, 100);
    SIZE one = measure_text("Board", nullptr, w, 0);
    SIZE two = measure_text("Board\nLayout", nullptr, w, 0);
    SIZE tab = measure_text("a\tb", nullptr, w, 0);
    SIZE none = measure_text(nullptr, nullptr, w, 0);
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(two.cy, one.cy);
    EXPECT_GT(tab.cx, measure_text("ab", nullptr, w, 0).cx);
    // Without a text, a fixed sample is measured in its place.
    EXPECT_EQ(none.cx, measure_text("ABCpq^", nullptr, w, 0).cx);
    const char* path = "/home/someone/projects/boards/main.lyt";
    char out[128];
    EXPECT_EQ(fit_path_text(w, out, sizeof out, path, 10000, 0), 1);
    EXPECT_STREQ(out, path);
    // The width is exactly that of the expected result, so any wider form of the path has to be
    // shortened further.
    int width = measure_text("/home/.../.../boards/main.lyt", nullptr, w, 0).cx;
    EXPECT_EQ(fit_path_text(w, out, sizeof out, path, width, 0), 1);
    EXPECT_STREQ(out, "/home/.../.../boards/main.lyt"); // "home" is too short to shorten
    // Nothing fits into 3 pixels. The result 0 says so, and the output holds the whole path, not a
    // mutilated one.
    EXPECT_EQ(fit_path_text(w, out, sizeof out, path, 3, 1), 0);
    EXPECT_STREQ(out, path);
    EXPECT_GT(display_colour_bits(nullptr), 0);
}

TEST_F(ScreenWindows, AlignedTextAndFills) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 20);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 200, 20};
    fill_rect_colour(dc, &all, RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 100, 10), RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT cell{0, 0, 200, 20};
    draw_text_aligned(dc, &cell, 2, "WWW", -1, red);
    // Right-aligned, 2 pixels from the right: the brush fills beside the text on both sides.
    EXPECT_EQ(GetPixel(dc, 1, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 199, 10), RGB(255, 0, 0));
    bool ink = false;
    // The text ends 2 pixels before the right edge, at column 197, so the search for a black pixel
    // stops there.
    for (int x = 150; x < 198 && !ink; ++x)
        for (int y = 0; y < 20 && !ink; ++y)
            ink = GetPixel(dc, x, y) == RGB(0, 0, 0);
    EXPECT_TRUE(ink);
    HFONT font = create_font("Arial", -12, 1, 0);
    EXPECT_NE(font, nullptr);
    DeleteObject(font);
    DeleteObject(red);
    // The old bitmap goes back first, since a bitmap cannot be deleted properly while it is
    // selected into a device context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}
