// The toolkit's outer layer: start-up and shut-down, the look, the busy cursor, the alternative
// resource names, the click-outside hook of popups, the common dialogues' hook and the 3-D
// drawing.
#include <cstring>

#include "core/namevaluelist.h"
#include "core/registry.h"
#include "core/sortedarray.h"
#include "forms/commdlghook.h"
#include "forms/look3d.h"
#include "forms/popuphook.h"
#include "forms/tests/formfixture.h"
#include "forms/windowclasses.h"
#include "platform/commdlg.h"
#include "platform/tests/scratch.h"
#include "platform/tests/winfixture.h"

namespace {

// A negative height asks for the height of the characters themselves, here 11 units, without the
// internal leading. The other fields stay zero, so a weight or underline found later must have
// come from elsewhere.
LOGFONT test_font() {
    LOGFONT lf{};
    lf.lfHeight = -11;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "MS Sans Serif");
    return lf;
}

// A memory device of w x h filled with a colour.
struct MEMDEVICE {
    HDC dc;
    HBITMAP bitmap;
    // The bitmap the device was created with, kept so that it can be selected again before the
    // clean-up.
    HGDIOBJ old;
    MEMDEVICE(int w, int h, COLORREF fill) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made to match the screen, not dc: a new memory device holds a one-pixel monochrome
        // bitmap, and a bitmap compatible with that would lose the colours the tests look for.
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT r{0, 0, w, h};
        HBRUSH b = CreateSolidBrush(fill);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~MEMDEVICE() {
        // The old bitmap goes back first, since a bitmap cannot be deleted properly while it is
        // selected into a device.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Counts exact matches only; a blended shade at the edge of a letter is not counted. The size
    // is not remembered, so the caller passes the one used to create the device.
    int count(COLORREF colour, int w, int h) const {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += GetPixel(dc, x, y) == colour;
        return n;
    }
};

} // namespace

TEST(ToolkitLook, TheLookWordFollowsThePlatform) {
    struct CASE {
        int32_t code;
        uint32_t flags;
    };
    // In these cases 0x20000 to 0x20002 share one result, while 0x40000 and 0x40001 differ: the
    // low digits matter for some codes and not for others. Zero gives no flags.
    for (const CASE& c :
         {CASE{0x10001, 0}, CASE{0x20000, 0x100C}, CASE{0x20001, 0x100C}, CASE{0x20002, 0x100C},
          CASE{0x40000, 0}, CASE{0x40001, 0x1004}, CASE{0xC0000, 0x1024}, CASE{0xC0001, 0x1024}, CASE{0, 0}})
        EXPECT_EQ(ui_look_flags_for(c.code), c.flags) << std::hex << c.code;
    // This test has no fixture, so the library is brought up here, before the first use of
    // ui_look_flags and ui_look().
    forms_test_library();
    EXPECT_EQ(ui_look_flags, 0x1024u) << "the platform answers as XP: the system paints frames";
    EXPECT_EQ(ui_look().disabled_text, 0) << "under the new-shell look black is a colour, not none";
    EXPECT_EQ(ui_look().face, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ui_look().dark_shadow, GetSysColor(COLOR_3DDKSHADOW));
}

