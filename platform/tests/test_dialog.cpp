// Dialogues from templates built by the resource compiler: the template's fields, dialogue units,
// fonts and creation data, refused templates, DefDlgProc's answers, the modal loop and EndDialog.
#include <cstring>

#include "platform/tests/dlgfixture.h"
#include "platform/winbase.h"

namespace {

// Compiles dialogue scripts into modules, opens the dialogues and compares them with positions,
// fonts and answers worked out in the tests. The fixture's library turns script text into a module
// and dialog opens a template from it by name. DLGRECORDER is the dialogue procedure: it logs
// messages, and a test answers them by setting its hook. The test of damaged templates goes a
// level lower and hands raw bytes to create_dialog_from_bytes. Control order in this script
// matters, since the first control with WS_TABSTOP, the edit 101, is the one WM_INITDIALOG must
// name.
const char* const layers_source = R"(
dialog LAYERS
    style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
    rect 10 20 200 100
    caption "10,A,Layers"
    font 8 "MS Sans Serif"
    control 100 STATIC "&Name:" 5 5 40 10
    control 101 EDIT "\x87=NAME,D" 50 5 100 12 style WS_TABSTOP | WS_BORDER
    control 1 BUTTON "OK" 5 80 50 14 style BS_DEFPUSHBUTTON | WS_TABSTOP
    control 2 BUTTON "Cancel" 60 80 50 14 style WS_TABSTOP
    control 200 BUTTON "&Red" 5 30 60 10 style BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP
    control 201 BUTTON "&Green" 5 42 60 10 style BS_AUTORADIOBUTTON
    control 202 BUTTON "&Blue" 5 54 60 10 style BS_AUTORADIOBUTTON
    control 300 BUTTON "&Check" 100 30 60 10 style BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP
end
)";

