// Message hooks: WH_MSGFILTER, called through CallMsgFilter by the dialogue manager and the layer's
// modal loops, and WH_MOUSE, called for each pointer message the program takes from the queue.
#include <algorithm>
#include <vector>

#include "platform/winbase.h"
#include "platform/windlg.h"
#include "platform/winerror.h"
#include "platform/winobj.h"

namespace {

struct HOOKREC {
    uintptr_t id;
    int kind;
    HOOKPROC proc;
};

// Oldest first; calls start at the newest.
std::vector<HOOKREC>& hooks() {
    static std::vector<HOOKREC> v;
    return v;
}
uintptr_t next_hook_id = 0x4000;

// The newest hook of the kind older than `after` (0: the newest of all).
const HOOKREC* next_hook(int kind, uintptr_t after) {
    auto& v = hooks();
    bool passed = after == 0;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        if (!passed) {
            if (it->id == after) passed = true;
            continue;
        }
        if (it->kind == kind) return &*it;
    }
    return nullptr;
}

LRESULT call_from(int kind, uintptr_t after, int code, WPARAM wp, LPARAM lp) {
    const HOOKREC* h = next_hook(kind, after);
    if (!h) return 0;
    HOOKPROC proc = h->proc;
    return proc(code, wp, lp);
}

} // namespace

namespace winimpl {

bool have_hooks(int kind) {
    return next_hook(kind, 0) != nullptr;
}

// A pointer message about to be delivered: TRUE when a WH_MOUSE hook drops it.
bool mouse_hook_drops(const MSG& m, LRESULT hit) {
    if (!have_hooks(WH_MOUSE)) return false;
    MOUSEHOOKSTRUCT mh{m.pt, m.hwnd, UINT(hit), 0};
    return call_from(WH_MOUSE, 0, HC_ACTION, m.message, reinterpret_cast<LPARAM>(&mh)) != 0;
}

} // namespace winimpl

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, DWORD) {
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (kind != WH_MSGFILTER && kind != WH_MOUSE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    uintptr_t id = next_hook_id++;
    hooks().push_back(HOOKREC{id, kind, proc});
    return reinterpret_cast<HHOOK>(id);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& v = hooks();
    auto id = reinterpret_cast<uintptr_t>(hook);
    auto it = std::find_if(v.begin(), v.end(), [id](const HOOKREC& h) { return h.id == id; });
    if (it == v.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    v.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp) {
    auto id = reinterpret_cast<uintptr_t>(hook);
    for (const HOOKREC& h : hooks())
        if (h.id == id) return call_from(h.kind, id, code, wp, lp);
    return 0;
}

BOOL CallMsgFilter(MSG* msg, int code) {
    if (!msg || !winimpl::have_hooks(WH_MSGFILTER)) return FALSE;
    return call_from(WH_MSGFILTER, 0, code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}
