/*
 * Wraps a rebar window so that panes can be docked into it, moved, hidden and remembered between
 * sessions. Band 0 is a windowless filler put in by the constructor, so pane bands start at index
 * 1, and the counting, searching and inserting code all depend on that offset. Adding the first
 * pane hides the filler and removing the last one shows it again. A pane's host pointer and its
 * band are changed together, and restore reads that pointer to tell which panes are still free to
 * dock.
 */
#include "editor/rebarhost.h"

#include <cstdio>

#include "core/registry.h"
#include "editor/childwindow.h"
#include "platform/commctrl.h"

namespace {

constexpr int PLACEHOLDER_LENGTH = 32;
constexpr UINT PANE_BAND_STYLE = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP | RBBS_CHILDEDGE;

// The key is cut to 63 characters if the name is too long for the buffer. Numbers start at 1,
// matching the count in save and the loop in restore.
void band_key(char (&out)[64], const char* name, int n) {
    std::snprintf(out, sizeof out, "Rebars\\%s\\Band%d", name, n);
}

// The frame's pane with the identifier (docked or not), or null.
CHILDWINDOW* find_pane(HWND frame, int id) {
    struct SEARCH {
        int id;
        CHILDWINDOW* found;
    } search{id, nullptr};
    // EnumChildWindows also visits nested children, so a pane already sitting inside a rebar is
    // found as well as a direct child of the frame.
    EnumChildWindows(
        frame,
        [](HWND child, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<SEARCH*>(lp);
            if (GetWindowLong(child, GWL_ID) != s->id) return TRUE;
            // Another kind of window may carry the same identifier, so a match on the number alone
            // does not end the search.
            if (auto* pane = dynamic_cast<CHILDWINDOW*>(WINDOW::from_window(child))) {
                s->found = pane;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

REBARHOST::REBARHOST(HWND parent, int id, uint32_t style) : style_(style) {
    RECT r{0, 0, 0, 0};
    GetClientRect(parent, &r);
    const bool v = vertical();
    const DWORD ws = style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT |
                     RBS_BANDBORDERS | RBS_DBLCLKTOGGLE | CCS_NODIVIDER | CCS_NOPARENTALIGN;
    // The side across the bar starts at one pixel and the other takes the parent's client size: a
    // host in an 800 by 600 client area starts as 800 by 1, or 1 by 600 when vertical.
    HWND window = CreateWindowEx(WS_EX_TOOLWINDOW, REBARCLASSNAME, "", ws, 0, 0, v ? 1 : r.right - r.left,
                                 v ? r.bottom - r.top : 1, parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    if (window == nullptr) return;
    subclass(window);
    REBARBANDINFO band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE | RBBIM_SIZE | RBBIM_CHILDSIZE;
    band.fStyle = RBBS_CHILDEDGE | RBBS_FIXEDBMP;
    band.cx = PLACEHOLDER_LENGTH;
    band.cxMinChild = 0;
    band.cyMinChild = 1;
    // The filler has to go in before any pane, since index 0 is taken to be it from here on.
    SendMessage(window, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
}

// The handle is copied first because the member is cleared before the window goes. IsWindow covers
// the case where the parent has already destroyed the rebar along with its other children.
REBARHOST::~REBARHOST() {
    HWND window = hwnd;
    unsubclass();
    hwnd = nullptr;
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
}

int32_t REBARHOST::band_count() const {
    return hwnd != nullptr ? static_cast<int32_t>(SendMessage(hwnd, RB_GETBANDCOUNT, 0, 0)) : 0;
}

// Hidden pane bands still count, so a host whose panes are all hidden is not empty. Without a
// window the count is 0, which also reads as empty.
int REBARHOST::is_empty() const {
    return band_count() < 2;
}

int32_t REBARHOST::thickness() const {
    if (is_empty()) return 1;
    return static_cast<int32_t>(SendMessage(hwnd, RB_GETBARHEIGHT, 0, 0));
}

int REBARHOST::band_of(const CHILDWINDOW& pane) const {
    const int32_t n = band_count();
    for (int32_t i = 1; i < n; ++i) {
        REBARBANDINFO band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD;
        if (SendMessage(hwnd, RB_GETBANDINFO, i, reinterpret_cast<LPARAM>(&band)) &&
            band.hwndChild == pane.hwnd)
            return i;
    }
    return -1;
}

void REBARHOST::add_band(CHILDWINDOW& pane, int position) {
    if (hwnd == nullptr || pane.hwnd == nullptr) return;
    // This has to be tested before the insertion, while the count still shows that no pane is
    // here.
    if (is_empty()) SendMessage(hwnd, RB_SHOWBAND, 0, FALSE);
    pane.host = this;
    REBARBANDINFO band{};
    band.cbSize = sizeof band;
    band.fMask =
        RBBIM_STYLE | RBBIM_CHILD | RBBIM_SIZE | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE | RBBIM_LPARAM | RBBIM_ID;
    band.fStyle = PANE_BAND_STYLE;
    band.hwndChild = pane.hwnd;
    band.lParam = reinterpret_cast<LPARAM>(&pane);
    band.wID = static_cast<UINT>(pane.id());
    // The band is as long as the pane's window, at least the pane's docking length.
    RECT r{0, 0, 0, 0};
    GetWindowRect(pane.hwnd, &r);
    const int32_t along = vertical() ? r.bottom - r.top : r.right - r.left;
    // With a docking length of 200, a window 150 long gets a band of 200 and one 260 long keeps
    // 260.
    band.cx = static_cast<UINT>(along > pane.length() ? along : pane.length());
    band.cxMinChild = static_cast<UINT>(pane.length());
    band.cyMinChild = band.cyMaxChild = band.cxIdeal = static_cast<UINT>(pane.thickness());
    band.cyChild = static_cast<UINT>(pane.thickness());
    band.cxIdeal = static_cast<UINT>(pane.length());
    // Callers count panes without the filler, so position 0 becomes band 1. A negative position
    // appends.
    SendMessage(hwnd, RB_INSERTBAND, static_cast<WPARAM>(position < 0 ? -1 : position + 1),
                reinterpret_cast<LPARAM>(&band));
    ShowWindow(pane.hwnd, SW_SHOW);
}

void REBARHOST::remove_band(CHILDWINDOW& pane) {
    const int i = band_of(pane);
    if (i < 0) return;
    SendMessage(hwnd, RB_DELETEBAND, i, 0);
    // The pointer is cleared only if it still names this host, so a pane already handed to another
    // host keeps its new one.
    if (pane.host == this) pane.host = nullptr;
    // Tested after the deletion, so the filler returns once the last pane band has gone.
    if (is_empty()) SendMessage(hwnd, RB_SHOWBAND, 0, TRUE);
}

void REBARHOST::show_band(CHILDWINDOW& pane, int show) {
    const int i = band_of(pane);
    if (i >= 0) SendMessage(hwnd, RB_SHOWBAND, i, show ? TRUE : FALSE);
}

void REBARHOST::begin_drag(CHILDWINDOW& pane) {
    const int i = band_of(pane);
    // Passing -1 as the position makes the rebar use the pointer position of the last message
    // taken from the queue; drag_move does the same.
    if (i >= 0) SendMessage(hwnd, RB_BEGINDRAG, i, static_cast<LPARAM>(-1));
}

void REBARHOST::drag_move() {
    SendMessage(hwnd, RB_DRAGMOVE, 0, static_cast<LPARAM>(-1));
}

void REBARHOST::end_drag() {
    SendMessage(hwnd, RB_ENDDRAG, 0, 0);
}

void REBARHOST::save(const char* name) {
    char key[64];
    std::snprintf(key, sizeof key, "Rebars\\%s", name);
    // Old entries go first; otherwise saving two bands over a stored four would leave Band3 and
    // Band4 behind for restore to pick up.
    settings_delete_key(key);
    const int32_t n = band_count();
    int stored = 0;
    for (int32_t i = 1; i < n; ++i) {
        REBARBANDINFO band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD | RBBIM_STYLE | RBBIM_SIZE | RBBIM_LPARAM;
        if (!SendMessage(hwnd, RB_GETBANDINFO, i, reinterpret_cast<LPARAM>(&band)) ||
            band.hwndChild == nullptr)
            continue;
        // Numbers are given to stored bands, not taken from band indexes, so a skipped band leaves
        // no gap. Restore stops at the first missing number, and a gap would lose the bands after
        // it.
        band_key(key, name, ++stored);
        settings_set_int(key, "Id", GetWindowLong(band.hwndChild, GWL_ID));
        settings_set_int(key, "Size", static_cast<int32_t>(band.cx));
        settings_set_int(key, "Style", static_cast<int32_t>(band.fStyle));
    }
}

void REBARHOST::restore(const char* name) {
    HWND frame = GetParent(hwnd);
    for (int n = 1;; ++n) {
        char key[64];
        band_key(key, name, n);
        uint32_t id = 0;
        if (settings_get_dword(key, "Id", &id) != 1) break;
        CHILDWINDOW* pane = find_pane(frame, static_cast<int>(id));
        // A pane that already has a host stays where it is, so restoring does not pull it out of
        // another area.
        if (pane == nullptr || pane->host != nullptr) continue;
        pane->dock(*this, -1);
        // The index is looked up after docking because the stored size and style can only be
        // applied to an existing band. Panes are appended in stored order, which brings back the
        // saved sequence.
        const int i = band_of(*pane);
        if (i < 0) continue;
        REBARBANDINFO band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_STYLE | RBBIM_SIZE;
        band.fStyle = static_cast<UINT>(settings_get_int(key, "Style", PANE_BAND_STYLE));
        band.cx = static_cast<UINT>(settings_get_int(key, "Size", pane->length()));
        SendMessage(hwnd, RB_SETBANDINFO, i, reinterpret_cast<LPARAM>(&band));
        // The pane's own visibility follows the hidden bit of its band, so window and band agree.
        pane->show((band.fStyle & RBBS_HIDDEN) ? SW_HIDE : SW_SHOW);
    }
}

REBARHOST* rebar_host_of(HWND window) {
    return dynamic_cast<REBARHOST*>(WINDOW::from_window(window));
}