// Gives a control's place in its parent's client area, as templates state it. A RECT is laid out
// as two points, so one call with a count of 2 converts both corners.
RECT rect_in(HWND parent, HWND ctl) {
    RECT r;
    GetWindowRect(ctl, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(DlgTest, ACompiledTemplateOpensWithItsFieldsUnitsAndFont) {
    HMODULE m = library(layers_source);
    ASSERT_NE(m, nullptr);
    // The owner stands away from the screen's corner, so a dialogue placed relative to the screen
    // instead would fail the position check below.
    HWND owner = top(300, 200, 400, 300);
    // The script says LAYERS; the lower-case name must find it all the same. The value 0x1234 has
    // to come back as the lParam of WM_INITDIALOG.
    HWND d = dialog(m, "layers", owner, 0x1234);
    ASSERT_NE(d, nullptr);

    char buf[64];
    GetWindowText(d, buf, sizeof buf);
    EXPECT_STREQ(buf, "10,A,Layers");
    GetClassName(d, buf, sizeof buf);
    EXPECT_STREQ(buf, "#32770");
    // The item title keeps its kind byte as written.
    GetWindowText(GetDlgItem(d, 101), buf, sizeof buf);
    EXPECT_EQ(std::string(buf), "\x87=NAME,D");
    GetClassName(GetDlgItem(d, 101), buf, sizeof buf);
    EXPECT_STREQ(buf, "Edit");
    GetClassName(GetDlgItem(d, 300), buf, sizeof buf);
    EXPECT_STREQ(buf, "Button");

    // The font of the template, given to the dialogue and every control.
    auto font = reinterpret_cast<HFONT>(SendMessage(d, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONT lf{};
    GetObject(font, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    // An information context is enough to ask for the resolution, as nothing is drawn.
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    // A negative height means the height of the characters without internal leading. At 96 dots to
    // the inch 8 points come to 8 * 96 / 72 = 10.67 pixels, so the rounding of muldiv matters
    // here.
    EXPECT_EQ(lf.lfHeight, -ctlimpl::muldiv(8, GetDeviceCaps(ic, LOGPIXELSY), 72));
    DeleteDC(ic);
    for (int id : {100, 101, 1, 300})
        EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessage(d, id, WM_GETFONT, 0, 0)), font) << id;

    // Dialogue units of that font: x * width / 4, y * height / 8.
    int bx = 0, by = 0;
    // The units depend on the font actually made, so the expected places are derived from it and
    // not written as pixels. With a base width of 6, for instance, x = 50 lands at 50 * 6 / 4 =
    // 75.
    ctlimpl::base_units(font, bx, by);
    ASSERT_GT(bx, 0);
    RECT e = rect_in(d, GetDlgItem(d, 101));
    EXPECT_EQ(e.left, ctlimpl::muldiv(50, bx, 4));
    EXPECT_EQ(e.top, ctlimpl::muldiv(5, by, 8));
    EXPECT_EQ(e.right - e.left, ctlimpl::muldiv(100, bx, 4));
    EXPECT_EQ(e.bottom - e.top, ctlimpl::muldiv(12, by, 8));
    // The edit's own template rectangle as corners: 50 + 100 = 150 and 5 + 12 = 17. MapDialogRect
    // must agree with the place the control was given at creation.
    RECT units{50, 5, 150, 17};
    MapDialogRect(d, &units);
    EXPECT_EQ(units.left, e.left);
    // Adding the scaled width to the left edge is exact: 100 * bx / 4 is 25 * bx, a whole number,
    // so rounding cannot part the two sides.
    EXPECT_EQ(units.right, e.left + ctlimpl::muldiv(100, bx, 4));
    RECT client;
    GetClientRect(d, &client);
    // The template's size is that of the client area; caption and frame are added outside it.
    EXPECT_EQ(client.right, ctlimpl::muldiv(200, bx, 4));
    EXPECT_EQ(client.bottom, ctlimpl::muldiv(100, by, 8));
    // Placed in the owner's client area.
    POINT o{0, 0};
    ClientToScreen(owner, &o);
    RECT wr;
    GetWindowRect(d, &wr);
    // It is the window's outer edge, not its client area, that stands 10 units from the owner's
    // client origin.
    EXPECT_EQ(wr.left, o.x + ctlimpl::muldiv(10, bx, 4));

    // WM_INITDIALOG with the first tab stop and the caller's value; the default button.
    ASSERT_GE(DLGRECORDER::count(WM_INITDIALOG), 1);
    for (const DLGRECORD& r : DLGRECORDER::log())
        if (r.msg == WM_INITDIALOG) {
            // The label 100 comes first but has no WS_TABSTOP, so the edit is the control to be
            // named.
            EXPECT_EQ(reinterpret_cast<HWND>(r.wp), GetDlgItem(d, 101));
            EXPECT_EQ(r.lp, 0x1234);
        }
    // The low word is the default button's id, the high word the mark that there is one.
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), LRESULT(MAKELONG(1, DC_HASDEFID)));
    EXPECT_FALSE(IsWindowVisible(d)) << "the template had no WS_VISIBLE";
}

// A control class that keeps what each window's creation data held.
std::vector<std::string> seen_creation_data;
// Keeps the creation data as raw bytes, count included. The data starts with a two-byte count,
// lowest byte first, of the bytes after it: a count of 3 means 5 bytes are copied. A control
// without data gets a null pointer and is logged as "none".
LRESULT creation_data_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(l);
        const auto* p = static_cast<const BYTE*>(cs->lpCreateParams);
        seen_creation_data.push_back(
            p ? std::string(reinterpret_cast<const char*>(p), size_t(2 + (p[0] | (p[1] << 8)))) : "none");
    }
    return DefWindowProc(h, m, w, l);
}

TEST_F(DlgTest, CreationDataAndClassNamesReachTheControls) {
    WNDCLASS wc{};
    wc.lpfnWndProc = creation_data_proc;
    wc.lpszClassName = "XJ_TEST_CREATIONDATA";
    RegisterClass(&wc);
    HMODULE m = library("dialog CD rect 0 0 50 50\n"
                        "  control 7 XJ_TEST_CREATIONDATA \"x\" 1 1 10 10 data 1 2 0xFF\n"
                        "  control 8 xj_test_creationdata \"y\" 1 1 10 10\n"
                        "end\n");
    ASSERT_NE(m, nullptr);
    // The list outlives a test, so it is emptied before the dialogue creates its controls.
    seen_creation_data.clear();
    HWND d = dialog(m, "CD");
    ASSERT_NE(d, nullptr);
    EXPECT_NE(GetDlgItem(d, 8), nullptr) << "class names are found whatever their case";
    // Entries stand in template order. The length 5 is given because the text holds a zero byte,
    // at which a plain literal would end.
    EXPECT_EQ(seen_creation_data, (std::vector<std::string>{std::string("\x03\x00\x01\x02\xFF", 5), "none"}));
}

