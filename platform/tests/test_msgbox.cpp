#include <gtest/gtest.h>

#include <string>

#include "platform/msgbox.h"

TEST(MessageBox, HeadlessBoxesTakeTheirDefaultButton) {
    ASSERT_TRUE(platform_is_headless()); // the tests run on the offscreen platform
    struct CASE {
        UINT type;
        int answer;
    };
    const CASE cases[] = {{MB_OK | MB_ICONERROR, IDOK},
                          {MB_YESNO, IDYES},
                          {MB_YESNO | MB_DEFBUTTON2, IDNO},
                          {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                          {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                          {MB_OKCANCEL | MB_DEFBUTTON3, IDOK}}; // no third button: the first
    for (const CASE& c : cases)
        EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.type), c.answer) << c.type;
}

TEST(MessageBox, HookAnswersInPlaceOfTheUser) {
    std::string seen;
    set_message_box_hook([&](HWND, const char* text, const char* caption, UINT type) {
        seen = std::string(caption) + "|" + text + "|" + std::to_string(type);
        return IDNO;
    });
    EXPECT_EQ(MessageBox(nullptr, "Save?", "QUOR", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen, "QUOR|Save?|" + std::to_string(MB_YESNO | MB_ICONQUESTION));
    set_message_box_hook(nullptr);
    EXPECT_EQ(MessageBox(nullptr, "Save?", "QUOR", MB_YESNO), IDYES);
    EXPECT_TRUE(MessageBeep(0));
}
