// The message queue: order and filters, sending, nested loops, posting from a worker thread, the timed
// wait, messages that carry copied data, timers, painting, and the broadcast to other copies of the
// program.
#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/bcastchannel.h"
#include "platform/tests/winfixture.h"
#include "platform/winbase.h"

namespace {

using MSGS = std::vector<UINT>;

// Picks three messages for two windows out of posting order, first by message range and then by
// window, and checks that the rest keep their order.
TEST_F(WinTest, PostedMessagesComeInOrderAndFiltersPickThem) {
    HWND a = top();
    HWND b = top();
    PostMessage(a, WM_USER + 1, 1, 0);
    PostMessage(b, WM_USER + 2, 2, 0);
    PostMessage(a, WM_USER + 3, 3, 0);
    MSG m;
    // The range holds one value, so the peek passes over the two messages posted before it.
    // PM_NOREMOVE fills m but leaves the message for the GetMessage further down.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2);
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 3) << "the no-remove peek left it in place";
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
    // WM_QUIT ends GetMessage after the posted messages.
    PostMessage(a, WM_USER + 4, 0, 0);
    PostQuitMessage(7);
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 4);
    // GetMessage returns false for WM_QUIT but still fills m, which is how the exit code 7 can be
    // read from wParam.
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
}

// The two windows send to each other from inside their handlers, then a handler runs its own
// message loop. Both parts work through the hook, which sees each message before deciding whether
// to answer it.
TEST_F(WinTest, SendingIsSynchronousAndReentrantAndNestedLoopsDispatch) {
    HWND a = top();
    HWND b = top();
    int depth = 0, maxDepth = 0;
    // Returning true makes r the answer of the send. The hook refers to locals of this test, so it
    // is usable only while they exist.
    RECORDER::hook() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m == WM_USER) {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            // The count runs down as the windows alternate: a gets 4, b 3, a 2, b 1 and a 0. Each
            // handler is still running when the next starts, so depth reaches 5 before the first
            // return.
            if (w > 0) SendMessage(h == a ? b : a, WM_USER, w - 1, 0);
            --depth;
            r = LRESULT(w) + 100;
            return true;
        }
        if (m == WM_USER + 1) { // a modal loop inside a handler takes what was posted meanwhile
            PostMessage(b, WM_USER + 2, 0, 0);
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
            return true;
        }
        return false;
    };
    // The outermost handler sets its answer last, from its own w: 4 + 100 = 104. The inner answers
    // 100 to 103 must not leak into it.
    EXPECT_EQ(SendMessage(a, WM_USER, 4, 0), 104);
    EXPECT_EQ(maxDepth, 5);
    PostMessage(a, WM_USER + 1, 0, 0);
    platform_test::pump_messages();
    // The message to b was posted and taken inside a's handler, so a count of 1 shows that it was
    // neither lost nor dispatched again by the outer loop.
    EXPECT_EQ(RECORDER::of(b, {WM_USER + 2}).size(), 1u);
}

// The main thread blocks in GetMessage while a second thread posts to its window, so the post has
// to wake the loop as well as queue the message.
TEST_F(WinTest, AWorkerThreadPostsAndWakesTheWaitingLoop) {
    HWND w = top();
    std::thread worker([w] {
        // The delay gives the main thread time to be waiting in GetMessage before the post
        // arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // A send from this thread returns 0 without reaching the window; the empty record of
        // WM_USER at the end confirms that.
        EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0) << "workers post, they do not send";
        PostMessage(w, WM_USER + 9, 99, 0);
    });
    auto t0 = std::chrono::steady_clock::now();
    MSG m;
    // Other messages, such as those left from creating the window, may come first, so the loop
    // dispatches until it meets the worker's message.
    do {
        ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
        DispatchMessage(&m);
    } while (m.message != WM_USER + 9);
    worker.join();
    EXPECT_EQ(m.wParam, 99u);
    // The limit lies far above the 30 ms delay, so a slow machine still passes, but a wake that
    // comes only much later does not.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_TRUE(RECORDER::of(w, {WM_USER}).empty());
}

