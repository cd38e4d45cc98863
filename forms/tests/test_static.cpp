// The static control: its contents from the template and the arguments, colour and justified
// text, paths shortened to fit, links (only addresses open), the common dialogues' statics, the
// mouse and system commands offered to the form, and help passed on by labels.
#include <QImage>
#include <cstring>

#include "core/strtable.h"
#include "forms/look3d.h"
#include "forms/static.h"
#include "forms/tests/formfixture.h"
#include "platform/winctl.h"
#include "platform/winshell.h"

namespace {

// The caller's side of TF_STATICS: one value for each way a static can receive its content, by
// value, through a pointer, and as a buffer that is read again later. The struct must outlive the
// form built from it, because the list points into items and the bound static goes back to its
// buffer on every load.
struct STATICARGS {
    const char* path = "/home/someone/projects/boards/revision-seven/layouts/board.LYT";
    int number = 42;
    int32_t pointed = 7;
    const char* text = "pointed at";
    double value = 2.5;
    char bound[32] = "bound text";
    FORMARG items[6];
    FORMARGLIST list() {
        // The order is that in which the template's statics take their arguments. number goes in
        // by value, while pointed and text go in by address, so the statics must read through the
        // pointer.
        items[0] = FORMARG(path);
        items[1] = FORMARG(number);
        items[2] = FORMARG(&pointed);
        items[3] = FORMARG(&text);
        items[4] = FORMARG(value);
        items[5] = FORMARG(bound);
        return FORMARGLIST{items, 6};
    }
};

std::string window_text(HWND window) {
    // Zeroed, so a window without text gives an empty string; longer texts are cut at 1023
    // characters.
    char text[1024] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

STATIC* static_of(FORM& f, const char* name) {
    return dynamic_cast<STATIC*>(f.control_by_name(name));
}

bool reddish(QRgb p) {
    // Wide limits rather than exact colours, so that the smoothed edges of letters still count
    // while the background does not.
    return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}
bool darkish(QRgb p) {
    return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
}

// The columns of the first and last text pixel in a band of rows (-1 when none).
std::pair<int, int> ink_columns(const QImage& image, int top, int bottom) {
    int first = -1, last = -1;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (darkish(image.pixel(x, y))) {
                if (first < 0 || x < first) first = x;
                last = std::max(last, x);
            }
    return {first, last};
}

class StaticTest : public FormTest {
protected:
    void TearDown() override {
        // The hook is shared by the whole program, and a test's lambda holds references to its own
        // locals. Removing it here also covers a test that an ASSERT ended early.
        set_shell_open_hook(nullptr);
        FormTest::TearDown();
    }
};

} // namespace

TEST(StaticText, ColourSegments) {
    struct CASE {
        const char* line;
        bool ok;
        std::vector<std::pair<COLORREF, std::string>> segments;
    };
    const COLORREF black = 0x000000;
    // Codes are hexadecimal COLORREFs with red in the low byte, so {0000FF} is red. Of two codes
    // without text between them only the later counts. A bad code fails the line but keeps the run
    // before it: "ok{FF" leaves "ok" in black, and a fault at the very start leaves one empty
    // black run.
    const CASE cases[] = {
        // Two opening braces are one brace, in the colour of the run they stand in.
        {"{0000FF}Red{{x", true, {{0x0000FF, "Red{x"}}},
        {"plain", true, {{black, "plain"}}},
        {"a{FF00}b{FF0000}c", true, {{black, "a"}, {0xFF00, "b"}, {0xFF0000, "c"}}},
        {"{FF}{FF00}b", true, {{0xFF00, "b"}}},
        {"{00X0FF}Red", false, {{black, ""}}},
        {"ok{FF", false, {{black, "ok"}}},
        {"ok{}", false, {{black, "ok"}}},
    };
    for (const CASE& c : cases) {
        std::vector<COLOURSEGMENT> out;
        EXPECT_EQ(static_colour_segments(c.line, std::strlen(c.line), black, out), c.ok) << c.line;
        std::vector<std::pair<COLORREF, std::string>> got;
        for (const COLOURSEGMENT& s : out)
            got.emplace_back(s.colour, s.text);
        EXPECT_EQ(got, c.segments) << c.line;
    }
    // Sixteen segments a line: the text of further colours joins the sixteenth.
    std::string many;
    // Run 16 starts at 'p'. The colours 17 to 20 find no free segment, so their letters q, r, s
    // and t join it and the last text is "pqrst".
    for (int i = 1; i <= 20; ++i) {
        char segment[16];
        std::snprintf(segment, sizeof segment, "{%X}%c", i, 'a' + i - 1);
        many += segment;
    }
    std::vector<COLOURSEGMENT> out;
    // Too many colours is not an error: the call still succeeds, and only the colours beyond the
    // sixteenth are lost.
    ASSERT_TRUE(static_colour_segments(many.c_str(), many.size(), black, out));
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out.back().text, "pqrst");
}

