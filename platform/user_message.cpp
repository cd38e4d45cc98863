// Sending and posting, the program's own message queue and its pump of Qt's event loop.
//
// GetMessage and PeekMessage take, in Win32's order: posted messages, WM_QUIT, input (pointer and
// keys, turned into window messages only now), WM_PAINT for windows with an update region, and
// WM_TIMER for timers that are due. While the queue is empty they run Qt's event loop, which is where
// input, timers and wake-ups from worker threads arrive.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <condition_variable>
#include <limits>
#include <thread>

#include "platform/bcastchannel.h"
#include "platform/platform_test.h"
#include "platform/userstate.h"
#include "platform/winbase.h"

namespace winimpl {

USERSTATE& state() {
    static USERSTATE s;
    return s;
}

namespace {
std::condition_variable& no_gui_wake() {
    static std::condition_variable cv;
    return cv;
}
} // namespace

namespace {
std::vector<QPointer<QObject>>& graveyard() {
    static std::vector<QPointer<QObject>> v;
    return v;
}
int in_qt_events = 0; // Qt's event handlers on the stack, as far as the queue pumped them
} // namespace

void dispose(QObject* o) {
    if (!o) return;
    if (QWidget* w = qobject_cast<QWidget*>(o)) w->hide();
    graveyard().emplace_back(o);
}

void bury_the_dead() {
    if (in_qt_events > 0 || graveyard().empty()) return;
    std::vector<QPointer<QObject>> dead;
    dead.swap(graveyard());
    for (QPointer<QObject>& p : dead)
        delete p.data();
}

void wake_ui() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app) {
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(app->thread())) d->wakeUp();
    }
    no_gui_wake().notify_all();
}

LRESULT send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    std::shared_ptr<WINOBJ> w = window(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, msg, wp, lp);
}

void post_internal(const MSG& m) {
    USERSTATE& st = state();
    {
        std::lock_guard<std::mutex> lock(st.queueMutex);
        st.posted.push_back(POSTEDMSG{m, nullptr});
    }
    wake_ui();
}

void drop_messages_for(HWND hwnd) {
    USERSTATE& st = state();
    {
        std::lock_guard<std::mutex> lock(st.queueMutex);
        std::erase_if(st.posted, [hwnd](const POSTEDMSG& p) { return p.msg.hwnd == hwnd; });
    }
    for (RAWEVENT& e : st.raw) {
        if (e.converted && (e.msg.hwnd == hwnd || e.cursorWindow == hwnd)) e.converted = false;
    }
    for (HWND& h : st.lastPressTarget)
        if (h == hwnd) h = nullptr;
    if (st.lastDownWindow == hwnd) st.lastDownWindow = nullptr;
}

void bury_the_dead();

// Defined with the input, the painting and the timers.
bool take_input(MSG* out, HWND filter, UINT first, UINT last, bool remove);
bool find_paint(MSG* out, HWND filter);
bool take_timer(MSG* out, HWND filter, bool remove);
DWORD now_ms();

} // namespace winimpl

using namespace winimpl;