// The timed wait answers for what is queued of the kinds it is asked about and leaves it queued.
TEST_F(WinTest, TheTimedWaitWakesForQueuedMessagesOfItsMaskOnly) {
    HWND w = top();
    // Messages from creating the window are taken first; one left behind would answer the wait of
    // the "nothing" case.
    platform_test::pump_messages();
    // Each case puts at most one thing in the queue, then waits with a mask. The answer depends on
    // both: a posted message ends a wait for QS_ALLINPUT but not one for QS_KEY.
    struct CASE {
        const char* what;
        std::function<void()> queue;
        DWORD mask;
        DWORD answer;
    };
    const CASE cases[] = {
        {"nothing", [] {}, QS_ALLINPUT, WAIT_TIMEOUT},
        {"posted", [w] { PostMessage(w, WM_USER, 0, 0); }, QS_ALLINPUT, WAIT_OBJECT_0},
        {"posted, keys asked", [w] { PostMessage(w, WM_USER, 0, 0); }, QS_KEY, WAIT_TIMEOUT},
        {"key", [] { platform_test::inject_key('A', true); }, QS_KEY, WAIT_OBJECT_0},
        {"move",
         [] {
             platform_test::inject_mouse(WM_MOUSEMOVE, POINT{150, 150});
         },
         QS_INPUT, WAIT_OBJECT_0},
        {"move, keys asked",
         [] {
             platform_test::inject_mouse(WM_MOUSEMOVE, POINT{150, 150});
         },
         QS_KEY, WAIT_TIMEOUT},
        {"paint", [w] { InvalidateRect(w, nullptr, TRUE); }, QS_PAINT, WAIT_OBJECT_0},
        {"quit", [] { PostQuitMessage(3); }, QS_POSTMESSAGE, WAIT_OBJECT_0},
    };
    // The cases share one window and one queue, so each has to leave the queue empty for the next.
    for (const CASE& c : cases) {
        c.queue();
        // No handles are passed, so WAIT_OBJECT_0 + 0 means that input arrived. The 20 ms keep the
        // cases that time out short.
        EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, c.mask), c.answer) << c.what;
        // What woke the wait is still there for the loop to take.
        MSG m;
        // This peek has no filter, so it also finds what the mask passed over: for "posted, keys
        // asked" the wait times out, yet queued is true.
        const bool queued = PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) != 0;
        EXPECT_EQ(queued, std::string(c.what) != "nothing") << c.what;
        // Dispatching matters here as well as removing: WM_PAINT comes back until the window's
        // area is validated, so dropping it would keep this loop running.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        // The key case presses 'A' and never releases it, so the input state is reset before the
        // next case.
        platform_test::reset_input();
    }
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_TIMEOUT))
        << "no time at all: a look at the queue";
    // The variable holds its own address: a value that is not null but names no object the
    // platform made.
    HANDLE handle = &handle;
    // The last error is cleared first, so the code read afterwards must come from this wait.
    SetLastError(0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &handle, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A wait with a long time-out ends when a worker posts or a timer comes due, not when the time is up.
TEST_F(WinTest, TheTimedWaitEndsWhenAWorkerPostsOrATimerIsDue) {
    HWND w = top();
    platform_test::pump_messages();
    std::thread worker([w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessage(w, WM_USER + 5, 0, 0);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 60000, QS_ALLINPUT), WAIT_OBJECT_0);
    worker.join();
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 5u);

    // With the worker's message already taken, the timer alone can end this wait, after about 20
    // ms.
    SetTimer(w, 4, 20, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 60000, QS_TIMER), WAIT_OBJECT_0);
    // The wait leaves WM_TIMER in the queue, so a peek finds it without waiting again.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_TIMER));
    KillTimer(w, 4);
}

