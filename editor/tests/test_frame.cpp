// The frame's parts: the command information and its lookup, the status bar's messages and
// delays, the info pane, the rebar hosts with their bands, their settings and the drag of a pane
// between hosts, and the splitters of the overview column.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/memstream.h"
#include "core/registry.h"
#include "core/strtable.h"
#include "core/uihooks.h"
#include "editor/appmain.h"
#include "editor/childwindow.h"
#include "editor/cmdinfo.h"
#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "editor/rebarhost.h"
#include "editor/sizebar.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "editorfixture.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "layout/component.h"
#include "layout/libcache.h"
#include "layout/libentry.h"
#include "layout/libitem.h"
#include "layout/library.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/tests/libfixture.h"
#include "platform/commctrl.h"
#include "platform/platform_test.h"
#include "platform/tests/scratch.h"
#include "platform/winres.h"

namespace {

// The bytes of a command-information resource, written field by field.
struct CMDBYTES {
    // Grows front to back, since the writers below only append. A record is right only if its
    // fields are written in the order in which the parser reads them.
    std::string bytes;
    // Low byte first whatever the host's byte order, so 0x1234 becomes 34 12. Returns the object
    // itself so that the fields of a record can be chained in one expression.
    CMDBYTES& word(uint16_t w) {
        bytes += static_cast<char>(w & 0xFF);
        bytes += static_cast<char>(w >> 8);
        return *this;
    }
    // The closing zero byte is part of the field, so an empty text still takes one byte. The cut
    // sizes in the damaged-table test count on this.
    CMDBYTES& text(const std::string& t) {
        bytes += t;
        bytes += '\0';
        return *this;
    }
    // A whole record: context, command, parameter, flags 0, name, code, kind, bitmap, texts.
    CMDBYTES& record(uint16_t context, uint16_t command, uint16_t parameter, const std::string& name,
                     uint16_t code, const std::string& status, uint16_t tooltip_code) {
        // Flags, kind and bitmap are the same in every record made here; a test that needs other
        // flags, as an alias does, writes its words by hand.
        word(context).word(command).word(parameter).word(0).text(name).word(code).word(0).text("");
        // An empty status does not write an empty text but the code word 2, which the parser is
        // expected to return as CMDTEXT_AS_PREVIOUS.
        if (status.empty())
            word(2);
        else
            text(status);
        return word(tooltip_code);
    }
    // The pointer is into the string's own buffer, so a further write to the object may invalidate
    // it. Take it only once the table is complete.
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes.data()); }
    uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }
};

// A top-level window of the program's plain class, for panes and hosts outside the program.
class PARENTWINDOW : public WINDOW {
public:
    PARENTWINDOW(int w, int h) {
        HWND window = CreateWindowEx(0, window_class_name(WINDOWCLASS::NODC), "panes", WS_POPUP | WS_VISIBLE,
                                     40, 40, w, h, nullptr, nullptr, nullptr, nullptr);
        attach(window);
    }
    ~PARENTWINDOW() override {
        // The handle is copied first because it is still needed after detach. Detaching comes
        // before DestroyWindow so that the messages of the destruction are not sent through an
        // object whose destructor is already running.
        HWND window = hwnd;
        detach();
        DestroyWindow(window);
    }
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
        // Plays the frame's part for the panes. A rebar reports the start of a band drag to its
        // parent, and the band's lParam is taken to be the CHILDWINDOW docked in it; a band with
        // zero there belongs to no pane and starts nothing.
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lparam);
            if (header->code == RBN_BEGINDRAG) {
                auto* pane = reinterpret_cast<CHILDWINDOW*>(reinterpret_cast<const NMREBAR*>(lparam)->lParam);
                if (pane != nullptr) pane->begin_drag();
                // A nonzero answer to RBN_BEGINDRAG stops the rebar's own band drag. Without it
                // the control and the pane would both follow the mouse.
                return -1;
            }
        }
        return DefWindowProc(window, message, wparam, lparam);
    }
};

// Tests panes and hosts without starting the program. What the panes need from startup, the string
// module and the fonts, is set up once for the suite; the input state and the settings key are
// renewed for each test.
class Panes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_dir();
        // Loaded only if no module is set yet, so a module set earlier in the same process stays
        // in use.
        if (strtable_module() == nullptr) strtable_set_module(LoadLibrary(QUOR_BIN_DIR "/quor.DLL"));
        const LOGFONT font{};
        ui_startup(&font);
    }
    void SetUp() override {
        platform_test::reset_input();
        // A key of the tests' own, apart from the one the program itself uses, so that saved band
        // layouts do not mix with the program's settings.
        registry_open_system(HKEY_CURRENT_USER, "Software\\Ostravell Electronics\\QUORNUVO\\Tests");
    }
    void TearDown() override {
        registry_close();
        platform_test::reset_input();
    }
};

} // namespace

