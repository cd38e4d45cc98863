/*
 * Checks how messages for the user reach the status bar, the caption or the internal error text.
 * RECORDER stands in for the main window: it notes each status message as one line of text and
 * remembers the last kind and text, which the message functions can ask for. The fixture installs
 * it together with a library holding one message, and takes both away afterwards. The recorded
 * lines read kind, text, bold, align, text colour, background colour and delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/diskreg.h"
#include "core/registry.h"
#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "core/uihooks.h"
#include "core/usermsg.h"
#include "platform/msgbox.h"

namespace {
// A main window whose status bar and caption record what they are given.
class RECORDER : public UIHOOKS {
public:
    bool has_main_window() override { return true; }
    // The background is printed as a signed number so that the value for no colour given shows as
    // -1.
    int show_status(char kind, const char* text, int bold, int align, COLORREF fg, COLORREF bg,
                    int delay) override {
        kind_ = kind;
        text_ = text ? text : "";
        shown.push_back(std::string(1, kind) + "|" + text_ + "|" + std::to_string(bold) + "|" +
                        std::to_string(align) + "|" + std::to_string(fg) + "|" +
                        std::to_string(static_cast<int>(bg)) + "|" + std::to_string(delay));
        return 1;
    }
    char status_kind() override { return kind_; }
    const char* status_text() override { return text_.c_str(); }
    int set_caption(const char* text) override {
        caption = text;
        // Differs from the 1 of show_status, so a caller's result tells where its text went.
        return 2;
    }
    std::vector<std::string> shown;
    std::string caption;

private:
    char kind_ = 0;
    std::string text_;
};

class UserMessages : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = test_library("messages.DLL", "strings APPLNMESSAGES\n"
                                               "  100 \"Saved %s (%d bytes).\"\n"
                                               "end\n");
        set_message_box_hook([](HWND, const char*, const char*, UINT) { return IDOK; });
        strtable_set_module(module_);
        // The look of errors is kept once read, so it is dropped here; otherwise a test would see
        // the settings of an earlier one.
        forget_error_message_style();
        set_ui_hooks(&ui_);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and must be unhooked before it is destroyed. In
        // the same way the tables let go of the module before the library is freed.
        set_ui_hooks(nullptr);
        registry_close();
        strtable_set_module(nullptr);
        set_message_box_hook(nullptr);
        FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
    RECORDER ui_;
};
} // namespace

TEST_F(UserMessages, EachKindHasItsLook) {
    info_message("i%d", 1);
    status_message("s");
    hint_by_id(100, "a.lyt", 12);
    process_message("p"); // over a hint: to the caption
    error_by_id(999);     // no such message: shown empty
    process_message("q"); // over an error: to the caption
    // The last entry is the error look without settings: bold, black on 65535, which is 0x00FFFF
    // with red in the lowest byte, so yellow.
    EXPECT_EQ(ui_.shown,
              (std::vector<std::string>{"I|i1|0|1|0|-1|-3", "S|s|0|0|0|-1|0",
                                        "H|Saved a.lyt (12 bytes).|0|0|0|-1|0", "E||1|1|0|65535|3"}));
    EXPECT_EQ(ui_.caption, "q");
}

TEST_F(UserMessages, LongOperationsAndTheCaption) {
    // Nothing is shown yet, so this text goes to the status bar and not to the caption.
    process_message("Routing 10%%");
    status_message("Net %s", "GND"); // the long-operation text moves to the caption first
    EXPECT_EQ(ui_.caption, "Routing 10%");
    EXPECT_EQ(ui_.shown.back(), "S|Net GND|0|0|0|-1|0");
    EXPECT_EQ(process_message("%s", "100% done"), 2); // over another kind: to the caption, as it stands
    // A finished text is not formatted a second time, or its percent sign would be taken for an
    // argument.
    EXPECT_EQ(ui_.caption, "100% done");
    EXPECT_EQ(ui_.shown.size(), 2u);
}

TEST_F(UserMessages, TextsAreCutAt1023Characters) {
    std::string longer(2000, 'x');
    status_message("%s", longer.c_str());
    EXPECT_EQ(ui_.shown.back(), "S|" + std::string(1023, 'x') + "|0|0|0|-1|0");
}

TEST_F(UserMessages, ErrorLookIsReadOnceFromTheSettings) {
    std::string file = scratch_dir() + "/look.dat";
    registry_open_file(file.c_str());
    settings_set_string(nullptr, "Error Text Colour", "(1,2,3)");
    settings_set_string(nullptr, "Error Background Colour", "(0,0,255)");
    settings_set_int(nullptr, "Error Message Delay", 0);
    settings_set_bool(nullptr, "Error Message Bold", 0);
    error_message("first");
    settings_set_int(nullptr, "Error Message Delay", 9);
    // The delay of 9 was stored after the first error had read the settings, so the second still
    // has 0.
    error_message("second");
    // Red is the lowest byte of a colour: (1,2,3) is 1 + 2 * 256 + 3 * 65536 = 197121, and
    // (0,0,255) is 255 * 65536 = 16711680.
    EXPECT_EQ(ui_.shown,
              (std::vector<std::string>{"E|first|0|1|197121|16711680|0", "E|second|0|1|197121|16711680|0"}));
}

TEST_F(UserMessages, WithoutAMainWindowOnlyInternalErrorsAreKept) {
    set_ui_hooks(nullptr);
    EXPECT_EQ(status_message("lost"), 0);
    EXPECT_EQ(error_by_id(100, "x", 1), 0);
    // Earlier tests may have left text there, so just the part added after this length is
    // compared.
    size_t before = ui_hooks()->internal_errors().size();
    EXPECT_EQ(internal_error("Unknown option '%c' in %s.", 'Q', "EDIT"), 1);
    EXPECT_EQ(ui_hooks()->internal_errors().substr(before), "Unknown option 'Q' in EDIT.");
}