TEST_F(FormTest, StartUpRegistersTheToolkitsClassesAndShutDownRemovesThem) {
    for (const char* name : {"TABCTRL", "SBARCLNT", "PTEXT"}) {
        WNDCLASS wc{};
        ASSERT_TRUE(GetClassInfo(nullptr, name, &wc)) << name;
        // The classes share one window procedure, and each window has extra room for exactly one
        // pointer-sized value.
        EXPECT_EQ(wc.lpfnWndProc, wincallback) << name;
        EXPECT_EQ(wc.cbWndExtra, static_cast<int>(sizeof(LONG_PTR))) << name;
        // Compares two truths, so it checks both ways: SBARCLNT must have the double-click style
        // and the other two must not.
        EXPECT_EQ((wc.style & CS_DBLCLKS) != 0, std::strcmp(name, "SBARCLNT") == 0) << name;
    }
    // Shuts down the toolkit that the fixture relies on; the ui_startup further down brings it
    // back, so nothing between the two may need a toolkit class or font.
    ui_shutdown();
    for (const char* name : {"TABCTRL", "SBARCLNT", "PTEXT"}) {
        WNDCLASS wc{};
        EXPECT_FALSE(GetClassInfo(nullptr, name, &wc)) << name << " is unregistered";
    }
    EXPECT_EQ(ui_control_font(0), nullptr);
    EXPECT_EQ(trapwell_entries.hook, nullptr);
    // Stored fonts: the fifth slot takes "PrettyTextFont", the multi-line edit font its own.
    registry_open_file((scratch_subdir("fonts") + "/settings.reg").c_str());
    LOGFONT pretty = test_font();
    pretty.lfWeight = FW_BOLD;
    BYTE bytes[LOGFONT_STORED_SIZE];
    logfont_to_bytes(pretty, bytes);
    // Stored before ui_startup, which is when the fonts are read.
    settings_set_binary("", "PrettyTextFont", bytes, sizeof bytes);
    LOGFONT lf = test_font();
    ASSERT_EQ(ui_startup(&lf), 1);
    // Slots count from 0, so the fifth is number 4. With nothing stored for them, the others hold
    // the very same font handle as slot 0, not a copy that looks alike.
    for (int slot : {1, 2, 3, 5})
        EXPECT_EQ(ui_control_font(slot), ui_control_font(0)) << slot;
    ASSERT_NE(ui_control_font(4), ui_control_font(0));
    LOGFONT got{};
    GetObject(ui_control_font(4), sizeof got, &got);
    EXPECT_EQ(got.lfWeight, FW_BOLD);
    GetObject(ui_underlined_font(), sizeof got, &got);
    EXPECT_EQ(got.lfUnderline, 1);
    GetObject(ui_fixed_font(), sizeof got, &got);
    EXPECT_STREQ(got.lfFaceName, "Terminal");
    EXPECT_EQ(got.lfHeight, -8);
    EXPECT_NE(trapwell_entries.hook, nullptr);
    // A second start-up without a font (the system colours changed) keeps the fonts.
    HFONT before = ui_control_font(0);
    EXPECT_EQ(ui_startup(nullptr), 1);
    // The same handle, so windows that were given this font earlier can go on using it.
    EXPECT_EQ(ui_control_font(0), before);
    registry_close();
}

TEST_F(FormTest, TheBusyCursorNestsAndAnExtraEndDoesNothing) {
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT), arrow = LoadCursor(nullptr, IDC_ARROW);
    // Sets a known shape first, since the last end has to bring back the cursor that was there
    // before the first begin.
    SetCursor(arrow);
    busy_cursor(1);
    EXPECT_EQ(GetCursor(), wait);
    busy_cursor(1);
    busy_cursor(0);
    EXPECT_EQ(GetCursor(), wait) << "one end for two begins";
    busy_cursor(0);
    EXPECT_EQ(GetCursor(), arrow);
    // The depth stays at 0. Were it to fall to -1, the next begin would only raise it to 0 and the
    // wait cursor would not appear.
    busy_cursor(0);
    EXPECT_EQ(busy_cursor_depth(), 0);
    busy_cursor(1);
    EXPECT_EQ(GetCursor(), wait) << "an unmatched end does not swallow the next begin";
    // Leaves the depth at 0 for the tests that follow, as it is kept outside this one.
    busy_cursor(0);
}

TEST_F(FormTest, AltResourceNamesArePairsBySemicolons) {
    registry_open_file((scratch_subdir("alt") + "/settings.reg").c_str());
    // "junk" has no equals sign and makes no entry, so looking it up gives null. "f=" is an entry
    // with an empty value, which is not the same as a missing one.
    settings_set_string("", "Alt Resource Names", "a=b;c=d;junk;=e;f=");
    NAMEVALUELIST list;
    read_alt_resource_names(list);
    EXPECT_STREQ(list.value("a"), "b");
    EXPECT_STREQ(list.value("c"), "d");
    EXPECT_EQ(list.value("junk"), nullptr);
    EXPECT_STREQ(list.value("f"), "");
    registry_close();
    NAMEVALUELIST none;
    read_alt_resource_names(none);
    EXPECT_EQ(none.count(), 0) << "no store, no names";
}

