// Window timers: a QTimer each; an expiry marks the timer due and WM_TIMER is made when the queue
// has nothing else, one per timer however many periods passed, as in Win32.
#include <QCoreApplication>
#include <QTimer>

#include "platform/platform_test.h"
#include "platform/userstate.h"

using namespace winimpl;

namespace winimpl {

bool take_timer(MSG* out, HWND filter, bool remove) {
    USERSTATE& st = state();
    // The first due timer in the order of the list wins. With remove false it stays due, so the
    // next call finds it again.
    for (TIMERREC& t : st.timers) {
        if (!t.due) continue;
        // A filter of -1 asks for timers without a window, a null filter takes any, and a window
        // takes its own and those of its descendants.
        if (filter == reinterpret_cast<HWND>(-1) && t.hwnd) continue;
        if (filter && filter != reinterpret_cast<HWND>(-1) && t.hwnd != filter && !IsChild(filter, t.hwnd))
            continue;
        *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now_ms(), {0, 0}, 0};
        if (remove) t.due = false;
        return true;
    }
    return false;
}

void kill_timers_of(HWND hwnd) {
    USERSTATE& st = state();
    for (auto it = st.timers.begin(); it != st.timers.end();) {
        if (it->hwnd == hwnd) {
            winimpl::dispose(it->timer);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = st.timers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace winimpl

TIMERPROC timer_proc_of(HWND hwnd, UINT_PTR id, LPARAM lp) {
    // A procedure is handed back only if a timer still in the list carries it. A WM_TIMER left
    // over from a killed or changed timer gives null.
    for (const TIMERREC& t : state().timers)
        if (t.hwnd == hwnd && t.id == id && reinterpret_cast<LPARAM>(t.proc) == lp) return t.proc;
    return nullptr;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (!QCoreApplication::instance() || !is_ui_thread()) return 0;
    if (hwnd && !IsWindow(hwnd)) return 0;
    USERSTATE& st = state();
    // An elapse of 0 becomes 10 ms, and the upper bound keeps the value within int.
    int ms = int(std::clamp<UINT>(elapse, 10, 0x7FFFFFFF));
    for (TIMERREC& t : st.timers)
        if (t.hwnd == hwnd && t.id == id && (hwnd || id)) {
            t.proc = proc;
            // An expiry of the former period is forgotten; the new period counts from now.
            t.due = false;
            t.timer->start(ms);
            return hwnd ? id : t.id;
        }
    // Without a window the id passed in is replaced, so the caller needs the returned one for
    // KillTimer.
    if (!hwnd) id = ++st.nextTimerId;
    auto* timer = new QTimer(QCoreApplication::instance());
    TIMERREC rec{hwnd, id, proc, timer, false};
    // The record is looked up by its timer at each expiry, so the handler does not depend on where
    // the list keeps it, and does nothing once it is gone.
    QObject::connect(timer, &QTimer::timeout, [timer] {
        for (TIMERREC& t : state().timers)
            if (t.timer == timer) t.due = true;
    });
    st.timers.push_back(rec);
    timer->start(ms);
    return hwnd ? id : rec.id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    USERSTATE& st = state();
    for (auto it = st.timers.begin(); it != st.timers.end(); ++it)
        if (it->hwnd == hwnd && it->id == id) {
            it->timer->stop();
            winimpl::dispose(it->timer);
            st.timers.erase(it);
            return TRUE;
        }
    return FALSE;
}

namespace platform_test {

int timer_period(HWND hwnd, UINT_PTR id) {
    // The period is the one after SetTimer's limits, so a request for 1 ms reads as 10; -1 means
    // there is no such timer.
    for (const TIMERREC& t : state().timers)
        if (t.hwnd == hwnd && t.id == id) return t.timer->interval();
    return -1;
}

} // namespace platform_test