TEST(StaticText, JustificationMarks) {
    struct CASE {
        const char* line;
        size_t length;
        UINT justification;
    };
    // The result is the number of characters to skip, 5 for a whole mark, and 0 when the line does
    // not begin with a valid one. A mark further along, as in "x{J:C}", does not count.
    const CASE cases[] = {{"{J:C}Title", 5, DT_CENTER},
                          {"{J:R}x", 5, DT_RIGHT},
                          {"{J:L}", 5, DT_LEFT},
                          {"{J:Q}x", 0, 99},
                          {"{J:C", 0, 99},
                          {"x{J:C}", 0, 99}};
    for (const CASE& c : cases) {
        // DT_LEFT is 0, so a start value of 99 tells an output left alone from one set to left.
        UINT j = 99;
        EXPECT_EQ(static_justification_mark(c.line, std::strlen(c.line), j), c.length) << c.line;
        EXPECT_EQ(j, c.justification) << c.line;
    }
}

TEST_F(StaticTest, TheTemplatesStaticsShowTheirContent) {
    STATICARGS a;
    FORM f(nullptr, "TF_STATICS", 0, nullptr, a.list());
    ASSERT_NE(f.hwnd, nullptr);
    EXPECT_EQ(recorded().errors, "");
    struct CASE {
        const char* name;
        char type;
        const char* text;
    };
    // The case of the type letter tells how the value came: 'N' is the number itself and 'n' one
    // read through a pointer, and TEXTPTR likewise has 't'. The type is checked beside the text
    // because two types can show the same text.
    const CASE cases[] = {
        {"LABEL", 'T', "Hello, world"},       {"NUMBER", 'N', "42"},        {"POINTED", 'n', "7"},
        {"TEXTPTR", 't', "pointed at"},       {"VALUE", 'V', "2.50 mm"},    {"LINK", 'U', "Parts"},
        {"TEXTLINK", 'U', "www.example.org"}, {"BOUND", 'T', "bound text"}, {"FRAMED", 'G', ""},
    };
    for (const CASE& c : cases) {
        STATIC* s = static_of(f, c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->paint_type, c.type) << c.name;
        EXPECT_EQ(window_text(s->hwnd), c.text) << c.name;
    }
    EXPECT_EQ(static_of(f, "LABEL")->justification, DT_CENTER);
    // What a link shows and what it opens are kept apart: this one shows "Parts".
    EXPECT_EQ(static_of(f, "LINK")->link_target, "https://example.com/parts");
    EXPECT_EQ(static_of(f, "FRAMED")->frame_type, 'D');
    // The bound static shows its variable again on every load; the others keep what they showed.
    std::strcpy(a.bound, "changed");
    // Changed in the caller's variable only. POINTED read through its pointer when the form was
    // made, so it must still show 7 after the load.
    a.pointed = 8;
    // Direction 1 loads from the caller's variables into the controls.
    f.transfer_all(1);
    EXPECT_EQ(window_text(static_of(f, "BOUND")->hwnd), "changed");
    EXPECT_EQ(window_text(static_of(f, "POINTED")->hwnd), "7");
}