// Parses four entries that differ in how code and texts are given: a computed code, a status
// borrowed from an earlier entry, an alias made of four words only, and a code and text of its
// own.
TEST(CommandInfo, RecordsAliasesAndTextCodesAreReadWithinTheResource) {
    CMDBYTES b;
    b.record(0x100, 0x11, 0, "File Open", 0xFFFF, "Open a file", 1);
    b.record(0x100, 0x3B, 2, "Snap 3", 0xFFFF, "", 0);    // status: the closest earlier one's
    b.word(0x110).word(0x11).word(0).word(CMDINFO_ALIAS); // the same command in the drag keys
    b.record(0x100, 0x40, 0, "Custom", 0x1234, "Its own", 3);
    b.word(CMDINFO_END);
    CMDINFOTABLE table;
    // The end mark is not an entry: four entries and the mark give a table of four.
    ASSERT_EQ(cmdinfo_parse("TEST", b.data(), b.size(), table, nullptr), 1);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].name, "File Open");
    EXPECT_EQ(table[0].code, 0x11) << "0xFFFF: parameter << 12 | command";
    EXPECT_EQ(table[0].status.text, "Open a file");
    EXPECT_EQ(table[0].tooltip.code, CMDTEXT_AS_STATUS);
    // Parameter 2 and command 0x3B: 2 << 12 is 0x2000, and 0x2000 | 0x3B is 0x203B.
    EXPECT_EQ(table[1].code, 0x203B);
    EXPECT_EQ(table[1].status.code, CMDTEXT_AS_PREVIOUS);
    EXPECT_EQ(table[2].alias_of, 0) << "the alias copies its target";
    // The alias takes over the target's name but keeps its own context, so the same command can be
    // found under both 0x100 and 0x110.
    EXPECT_EQ(table[2].context, 0x110);
    EXPECT_EQ(table[2].name, "File Open");
    EXPECT_EQ(table[3].code, 0x1234);
    EXPECT_EQ(table[3].tooltip.code, CMDTEXT_ASK_WINDOW);
}

TEST(CommandInfo, ADamagedTableKeepsWhatWasReadWholeAndSaysSo) {
    struct CASE {
        const char* what;
        size_t cut; // bytes dropped from the end
        size_t kept;
    };
    // The first record takes 28 bytes, the second 30 and the end mark 2, 60 in all. The cuts below
    // are measured from that end, so changing a name or a status here shifts what they hit.
    CMDBYTES whole;
    whole.record(0x100, 0x10, 0, "File New", 0xFFFF, "New", 1);
    whole.record(0x100, 0x11, 0, "File Open", 0xFFFF, "Open", 1);
    whole.word(CMDINFO_END);
    // A cut of 2 leaves 58 bytes, both records whole. A cut of 6 also takes the tooltip word and
    // the last two bytes of "Open" with its zero. A cut of 20 leaves 40 bytes, so the second name
    // stops after "File".
    const CASE cases[] = {{"no end mark", 2, 2}, {"the second record cut", 6, 1}, {"cut in its name", 20, 1}};
    for (const CASE& c : cases) {
        // The parser reports through the current hooks, so a fresh set per case collects that
        // case's errors alone.
        UIHOOKS local;
        UIHOOKS* old = set_ui_hooks(&local);
        CMDINFOTABLE table;
        cmdinfo_parse("CUT", whole.data(), whole.size() - static_cast<uint32_t>(c.cut), table, nullptr);
        // The old hooks go back before the checks, because local dies at the end of this pass and
        // must not stay installed.
        set_ui_hooks(old);
        EXPECT_EQ(table.size(), c.kept) << c.what;
        // All three cuts end in the same report, since in each of them the end mark is never
        // reached.
        EXPECT_NE(local.internal_errors().find(
                      "Error loading command table 'CUT'.\nExpected 0xABCD as last command."),
                  std::string::npos)
            << c.what;
    }
    // An alias whose target is not there is named in the report and keeps no texts.
    CMDBYTES orphan;
    // The only real record is 0100:0010, so the alias to command 0x55 finds nothing to copy.
    orphan.record(0x100, 0x10, 0, "File New", 0xFFFF, "New", 1);
    orphan.word(0x120).word(0x55).word(0).word(CMDINFO_ALIAS);
    orphan.word(CMDINFO_END);
    UIHOOKS local;
    UIHOOKS* old = set_ui_hooks(&local);
    CMDINFOTABLE table;
    cmdinfo_parse("ORPHAN", orphan.data(), orphan.size(), table, nullptr);
    set_ui_hooks(old);
    // The orphan still takes its place in the table; it is reported, not dropped.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(table[1].status.empty());
    EXPECT_NE(local.internal_errors().find("Alias 0120:0055 ("), std::string::npos)
        << local.internal_errors();
    EXPECT_NE(local.internal_errors().find("last command processed was 'File New'"), std::string::npos);
}

