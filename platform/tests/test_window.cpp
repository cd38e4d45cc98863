// Window classes and objects: creation and destruction, longs, properties and atoms, subclassing, the
// default procedure and the relations between windows.
#include "platform/tests/winfixture.h"
#include "platform/winbase.h"
#include "platform/winerror.h"

namespace {

using MSGS = std::vector<UINT>;

TEST_F(WinTest, CreationSendsTheWin32SequenceAndClassesAreFoundWhateverTheCase) {
    HWND w = CreateWindowEx(0, test_class(), "Title", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr,
                            nullptr, nullptr);
    // The window is made directly and not through top(), so it is entered in the fixture's list by
    // hand.
    created_.push_back(w);
    ASSERT_TRUE(IsWindow(w));
    // The window is created without WS_VISIBLE, so no message about showing or activating it may
    // appear in the sequence.
    EXPECT_EQ(RECORDER::of(w),
              (MSGS{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    char buf[32];
    EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "Title");
    EXPECT_FALSE(IsWindowVisible(w));

    WNDCLASS wc{};
    // The class was registered in capitals; a lookup in lower case must still find it, together
    // with its procedure.
    EXPECT_TRUE(GetClassInfo(nullptr, "xj_test_0", &wc));
    EXPECT_EQ(wc.lpfnWndProc, &RECORDER::proc);
    WNDCLASS again{};
    again.lpfnWndProc = RECORDER::proc;
    again.lpszClassName = "XJ_TEST_0";
    EXPECT_EQ(RegisterClass(&again), 0) << "a class name is registered once";
    EXPECT_EQ(CreateWindowEx(0, "NOSUCHCLASS", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowEx(0, test_class(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr)
        << "a child needs a parent";
}

TEST_F(WinTest, CreateAnsweringMinusOneDestroysTheWindow) {
    // A hook that returns true settles the message with the value in r; returning false leaves it
    // to the usual handling. Here only WM_CREATE is answered, with the -1 that refuses creation.
    RECORDER::hook() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_CREATE) return false;
        r = -1;
        return true;
    };
    HWND w = CreateWindowEx(0, test_class(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(w, nullptr);
    ASSERT_FALSE(RECORDER::log().empty());
    // The caller gets null and never learns the handle, so it is taken from the first message
    // logged during creation.
    HWND made = RECORDER::log().front().hwnd;
    EXPECT_FALSE(IsWindow(made));
    auto seen = RECORDER::of(made, {WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    // A refused window still gets both destruction messages, so a procedure can release there what
    // it set up earlier.
    EXPECT_EQ(seen, (MSGS{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WinTest, WindowLongsStylesAndExtraBytes) {
    HWND p = top();
    HWND c = child(p, 5, 5, 50, 50, 1234);
    // For a child window the identifier is what creation passes in the place of a menu.
    EXPECT_EQ(GetWindowLong(c, GWL_ID), 1234);
    EXPECT_EQ(GetDlgCtrlID(c), 1234);
    EXPECT_EQ(GetDlgItem(p, 1234), c);
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtr(c, GWL_HWNDPARENT)), p);

    // A pointer kept in the extra bytes survives whole (they are pointer-sized here).
    int object = 0;
    // Offsets count bytes, so pointer-sized slots lie at 0, sizeof(LONG_PTR) and so on, and a slot
    // must fit entirely within the class's extra bytes.
    SetWindowLongPtr(c, 0, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtr(c, 0)), &object);
    EXPECT_EQ(GetWindowLongPtr(c, int(2 * sizeof(LONG_PTR))), 0) << "beyond the extra bytes";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    // Four extra bytes, as a 32-bit class gave, hold no pointer here: the store fails visibly.
    WNDCLASS small{};
    small.lpfnWndProc = DefWindowProc;
    small.cbWndExtra = 4;
    small.lpszClassName = "XJ_TEST_FOURBYTES";
    RegisterClass(&small);
    HWND f = CreateWindowEx(0, "XJ_TEST_FOURBYTES", "", WS_CHILD, 0, 0, 1, 1, p, nullptr, nullptr, nullptr);
    // The call answers the previous value, so a 0 may be an old 0 or a failure. Clearing the last
    // error first is what tells them apart.
    SetLastError(0);
    EXPECT_EQ(SetWindowLongPtr(f, 0, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    // Four bytes are enough for a LONG; the 0 here is the previous content, and the value reads
    // back below.
    EXPECT_EQ(SetWindowLong(f, 0, 1234), 0);
    EXPECT_EQ(GetWindowLong(f, 0), 1234);
    SetWindowLongPtr(c, GWLP_USERDATA, 77);
    EXPECT_EQ(GetWindowLongPtr(c, GWLP_USERDATA), 77);

    // Styles changed after creation notify and take effect.
    RECORDER::log().clear();
    // The answer is the style before the change, so WS_DISABLED must not be in it yet.
    LONG old = SetWindowLong(c, GWL_STYLE, GetWindowLong(c, GWL_STYLE) | LONG(WS_DISABLED));
    EXPECT_FALSE(old & LONG(WS_DISABLED));
    EXPECT_FALSE(IsWindowEnabled(c));
    EXPECT_EQ(RECORDER::of(c, {WM_STYLECHANGING, WM_STYLECHANGED}),
              (MSGS{WM_STYLECHANGING, WM_STYLECHANGED}));
    RECT before, after;
    GetClientRect(c, &before);
    SetWindowLong(c, GWL_EXSTYLE, LONG(WS_EX_CLIENTEDGE));
    GetClientRect(c, &after);
    EXPECT_EQ(after.right, before.right - 4) << "the client edge takes two pixels on each side";

    // The owner of a top-level window is its GWL_HWNDPARENT.
    HWND popup = top(0, 0, 20, 20, WS_POPUP);
    // For a top-level window this index sets the owner; it does not turn the popup into a child.
    SetWindowLongPtr(popup, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(p));
    EXPECT_EQ(GetWindow(popup, GW_OWNER), p);
}

TEST_F(WinTest, PropertiesAtomsAndRegisteredMessages) {
    HWND w = top();
    ATOM a = GlobalAddAtom("XJ_THISPTR");
    // Atoms made from strings start at 0xC000; smaller numbers are integer atoms.
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(GlobalAddAtom("xj_thisptr"), a);
    EXPECT_EQ(GlobalFindAtom("Xj_ThisPtr"), a);
    int obj = 0;
    EXPECT_TRUE(SetProp(w, "XJ_THISPTR", &obj));
    // Properties are kept by atom, so one set by name can be read by atom and the reverse, and
    // names match without regard to case.
    EXPECT_EQ(GetProp(w, MAKEINTATOM(a)), &obj);
    EXPECT_EQ(GetProp(w, "other"), nullptr);
    EXPECT_EQ(RemoveProp(w, "xj_thisptr"), &obj);
    EXPECT_EQ(GetProp(w, "XJ_THISPTR"), nullptr);
    // The atom names the property as its name does.
    EXPECT_TRUE(SetProp(w, MAKEINTATOM(a), &obj));
    EXPECT_EQ(GetProp(w, "xj_thisptr"), &obj);
    EXPECT_EQ(RemoveProp(w, MAKEINTATOM(a)), &obj);
    EXPECT_FALSE(SetProp(w, MAKEINTATOM(0xFFF0), &obj)) << "an atom that does not exist";
    // Atoms are counted: the name was added twice above, so it disappears only with the second
    // delete.
    GlobalDeleteAtom(a);
    GlobalDeleteAtom(a);
    EXPECT_EQ(GlobalFindAtom("XJ_THISPTR"), 0);

    UINT m = RegisterWindowMessage("MaldrinLibraryUpdateMessage");
    // Registered messages lie from 0xC000 upward, clear of the WM_USER and WM_APP ranges.
    EXPECT_GE(m, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("MALDRINLIBRARYUPDATEMESSAGE"), m);
    EXPECT_NE(RegisterWindowMessage("SomethingElse"), m);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

// Shared by the subclass and the recorder's hook, which add 'S' and 'O' so that the order of the
// letters shows who ran first. It is a global because a window procedure is a plain function and
// cannot capture.
std::vector<std::pair<char, UINT>> subclass_seen;
WNDPROC original = nullptr;
// Notes WM_CHAR and hands every message on. Without the call through original, the window's own
// procedure would see nothing while the subclass is in place.
LRESULT subclass_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CHAR) subclass_seen.emplace_back('S', m);
    return CallWindowProc(original, h, m, w, l);
}

TEST_F(WinTest, ASubclassSeesEachMessageBeforeTheOriginalProcedure) {
    HWND w = top();
    // Keystrokes go to the window with the focus.
    SetFocus(w);
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass_proc)));
    EXPECT_EQ(original, &RECORDER::proc);
    subclass_seen.clear();
    // Returning false only observes the message, and the window goes on handling it as usual.
    RECORDER::hook() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_CHAR) subclass_seen.emplace_back('O', m);
        return false;
    };
    platform_test::inject_keystroke('Q', false, "q");
    platform_test::pump_messages();
    ASSERT_EQ(subclass_seen.size(), 2u);
    EXPECT_EQ(subclass_seen[0].first, 'S');
    EXPECT_EQ(subclass_seen[1].first, 'O');
    // Put back, the window works with its own procedure again.
    SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    subclass_seen.clear();
    platform_test::inject_keystroke('Q', false, "q");
    platform_test::pump_messages();
    // Only the hook's 'O' is left, which shows that the subclass is out of the chain.
    EXPECT_EQ(subclass_seen.size(), 1u);
    EXPECT_EQ(SetWindowLongPtr(w, GWLP_WNDPROC, 0), 0) << "a null procedure is refused";
}

TEST_F(WinTest, DefaultProcedurePassesSetCursorHelpAndWheelToTheParent) {
    HWND p = top();
    HWND c = child(p, 0, 0, 50, 50, 7);
    // WM_SETCURSOR: the parent is asked first; its TRUE ends the matter.
    RECORDER::hook() = [p](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (h == p && m == WM_SETCURSOR) {
            r = TRUE;
            return true;
        }
        return false;
    };
    EXPECT_EQ(SendMessage(c, WM_SETCURSOR, reinterpret_cast<WPARAM>(c), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    const LOGGED* up = RECORDER::last(p, WM_SETCURSOR);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(up->wp), c) << "wParam keeps the window under the pointer";

    // F1 becomes WM_HELP, which climbs to the parent with the child's identifier.
    RECORDER::hook() = nullptr;
    SetFocus(c);
    platform_test::inject_keystroke(VK_F1);
    platform_test::pump_messages();
    EXPECT_NE(RECORDER::last(p, WM_HELP), nullptr);

    // The high word is the wheel distance, and 120 is one notch.
    SendMessage(c, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_NE(RECORDER::last(p, WM_MOUSEWHEEL), nullptr);
    // The parent gives no answer of its own here, so the default result for a press in the client
    // area, MA_ACTIVATE, comes back.
    EXPECT_EQ(
        SendMessage(c, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(p), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
        MA_ACTIVATE);
    EXPECT_NE(RECORDER::last(p, WM_MOUSEACTIVATE), nullptr) << "the parent is asked first";
}

TEST_F(WinTest, HelpInformationNamesTheChild) {
    HWND p = top();
    HWND c = child(p, 0, 0, 50, 50, 42);
    // The start values differ from the expected ones, so a WM_HELP that never arrives makes the
    // checks fail.
    int ctrl = -1;
    HANDLE item = nullptr;
    // The structure behind lParam is good only while the message is being handled, so its fields
    // are copied out here.
    RECORDER::hook() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT& r) {
        if (h != p || m != WM_HELP) return false;
        auto* hi = reinterpret_cast<HELPINFO*>(l);
        ctrl = hi->iCtrlId;
        item = hi->hItemHandle;
        r = TRUE;
        return true;
    };
    SetFocus(c);
    platform_test::inject_keystroke(VK_F1);
    platform_test::pump_messages();
    EXPECT_EQ(ctrl, 42);
    EXPECT_EQ(item, c);
}

TEST_F(WinTest, CloseTextAndEraseByDefault) {
    HWND w = top();
    EXPECT_TRUE(SetWindowText(w, "New text"));
    EXPECT_EQ(GetWindowTextLength(w), 8);
    char small[4];
    // The buffer size includes the terminator, so 4 bytes take 3 characters of the text.
    EXPECT_EQ(GetWindowText(w, small, sizeof small), 3) << "cut to the buffer";
    EXPECT_STREQ(small, "New");
    // Nothing in the test answers WM_CLOSE, so the default procedure destroys the window.
    SendMessage(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WinTest, DestructionOrderAndWhatOutlivesIt) {
    HWND p = top();
    HWND c = child(p, 0, 0, 10, 10);
    HWND owned =
        CreateWindowEx(0, test_class(), "owned", WS_POPUP, 0, 0, 10, 10, p, nullptr, nullptr, nullptr);
    // These stay in the queue while their windows are destroyed, to show below that they are never
    // delivered.
    PostMessage(p, WM_USER + 1, 0, 0);
    PostMessage(c, WM_USER + 2, 0, 0);
    RECORDER::log().clear();
    EXPECT_TRUE(DestroyWindow(p));
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(c));
    EXPECT_FALSE(IsWindow(owned)) << "owned windows go with their owner";
    std::vector<std::pair<HWND, UINT>> order;
    for (const LOGGED& e : RECORDER::log())
        if (e.msg == WM_DESTROY || e.msg == WM_NCDESTROY) order.emplace_back(e.hwnd, e.msg);
    // An owned window is finished completely before its owner begins. Within the tree WM_DESTROY
    // goes from parent to child, when the children still exist, and WM_NCDESTROY from child to
    // parent, so the parent's is the last message.
    std::vector<std::pair<HWND, UINT>> expected = {{owned, WM_DESTROY}, {owned, WM_NCDESTROY},
                                                   {p, WM_DESTROY},     {c, WM_DESTROY},
                                                   {c, WM_NCDESTROY},   {p, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    // Messages still queued for them are dropped, and the handles stay dead.
    RECORDER::log().clear();
    platform_test::pump_messages();
    EXPECT_TRUE(RECORDER::of(p).empty());
    EXPECT_FALSE(PostMessage(p, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(p, WM_USER, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(p));
    // A new handle that equalled the old one would let code still holding p act on a different
    // window.
    HWND next = top();
    EXPECT_NE(next, p) << "handles are not reused";
}

TEST_F(WinTest, AWindowMayDestroyItselfInsideItsProcedure) {
    HWND w = top();
    RECORDER::hook() = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_USER) return false;
        // The handle is dead from here on, while its procedure is still running; the result set
        // afterwards must nevertheless reach the sender.
        DestroyWindow(h);
        r = 5;
        return true;
    };
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 5);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WinTest, RelationsBetweenWindows) {
    HWND p = top();
    HWND a = child(p, 0, 0, 10, 10, 1);
    HWND b = child(p, 20, 0, 10, 10, 2);
    // This is a child of a, not of p, so it tells calls that look at direct children apart from
    // those that search the whole tree.
    HWND gc = child(a, 0, 0, 5, 5, 3);
    EXPECT_EQ(GetParent(a), p);
    EXPECT_EQ(GetWindow(p, GW_CHILD), a) << "children keep their creation order";
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_TRUE(IsChild(p, gc));
    EXPECT_FALSE(IsChild(b, gc));
    EXPECT_EQ(GetAncestor(gc, GA_ROOT), p);
    std::vector<HWND> seen;
    EnumChildWindows(
        p,
        [](HWND h, LPARAM l) {
            // The callback cannot capture, so the list arrives through the LPARAM; returning TRUE
            // keeps the enumeration going.
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    // The walk goes down before it goes on: the grandchild comes right after its parent a and
    // before a's sibling b.
    EXPECT_EQ(seen, (std::vector<HWND>{a, gc, b}));
    // The title is unusual so that the search by class and title cannot match another window of
    // the same class.
    SetWindowText(p, "unique title 17");
    EXPECT_EQ(FindWindow(test_class(), "unique title 17"), p);
    EXPECT_EQ(FindWindow(nullptr, "no such title"), nullptr);
    // Moving a child to another parent.
    HWND q = top(300, 300);
    // SetParent answers the former parent. The old sibling chain must close as well, leaving a
    // with no next window.
    EXPECT_EQ(SetParent(b, q), p);
    EXPECT_EQ(GetParent(b), q);
    EXPECT_EQ(GetWindow(p, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), nullptr);
}

} // namespace