TEST_F(StaticTest, APathNarrowerThanItsTextIsShortened) {
    STATICARGS a;
    FORM f(nullptr, "TF_STATICS", 0, nullptr, a.list());
    STATIC* s = static_of(f, "PATH");
    ASSERT_NE(s, nullptr);
    const std::string shown = window_text(s->hwnd);
    EXPECT_NE(shown, a.path);
    // The shortening drops folders from the middle and keeps the file name, which is what a user
    // needs to recognise the path.
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    EXPECT_NE(shown.find("board.LYT"), std::string::npos) << shown;
    // Wide enough, the whole path shows.
    SetWindowPos(s->hwnd, nullptr, 0, 0, 2000, 20, SWP_NOMOVE | SWP_NOZORDER);
    // Only the size was changed. The whole path therefore has to be kept apart from the window
    // text, which held the shortened form until now.
    EXPECT_EQ(window_text(s->hwnd), a.path);
}

TEST_F(StaticTest, ColourAndJustifiedTextPaintAsMarked) {
    STATICARGS a;
    FORM f(nullptr, "TF_STATICS", 0, nullptr, a.list());
    ASSERT_TRUE(f.show(SHOW_MODELESS, a.list()));
    // Lets the paint messages through before any picture is taken.
    platform_test::pump_messages();
    // "{0000FF}Red{{x": every letter, the brace included, in red; nothing black.
    HWND colour = static_of(f, "COLOUR")->hwnd;
    QImage image = platform_test::grab_window(colour);
    int red = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            red += reddish(image.pixel(x, y));
            dark += darkish(image.pixel(x, y));
        }
    // A low floor, enough to prove that text was drawn without depending on the font.
    EXPECT_GT(red, 20);
    // If the doubled brace began a run of its own, it would be drawn in black and counted here.
    EXPECT_EQ(dark, 0);
    // "{J:C}Centred\nNext": both lines centred, the mark not shown.
    HWND just = static_of(f, "JUST")->hwnd;
    image = platform_test::grab_window(just);
    platform_test::save_window_image(just, forms_artifact("static_justified.png"));
    const int half = image.height() / 2;
    // Each half of the picture holds one of the two lines, so each line is measured by itself.
    for (auto [first, last] : {ink_columns(image, 0, half), ink_columns(image, half, image.height())}) {
        ASSERT_GE(first, 0);
        // Compares the margins: in 100 columns, ink from 30 to 69 leaves 30 on both sides. Three
        // pixels are allowed for rounding and the blank space that letters carry at their sides.
        EXPECT_NEAR(first, image.width() - 1 - last, 3) << first << " " << last;
    }
    f.close();
}