namespace {

bool in_range(UINT msg, UINT first, UINT last) {
    return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
    if (!in_range(m.message, first, last)) return false;
    if (filter == reinterpret_cast<HWND>(-1)) return m.hwnd == nullptr;
    if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
    return true;
}

constexpr DWORD DATA_REF = 0x80000000u;

// Data of messages taken at this loop depth and never dispatched is freed at the next take.
void release_undispatched_data() {
    USERSTATE& st = state();
    for (auto it = st.liveData.begin(); it != st.liveData.end();) {
        if (it->second.second == st.dispatchDepth)
            it = st.liveData.erase(it);
        else
            ++it;
    }
}

bool take(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    USERSTATE& st = state();
    {
        std::lock_guard<std::mutex> lock(st.queueMutex);
        for (auto it = st.posted.begin(); it != st.posted.end(); ++it) {
            if (!matches(it->msg, filter, first, last)) continue;
            *out = it->msg;
            if (it->data) {
                if (!remove) {
                    out->wParam = reinterpret_cast<WPARAM>(it->data->data());
                    return true;
                }
                DWORD ref = DATA_REF | (st.nextDataRef++ & 0x7FFFFFFFu);
                st.liveData[ref] = {it->data, st.dispatchDepth};
                out->wParam = reinterpret_cast<WPARAM>(it->data->data());
                out->lPrivate = ref;
            }
            if (remove) st.posted.erase(it);
            // As in Win32 every message tells where the pointer was (here: when it is taken).
            GetCursorPos(&out->pt);
            st.messageTime = out->time;
            st.messagePos = QPoint(out->pt.x, out->pt.y);
            return true;
        }
        if (st.quitPosted && in_range(WM_QUIT, first, last)) {
            *out = MSG{nullptr, WM_QUIT, WPARAM(st.quitCode), 0, now_ms(), {0, 0}, 0};
            if (remove) st.quitPosted = false;
            return true;
        }
    }
    if (take_input(out, filter, first, last, remove)) return true;
    const bool painted = in_range(WM_PAINT, first, last) && find_paint(out, filter);
    if (painted || (in_range(WM_TIMER, first, last) && take_timer(out, filter, remove))) {
        GetCursorPos(&out->pt);
        return true;
    }
    return false;
}

void pump(bool wait) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && is_ui_thread()) {
        bury_the_dead();
        in_qt_events++;
        QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
        in_qt_events--;
        bury_the_dead();
        return;
    }
    if (wait) {
        std::mutex m;
        std::unique_lock<std::mutex> lock(m);
        no_gui_wake().wait_for(lock, std::chrono::milliseconds(10));
    }
}

} // namespace

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!is_ui_thread()) return 0; // only the user-interface thread sends; workers post
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : top_level_windows())
            send(h, msg, wp, lp);
        return 0;
    }
    return send(hwnd, msg, wp, lp);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    MSG m{hwnd, msg, wp, lp, now_ms(), {0, 0}, 0};
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : top_level_windows()) {
            m.hwnd = h;
            post_internal(m);
        }
        // Other running copies of the program of the same user get registered messages only, and
        // only their number: nothing else of this process means anything there.
        if (msg >= 0xC000) bcast_send(msg, wp);
        return TRUE;
    }
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    post_internal(m);
    return TRUE;
}

BOOL PostMessageWithData(HWND hwnd, UINT msg, const void* data, size_t size, LPARAM lp) {
    if (!hwnd || hwnd == HWND_BROADCAST || !IsWindow(hwnd) || (size && !data)) return FALSE;
    auto copy = std::make_shared<std::vector<uint8_t>>(size + 1, uint8_t(0));
    if (size) std::memcpy(copy->data(), data, size);
    USERSTATE& st = state();
    {
        std::lock_guard<std::mutex> lock(st.queueMutex);
        st.posted.push_back(POSTEDMSG{MSG{hwnd, msg, 0, lp, now_ms(), {0, 0}, 0}, copy});
    }
    wake_ui();
    return TRUE;
}

void PostQuitMessage(int code) {
    USERSTATE& st = state();
    {
        std::lock_guard<std::mutex> lock(st.queueMutex);
        st.quitPosted = true;
        st.quitCode = code;
    }
    wake_ui();
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (!msg) return -1;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd))
        return -1; // as Win32: no window, no wait
    release_undispatched_data();
    pump(false);
    for (;;) {
        if (take(msg, hwnd, first, last, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
        pump(true);
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    if (!msg) return FALSE;
    bool remove = flags & PM_REMOVE;
    if (remove) release_undispatched_data();
    // PM_NOYIELD: a message already queued is taken without running the display's event loop.
    if ((flags & PM_NOYIELD) && take(msg, hwnd, first, last, remove)) return TRUE;
    pump(false);
    if (take(msg, hwnd, first, last, remove)) return TRUE;
    if (!(flags & PM_NOYIELD)) std::this_thread::yield();
    return FALSE;
}

BOOL WaitMessage() {
    MSG m;
    while (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD))
        pump(true);
    return TRUE;
}

namespace {

// Runs Qt's event loop once, waiting at most ms for something to arrive: a single-shot timer ends
// the wait when nothing else does.
void pump_at_most(DWORD ms) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && is_ui_thread()) {
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(int(std::min<DWORD>(ms, DWORD(std::numeric_limits<int>::max()))));
        pump(true);
        return;
    }
    std::mutex m;
    std::unique_lock<std::mutex> lock(m);
    no_gui_wake().wait_for(lock, std::chrono::milliseconds(std::min<DWORD>(ms, 10)));
}