// The checks are handed to step before run is called, because main_frame belongs to the running
// program. The other EditorRun tests work the same way.
TEST_F(EditorRun, TheFrameFindsCommandInformationByCommandAndParameter) {
    step([] {
        FRAMEWINDOW& f = *main_frame;
        struct CASE {
            int16_t command, parameter;
            const char* status; // null: no entry
        };
        const CASE cases[] = {
            {0x11, 0, "Open a layout, netlist or region file"},
            {0x11, 5, nullptr},                   // no such parameter and no (0x11, -1) entry
            {0x3B, 2, "Snap to the coarse grid"}, // a parameter of its own
            {0x7FF, 0, nullptr},
        };
        for (const CASE& c : cases) {
            // The lookup goes by the pair of command and parameter, and null means no entry. The
            // null cases leave the loop early, before anything is read through the pointer.
            const CMDLOOKUP* e = f.find_command_info(c.command, c.parameter);
            if (c.status == nullptr) {
                EXPECT_EQ(e, nullptr) << c.command;
                continue;
            }
            ASSERT_NE(e, nullptr) << c.command;
            // The text is asked of the frame rather than read from the entry, since an entry's
            // status may be only a code that refers to another text.
            EXPECT_EQ(f.status_of(*e)->text, c.status);
        }
        // A menu item's status text reaches the status bar's help line.
        SendMessage(main_window(), FRAME_COMMAND_INFO, reinterpret_cast<WPARAM>(main_window()),
                    MAKELPARAM(0x12, 0));
        // The message carried command 0x12 in the low word and parameter 0 in the high word.
        // SendMessage returns after it is handled, so the help line can be read at once.
        EXPECT_STREQ(f.status_bar->help_text(), "Save the design");
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
}

TEST_F(EditorRun, ATooltipStandsCentredAboveThePointerAndStaysOnTheScreen) {
    step([] {
        FRAMEWINDOW& f = *main_frame;
        // The assertion below ends the step if activation failed, so that a later failure speaks
        // of the tip's placing and not of an inactive window.
        SetActiveWindow(main_window());
        ASSERT_EQ(GetActiveWindow(), main_window());
        const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
        ASSERT_GT(screen_w, 200);
        struct CASE {
            POINT pointer;
            bool centred; // far from the edges: centred with its bottom 12 pixels above the pointer
        };
        const CASE cases[] = {
            {{screen_w / 2, screen_h / 2}, true},
            {{screen_w - 3, screen_h / 2}, false}, // the mode tool bar at the right edge
            {{2, screen_h / 2}, false},
            {{screen_w / 2, 3}, false}, // no room above
        };
        for (const CASE& c : cases) {
            SetCursorPos(c.pointer.x, c.pointer.y);
            // A hot area of 8 by 8 pixels around the pointer. Near an edge it reaches past the
            // screen: with the pointer at x = 2 its left side is -2.
            const RECT hot{c.pointer.x - 4, c.pointer.y - 4, c.pointer.x + 4, c.pointer.y + 4};
            tooltip_request(f, "Choose the editing mode", hot, 0);
            // No messages are pumped between the request and this check, so with a last argument
            // of 0 the window has to exist when the request returns.
            ASSERT_NE(f.tooltip_window, nullptr) << c.pointer.x << "," << c.pointer.y;
            RECT r;
            GetWindowRect(f.tooltip_window, &r);
            EXPECT_GE(r.left, 0) << c.pointer.x << "," << c.pointer.y;
            EXPECT_LE(r.right, screen_w) << c.pointer.x << "," << c.pointer.y;
            EXPECT_GE(r.top, 0) << c.pointer.x << "," << c.pointer.y;
            // A RECT's bottom lies just outside the window, so bottom equal to the pointer's y
            // still leaves it uncovered, while top has to be strictly greater. Either side will
            // do, which allows the tip to go below when there is no room above.
            EXPECT_TRUE(r.bottom <= c.pointer.y || r.top > c.pointer.y)
                << "the tip does not cover the pointer";
            if (c.centred) {
                // One pixel of slack, because the middle of an odd width is rounded by the integer
                // division.
                EXPECT_LE(std::abs((r.left + r.right) / 2 - c.pointer.x), 1);
                EXPECT_EQ(r.bottom, c.pointer.y - 12);
            }
            // Hidden after each case so that the next request starts without a tip from the old
            // place.
            tooltip_hide(f);
        }
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
}

// Takes one bar through each kind of delay in turn. The timer message is sent by hand, so the test
// does not wait for real seconds and the order of the calls decides the result.
TEST_F(Panes, TheStatusBarKeepsAMessageForItsDelayAndThenAsTheKindSays) {
    PARENTWINDOW parent(600, 60);
    // Created with new and never deleted here: the bar is freed when its window is destroyed at
    // the end of the test.
    auto* bar = new STATUSBAR(parent.hwnd);
    // All bits set, which RGB() cannot produce since it leaves the top byte zero; so it cannot be
    // mistaken for a real colour.
    const COLORREF none = static_cast<COLORREF>(-1);
    bar->set_own_text("board.lyt");
    // The bar's own text is kept apart from messages: setting it leaves the message empty and the
    // kind 0.
    EXPECT_STREQ(bar->message(), "");
    EXPECT_EQ(bar->kind(), 0);
    // Delay 0: stays until replaced.
    bar->show_message('S', "Saving", 0, 0, none, 0);
    EXPECT_EQ(bar->kind(), 'S');
    EXPECT_FALSE(bar->timer_running());
    // Delay > 0: gone when the timer comes.
    bar->show_message('E', "Refused", RGB(0, 0, 0), STATUSBAR::BOLD, RGB(255, 255, 0), 3);
    EXPECT_EQ(bar->kind(), 'E') << "a new message replaces the old";
    EXPECT_TRUE(bar->timer_running());
    SendMessage(bar->hwnd, WM_TIMER, 1, 0);
    EXPECT_EQ(bar->kind(), 0);
    // Delay < 0: kept past its time until the pointer next moves over the frame or the bar.
    bar->show_message('I', "Loaded", 0, 0, none, -5);
    SendMessage(bar->hwnd, WM_TIMER, 1, 0);
    // The timer only marks the message as timed out. It is the pointer_over call that then ends
    // it, so both events are needed, in this order.
    EXPECT_EQ(bar->kind(), 'I');
    EXPECT_TRUE(bar->timed_out());
    bar->pointer_over(1);
    EXPECT_EQ(bar->kind(), 0);
    // Null ends the message; the help line shows while there is none.
    bar->show_message('H', "Click", 0, 0, none, 0);
    bar->show_message(0, nullptr, 0, 0, none, 0);
    // A null text returns the bar to kind 0, as a timed-out message does.
    EXPECT_EQ(bar->kind(), 0);
    bar->set_help_text("Open a file");
    EXPECT_STREQ(bar->help_text(), "Open a file");
    bar->pointer_over(1);
    EXPECT_STREQ(bar->help_text(), "") << "the pointer over the bar forgets the help line";
    // Fields: a tab splits the message over them.
    const int widths[] = {100, 60, 60};
    // The layout string has one letter more than there are widths: four for three here, six for
    // five in the next test. The last argument counts the widths.
    bar->set_layout("SLCR", widths, 3);
    bar->show_message('S', "Placing R1\t1.5\tmm", 0, 0, none, 0);
    // Forces the paint now; otherwise the picture below could be taken before the new message is
    // drawn.
    UpdateWindow(bar->hwnd);
    platform_test::save_window_image(parent.hwnd, editor_artifact("status_fields.png"));
    EXPECT_STREQ(bar->field_text(0), "Placing R1");
    EXPECT_STREQ(bar->field_text(1), "1.5");
    EXPECT_STREQ(bar->field_text(2), "mm");
    DestroyWindow(bar->hwnd); // the pane goes with its window
}

// Draws the same message before and after a field layout is set and compares how far the text
// reaches, since a message cut at its field looks right to message() but not on the screen.
TEST_F(Panes, AMessageWithoutTabsIsDrawnWholeUnderAFieldLayout) {
    PARENTWINDOW parent(600, 60);
    auto* bar = new STATUSBAR(parent.hwnd);
    const COLORREF none = static_cast<COLORREF>(-1);
    // The last text column drawn in black, from the left.
    auto last_text_column = [&] {
        // The image is read directly after this, so a pending paint has to be carried out first.
        UpdateWindow(bar->hwnd);
        const QImage image = platform_test::grab_window(bar->hwnd);
        int last = -1;
        // Three pixels on every side are left out so that the border does not count as text. A
        // gray value under 80 counts as black; if none is found the result stays -1.
        for (int c = 3; c < image.width() - 3; ++c)
            for (int r = 3; r < image.height() - 3; ++r)
                if (qGray(image.pixel(c, r)) < 80) {
                    last = c;
                    break;
                }
        return last;
    };
    const char* saving = "Saving the design as /tmp/boards/board.LYT.";
    bar->show_message('I', saving, 0, 0, none, 0);
    const int whole = last_text_column();
    // A box drag leaves its layout behind, with a first field 50 pixels wide.
    const int widths[] = {50, 150, 150, 120, 120};
    bar->set_layout("MLLLLL", widths, 5);
    bar->show_message('I', saving, 0, 0, none, 0);
    // Guards the comparison that follows: only a text reaching well past the first field's 50
    // pixels would show a cut.
    EXPECT_GT(whole, 100);
    EXPECT_EQ(last_text_column(), whole) << "the message is cut at its first field";
    // A message with tabs still goes into the fields.
    bar->show_message('S', "Box:\tP1: 1 2\tP2: 3 4", 0, 0, none, 0);
    UpdateWindow(bar->hwnd);
    EXPECT_STREQ(bar->field_text(0), "Box:");
    EXPECT_STREQ(bar->field_text(1), "P1: 1 2");
    DestroyWindow(bar->hwnd);
}

// Null leaves a readout as it was, so a caller can change one coordinate alone. The activity
// pattern is separate from the readouts and starts out empty.
TEST_F(Panes, TheInfoPaneShowsTheReadoutAndItsActivityPattern) {
    PARENTWINDOW parent(300, 40);
    auto* pane = new INFOPANE(parent.hwnd);
    pane->set_readout("+1.000", "-2.500", "(mm)", static_cast<COLORREF>(-1), static_cast<COLORREF>(-1));
    EXPECT_STREQ(pane->x_text(), "+1.000");
    pane->set_readout(nullptr, "+3.000", nullptr, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1));
    EXPECT_STREQ(pane->x_text(), "+1.000") << "null keeps a text";
    EXPECT_STREQ(pane->y_text(), "+3.000");
    EXPECT_EQ(pane->activity_text(), "");
    // The pattern moves every step-th call; its new low bit is the inverse of bit 11.
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        pane->activity(1);
        seen.push_back(pane->activity_text());
    }
    // A lit position is the one character 0xFE, a dark one a blank. The text is twelve characters
    // wide, bit 11 at the left and bit 0 at the right, so new lit bits come in from the right.
    const std::string lit(1, '\xFE');
    EXPECT_EQ(seen[0], std::string(11, ' ') + lit) << "the first call only counts";
    // The text stays twelve long as it fills: eleven blanks and one lit, then ten and two.
    EXPECT_EQ(seen[1], std::string(10, ' ') + lit + lit);
    EXPECT_EQ(seen[3], std::string(9, ' ') + lit + lit + lit);
    // A negative step clears the pattern, leaving an empty text rather than twelve blanks.
    pane->activity(-1);
    EXPECT_EQ(pane->activity_text(), "");
    DestroyWindow(pane->hwnd);
}

// Measures each readout first in a pane wide enough for it and then at the pane's own length;
// equal widths of drawn text mean that nothing was cut, whatever font is in use.
TEST_F(Panes, TheInfoPaneIsLongEnoughForItsReadoutsInItsOwnFont) {
    PARENTWINDOW parent(900, 40);
    auto* pane = new INFOPANE(parent.hwnd);
    RECT own{};
    GetWindowRect(pane->hwnd, &own);
    // Taken before the pane is resized below, because this is the length under test and it is
    // restored later.
    const int length = own.right - own.left, height = own.bottom - own.top;
    HDC dc = GetDC(pane->hwnd);
    SIZE mm{0, 0};
    GetTextExtentPoint32(dc, "(mm)", 4, &mm);
    ReleaseDC(pane->hwnd, dc);
    // The width of the unit's text is measured with the pane's device context, plus 4 pixels, so
    // the room left for the readouts is what a real unit leaves.
    pane->set_unit_width(mm.cx + 4);
    const COLORREF none = static_cast<COLORREF>(-1);
    // The columns holding text drawn in black: first and last.
    auto text_columns = [&](const char* x, const char* y) {
        // One readout is left empty in each measurement, so the columns found belong to the other
        // one alone.
        pane->set_readout(x, y, "", none, none);
        UpdateWindow(pane->hwnd);
        const QImage image = platform_test::grab_window(pane->hwnd);
        int first = -1, last = -1;
        for (int c = 3; c < image.width() - 3; ++c)
            for (int r = 3; r < image.height() - 3; ++r)
                if (qGray(image.pixel(c, r)) < 80) {
                    if (first < 0) first = c;
                    last = c;
                    break;
                }
        return std::pair<int, int>(first, last);
    };
    // Drawn wide, each text shows its whole width; at the pane's own length it must show the same.
    MoveWindow(pane->hwnd, 0, 0, 800, height, TRUE);
    const auto wide_x = text_columns("+1000.000", "");
    const auto wide_y = text_columns("", "+1000.000");
    // Back to the original length, with the height unchanged, so only the width differs between
    // the two measurements.
    MoveWindow(pane->hwnd, 0, 0, length, height, TRUE);
    const auto x = text_columns("+1000.000", "");
    const auto y = text_columns("", "+1000.000");
    // Without this, two empty drawings would give -1 and -1 on both sides, and the differences of
    // 0 would agree.
    ASSERT_GT(wide_x.first, 0);
    EXPECT_EQ(x.second - x.first, wide_x.second - wide_x.first) << "the x readout is cut at " << length;
    EXPECT_EQ(y.second - y.first, wide_y.second - wide_y.first) << "the y readout is cut at " << length;
    // The x readout has to end left of where the y readout begins, so the two cannot overlap when
    // both are at full length.
    EXPECT_LT(x.second, y.first);
    EXPECT_GE(length, INFOPANE::LENGTH);
    DestroyWindow(pane->hwnd);
}

TEST_F(Panes, AHostWithoutPanesIsOnePixelThickAndItsPlaceholderComesAndGoes) {
    PARENTWINDOW parent(600, 300);
    // Declared after the parent and so destroyed before it, while the parent window still exists.
    REBARHOST top(parent.hwnd, REBAR_ID, HOST_TOP);
    EXPECT_TRUE(top.is_empty());
    EXPECT_EQ(top.thickness(), 1);
    auto* pane = new CHILDWINDOW(parent.hwnd, 700, 120, 24, 0);
    // The position -1 adds the pane behind the bands already there; the next test relies on this
    // for its stored order.
    pane->dock(top, -1);
    EXPECT_FALSE(top.is_empty());
    // At least the pane's height of 24; the rebar may add its own borders.
    EXPECT_GE(top.thickness(), 24);
    EXPECT_EQ(pane->host, &top);
    pane->show(SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(pane->hwnd));
    pane->show(SW_SHOW);
    top.remove_band(*pane);
    EXPECT_TRUE(top.is_empty());
    EXPECT_EQ(top.thickness(), 1);
    DestroyWindow(pane->hwnd);
}

TEST_F(Panes, BandLayoutsAreSavedAndRestoredSkippingIdentifiersThatNameNoPane) {
    PARENTWINDOW parent(800, 300);
    {
        // The block ends the first host before a second one with the same identifier is made on
        // the same parent, so the restored layout can come only from the settings.
        REBARHOST top(parent.hwnd, REBAR_ID, HOST_TOP);
        auto* a = new CHILDWINDOW(parent.hwnd, 701, 100, 24, 0);
        auto* b = new CHILDWINDOW(parent.hwnd, 702, 150, 24, 0);
        a->dock(top, -1);
        b->dock(top, -1);
        b->show(SW_HIDE);
        // Saved while both panes are still docked; destroying them first would leave no bands to
        // store.
        top.save("Top");
        DestroyWindow(a->hwnd);
        DestroyWindow(b->hwnd);
    }
    uint32_t id = 0;
    EXPECT_EQ(settings_get_dword("Rebars\\Top\\Band1", "Id", &id), 1);
    EXPECT_EQ(id, 701u);
    EXPECT_EQ(settings_get_dword("Rebars\\Top\\Band2", "Id", &id), 1);
    EXPECT_EQ(id, 702u);
    // The hidden state is stored as a bit of the band's style, not as a value of its own.
    EXPECT_NE(settings_get_int("Rebars\\Top\\Band2", "Style", 0) & RBBS_HIDDEN, 0);
    // A third band naming a window that does not exist.
    settings_set_int("Rebars\\Top\\Band3", "Id", 799);
    settings_set_int("Rebars\\Top\\Band4", "Id", 701); // and one more after it
    REBARHOST top(parent.hwnd, REBAR_ID, HOST_TOP);
    // Made in the reverse of the stored order, so that a restore which followed creation order
    // would fail. The panes must exist before restore is called, since it finds them by
    // identifier.
    auto* b = new CHILDWINDOW(parent.hwnd, 702, 150, 24, 0);
    auto* a = new CHILDWINDOW(parent.hwnd, 701, 100, 24, 0);
    top.restore("Top");
    // Band 0 is neither pane: the two stand at 1 and 2 of three bands.
    EXPECT_EQ(top.band_of(*a), 1) << "in the stored order, whatever the order of making";
    EXPECT_EQ(top.band_of(*b), 2);
    EXPECT_FALSE(IsWindowVisible(b->hwnd)) << "hidden as stored";
    EXPECT_EQ(top.band_count(), 3) << "799 names nothing and the second 701 is docked already";
    DestroyWindow(a->hwnd);
    DestroyWindow(b->hwnd);
}

// Plays the whole drag with injected input: the press makes the rebar notify the parent window,
// which passes the drag to the pane, and the release decides the host.
TEST_F(Panes, APaneDraggedOverAnotherHostMovesThereUnlessTheHostIsVerticalAndItMayNot) {
    struct CASE {
        bool vertical_allowed;
        bool moves;
    };
    for (const CASE c : {CASE{true, true}, CASE{false, false}}) {
        PARENTWINDOW parent(800, 400);
        REBARHOST top(parent.hwnd, REBAR_ID, HOST_TOP);
        REBARHOST left(parent.hwnd, REBAR_ID, HOST_LEFT);
        top.set_position(0, 0, 800, 40, 0);
        // The left host covers y 60 to 360 and is empty, so the drop point at y 200 lies beside
        // its middle and well clear of the top host.
        left.set_position(0, 60, 40, 300, 0);
        // The last argument says whether the pane may stand in a vertical host; it is the only
        // difference between the two cases.
        auto* pane = new CHILDWINDOW(parent.hwnd, 710, 120, 24, c.vertical_allowed ? 1 : 0);
        pane->dock(top, -1);
        // Press on the band's gripper, move over the left host, let go.
        RECT band;
        SendMessage(top.hwnd, RB_GETRECT, top.band_of(*pane), reinterpret_cast<LPARAM>(&band));
        // Three pixels in from the band's left edge and halfway down, so the press lands on the
        // gripper and not on the pane itself.
        POINT grip{band.left + 3, (band.top + band.bottom) / 2};
        ClientToScreen(top.hwnd, &grip);
        POINT over{0, 200}; // an empty host is one pixel thick
        ClientToScreen(parent.hwnd, &over);
        platform_test::inject_mouse(WM_MOUSEMOVE, grip);
        platform_test::inject_mouse(WM_LBUTTONDOWN, grip);
        // Injected input is handled only when messages are pumped, so the press is pumped on its
        // own to see the drag begin before the pointer moves.
        platform_test::pump_messages();
        EXPECT_EQ(pane->dragging, 1) << "the frame hands the drag to the pane";
        platform_test::inject_mouse(WM_MOUSEMOVE, over);
        platform_test::inject_mouse(WM_LBUTTONUP, over);
        platform_test::pump_messages();
        EXPECT_EQ(pane->dragging, 0);
        // A refused move leaves the pane in the top host, so the top host is empty exactly when
        // the move took place.
        EXPECT_EQ(pane->host == &left, c.moves) << c.vertical_allowed;
        EXPECT_EQ(top.is_empty(), c.moves);
        DestroyWindow(pane->hwnd);
    }
}

TEST(PaneGeometry, TheColumnStandsWhereTheWidthsSignSays) {
    // Boxes include their last pixel: the area runs from x 0 to 999 and y 40 to 739. The margin of
    // 4 on each side gives 4 to 995 and 44 to 735.
    const BOX area = BOX::raw(0, 40, 999, 739);
    struct CASE {
        int32_t w, h;
        BOX edit, view, picker;
    };
    // A negative width puts the column at the right. With -120 the overview runs from 995 - 120 =
    // 875 to 995 and the edit view ends 5 before it, at 870. With 120 the overview runs from 4 to
    // 124 and the edit view starts at 129. The picker starts 5 below the overview: 144 + 5 = 149.
    const CASE cases[] = {
        {-120, 100, BOX::raw(4, 44, 870, 735), BOX::raw(875, 44, 995, 144), BOX::raw(875, 149, 995, 735)},
        {120, 100, BOX::raw(129, 44, 995, 735), BOX::raw(4, 44, 124, 144), BOX::raw(4, 149, 124, 735)},
        {-360, 300, BOX::raw(4, 44, 630, 735), BOX::raw(635, 44, 995, 344), BOX::raw(635, 349, 995, 735)},
    };
    for (const CASE& c : cases) {
        const PANEGEOMETRY g = compute_pane_geometry(area, c.w, c.h);
        EXPECT_EQ(g.edit_view, c.edit) << c.w;
        EXPECT_EQ(g.overview, c.view) << c.w;
        EXPECT_EQ(g.picker, c.picker) << c.w;
    }
}

TEST_F(EditorRun, TheFrameTakesSplitterSizesWithinTheirLimitsAndMovesTheColumnAcross) {
    step([] {
        const int32_t start = overview_width_bar->value;
        ASSERT_EQ(start, 120) << "the default: on the left";
        BOX area;
        main_frame->layout(area);
        // Measured at the starting width of 120, with 1 added because the box includes both ends.
        // At width 200 the edit view is 80 narrower, so the size edit_width / 2 + 201 used below
        // lies past its middle.
        const int32_t edit_width = compute_pane_geometry(area, start, 100).edit_view.x2 -
                                   compute_pane_geometry(area, start, 100).edit_view.x1 + 1;
        struct CASE {
            int id;
            int32_t size;
            LRESULT accepted;
            int32_t width, height; // afterwards
        };
        // The rows build on each other: each expected pair is the state left by all rows before
        // it, and a refused size changes neither value. Reordering them changes the expected
        // numbers.
        const CASE cases[] = {
            {OVERVIEW_HEIGHT_ID, 99, 0, 120, 100},
            {OVERVIEW_HEIGHT_ID, 300, 1, 120, 300},
            {OVERVIEW_HEIGHT_ID, 301, 0, 120, 300},
            {OVERVIEW_WIDTH_ID, 200, 1, 200, 300},
            {OVERVIEW_WIDTH_ID, 361, 0, 200, 300},                   // too wide, not far enough
            {OVERVIEW_WIDTH_ID, edit_width / 2 + 201, 1, -200, 300}, // across: to the right, same width
            {OVERVIEW_WIDTH_ID, -150, 1, -150, 300},
            {0x999, 150, 0, -150, 300},
        };
        for (const CASE& c : cases) {
            EXPECT_EQ(SendMessage(main_window(), SPLITTER_MOVED, static_cast<WPARAM>(c.id), c.size),
                      c.accepted)
                << c.id << " " << c.size;
            EXPECT_EQ(overview_width_bar->value, c.width) << c.size;
            EXPECT_EQ(overview_height_bar->value, c.height) << c.size;
        }
        // The views follow the geometry.
        BOX now;
        main_frame->layout(now);
        const PANEGEOMETRY g =
            compute_pane_geometry(now, overview_width_bar->value, overview_height_bar->value);
        // Window rectangles are in screen coordinates while the geometry is in the frame's client
        // coordinates, hence the conversion before comparing.
        RECT r;
        GetWindowRect(overview->hwnd, &r);
        POINT corner{r.left, r.top};
        ScreenToClient(main_window(), &corner);
        EXPECT_EQ(corner.x, g.overview.x1) << "the overview stands on the right now";
    });
    EXPECT_EQ(run("/Q"), EXIT_NORMAL);
    // The splitters keep their values.
    registry_open_system(HKEY_CURRENT_USER, "Software\\Ostravell Electronics\\QUORNUVO\\6");
    // Read after the run has ended, so these are the values the program stored and not those of a
    // live splitter. The width keeps its sign, and with it the side of the column.
    EXPECT_EQ(settings_get_int("SizeBars", "Overview Width", 0), -150);
    EXPECT_EQ(settings_get_int("SizeBars", "Overview Height", 0), 300);
    // Removed again, because a later run that found these values would not start at the default of
    // 120 that this test asserts.
    settings_delete_key("SizeBars");
    registry_close();
}

TEST_F(EditorRun, APickersPartThatDiffersFromTheDesignsIsReplacedWhenTheUserAgrees) {
    const std::string board = sample_copy("pickerpart");
    const std::string path = scratch_subdir("pickerpart-lib") + "/parts.lib";
    // The library, the part and the pointer are declared outside the step because it captures them
    // by reference and runs only later, inside run.
    auto library = std::make_shared<LIBRARY>();
    PICKERPART part;
    LIBITEM* before = nullptr;
    step([&] {
        ASSERT_GT(package_cache.count(), 0) << "the sample board brings its packages";
        before = package_cache.at(0);
        // The name is what ties the part to the design's package; it is cut to the size of the
        // field if it is longer.
        std::snprintf(part.name, sizeof part.name, "%s", before->name());
        // The design's own package is written to memory and put into a new library, so both sides
        // start with the same content and only the time stamps will differ.
        MEMSTREAM block;
        before->write(block);
        write_new_library(path, package_type, 0, 10);
        ASSERT_EQ(library->open(path.c_str(), package_type, 1, 0), 1);
        library->add(part.name, block.data());
        part.library = library.get();
        // The same version as the library's: nothing to ask.
        before->set_time_stamp(library->find(part.name)->time_stamp);
        EXPECT_EQ(SendMessage(main_window(), FRAME_PICKER_LIBRARY, 0, reinterpret_cast<LPARAM>(&part)), 0);
        EXPECT_TRUE(alerts.empty());
        // Another version: asked, and No keeps the design's copy.
        before->set_time_stamp(before->time_stamp() - 1);
        answer_alerts({1});
        EXPECT_EQ(SendMessage(main_window(), FRAME_PICKER_LIBRARY, 0, reinterpret_cast<LPARAM>(&part)), 0);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].find(part.name), std::string::npos) << alerts[0];
        // Looked up by name rather than by the old index 0, and compared by address: the very same
        // object must still be in the cache.
        EXPECT_EQ(package_cache.at(package_cache.index_of(part.name)), before);
        // Yes takes the library's copy throughout the design.
        answer_alerts({0});
        EXPECT_EQ(SendMessage(main_window(), FRAME_PICKER_LIBRARY, 0, reinterpret_cast<LPARAM>(&part)), 1);
        LIBITEM* now = package_cache.at(package_cache.index_of(part.name));
        // From here on the old pointer serves only as an address to compare and is not read
        // through, since the design has given that package up.
        EXPECT_NE(now, before);
        // Walks all objects and checks those that are components; replacing the cache entry alone
        // would leave components pointing at the old package.
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            if (auto* c = dynamic_cast<COMPONENT*>(o)) {
                EXPECT_NE(c->package, before);
            }
        EXPECT_EQ(pcb_editor.modified, 1);
        library->close();
    });
    EXPECT_EQ(run("/Q " + board), EXIT_NORMAL);
}