TEST_F(DlgTest, DamagedTemplatesAreRefusedWithoutHarm) {
    HMODULE m = library(layers_source);
    ASSERT_NE(m, nullptr);
    std::string bytes = resource_of(m, "LAYERS", RT_DIALOG);
    // Makes sure the loop below has a real template to cut; with an empty one it would pass
    // without trying anything.
    ASSERT_GT(bytes.size(), 100u);
    // Every truncation is refused (the last item's creation-data word is its last field).
    for (size_t n = 0; n < bytes.size(); ++n) {
        HWND d = create_dialog_from_bytes(m, bytes.data(), n, nullptr, DLGRECORDER::proc, 0);
        EXPECT_EQ(d, nullptr) << "truncated at " << n;
        // If a cut template did open, its window is removed so that it does not disturb the
        // lengths still to come.
        if (d) DestroyWindow(d);
    }
    // The same bytes at full length must open, which shows that the refusals above came from the
    // cutting alone.
    HWND whole = create_dialog_from_bytes(m, bytes.data(), bytes.size(), nullptr, DLGRECORDER::proc, 0);
    EXPECT_NE(whole, nullptr);
    DestroyWindow(whole);

    // The extended form is not read; a control class that does not exist fails the dialogue, unless
    // DS_NOFAILCREATE lets it go on without that control.
    std::string ex = bytes;
    // A first word of 1 followed by 0xFFFF is the mark by which the extended template is told from
    // the plain one.
    ex[0] = 1, ex[1] = 0, ex[2] = char(0xFF), ex[3] = char(0xFF);
    EXPECT_EQ(create_dialog_from_bytes(m, ex.data(), ex.size(), nullptr, DLGRECORDER::proc, 0), nullptr);
    HMODULE m2 = library("dialog BAD rect 0 0 50 50\n control 5 NOSUCHCLASS \"\" 0 0 5 5\n end\n"
                         "dialog TOLERANT style WS_POPUP | DS_NOFAILCREATE rect 0 0 50 50\n"
                         " control 5 NOSUCHCLASS \"\" 0 0 5 5\n control 6 STATIC \"s\" 0 0 5 5\n end\n");
    EXPECT_EQ(dialog(m2, "BAD"), nullptr);
    HWND t = dialog(m2, "TOLERANT");
    ASSERT_NE(t, nullptr);
    // Only the control of the unknown class is left out; the one after it is still made.
    EXPECT_EQ(GetDlgItem(t, 5), nullptr);
    EXPECT_NE(GetDlgItem(t, 6), nullptr);
    EXPECT_EQ(dialog(m2, "NOSUCHDIALOG"), nullptr);

    // Sizes no dialogue has (a damaged size field) are refused before anything that big
    // is made; the largest real dialogues are far inside the limit.
    HMODULE m3 = library(std::string("dialog HUGE rect 0 0 30000 30000 end\n"
                                     "dialog MANY rect 0 0 100 100\n") +
                         [] {
                             std::string items;
                             // MANY is small itself: its size lies in 40 controls of 3000 by 3000
                             // units, so a check of the dialogue's own rectangle alone would let
                             // it through.
                             for (int i = 0; i < 40; ++i)
                                 items +=
                                     " control " + std::to_string(100 + i) + " STATIC \"\" 0 0 3000 3000\n";
                             return items;
                         }() +
                         "end\n"
                         "dialog LARGE rect 0 0 1000 600\n control 5 STATIC \"s\" 0 0 1000 600\n end\n");
    ASSERT_NE(m3, nullptr);
    for (const char* name : {"HUGE", "MANY"}) {
        // Cleared first, so the code read afterwards must come from this attempt and not from an
        // earlier failure.
        SetLastError(0);
        EXPECT_EQ(dialog(m3, name), nullptr) << name;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << name;
    }
    EXPECT_NE(dialog(m3, "LARGE"), nullptr);
}

TEST_F(DlgTest, TheProceduresAnswerGoesOutThroughDwlpMsgResult) {
    HMODULE m = library(layers_source);
    HWND d = dialog(m, "LAYERS");
    ASSERT_NE(d, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // When the hook returns true, r is the dialogue procedure's answer; false leaves the message
    // to the usual handling.
    DLGRECORDER::hook() = [red](HWND dlg, UINT msg, WPARAM, LPARAM, INT_PTR& r) {
        if (msg == WM_USER + 7) {
            // For an ordinary message TRUE says only that it was handled, and the value for the
            // sender is read from DWLP_MSGRESULT. Without this line the sender would not get 42.
            SetWindowLongPtr(dlg, DWLP_MSGRESULT, 42);
            r = TRUE;
            return true;
        }
        if (msg == WM_CTLCOLORSTATIC) { // these answer with the value itself
            r = reinterpret_cast<INT_PTR>(red);
            return true;
        }
        return false;
    };
    EXPECT_EQ(SendMessage(d, WM_USER + 7, 0, 0), 42);
    EXPECT_EQ(SendMessage(d, WM_USER + 8, 0, 0), 0) << "not handled: the default procedure's answer";
    HDC hdc = GetDC(d);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessage(d, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), 0)),
              red);
    ReleaseDC(d, hdc);
    // The answer is honoured: the label paints itself on the parent's brush.
    ShowWindow(d, SW_SHOW);
    HWND label = GetDlgItem(d, 100);
    // Paints the label now; otherwise the pixel could be read before the brush was used.
    UpdateWindow(label);
    HDC lc = GetDC(label);
    RECT rc;
    GetClientRect(label, &rc);
    // The bottom right corner lies away from the label's text, which starts at the left, so the
    // background shows there.
    EXPECT_EQ(GetPixel(lc, rc.right - 1, rc.bottom - 1), RGB(255, 0, 0));
    ReleaseDC(label, lc);
    // The hook goes before the brush: it holds the handle and would hand out a deleted brush at
    // the next paint.
    DLGRECORDER::hook() = nullptr;
    DeleteObject(red);
}