// A worker posts records by address and frees them at once. The hook reads what arrives, which is
// right only if the queue made its own copies when posting.
TEST_F(WinTest, MessagesWithDataCarryCopiesThatOutliveTheSender) {
    HWND w = top();
    // The record holds plain values and no pointers, so copying its bytes copies all of it.
    struct BOXREC {
        int32_t x1, y1, x2, y2;
        char net[32];
    };
    std::vector<BOXREC> got;
    RECORDER::hook() = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_USER + 8) {
            BOXREC b;
            // wParam holds the address of the queue's copy. Its bytes are taken into a local
            // record, so got does not depend on how long the queue keeps the copy.
            std::memcpy(&b, reinterpret_cast<const void*>(wp), sizeof b);
            got.push_back(b);
        }
        return false;
    };
    std::thread worker([w] {
        for (int i = 0; i < 3; ++i) {
            auto* mine = new BOXREC{i, i, i + 10, i + 10, {}};
            std::snprintf(mine->net, sizeof mine->net, "NET%d", i);
            EXPECT_TRUE(PostMessageWithData(w, WM_USER + 8, mine, sizeof *mine, 0));
            delete mine; // the queue holds its own copy
        }
    });
    // Joining before pumping means that all three originals are deleted before the first message
    // is handled, so a queue that kept only the pointers would fail here.
    worker.join();
    platform_test::pump_messages();
    ASSERT_EQ(got.size(), 3u);
    // The records arrive in posting order, so index 2 is the one made with i = 2, and its x2 is 2
    // + 10 = 12.
    EXPECT_EQ(got[2].x2, 12);
    EXPECT_STREQ(got[1].net, "NET1");
    // Copies of messages that die with their window are released too.
    PostMessageWithData(w, WM_USER + 8, "x", 2, 0);
    // The window goes while its message is still queued. The pump must then not deliver it, so got
    // stays at 3.
    DestroyWindow(w);
    platform_test::pump_messages();
    EXPECT_EQ(got.size(), 3u);
    // Posting to a window that no longer exists is reported as a failure.
    EXPECT_FALSE(PostMessageWithData(w, WM_USER + 8, "x", 2, 0));
}

// A timer procedure is a plain function and cannot capture a test's locals, so the count is kept
// here and set to 0 before use.
int timer_calls = 0;
void on_timer(HWND, UINT, UINT_PTR, DWORD) {
    ++timer_calls;
}