namespace {
// A child of the frame with a control identifier and a text, as the panes are.
class CHILD : public WINDOW {
public:
    CHILD(HWND parent, int id, const char* text) {
        // For a child window the menu argument of CreateWindowEx carries the control identifier,
        // which is why the number is cast to HMENU. WS_VISIBLE is left out, so the child does not
        // show over the frame.
        attach(CreateWindowEx(0, window_class_name(WINDOWCLASS::NODC), text, WS_CHILD, 0, 0, 10, 10, parent,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr));
    }
    ~CHILD() override {
        // The same order as in PARENTWINDOW: keep the handle, detach, then destroy.
        HWND window = hwnd;
        detach();
        DestroyWindow(window);
    }
};
} // namespace

TEST_F(EditorRun, TheFrameNamesItsPanesForHelpZoomsToTwoPointsAndKeepsAPostedStatusText) {
    step([] {
        struct CASE {
            int id;
            const char* text;
            // Identifiers 513, 514 and 560 have fixed names whatever the window's text; 529 and
            // 562 are named by their own text; 536 gets none and the request is answered with 0.
            const char* name; // null: no name
        } cases[] = {{513, "view", "EDITWIN"}, {514, "view", "OVERVIEW"}, {560, "parts", "CMPT_MAIN"},
                     {529, "Pads", "Pads"},    {562, "Nets", "Nets"},     {536, "Other", nullptr}};
        for (const CASE& c : cases) {
            // Lives for one pass only, so its window is gone before the next identifier is tried.
            CHILD child(main_window(), c.id, c.text);
            // The frame is given the window and fills in the name. SendMessage returns only after
            // that, so a request on the stack is enough.
            HELPNAMEREQUEST request{&child, ""};
            const LRESULT named =
                SendMessage(main_window(), HELPNAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
            EXPECT_EQ(named != 0, c.name != nullptr) << c.id;
            if (c.name != nullptr) {
                EXPECT_STREQ(request.name, c.name) << c.id;
            }
        }
        // Two points: their box grown by 1270000 on every side.
        ZOOMPOINTS points{{0, 0}, {1000000, 500000}};
        SendMessage(main_window(), FRAME_ZOOM_POINTS, reinterpret_cast<WPARAM>(&points), 0);
        // The right side is 1000000 + 1270000 = 2270000 and the far y is 500000 + 1270000 =
        // 1770000; the point at the origin gives -1270000 for both lower limits.
        EXPECT_EQ(pcb_editor.last_zoom_box, BOX::raw(-1270000, -1270000, 2270000, 1770000));
        // A status text posted by another part stays as a status message.
        SendMessage(main_window(), FRAME_STATUS_TEXT, 0, reinterpret_cast<LPARAM>("Zones regenerated"));
        EXPECT_EQ(main_frame->status_bar->kind(), 'S');
        EXPECT_STREQ(main_frame->status_bar->message(), "Zones regenerated");
    });
    EXPECT_EQ(run("/Q " + sample_copy("framemessages")), EXIT_NORMAL);
}