TEST_F(FormTest, AClickOutsideAHookedPopupClosesItAndReachesNobody) {
    // With the hook library (from start-up) and with the toolkit's own message filter.
    for (bool library : {true, false}) {
        TRAPWELLENTRIES saved = trapwell_entries;
        // Empty entries stand for a hook library that could not be loaded, which makes
        // popup_hook_start use the message filter. The saved copy is put back at the end of each
        // round.
        if (!library) trapwell_entries = TRAPWELLENTRIES{};
        static HWND popup;
        static bool cancelled;
        // Static variables are initialised only once, so the second round must clear what the
        // first one left.
        popup = nullptr;
        cancelled = false;
        int32_t a = 0, b = 0;
        FORMARG args[] = {&a, &b};
        FORM f(nullptr, "TF_BASIC", 0, nullptr, FORMARGLIST{args, 2});
        // Runs when the timer set after the click arrives. Timer messages come only when nothing
        // else is waiting, so by then the click has been dealt with. The hook is stopped before
        // its popup is destroyed, and the posted Cancel lets f.run return.
        RECORDINGCALLBACK::answer() = [](FORM* form, UINT m, WPARAM w, LPARAM) {
            if (m == WM_TIMER && w == 1) {
                KillTimer(form->hwnd, 1);
                // The popup is told of the outside click by WM_CANCELMODE, which the recorder has
                // kept for its window.
                cancelled = !RECORDER::of(popup, {WM_CANCELMODE}).empty();
                EXPECT_EQ(form->state, FORM_RUNNING) << "the click on OK was swallowed";
                popup_hook_stop();
                DestroyWindow(popup);
                PostMessage(form->hwnd, WM_COMMAND, IDCANCEL, 0);
            }
            return 0;
        };
        // Handed over before f.run, which does not return until the form has closed.
        drive([](FORM& form) {
            RECT r;
            GetWindowRect(form.hwnd, &r);
            // Small and close to the form's top left corner, so the click on OK falls outside it.
            popup = CreateWindowEx(0, test_class(), "palette", WS_POPUP | WS_VISIBLE | WS_BORDER, r.left + 5,
                                   r.top + 5, 40, 20, form.hwnd, nullptr, nullptr, nullptr);
            popup_hook_start(popup);
            click_item(form.hwnd, IDOK);
            SetTimer(form.hwnd, 1, 0, nullptr);
        });
        // Cancel and not OK as the result confirms that the click never reached the button.
        EXPECT_EQ(f.run(FORMARGLIST{args, 2}), IDCANCEL) << (library ? "library" : "filter");
        EXPECT_TRUE(cancelled) << (library ? "library" : "filter");
        trapwell_entries = saved;
    }
}