bool queue_holds(DWORD mask) {
    if (mask & QS_POSTMESSAGE) {
        std::lock_guard<std::mutex> lock(state().queueMutex);
        if (state().quitPosted) return true;
    }
    return (GetQueueStatus(UINT(mask)) & 0xFFFF) != 0;
}

} // namespace

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD wakeMask) {
    if (count != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        pump(false);
        if (queue_holds(wakeMask)) return WAIT_OBJECT_0 + count;
        if (milliseconds == INFINITE) {
            pump(true);
            continue;
        }
        const auto passed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        if (passed >= static_cast<long long>(milliseconds)) return WAIT_TIMEOUT;
        pump_at_most(DWORD(milliseconds - passed));
    }
}

DWORD GetQueueStatus(UINT flags) {
    USERSTATE& st = state();
    DWORD s = 0;
    {
        std::lock_guard<std::mutex> lock(st.queueMutex);
        if (!st.posted.empty()) s |= QS_POSTMESSAGE;
    }
    for (const RAWEVENT& e : st.raw)
        s |= e.kind == RAWEVENT::KeyDown || e.kind == RAWEVENT::KeyUp ? QS_KEY
             : e.kind == RAWEVENT::MouseMove                          ? QS_MOUSEMOVE
                                                                      : QS_MOUSEBUTTON;
    MSG m;
    if (find_paint(&m, nullptr)) s |= QS_PAINT;
    if (take_timer(&m, nullptr, false)) s |= QS_TIMER;
    return (s & flags) | ((s & flags) << 16);
}

DWORD GetMessageTime() {
    return state().messageTime;
}
DWORD GetMessagePos() {
    QPoint p = state().messagePos;
    return MAKELONG(WORD(p.x()), WORD(p.y()));
}
BOOL InSendMessage() {
    return FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!proc) return 0;
    std::shared_ptr<WINOBJ> keep = window(hwnd);
    return proc(hwnd, msg, wp, lp);
}

// Defined with the timers: the procedure of a live timer, or null.
TIMERPROC timer_proc_of(HWND hwnd, UINT_PTR id, LPARAM lp);

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || (!msg->hwnd && !(msg->message == WM_TIMER && msg->lParam))) return 0;
    USERSTATE& st = state();
    LRESULT r = 0;
    st.dispatchDepth++;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only the procedure of a live timer is called, never an address a message carries.
        if (TIMERPROC tp = timer_proc_of(msg->hwnd, msg->wParam, msg->lParam))
            tp(msg->hwnd, WM_TIMER, msg->wParam, now_ms());
    } else {
        r = send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    st.dispatchDepth--;
    if (msg->lPrivate & DATA_REF) st.liveData.erase(msg->lPrivate);
    return r;
}

int winimpl::us_char(int vk, bool shift, bool ctrl) {
    if (ctrl) {
        if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
        switch (vk) {
        case VK_OEM_4:
            return 27;
        case VK_OEM_5:
            return 28;
        case VK_OEM_6:
            return 29;
        case VK_BACK:
            return 127;
        case VK_RETURN:
            return 10;
        default:
            break;
        }
    }
    if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + vk - VK_NUMPAD0;
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return 27;
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    case VK_OEM_3:
        return shift ? '~' : '`';
    case VK_OEM_4:
        return shift ? '{' : '[';
    case VK_OEM_5:
        return shift ? '|' : '\\';
    case VK_OEM_6:
        return shift ? '}' : ']';
    case VK_OEM_7:
        return shift ? '"' : '\'';
    default:
        return 0;
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    USERSTATE& st = state();
    std::string chars;
    auto it = st.keyTexts.find(msg->lPrivate);
    if (msg->lPrivate && !(msg->lPrivate & DATA_REF) && it != st.keyTexts.end()) {
        chars = it->second;
        st.keyTexts.erase(it);
    } else {
        bool shift = GetKeyState(VK_SHIFT) < 0;
        bool ctrl = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
        int c = us_char(int(msg->wParam), shift, ctrl);
        if (c) chars.push_back(char(c));
    }
    if (chars.empty()) return FALSE;
    UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    std::lock_guard<std::mutex> lock(st.queueMutex);
    // The characters come next, before anything queued after the key.
    auto pos = st.posted.begin();
    for (char c : chars) {
        MSG m{msg->hwnd, charMsg, WPARAM(static_cast<unsigned char>(c)), msg->lParam, msg->time, msg->pt, 0};
        pos = st.posted.insert(pos, POSTEDMSG{m, nullptr}) + 1;
    }
    return TRUE;
}

void platform_test::pump_messages() {
    MSG m;
    for (int i = 0; i < 10000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam)); // left for the loop that owns it
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}