TEST_F(DlgTest, AModalDialogueDisablesItsOwnerUntilEndDialog) {
    HMODULE m = library(layers_source);
    HWND owner = top(100, 100, 300, 200, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    SetActiveWindow(owner);
    bool ownerDisabled = false;
    int idles = 0;
    // The owner gets WM_ENTERIDLE when the modal loop has run out of messages, so the dialogue is
    // up by then. The counter comes last in the condition and counts only those messages; Enter is
    // injected at the first one.
    RECORDER::hook() = [&](HWND h, UINT msg, WPARAM w, LPARAM, LRESULT&) {
        if (h == owner && msg == WM_ENTERIDLE && w == MSGF_DIALOGBOX && ++idles == 1) {
            ownerDisabled = !IsWindowEnabled(owner);
            platform_test::inject_keystroke(VK_RETURN);
        }
        return false;
    };
    DLGRECORDER::hook() = [](HWND dlg, UINT msg, WPARAM w, LPARAM, INT_PTR& r) {
        if (msg == WM_INITDIALOG) {
            // The focus goes to the first tab stop, the edit, where Enter presses the default
            // button OK and so leads to the IDOK branch below.
            r = TRUE; // the dialogue manager sets the focus
            return true;
        }
        if (msg == WM_COMMAND && LOWORD(w) == IDOK) {
            EndDialog(dlg, 77);
            r = TRUE;
            return true;
        }
        return false;
    };
    // The call does not return before EndDialog, so both hooks must be in place beforehand and the
    // key must come from inside the loop.
    INT_PTR result = DialogBoxParam(m, "LAYERS", owner, DLGRECORDER::proc, 0);
    EXPECT_EQ(result, 77);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    std::vector<WPARAM> clicks;
    // The edit's notifications arrive as WM_COMMAND too; the high word picks out the button
    // clicks.
    for (WPARAM c : DLGRECORDER::commands())
        if (HIWORD(c) == BN_CLICKED) clicks.push_back(c);
    EXPECT_EQ(clicks, (std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED)}));
    // The dialogue is gone.
    for (const DLGRECORD& r : DLGRECORDER::log())
        EXPECT_FALSE(IsWindow(r.dlg));
    // Failure to open gives -1, which keeps it apart from the value passed to EndDialog.
    EXPECT_EQ(DialogBoxParam(m, "NOSUCH", owner, DLGRECORDER::proc, 0), -1);
}

TEST_F(DlgTest, SmallSetsOfDialogueItemHelpers) {
    HMODULE m = library(layers_source);
    HWND d = dialog(m, "LAYERS");
    ASSERT_NE(d, nullptr);
    // TRUE makes both calls treat the number as signed. Without it the same bits would be written
    // as 4294967254.
    SetDlgItemInt(d, 101, UINT(-42), TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ(int(GetDlgItemInt(d, 101, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    SetDlgItemText(d, 101, "12x");
    // A number followed by other text does not count as one, and only the flag tells this from a
    // real 0.
    GetDlgItemInt(d, 101, &ok, FALSE);
    EXPECT_FALSE(ok);
    CheckRadioButton(d, 200, 202, 201);
    EXPECT_EQ(IsDlgButtonChecked(d, 200), 0u);
    EXPECT_EQ(IsDlgButtonChecked(d, 201), 1u);
    CheckDlgButton(d, 300, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, 300), 1u);
    char buf[8];
    // buf has not been set before, so the empty string checked next must have been written by the
    // call, even though the control does not exist.
    EXPECT_EQ(GetDlgItemText(d, 999, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "");
}

} // namespace
