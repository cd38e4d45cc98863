// The hook library's stand-in: a press outside a hooked popup closes it and reaches nobody.
#include "platform/tests/winfixture.h"
#include "platform/trapwell.h"

namespace {

// Injected presses take screen coordinates, so a point inside a window is converted first.
POINT at(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return p;
}

TEST_F(WinTest, APressOutsideAHookedPopupIsSwallowedAndCancelsThePopup) {
    EXPECT_EQ(trapwell_init(nullptr), 1);
    HWND frame = top(100, 100, 300, 200);
    HWND popup = top(150, 150, 80, 60, WS_POPUP | WS_VISIBLE | WS_BORDER);
    SetActiveWindow(frame);
    ASSERT_EQ(trapwell_hook(popup), 1);
    for (UINT down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
        RECORDER::log().clear();
        // The point lies within the frame but well to the right of and above the popup, so without
        // the hook the frame would get the press.
        POINT outside = at(frame, 250, 20);
        platform_test::inject_mouse(down, outside);
        // The release follows its press by one in the message numbering, for the left and the
        // right button alike.
        platform_test::inject_mouse(down + 1, outside);
        platform_test::pump_messages();
        EXPECT_TRUE(RECORDER::of(frame, {down}).empty()) << "the press reaches nobody";
        EXPECT_EQ(RECORDER::of(popup, {WM_CANCELMODE}), (std::vector<UINT>{WM_CANCELMODE}));
    }
    // A press on the popup is its own.
    SetActiveWindow(popup);
    RECORDER::log().clear();
    platform_test::inject_click(at(popup, 10, 10));
    platform_test::pump_messages();
    // A press inside must not cancel: the popup sees its button message and no WM_CANCELMODE.
    EXPECT_EQ(RECORDER::of(popup, {WM_LBUTTONDOWN, WM_CANCELMODE}), (std::vector<UINT>{WM_LBUTTONDOWN}));
    // Unhooked, presses outside go where they are.
    EXPECT_EQ(trapwell_unhook(), 1);
    // The first call removed the hook, so a second one has nothing to remove and answers 0.
    EXPECT_EQ(trapwell_unhook(), 0);
    RECORDER::log().clear();
    platform_test::inject_click(at(frame, 250, 20));
    platform_test::pump_messages();
    EXPECT_EQ(RECORDER::of(frame, {WM_LBUTTONDOWN}), (std::vector<UINT>{WM_LBUTTONDOWN}));
    EXPECT_TRUE(RECORDER::of(popup, {WM_CANCELMODE}).empty());
    EXPECT_EQ(trapwell_hook(nullptr), 0);
}

} // namespace