TEST_F(FormTest, CommonDialoguesGetTheToolkitsWrappers) {
    registry_open_file((scratch_subdir("cdlg") + "/settings.reg").c_str());
    static int wrapped, children;
    static bool named_by_id, flags_kept;
    wrapped = children = 0;
    // These begin as true because each control is combined with && below: a single mismatch turns
    // them false for good.
    named_by_id = flags_kept = true;
    platform_test::set_common_dialog_driver([](HWND dlg, const char*) {
        SORTEDARRAY* list = commdlg_controls(dlg);
        ASSERT_NE(list, nullptr);
        wrapped = list->count();
        for (HWND w = GetWindow(dlg, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassName(w, cls, sizeof cls);
            // Class names are compared without regard to case, as Windows does. At most one name
            // can match, so a child adds 0 or 1.
            for (const char* known : {"LISTBOX", "COMBOBOX", "EDIT", "BUTTON", "STATIC"})
                children += strcasecmp(cls, known) == 0;
        }
        for (int32_t i = 0; i < list->count(); ++i) {
            auto* c = static_cast<DLGCONTROL*>(list->at(i));
            char expected[8];
            // The name is the control's id as four capital hex digits: 1 gives "0001". The mask
            // cuts an id of -1, usual for static texts, to "FFFF"; without it the eight digits
            // would not fit the buffer.
            std::snprintf(expected, sizeof expected, "%04X", GetDlgCtrlID(c->hwnd) & 0xFFFF);
            named_by_id = named_by_id && std::strcmp(c->name(), expected) == 0;
            flags_kept = flags_kept && c->flags == 0x20;
            // The way back from the window handle must lead to the same wrapper that the list
            // holds.
            EXPECT_EQ(WINDOW::from_window(c->hwnd), c);
        }
        PostMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    HFONT before = ui_multiline_edit_font();
    EXPECT_EQ(choose_multiline_edit_font(), 1);
    platform_test::set_common_dialog_driver(nullptr);
    EXPECT_GT(wrapped, 3);
    EXPECT_EQ(wrapped, children) << "every child of a known class, and duplicates by id replaced";
    EXPECT_TRUE(named_by_id);
    EXPECT_TRUE(flags_kept);
    EXPECT_NE(ui_multiline_edit_font(), before);
    BYTE stored[LOGFONT_STORED_SIZE];
    // The call returns the number of bytes stored, so the new font was saved as well as put to
    // use.
    EXPECT_EQ(settings_get_binary("", "MultilineEditFont", stored, sizeof stored), 60);
    registry_close();
}

TEST_F(FormTest, FramesOfTheThreeDLook) {
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF face = ui_look().face;
    struct CASE {
        char style;
        bool brush;
        COLORREF inside; // the centre afterwards
        bool edges;      // anything drawn at the corner
    };
    // A capital letter fills the inside and a small one draws only the edges, leaving the red. A
    // brush takes the place of the letter's own colour: 'B' with the blue one gives blue, not
    // black. An unknown letter draws nothing.
    for (const CASE& c : {CASE{'G', false, face, true}, CASE{'g', false, red, true},
                          CASE{'W', false, RGB(255, 255, 255), true}, CASE{'w', false, red, true},
                          CASE{'B', false, RGB(0, 0, 0), true}, CASE{'b', false, red, true},
                          CASE{'B', true, RGB(0, 0, 255), true}, CASE{'x', false, red, false}}) {
        MEMDEVICE m(20, 20, red);
        RECT r{0, 0, 20, 20};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        draw_3d_frame(m.dc, &r, c.style, c.brush ? blue : nullptr);
        DeleteObject(blue);
        EXPECT_EQ(GetPixel(m.dc, 10, 10), c.inside) << c.style << c.brush;
        EXPECT_EQ(GetPixel(m.dc, 0, 0) != red, c.edges) << c.style;
    }
    // The sunken frame: shadow at the top left, highlight at the bottom right.
    MEMDEVICE m(20, 20, red);
    RECT r{0, 0, 20, 20};
    draw_3d_frame(m.dc, &r, 'b', nullptr);
    // Row 5 keeps clear of the corners, where two edges meet; columns 0 and 19 are the outermost
    // of the 20.
    EXPECT_EQ(GetPixel(m.dc, 0, 5), ui_look().shadow);
    EXPECT_EQ(GetPixel(m.dc, 19, 5), ui_look().highlight);
    draw_3d_border(m.dc, &r, nullptr, 0, 1);
    EXPECT_EQ(GetPixel(m.dc, 1, 5), ui_look().dark_shadow) << "the new-shell border's inner ring";
}

TEST_F(FormTest, TheToolkitPaintsFramesOnlyWhereTheSystemDoesNot) {
    FORM f(nullptr, "TF_BASIC", 0, nullptr, {});
    HWND borderless =
        CreateWindowEx(0, test_class(), "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND sizing = CreateWindowEx(0, test_class(), "", WS_POPUP | WS_THICKFRAME | WS_CAPTION, 0, 0, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(draw_3d_nonclient(f.hwnd, 1, 1), 0) << "the system paints frames here";
    const uint32_t saved = ui_look_flags;
    // The flags are global to the toolkit, so the saved value must return before other tests draw
    // anything.
    ui_look_flags = 0; // as on systems without 3-D frames
    EXPECT_EQ(draw_3d_nonclient(f.hwnd, 1, 1), 1);
    // A window without a border has nothing to paint, and one with a sizing frame is left to the
    // system even when the flags are 0.
    EXPECT_EQ(draw_3d_nonclient(borderless, 1, 1), 0);
    EXPECT_EQ(draw_3d_nonclient(sizing, 1, 1), 0);
    RECT w;
    GetWindowRect(f.hwnd, &w);
    // The window device covers the frame too and starts at the window's own corner, so the last
    // pixel is width - 1, height - 1. An ordinary client device could not reach it.
    HDC dc = GetWindowDC(f.hwnd);
    EXPECT_EQ(GetPixel(dc, w.right - w.left - 1, w.bottom - w.top - 1), ui_look().dark_shadow);
    ReleaseDC(f.hwnd, dc);
    ui_look_flags = saved;
    DestroyWindow(borderless);
    DestroyWindow(sizing);
}

TEST_F(FormTest, DisabledTextIsEmbossedOrHalfToned) {
    const COLORREF face = ui_look().face;
    HFONT font = ui_control_font(0);
    RECT r{0, 0, 80, 20};
    // Filled with the face colour, so shadow and highlight pixels can come only from the text.
    MEMDEVICE embossed(80, 20, face);
    draw_3d_text(embossed.dc, font, &r, "Disabled", TEXT3D_VCENTRE);
    EXPECT_GT(embossed.count(ui_look().shadow, 80, 20), 10);
    EXPECT_GT(embossed.count(ui_look().highlight, 80, 20), 10) << "the highlight one pixel down and right";
    // The pattern method: the text in black through the half-tone, so about half its pixels.
    MEMDEVICE full(80, 20, RGB(255, 255, 255)), halftoned(80, 20, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(full.dc, font);
    SetBkMode(full.dc, TRANSPARENT);
    DrawText(full.dc, "Disabled", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(full.dc, old);
    draw_3d_text(halftoned.dc, font, &r, "Disabled", TEXT3D_VCENTRE | TEXT3D_PATTERN);
    const int solid = full.count(RGB(0, 0, 0), 80, 20), half = halftoned.count(RGB(0, 0, 0), 80, 20);
    // The bounds are wide because the share depends on how the letters fall on the pattern: with
    // 200 solid pixels, 51 to 149 would pass. Solid text fails the upper bound and missing text
    // the lower.
    EXPECT_GT(half, solid / 4);
    EXPECT_LT(half, solid * 3 / 4);
}