TEST_F(StaticTest, ALinkClickedOpensItsAddressOnce) {
    std::vector<std::string> opened;
    // Stands in for the shell, so nothing is really started; returning true reports the address as
    // opened.
    set_shell_open_hook([&](const char*, const char* file, const char*, const char*) {
        opened.push_back(file);
        return true;
    });
    STATICARGS a;
    FORM f(nullptr, "TF_STATICS", 0, nullptr, a.list());
    for (const char* name : {"LINK", "TEXTLINK"}) {
        STATIC* s = static_of(f, name);
        SendMessage(s->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        // The release is sent as well, to show that a full click opens the address once and not a
        // second time.
        SendMessage(s->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    // A static without a target opens its text.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/parts", "http://www.example.org"}));
    // A plain Windows static answers hit tests as transparent, and the mouse then goes to the
    // window behind it. A link must answer as client area to be clicked at all.
    EXPECT_EQ(SendMessage(static_of(f, "LINK")->hwnd, WM_NCHITTEST, 0, 0), HTCLIENT);

    // Targets from arguments: only addresses open.
    struct CASE {
        const char* target;
        const char* opens; // null: nothing
    };
    // An address with '@' and no scheme gets "mailto:". A file address, a bare path and a command
    // with arguments must not reach the shell.
    const CASE cases[] = {
        {"https://example.com/a", "https://example.com/a"},
        {"parts@example.com", "mailto:parts@example.com"},
        {"file:///usr/bin/xterm", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"xterm -e sh", nullptr},
    };
    for (const CASE& c : cases) {
        // Both lists are emptied before the form is made, so the single warning expected below
        // belongs to this target alone.
        opened.clear();
        recorded().warnings.clear();
        const FORMARG items[] = {FORMARG(c.target)};
        FORM g(nullptr, "TF_ARGLINK", 0, nullptr, FORMARGLIST{items, 1});
        STATIC* s = static_of(g, "ARGLINK");
        ASSERT_NE(s, nullptr);
        // The press is enough to open a link; no release is sent here.
        SendMessage(s->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        if (c.opens != nullptr) {
            EXPECT_EQ(opened, std::vector<std::string>{c.opens}) << c.target;
        } else {
            EXPECT_TRUE(opened.empty()) << c.target;
            EXPECT_EQ(recorded().warnings.size(), 1u) << c.target << ": the refusal is reported";
        }
    }
}

TEST_F(StaticTest, WrongParametersAreInternalErrors) {
    FORM f(nullptr, "TF_BADSTATICS", 0, nullptr, {});
    // Bad parameters are reported, yet the form is still created, so its other statics can be
    // looked at.
    ASSERT_NE(f.hwnd, nullptr);
    EXPECT_NE(recorded().errors.find("Unknown Justification Flag 'Q' In STATICWIN 012C!"), std::string::npos)
        << recorded().errors;
    // A format that takes two values is shown as it stands, never formatted with one.
    EXPECT_NE(recorded().errors.find("'%d %d'"), std::string::npos) << recorded().errors;
    EXPECT_EQ(window_text(static_of(f, "TWOVALUES")->hwnd), "%d %d");
    // A text value without an argument: the list ran out, nothing is formatted.
    EXPECT_EQ(window_text(static_of(f, "STRVALUE")->hwnd), "%s");
    // Colour text is parsed when it is painted. Clearing the earlier errors proves that the next
    // one comes from the painting below.
    recorded().errors.clear();
    ASSERT_TRUE(f.show(SHOW_MODELESS, {}));
    UpdateWindow(static_of(f, "BADCOLOUR")->hwnd);
    platform_test::grab_window(static_of(f, "BADCOLOUR")->hwnd);
    EXPECT_NE(recorded().errors.find("Error parsing static colour text."), std::string::npos)
        << recorded().errors;
    f.close();
}

TEST_F(StaticTest, CommonDialogueStaticsTakeTheirTypeFromTheirStyle) {
    HWND parent =
        CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    struct CASE {
        DWORD style;
        char type;
        uint16_t justification;
    };
    // The plain statics of system dialogues have no type letter, so the window style decides. Text
    // styles also set the justification, while icons, filled rectangles (capitals) and frames
    // (small letters) keep DT_LEFT. Owner-drawn ones are treated as text.
    const CASE cases[] = {
        {SS_LEFT, 'T', DT_LEFT},       {SS_CENTER, 'T', DT_CENTER},   {SS_RIGHT, 'T', DT_RIGHT},
        {SS_ICON, 'I', DT_LEFT},       {SS_BLACKRECT, 'B', DT_LEFT},  {SS_GRAYRECT, 'G', DT_LEFT},
        {SS_WHITERECT, 'W', DT_LEFT},  {SS_BLACKFRAME, 'b', DT_LEFT}, {SS_GRAYFRAME, 'g', DT_LEFT},
        {SS_WHITEFRAME, 'w', DT_LEFT}, {SS_OWNERDRAW, 'T', DT_LEFT}};
    for (const CASE& c : cases) {
        HWND w = CreateWindowEx(0, "STATIC", "Label", WS_CHILD | c.style, 0, 0, 50, 10, parent, nullptr,
                                nullptr, nullptr);
        DLGCONTROL* control = wrap_static(w);
        auto* s = dynamic_cast<STATIC*>(control);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->paint_type, c.type) << c.style;
        EXPECT_EQ(s->justification, c.justification) << c.style;
        // The caller owns both the wrapper and the window here; the wrapper goes first, while its
        // window still exists.
        delete control;
        DestroyWindow(w);
    }
    DestroyWindow(parent);
}

TEST_F(StaticTest, MouseAndSystemCommandsAreOfferedToTheForm) {
    // Registered under the template's name before the form is created from that template.
    register_form_callback("TF_ARGLINK", RECORDINGCALLBACK::callback);
    const FORMARG items[] = {FORMARG("https://example.com/")};
    FORM f(nullptr, "TF_ARGLINK", 0, nullptr, FORMARGLIST{items, 1});
    ASSERT_TRUE(f.show(SHOW_MODELESS, FORMARGLIST{items, 1}));
    STATIC* s = static_of(f, "MOUSE");
    ASSERT_NE(s, nullptr);
    s->secondary_style = 0x43; // as the letter F sets it: size, move and close are swallowed
    std::vector<STATICMOUSE> offered;
    RECORDINGCALLBACK::answer() = [&](FORM*, UINT m, WPARAM, LPARAM l) {
        if (m == DM_STATICMOUSE) {
            // Copied, because lparam only points at the sender's structure and the checks run
            // after the message has been answered.
            offered.push_back(*reinterpret_cast<STATICMOUSE*>(l));
            // A non-zero answer says that the form has dealt with the mouse message itself.
            return 1;
        }
        return 0;
    };
    SendMessage(s->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(offered[0].x, 3);
    EXPECT_EQ(offered[0].y, 4);
    EXPECT_EQ(offered[0].window, s->hwnd);
    // Showing the form has already sent messages; only those from here on count.
    RECORDINGCALLBACK::heard().clear();
    SendMessage(s->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessage(s->hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    std::vector<WPARAM> reported;
    for (const HEARD& h : RECORDINGCALLBACK::heard())
        if (h.message == DM_STATICSYSCMD) reported.push_back(static_cast<WPARAM>(h.lparam));
    // Both commands were sent, but minimising is not among those the style swallows, so only the
    // close is reported.
    EXPECT_EQ(reported, std::vector<WPARAM>{SC_CLOSE});
    // The answer is shared by all tests and refers to the local list, so it is dropped before
    // closing the form sends more messages.
    RECORDINGCALLBACK::answer() = nullptr;
    f.close();
}

TEST_F(StaticTest, ALabelPassesHelpToTheControlItLabels) {
    STATICARGS a;
    FORM f(nullptr, "TF_STATICS", 0, nullptr, a.list());
    DLGCONTROL* label = f.control_by_id(312);
    ASSERT_NE(label, nullptr);
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.hItemHandle = label->hwnd;
    EXPECT_EQ(label->handle_message(label->hwnd, DM_GETHELPID, 0, reinterpret_cast<LPARAM>(&info)), 1);
    // The label is 312 and the control it labels 313. The reply names the labelled control, so
    // help opened on the label is that control's help.
    EXPECT_EQ(info.iCtrlId, 313);
    // A static with its own help id answers for itself.
    label->help_id = 0x44;
    // Emptied, so the id left by the first answer cannot pass for the second.
    info = HELPINFO{};
    info.hItemHandle = label->hwnd;
    EXPECT_EQ(label->handle_message(label->hwnd, DM_GETHELPID, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.iCtrlId, 312);
    EXPECT_EQ(info.dwContextId, 0x44u);
}

TEST_F(StaticTest, AnIconReplacedIsDestroyedAndTextHeightGrowsWithLines) {
    STATICARGS a;
    FORM f(nullptr, "TF_STATICS", 0, nullptr, a.list());
    STATIC* s = static_of(f, "LABEL");
    HICON warning = LoadIcon(nullptr, IDI_WARNING);
    s->set_icon(warning);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(s->hwnd, STM_GETICON, 0, 0)), warning);
    s->set_icon(nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(s->hwnd, STM_GETICON, 0, 0)), nullptr);
    SetWindowText(s->hwnd, "one");
    // Measured for a width of 200, which holds the longest word on one line. If "three" wrapped,
    // the height would not be exactly three lines.
    const int one = s->text_height(200);
    SetWindowText(s->hwnd, "one\ntwo\nthree");
    EXPECT_EQ(s->text_height(200), 3 * one);
    // With a height of zero, the comparison above would hold without proving anything.
    EXPECT_GT(one, 0);
}