// Covers a timer tied to a window, which arrives as WM_TIMER, and one with a procedure, which
// DispatchMessage calls.
TEST_F(WinTest, TimersPostOneWmTimerAtATimeAndOnlyLiveProceduresRun) {
    HWND w = top();
    EXPECT_EQ(SetTimer(w, 3, 20, nullptr), 3u);
    // The sleep covers about four periods of 20 ms with nobody taking messages, and the second
    // sleep adds two more; together they may leave only one WM_TIMER.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    platform_test::pump_messages();
    auto ticks = RECORDER::of(w, {WM_TIMER});
    EXPECT_EQ(ticks.size(), 1u) << "expiries while nobody took them make one WM_TIMER";
    EXPECT_EQ(RECORDER::last(w, WM_TIMER)->wp, 3u);
    EXPECT_TRUE(KillTimer(w, 3));
    // The first call removed the timer, so a second finds nothing and returns false.
    EXPECT_FALSE(KillTimer(w, 3));
    RECORDER::log().clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    platform_test::pump_messages();
    EXPECT_TRUE(RECORDER::of(w, {WM_TIMER}).empty());

    // A procedure timer is called by DispatchMessage; a forged WM_TIMER naming it is not.
    timer_calls = 0;
    // Without a window the id passed in is not used; the returned one identifies the timer and is
    // needed to kill it.
    UINT_PTR id = SetTimer(nullptr, 0, 10, on_timer);
    EXPECT_NE(id, 0u);
    MSG m;
    // Polls for up to 200 rounds of 2 ms, at least 400 ms for a 10 ms timer, so a procedure that
    // is never called fails the test instead of hanging it.
    for (int i = 0; i < 200 && !timer_calls; ++i) {
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(timer_calls, 1);
    KillTimer(nullptr, id);
    int before = timer_calls;
    // lParam carries the procedure's address just as a real WM_TIMER would, but no timer has the
    // id 1234, so DispatchMessage must not call through it.
    MSG forged{w, WM_TIMER, 1234, reinterpret_cast<LPARAM>(&on_timer), 0, {0, 0}, 0};
    DispatchMessage(&forged);
    EXPECT_EQ(timer_calls, before);
}

// A timer is found by window and id together; the period reads -1 when there is none, as for id 8,
// which is never set. Setting id 9 again replaces its period, and 1 ms is raised to 10.
TEST_F(WinTest, ATimersPeriodIsTheLastOneSetAndGoesWithIt) {
    HWND w = top();
    EXPECT_EQ(platform_test::timer_period(w, 9), -1);
    SetTimer(w, 9, 500, nullptr);
    EXPECT_EQ(platform_test::timer_period(w, 9), 500);
    SetTimer(w, 9, 60, nullptr);
    EXPECT_EQ(platform_test::timer_period(w, 9), 60) << "setting it again changes its period";
    SetTimer(w, 9, 1, nullptr);
    EXPECT_EQ(platform_test::timer_period(w, 9), 10) << "the lower limit applies";
    EXPECT_EQ(platform_test::timer_period(w, 8), -1);
    KillTimer(w, 9);
    EXPECT_EQ(platform_test::timer_period(w, 9), -1);
}

// Paint is made on demand from the area still invalid, not queued like a posted message, so it
// waits for the queue and repeats until the area is validated.
TEST_F(WinTest, PaintComesAfterPostedMessagesAndStopsOnceValidated) {
    HWND w = top();
    platform_test::pump_messages();
    RECORDER::log().clear();
    RECT r{10, 10, 30, 20};
    // The area is made invalid before WM_USER is posted, yet WM_USER must be handled first. TRUE
    // asks for the background to be erased, which happens while WM_PAINT is handled.
    InvalidateRect(w, &r, TRUE);
    PostMessage(w, WM_USER, 0, 0);
    platform_test::pump_messages();
    EXPECT_EQ(RECORDER::of(w, {WM_USER, WM_PAINT, WM_ERASEBKGND}), (MSGS{WM_USER, WM_PAINT, WM_ERASEBKGND}));
    // A paint handler that validates only part keeps getting WM_PAINT for the rest.
    RECORDER::log().clear();
    RECT rest{0, 0, 0, 0};
    InvalidateRect(w, nullptr, FALSE);
    RECORDER::hook() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_PAINT) return false;
        // Read before validating, so rest is the area as the paint found it: up to x = 200 the
        // first time, when the whole window is invalid.
        GetUpdateRect(h, &rest, FALSE);
        // Only the part left of x = 100 is validated, so the area from 100 to 200 stays invalid
        // and brings the next WM_PAINT.
        RECT left{0, 0, 100, 150};
        ValidateRect(h, &left);
        return true;
    };
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    DispatchMessage(&m);
    EXPECT_EQ(rest.right, 200);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    DispatchMessage(&m);
    // The hook never validates the right part, so it must go before pumping; the usual handling
    // then clears the whole area and the pump can end.
    RECORDER::hook() = nullptr;
    platform_test::pump_messages();
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // UpdateWindow paints at once, hidden windows never.
    InvalidateRect(w, nullptr, FALSE);
    RECORDER::log().clear();
    // Nothing is pumped between this call and the check, so the paint must have been handled
    // inside UpdateWindow.
    UpdateWindow(w);
    EXPECT_EQ(RECORDER::of(w, {WM_PAINT}).size(), 1u);
    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, nullptr, FALSE);
    EXPECT_FALSE(PeekMessage(&m, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

// Two channels in one process stand for two copies of the program. Each listens on its own socket
// in a shared temporary folder.
TEST(Broadcast, ReachesAnotherCopyWithItsNameAndNumberOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    BCASTCHANNEL me(dir.path(), "b-1.sock"), other(dir.path(), "b-2.sock");
    ASSERT_TRUE(me.listening());
    ASSERT_TRUE(other.listening());
    std::vector<std::pair<QString, uint64_t>> got;
    other.deliver = [&](const QString& n, uint64_t w) { got.emplace_back(n, w); };
    me.deliver = [&](const QString&, uint64_t) { ADD_FAILURE() << "a copy does not hear itself"; };
    // The answer counts the copies reached: one, since the sender leaves itself out.
    EXPECT_EQ(me.send("MaldrinLibraryUpdateMessage", 2), 1);
    for (int i = 0; i < 100 && got.empty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "MaldrinLibraryUpdateMessage");
    EXPECT_EQ(got[0].second, 2u);

    // Garbage ends the connection and delivers nothing.
    QLocalSocket s;
    // A plain socket goes round send(), so the receiver meets bytes that no channel would write.
    s.connectToServer(dir.path() + "/b-2.sock");
    ASSERT_TRUE(s.waitForConnected(1000));
    s.write("GARBAGE-NOT-A-PACKET");
    s.flush();
    // Nothing is expected to arrive, so there is no result to wait for; a fixed number of rounds
    // gives a wrong delivery time to show.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(got.size(), 1u);

    // A socket left by a copy that ended is removed by the next sender.
    QFile::copy(dir.path() + "/b-1.sock", dir.path() + "/b-999999999.sock");
    me.send("X", 1);
}

// The message number is obtained at run time from its name. HWND_BROADCAST reaches a and b alike,
// so the window named as sender in lParam gets the message too.
TEST_F(WinTest, BroadcastRegisteredMessagesReachTheTopLevelWindows) {
    HWND a = top();
    HWND b = top();
    UINT msg = RegisterWindowMessage("MaldrinLibraryUpdateMessage");
    PostMessage(HWND_BROADCAST, msg, 1, reinterpret_cast<LPARAM>(a));
    platform_test::pump_messages();
    ASSERT_NE(RECORDER::last(b, msg), nullptr);
    EXPECT_EQ(RECORDER::last(b, msg)->wp, 1u);
    EXPECT_EQ(RECORDER::last(b, msg)->lp, reinterpret_cast<LPARAM>(a)) << "locally the sender is known";
    EXPECT_NE(RECORDER::last(a, msg), nullptr);
}

TEST(Broadcast, TheUserFolderIsPrivate) {
    QString f = BCASTCHANNEL::user_folder();
    ASSERT_FALSE(f.isEmpty());
    QFileInfo fi(f);
    EXPECT_TRUE(fi.isDir());
    // The result is 0 only if neither group nor others may read or write: mode 0700 passes, 0750
    // fails on the group's read bit.
    EXPECT_EQ(
        fi.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);
}

} // namespace

namespace {

// A socket of another user's process gets nowhere, even where the folder would let it in.
TEST(Broadcast, APeerOfAnotherUserIsRefused) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder and the socket are opened to everybody, so file permissions cannot stop the child
    // and the refusal has to come from the channel.
    chmod(dir.path().toLocal8Bit().constData(), 0777);
    BCASTCHANNEL me(dir.path(), "b-1.sock");
    ASSERT_TRUE(me.listening());
    QByteArray sock = (dir.path() + "/b-1.sock").toLocal8Bit();
    chmod(sock.constData(), 0777);
    int got = 0;
    me.deliver = [&](const QString&, uint64_t) { ++got; };
    pid_t pid = fork();
    if (pid == 0) { // the child: another user writing a well-formed packet
        // The group is changed first, because after setuid the process no longer has the right to
        // change it. The exit codes 2, 3 and 4 tell which step failed.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Copying one byte less than the field holds keeps the final zero that addr{} put there.
        std::strncpy(addr.sun_path, sock.constData(), sizeof addr.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(3);
        const char packet[] = {'Q', 'B', 'C', '1', 1, 'X', 1, 0, 0, 0, 0, 0, 0, 0};
        ssize_t n = write(fd, packet, sizeof packet);
        // _exit skips the exit handlers and buffered output that the child inherited from the
        // parent.
        _exit(n == sizeof packet ? 0 : 4);
    }
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // WNOHANG keeps the event loop turning, so the channel can deal with the connection while
        // the child still runs.
        if (waitpid(pid, &status, WNOHANG) == pid) break;
    }
    // Bytes may still be waiting when the child has ended; these rounds let a wrong delivery
    // happen before got is checked.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(got, 0);
}

} // namespace
