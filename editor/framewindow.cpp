/*
 * Runs the program's main window, from its creation with four docking hosts along its edges to its
 * orderly destruction. Messages pass through two stages: the first deals with the editor's own
 * business, and what it does not answer falls to a general stage that ends in the system's default
 * procedure. Both stages work on the one global editor and on the frame's fields. Hovering over a
 * command or a menu item looks up its texts in a sorted index, which has to be built beforehand,
 * and sends them to the status bar and the tooltip. Tooltips run on two timers, one that shows and
 * one that hides, with the pointer checked again in between.
 */
#include "editor/framewindow.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/pathutil.h"
#include "core/registry.h"
#include "core/screen.h"
#include "core/strfuncs.h"
#include "core/strtable.h"
#include "core/usermsg.h"
#include "editor/cmdtable.h"
#include "editor/keymap.h"
#include "editor/layerbar.h"
#include "editor/menubar.h"
#include "editor/pcbeditor.h"
#include "editor/rebarhost.h"
#include "editor/sizebar.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "forms/alert.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "layout/connectionlist.h"
#include "layout/designfile.h"
#include "layout/layoutobject.h"
#include "layout/libcache.h"
#include "layout/libentry.h"
#include "layout/libitem.h"
#include "layout/library.h"
#include "layout/libset.h"
#include "layout/net.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/partupdate.h"
#include "layout/symbol.h"
#include "output/gstyle.h"
#include "platform/commctrl.h"
#include "platform/msgbox.h"
#include "platform/windlg.h"
#include "platform/winshell.h"
#include "routing/drcmarker.h"
#include "routing/zonedone.h"
#include "view/inputstep.h"

// Null while there is no frame, in which case main_window() hands out a null handle.
FRAMEWINDOW* main_frame = nullptr;

namespace {

constexpr int MIN_TRACK_W = 512, MIN_TRACK_H = 384;
// The margin is the total added to the text's width and to its height, not an amount for each
// side. The other number is the vertical distance between the pointer and the tip, used above and
// below alike.
constexpr int TOOLTIP_MARGIN = 8, TOOLTIP_ABOVE = 12;
constexpr int32_t ZOOM_POINTS_MARGIN = 1270000;
// Used by FRAME_GO_TO_OBJECT when the sender passes 0 as the zoom.
constexpr int32_t DEFAULT_GO_TO_ZOOM = 400;
constexpr int MSG_LIBRARY_PACKAGE_DIFFERS = 7940, MSG_LIBRARY_SYMBOL_DIFFERS = 7941;
// The smallest and largest overview column and overview heights the splitters may set.
constexpr int32_t OVERVIEW_W_MIN = 120, OVERVIEW_W_MAX = 360;
// The limits apply to the size without its sign, since the sign tells which side the overview is
// on.
constexpr int32_t OVERVIEW_H_MIN = 100, OVERVIEW_H_MAX = 300;

// Help names the frame gives its children, by identifier.
struct HELPNAMEROW {
    int id;
    const char* name;
};
const HELPNAMEROW help_names[] = {
    {513, "EDITWIN"}, {514, "OVERVIEW"}, {515, "LSP"}, {528, "CMPT_EDIT"}, {560, "CMPT_MAIN"},
};
// Children whose window text serves as their help name. They are asked after the fixed table, so a
// row there would win.
bool answers_own_text(int id) {
    return (id >= 529 && id <= 535) || id == 537 || id == 538 || id == 544 || id == 545 || id == 561 ||
           id == 562;
}

// The case of the extension does not matter, so "board.lyt" passes as well as "BOARD.LYT".
bool extension_is_layout(const char* path) {
    const char* ext = path_ext(path);
    return strcasecmp(ext, ".LYT") == 0 || strcasecmp(ext, ".LBK") == 0;
}

// Adds or removes the notification icon and keeps in_tray in step with it. A failed add returns
// false and leaves in_tray as it was, so the caller knows not to hide the window. Removal reports
// true whatever the shell answers.
bool tray_icon(FRAMEWINDOW& frame, bool add) {
    NOTIFYICONDATA data{};
    data.cbSize = sizeof data;
    // The shell knows an icon by its window and number together, so both are set before the
    // branch: the removal must name the same pair as the add.
    data.hWnd = frame.hwnd;
    data.uID = 1;
    if (add) {
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        // The shell will send mouse events on the icon to the frame as FRAME_TRAY, with the mouse
        // message in lparam. The tip is the window's caption at the moment of adding.
        data.uCallbackMessage = FRAME_TRAY;
        data.hIcon = LoadIcon(strtable_module(), "APPICON");
        GetWindowText(frame.hwnd, data.szTip, sizeof data.szTip);
        if (!Shell_NotifyIcon(NIM_ADD, &data)) return false;
    } else {
        Shell_NotifyIcon(NIM_DELETE, &data);
    }
    frame.in_tray = add ? 1 : 0;
    return true;
}

} // namespace

// Offers to bring the design's cached copy of a part up to date with its library. It returns 0
// without asking when the part is not in the cache, the library lacks it or the time stamps agree,
// and also when the user declines; otherwise the update's result is returned.
int picker_part_changed(PCBEDITOR& editor, const PICKERPART& part) {
    // The sender's field may be filled to its last byte, so the name is copied and terminated here
    // before it is used as a string.
    char name[sizeof part.name];
    std::memcpy(name, part.name, sizeof name);
    name[sizeof name - 1] = '\0';
    LIBCACHE& cache = part.symbol ? symbol_cache : package_cache;
    const int32_t cached = cache.index_of(name);
    if (name[0] == '\0' || cached < 0) return 0;
    LIBENTRY* entry = nullptr;
    // With no library named by the sender, the search through the cache's set also fills this in,
    // so the update reads from the library where the entry was found.
    LIBRARY* from = part.library;
    if (part.library != nullptr)
        entry = part.library->find(name);
    else if (cache.set() != nullptr)
        cache.set()->find_entry(name, &entry, &from);
    // The stamps are compared for difference, not for age: a library entry older than the cached
    // one raises the question too.
    if (entry == nullptr || entry->time_stamp == cache.at(cached)->time_stamp()) return 0;
    const int question = part.symbol ? MSG_LIBRARY_SYMBOL_DIFFERS : MSG_LIBRARY_PACKAGE_DIFFERS;
    // Answer 0 is the first button, Yes; any other answer leaves the design alone.
    if (alert_show_id(ALERT_QUESTION, "+&Yes\\-&No", question, name) != 0) return 0;
    return part.symbol ? update_symbol_in_design(editor, name, from, 1)
                       : update_package_in_design(editor, name, from, 1);
}

namespace {

// 0x535: the splitter's new signed size; 1 when accepted.
int splitter_moved(PCBEDITOR& editor, FRAMEWINDOW& frame, int id, int32_t size) {
    // The sign of the size says on which side the overview lies, so the limits are checked against
    // the magnitude while the signed number is what gets stored.
    const int32_t magnitude = size < 0 ? -size : size;
    if (id == OVERVIEW_HEIGHT_ID) {
        if (overview_height_bar == nullptr || magnitude < OVERVIEW_H_MIN || magnitude > OVERVIEW_H_MAX)
            return 0;
        overview_height_bar->value = size;
    } else if (id == OVERVIEW_WIDTH_ID) {
        if (overview_width_bar == nullptr) return 0;
        // An ordinary drag within the limits takes the new width as it is, sign included.
        if (magnitude >= OVERVIEW_W_MIN && magnitude <= OVERVIEW_W_MAX) {
            overview_width_bar->value = size;
        } else {
            // Dragged far across the edit view: the column goes to the other side with its width.
            BOX area;
            frame.layout(area);
            const PANEGEOMETRY g =
                compute_pane_geometry(area, overview_width_bar->value,
                                      overview_height_bar != nullptr ? overview_height_bar->value : 100);
            // Pane boxes include their last pixel, hence the 1 added to the difference.
            const int32_t edit_width = g.edit_view.x2 - g.edit_view.x1 + 1;
            const int32_t current =
                overview_width_bar->value < 0 ? -overview_width_bar->value : overview_width_bar->value;
            // The pointer has to pass the middle of the edit view. With an edit view of 800 and a
            // column of 200 the threshold is 600: a size of 600 is refused, while 650 moves the
            // column, and the stored value becomes -200. Sizes between the upper limit and the
            // threshold change nothing.
            if (magnitude <= edit_width / 2 + current) return 0;
            overview_width_bar->value = size > 0 ? -current : current;
        }
    } else {
        return 0;
    }
    // Reached only after a bar took a new value, so a refused drag costs no new arrangement of the
    // panes.
    layout_panes(editor);
    return 1;
}

// Shows a command's help in the status bar and, where it applies, requests its tooltip. The status
// text is worked out first because a tooltip marked CMDTEXT_AS_STATUS reuses it.
void show_command_info(FRAMEWINDOW& frame, HWND asking, int16_t command, int16_t parameter) {
    frame.last_menu_command = command;
    frame.last_menu_parameter = parameter;
    const CMDLOOKUP* e = frame.find_command_info(command, parameter);
    const CMDTEXT* status = e != nullptr ? frame.status_of(*e) : nullptr;
    std::string status_text;
    if (status != nullptr) {
        // Some texts are known only to the window that asked, such as a recent file's name. The
        // answer comes back as a pointer and is copied into the string at once.
        if (status->code == CMDTEXT_ASK_WINDOW) {
            const auto* answer = reinterpret_cast<const char*>(SendMessage(
                asking, FRAME_COMMAND_TEXT, static_cast<WPARAM>(command), static_cast<LPARAM>(parameter)));
            if (answer != nullptr) status_text = answer;
        } else {
            status_text = status->text;
        }
    }
    if (frame.status_bar != nullptr)
        frame.status_bar->set_help_text(status_text.empty() ? nullptr : status_text.c_str());
    // A tooltip needs a child window to belong to. Menu items are reported with the frame itself
    // as the asking window, so they get the status text and stop here.
    if (e == nullptr || e->tooltip == nullptr || e->tooltip->empty() || asking == nullptr ||
        asking == frame.hwnd)
        return;
    std::string tip;
    RECT hot{0, 0, 0, 0};
    if (e->tooltip->code == CMDTEXT_AS_STATUS) {
        tip = status_text;
    } else if (e->tooltip->code == CMDTEXT_ASK_WINDOW) {
        SendMessage(asking, FRAME_TOOLTIP_RECT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&hot));
    } else {
        tip = e->tooltip->text;
    }
    // An empty rectangle means that no particular area was given, so the whole asking window
    // counts as hot. The rectangle is in screen coordinates, as tooltip_show compares it with the
    // cursor's position.
    if (hot.right <= hot.left) GetWindowRect(asking, &hot);
    // While one tip is showing, the next comes after the short delay, so moving along a tool bar
    // feels immediate.
    tooltip_request(frame, tip.c_str(), hot,
                    frame.tooltip_window != nullptr ? frame.tooltip_short_delay : frame.tooltip_delay);
}

} // namespace

HWND main_window() {
    return main_frame != nullptr ? main_frame->hwnd : nullptr;
}

// The system gives the same number to every program that registers this string in the session,
// which lets running copies recognise each other's broadcast. The number is fetched once and kept.
UINT library_update_message() {
    static const UINT message = RegisterWindowMessage("MaldrinLibraryUpdateMessage");
    return message;
}

void macro_play(const char*, int) {}

// ---- FRAMEWINDOW ----

FRAMEWINDOW::FRAMEWINDOW(const char* title, int32_t delay) {
    // These numbers serve as the work area if the system call fails.
    RECT work{0, 0, 1024, 768};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The window starts slightly inside the work area. For 1024 by 768 the margins are 8 and 9,
    // giving a window of 1008 by 750, before any saved position is applied.
    const int dx = (work.right - work.left) / 120, dy = (work.bottom - work.top) / 80;
    const int32_t d = std::clamp<int32_t>(delay, 0, 0xFFFF);
    tooltip_delay = static_cast<uint16_t>(d);
    // A sixth of the delay but at least 55 ms: 500 gives 83, while 100 would give 16 and is raised
    // to 55.
    tooltip_short_delay = static_cast<uint16_t>(std::max(d / 6, 55));
    // Five times the delay is worked out in 32 bits and kept within the 16-bit field, so a long
    // delay gives the longest hide delay rather than a wrapped short one.
    tooltip_hide_delay = static_cast<uint16_t>(std::min<int32_t>(5 * d, 0xFFFF));
    HMENU bar = LoadMenu(strtable_module(), "APPMENU");
    HWND window = CreateWindowEx(0, window_class_name(WINDOWCLASS::DCLKNODC), title,
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, work.left + dx, work.top + dy,
                                 work.right - work.left - 2 * dx, work.bottom - work.top - 2 * dy, nullptr,
                                 bar, nullptr, nullptr);
    // Without a window there is no parent for the hosts and panes, so none are created.
    if (window == nullptr) return;
    restore_window_position(window, "AppWindowPosn");
    HMENU system = GetSystemMenu(window, FALSE);
    if (system != nullptr) {
        // The entry is added to the window's own system menu and comes back as WM_SYSCOMMAND in
        // the general part.
        AppendMenu(system, MF_SEPARATOR, 0, nullptr);
        AppendMenu(system, MF_STRING, SC_SAVE_POSITION, "&Save Window Position");
    }
    // The window is attached before the message is sent, because it is frame_message that answers
    // it by turning on file dropping.
    attach(window);
    SendMessage(window, FRAME_ACCEPT_FILES, 0, 0);
    top = new REBARHOST(window, REBAR_ID, HOST_TOP);
    bottom = new REBARHOST(window, REBAR_ID, HOST_BOTTOM);
    left = new REBARHOST(window, REBAR_ID, HOST_LEFT);
    right = new REBARHOST(window, REBAR_ID, HOST_RIGHT);
    status_bar = new STATUSBAR(window);
    info_pane = new INFOPANE(window);
    input_main_window = window;
}

// Takes things down while the handle is still valid: the tip's timer and the tray icon both need
// it. The panes go before the hosts that may hold them, and the frame's window goes last.
FRAMEWINDOW::~FRAMEWINDOW() {
    tooltip_hide(*this);
    if (in_tray) tray_icon(*this, false);
    // Cleared only if it still names this window, so a value set for another window survives.
    if (input_main_window == hwnd) input_main_window = nullptr;
    // The panes belong to their windows: destroying a window deletes its pane.
    if (status_bar != nullptr && status_bar->hwnd != nullptr) DestroyWindow(status_bar->hwnd);
    if (info_pane != nullptr && info_pane->hwnd != nullptr) DestroyWindow(info_pane->hwnd);
    status_bar = nullptr;
    info_pane = nullptr;
    delete top;
    delete bottom;
    delete left;
    delete right;
    top = bottom = left = right = nullptr;
    // The handle is set aside because the object gives it up before the window is destroyed;
    // messages sent during destruction should not find a half-dismantled frame.
    HWND window = hwnd;
    detach();
    hwnd = nullptr;
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
}

// Places the hosts around the client area and returns what is left for the panes. Top and bottom
// come first and take the full width; left and right get the height that remains. With a client
// area of 1000 by 700, a top of 30, a bottom of 20, no left and a right of 40, the result is 0, 30
// to 959, 679.
void FRAMEWINDOW::layout(BOX& out) {
    RECT c{0, 0, 0, 0};
    GetClientRect(hwnd, &c);
    int32_t y1 = c.top, y2 = c.bottom, x1 = c.left, x2 = c.right;
    const int32_t width = c.right - c.left;
    // Each host is placed again until its thickness settles (a rebar may wrap its bands).
    auto settle = [](REBARHOST* host, auto place) {
        if (host == nullptr) return 0;
        int32_t t = host->thickness();
        // Placing a host can change its thickness, which calls for placing it again. Four passes
        // are the limit, so a host that keeps switching between two thicknesses cannot hang the
        // program.
        for (int pass = 0; pass < 4; ++pass) {
            place(t);
            const int32_t now = host->thickness();
            if (now == t) break;
            t = now;
        }
        return t;
    };
    // With nothing docked at the top, two rows of pixels are kept free for the shadow and
    // highlight lines that WM_PAINT draws there.
    const int32_t top_gap = top != nullptr && top->is_empty() ? 2 : 0;
    const int32_t th = settle(top, [&](int32_t t) { top->set_position(0, y1 + top_gap, width, t, 0); });
    y1 += th + top_gap;
    const int32_t bh = settle(bottom, [&](int32_t t) { bottom->set_position(0, y2 - t, width, t, 0); });
    y2 -= bh;
    const int32_t lw = settle(left, [&](int32_t t) { left->set_position(x1, y1, t, y2 - y1, 0); });
    x1 += lw;
    const int32_t rw = settle(right, [&](int32_t t) { right->set_position(x2 - t, y1, t, y2 - y1, 0); });
    x2 -= rw;
    // The client rectangle's right and bottom lie just outside it, whereas a BOX includes its
    // edges, so 1 is taken off both.
    out = BOX::raw(x1, y1, x2 - 1, y2 - 1);
}

void FRAMEWINDOW::save_bands() {
    if (top != nullptr) top->save("Top");
    if (bottom != nullptr) bottom->save("Bottom");
    if (left != nullptr) left->save("Left");
    if (right != nullptr) right->save("Right");
}

// The names must match those used by save_bands, or a host will not find its saved bands.
void FRAMEWINDOW::restore_bands() {
    if (top != nullptr) top->restore("Top");
    if (bottom != nullptr) bottom->restore("Bottom");
    if (left != nullptr) left->restore("Left");
    if (right != nullptr) right->restore("Right");
    if (bottom == nullptr) return;
    // A status bar or info pane that the restored bands left without a host is docked at the
    // bottom, so it appears even when no arrangement was saved.
    if (status_bar != nullptr && status_bar->host == nullptr) status_bar->dock(*bottom, -1);
    if (info_pane != nullptr && info_pane->host == nullptr) info_pane->dock(*bottom, -1);
}

// Builds the sorted index used for lookups. Its entries point at the texts inside the table, so
// the table must neither move nor change while the index is in use. Each entry keeps its original
// position, which sorting would lose and which status_of uses to read command_info; the table
// passed in has to agree with that one.
void FRAMEWINDOW::build_command_info(const CMDINFOTABLE& table) {
    lookup.clear();
    for (size_t i = 0; i < table.size(); ++i) {
        const CMDINFO& c = table[i];
        lookup.push_back(CMDLOOKUP{static_cast<int16_t>(c.command), static_cast<int16_t>(c.parameter),
                                   static_cast<int16_t>(c.kind), &c.status, &c.tooltip,
                                   static_cast<int32_t>(i)});
    }
    // The stable sort keeps duplicates in table order, so the lookup finds the one listed first.
    std::stable_sort(lookup.begin(), lookup.end(), [](const CMDLOOKUP& a, const CMDLOOKUP& b) {
        return a.command != b.command ? a.command < b.command : a.parameter < b.parameter;
    });
}

// Tries the exact pair, then the command's general entry with parameter -1. Asked for command 300
// with parameter 2, it falls back to 300 with -1, and returns null if that is missing too. The
// search needs the same ordering as the sort.
const CMDLOOKUP* FRAMEWINDOW::find_command_info(int16_t command, int16_t parameter) const {
    auto find = [this](int16_t c, int16_t p) -> const CMDLOOKUP* {
        auto it =
            std::lower_bound(lookup.begin(), lookup.end(), std::make_pair(c, p),
                             [](const CMDLOOKUP& e, const std::pair<int16_t, int16_t>& k) {
                                 return e.command != k.first ? e.command < k.first : e.parameter < k.second;
                             });
        return it != lookup.end() && it->command == c && it->parameter == p ? &*it : nullptr;
    };
    const CMDLOOKUP* e = find(command, parameter);
    return e != nullptr ? e : find(command, -1);
}

// Resolves a status text marked as the same as the previous one. If entry 4 has a text and entries
// 5 and 6 are so marked, entry 6 steps over 5 and returns the text of 4. With no such text before
// it, the result is null.
const CMDTEXT* FRAMEWINDOW::status_of(const CMDLOOKUP& entry) const {
    if (entry.status == nullptr || entry.status->code != CMDTEXT_AS_PREVIOUS) return entry.status;
    // The closest earlier entry (in the table's order) whose status text is not empty.
    for (int32_t i = entry.index - 1; i >= 0 && i < static_cast<int32_t>(command_info.size()); --i) {
        const CMDTEXT& s = command_info[static_cast<size_t>(i)].status;
        if (!s.empty() && s.code != CMDTEXT_AS_PREVIOUS) return &s;
    }
    return nullptr;
}

LRESULT FRAMEWINDOW::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return frame_message(*this, window, message, wparam, lparam);
}

// ---- The frame's own messages ----

LRESULT frame_message(FRAMEWINDOW& frame, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    PCBEDITOR& editor = pcb_editor;
    // A case that returns has the last word; one that breaks lets the message go on to
    // handle_general. WM_TIMER and INPUT_KEY_QUERY are shared between the two in this way, so a
    // case here must break for whatever it does not own.
    switch (message) {
    case FRAME_ACCEPT_FILES:
        DragAcceptFiles(window, TRUE);
        return 0;
    case WM_ACTIVATEAPP:
        if (wparam) {
            if (edit_view != nullptr) edit_view->update();
            if (overview != nullptr) overview->update();
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        info->ptMinTrackSize = {MIN_TRACK_W, MIN_TRACK_H};
        return 0;
    }
    case WM_CANCELMODE:
        layer_bar_close_dropdown();
        tooltip_hide(frame);
        return 0;
    // Because this message is answered here and not passed to the default procedure, the system
    // sends no WM_SIZE or WM_MOVE for it. The panes must therefore be arranged at this point; a
    // pure move, flagged SWP_NOSIZE, skips that.
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
        frame.minimised = IsIconic(window) ? 1 : 0;
        if (pos != nullptr && !(pos->flags & SWP_NOSIZE)) layout_panes(editor);
        return 0;
    }
    case WM_MEASUREITEM:
        if (lparam != 0 && menu_measure_item(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam))) return TRUE;
        break;
    case WM_DRAWITEM:
        if (lparam != 0 && menu_draw_item(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam))) return TRUE;
        break;
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
        if (frame.menu != nullptr) frame.menu->on_popup(reinterpret_cast<HMENU>(wparam));
        layer_bar_close_dropdown();
        return 0;
    case WM_TIMER:
        // The timer keeps ticking while the editor's command is 1, and each tick puts the pointer
        // at the middle of the edit view. The first tick after that stops the timer before going
        // on, so the second branch runs once.
        if (wparam == MACRO_TIMER) {
            if (editor.command == 1) {
                if (edit_view != nullptr) {
                    RECT r;
                    GetClientRect(edit_view->hwnd, &r);
                    POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                    ClientToScreen(edit_view->hwnd, &c);
                    SetCursorPos(c.x, c.y);
                }
            } else {
                KillTimer(window, MACRO_TIMER);
                macro_play(editor.macro_file, 100);
                editor.macro_file[0] = '\0';
            }
            return 0;
        }
        break;
    case WM_CLOSE:
        // The window is not destroyed here: answering 0 keeps the default procedure from doing so
        // and leaves the decision to request_quit.
        request_quit(editor);
        return 0;
    case WM_QUERYENDSESSION:
        request_quit(editor);
        // The session may end only if the request really set the quit flag; otherwise 0 holds it
        // back.
        return editor.quit ? 1 : 0;
    case WM_DROPFILES: {
        auto drop = reinterpret_cast<HDROP>(wparam);
        char name[DOC_PATH_SIZE] = "";
        const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        // Only the first of several dropped files is considered.
        const UINT length = count > 0 ? DragQueryFile(drop, 0, name, sizeof name) : 0;
        // A name too long for the design's buffer is refused rather than cut.
        const bool whole = length > 0 && length < sizeof name - 1;
        if (!whole || !extension_is_layout(name) || editor.command_in_progress || frame.menu == nullptr ||
            frame.menu->item_enabled(CMD_LOAD_LAYOUT) != 1) {
            MessageBeep(0);
        } else {
            // The name is stored in the editor and the load is posted, so it starts after this
            // message has returned and the drop handle has been released.
            str_copy_limited(editor.handed_over_name, name, sizeof editor.handed_over_name - 1);
            PostMessage(window, WM_COMMAND, MAKEWPARAM(0, CMD_LOAD_HANDED_OVER), 0);
        }
        // Reached on refusal as well, since the memory behind the drop handle must be released
        // either way.
        DragFinish(drop);
        return 0;
    }
    // Returns 1 when a name was written to the request and 0 when the object has none.
    case HELPNAME_REQUEST: {
        auto* request = reinterpret_cast<HELPNAMEREQUEST*>(lparam);
        if (request == nullptr || request->object == nullptr || request->object->hwnd == nullptr) return 0;
        const int id = GetWindowLong(request->object->hwnd, GWL_ID);
        for (const HELPNAMEROW& row : help_names)
            if (row.id == id) {
                str_copy_limited(request->name, row.name, sizeof request->name - 1);
                return 1;
            }
        if (answers_own_text(id)) {
            GetWindowText(request->object->hwnd, request->name, static_cast<int>(sizeof request->name));
            return 1;
        }
        return 0;
    }
    case ZONE_DONE_MESSAGE: {
        const auto* done = reinterpret_cast<const ZONEDONE*>(wparam);
        if (done == nullptr) return 0;
        // The worker's copper goes into its zone unless the zone is gone or changed since.
        zone_generation_done(*done);
        // The finished area is added to both the erase and the draw region, so the old picture is
        // removed as well as the new one drawn.
        if (!done->extent.is_empty()) {
            editor.change_erase.unite(done->extent);
            editor.change_draw.unite(done->extent);
        }
        char net[sizeof done->net];
        std::memcpy(net, done->net, sizeof net);
        net[sizeof net - 1] = '\0';
        if (net[0] != '\0')
            if (NET n = net_table.find_net(net)) connection_list.mark_net_dirty(n);
        return 0;
    }
    case INPUT_KEY_QUERY:
        if (layer_bar_edit_has_focus()) {
            // Enter and Escape end the typed angle: the orientation bar's poll must see them, or
            // the edit would keep the keyboard for good.
            const int32_t key = static_cast<int32_t>(wparam);
            return key == VK_RETURN || key == VK_ESCAPE ? 2 : 1;
        }
        break;
    case STATUS_BAR_CLICK:
        PostMessage(window, WM_COMMAND, MAKEWPARAM(0, CMD_LAYERS_FORM), 0);
        return 0;
    case FRAME_LIBRARY_OR_MODE_CHANGED:
        input_flush();
        editor.update_menus();
        return 0;
    case FRAME_COMMAND_TEXT:
        // The low 12 bits hold the command. For the recent files the parameter is the position in
        // the list, and positions beyond the list get a null answer.
        if ((wparam & 0xFFF) == CMD_LOAD_RECENT && frame.menu != nullptr) {
            const int index = static_cast<int>(lparam);
            if (index < frame.menu->recent_count())
                return reinterpret_cast<LRESULT>(frame.menu->recent(index));
        }
        return 0;
    case FRAME_EDIT_VIEW:
        return reinterpret_cast<LRESULT>(edit_view != nullptr ? edit_view->hwnd : nullptr);
    case FRAME_PICKER_LIBRARY: {
        const auto* part = reinterpret_cast<const PICKERPART*>(lparam);
        return part != nullptr ? picker_part_changed(editor, *part) : 0;
    }
    case HELP_REQUEST: {
        const auto* info = reinterpret_cast<const HELPINFO*>(lparam);
        BOOL shown;
        if (info != nullptr && info->dwContextId != 0)
            shown = WinHelp(window, "QUOR.HLP", info->iContextType == 3 ? HELP_CONTEXT : HELP_CONTEXTPOPUP,
                            info->dwContextId);
        else
            shown = WinHelp(window, "QUOR.HLP", HELP_CONTENTS, 0);
        if (!shown) info_message("Help is not available on this system.");
        return 0;
    }
    case FRAME_STYLE_CHOSEN: {
        const auto* style = reinterpret_cast<const GSTYLE*>(lparam);
        if (style == nullptr) return 0;
        // The style goes to the tagged objects first and the redraw follows once for all of them.
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = LAYOUTOBJECT::from_link(o->link.next))
            if (o->tagged) o->apply_graphic_style(*style);
        editor.redraw_changes();
        return 0;
    }
    case FRAME_REPAINT_VIEWS:
        if (edit_view != nullptr) edit_view->invalidate();
        if (overview != nullptr) overview->invalidate();
        layout_panes(editor);
        return 0;
    case SPLITTER_MOVED:
        return splitter_moved(editor, frame, static_cast<int>(wparam), static_cast<int32_t>(lparam));
    case FRAME_ZOOM_POINTS: {
        const auto* points = reinterpret_cast<const ZOOMPOINTS*>(wparam);
        if (points == nullptr) return 0;
        BOX box = BOX::from_corners(points->a, points->b);
        // The margin keeps both points away from the view's edge, and gives the box some size even
        // when the points coincide.
        box.inflate(ZOOM_POINTS_MARGIN);
        editor.zoom_to_box(box, 0, 1);
        return 0;
    }
    case FRAME_GO_TO_OBJECT: {
        // The marker is named by its serial number: one gone (deleted, undone) since the post is
        // not found.
        DRCMARKER* marker = find_drc_marker(static_cast<uint32_t>(lparam));
        if (marker == nullptr) return 0;
        marker->tag();
        const POINT c = marker->extent.centre();
        editor.set_zoom(c.x, c.y, wparam != 0 ? static_cast<int32_t>(wparam) : DEFAULT_GO_TO_ZOOM, 1);
        return 0;
    }
    default:
        break;
    }
    // The number is known only at run time, so it cannot be a case label. Registration returns 0
    // on failure, and without the second test WM_NULL would then be taken for the broadcast.
    if (message == library_update_message() && message != 0) {
        // Another copy changed its libraries (a broadcast from this window itself is ignored).
        if (reinterpret_cast<HWND>(lparam) != window) {
            // The broadcast carries the kind of library in wparam, 2 for packages and 1 for
            // symbols, and the sender's window in lparam.
            if (wparam == 2) package_libraries.refresh();
            if (wparam == 1) symbol_libraries.refresh();
        }
        return 0;
    }
    return frame.handle_general(window, message, wparam, lparam);
}

// ---- The general part ----

LRESULT FRAMEWINDOW::handle_general(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    PCBEDITOR& editor = pcb_editor;
    switch (message) {
    case WM_ACTIVATE:
        // The high word of wparam is nonzero when the window is minimised. Holding Ctrl while
        // minimising sends it to the tray even if the setting is off.
        if (HIWORD(wparam) != 0) {
            const bool to_tray =
                settings_get_bool(nullptr, "Minimize To Tray", 0) != 0 || GetKeyState(VK_CONTROL) < 0;
            // Hidden only when the icon is there to bring it back.
            if (to_tray && !in_tray && tray_icon(*this, true)) ShowWindow(window, SW_HIDE);
        } else if (LOWORD(wparam) != WA_INACTIVE && in_tray) {
            tray_icon(*this, false);
        }
        return 0;
    case FRAME_TRAY:
        if (lparam == WM_LBUTTONDOWN) {
            ShowWindow(window, SW_RESTORE);
            SetForegroundWindow(window);
            // Showing the window activates it, and WM_ACTIVATE may already have removed the icon,
            // so the flag is tested again.
            if (in_tray) tray_icon(*this, false);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The begin and end calls are made even when there is nothing to draw: they mark the area
        // as painted, and without them the system would keep sending WM_PAINT.
        HDC dc = BeginPaint(window, &ps);
        if (top != nullptr && top->is_empty()) {
            RECT c;
            GetClientRect(window, &c);
            const UILOOK& look = ui_look();
            HGDIOBJ old = SelectObject(dc, look.shadow_pen);
            MoveToEx(dc, 0, 0, nullptr);
            LineTo(dc, c.right, 0);
            SelectObject(dc, look.highlight_pen);
            MoveToEx(dc, 0, 1, nullptr);
            LineTo(dc, c.right, 1);
            SelectObject(dc, old);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT c;
        GetClientRect(window, &c);
        FillRect(reinterpret_cast<HDC>(wparam), &c, ui_look().face_brush);
        return 1;
    }
    case WM_SYSCOLORCHANGE:
        ui_startup(nullptr);
        return 0;
    case WM_SETCURSOR: {
        HWND over = reinterpret_cast<HWND>(wparam);
        // The status bar counts as part of the frame here. Over either of them no command is being
        // pointed at, so the remembered one is cleared.
        const bool ours = over == window || (status_bar != nullptr && over == status_bar->hwnd);
        if (status_bar != nullptr) status_bar->pointer_over(ours ? 1 : 0);
        if (ours) last_menu_command = -1;
        const UINT mouse = HIWORD(lparam);
        // A click on the disabled frame usually means that a dialogue is open. It is brought
        // forward if it is not already active; otherwise a beep tells the user that the click has
        // no effect.
        if (!IsWindowEnabled(window) && (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN)) {
            HWND popup = GetLastActivePopup(window);
            if (popup != nullptr && popup != window && popup != GetActiveWindow())
                SetForegroundWindow(popup);
            else
                MessageBeep(0);
            return TRUE;
        }
        break;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        // All four hosts carry REBAR_ID, so one test admits their notifications and leaves those
        // of other controls to the default procedure.
        if (header == nullptr || header->idFrom != REBAR_ID) break;
        if (header->code == RBN_BEGINDRAG) {
            const auto* note = reinterpret_cast<const NMREBAR*>(lparam);
            // The band's own value holds the pane that sits in it.
            auto* pane = reinterpret_cast<CHILDWINDOW*>(note->lParam);
            if (pane == nullptr) return 0;
            pane->begin_drag();
            return -1; // the pane drags itself
        }
        if (header->code == RBN_HEIGHTCHANGE) {
            for (REBARHOST* h : {top, bottom, left, right})
                if (h != nullptr) h->invalidate();
            SendMessage(window, FRAME_REPAINT_VIEWS, 0, 0);
            return 0;
        }
        break;
    }
    case WM_HELP:
        // Plain F1 opens the help contents. With a modifier held, or with F1 assigned to a command
        // in the key map, nothing happens here.
        if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return 0;
        if (key_map.command_for_key(KEY_CONTEXT_MAIN, VK_F1).command != 0) return 0;
        {
            HELPINFO info{};
            info.cbSize = sizeof info;
            info.iContextType = HELPINFO_MENUITEM;
            info.dwContextId = 0;
            // Closes an open drop-down and the tooltip before the help appears. The context of 0
            // set above selects the contents page.
            SendMessage(window, WM_CANCELMODE, 0, 0);
            SendMessage(window, HELP_REQUEST, 0, reinterpret_cast<LPARAM>(&info));
        }
        return 1;
    case WM_COMMAND: {
        // Menus and accelerators put the command in the low word, with a high word of 0 or 1.
        // Commands posted by the program itself are built with MAKEWPARAM(0, command) and carry it
        // in the high word, so that one is taken when it is neither 0 nor 1.
        const uint32_t code = (wparam > 0xFFFF && HIWORD(wparam) != 1) ? HIWORD(wparam) : LOWORD(wparam);
        if (menu != nullptr) {
            // A zero high word and no control handle mark a pick from a menu; everything else is
            // posted as a direct command.
            if (lparam == 0 && HIWORD(wparam) == 0)
                menu_post_pick(*menu, code);
            else
                menu_post_command(*menu, code);
        }
        return 0;
    }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wparam for itself, so they are masked off before
        // comparing.
        if ((wparam & 0xFFF0) == SC_SAVE_POSITION) {
            save_window_position(window, "AppWindowPosn");
            return 0;
        }
        break;
    case WM_TIMER:
        if (wparam == TOOLTIP_SHOW_TIMER) {
            tooltip_show(*this);
            return 0;
        }
        if (wparam == TOOLTIP_HIDE_TIMER) {
            tooltip_hide(*this);
            return 0;
        }
        break;
    case WM_MENUSELECT: {
        const UINT item = LOWORD(wparam);
        const UINT flags = HIWORD(wparam);
        // Submenu titles and the closing of the menu, which arrives as flags 0xFFFF with no menu
        // handle, stand for no command. They are sent on as -2.
        const bool bar = (flags & MF_POPUP) != 0 || (flags == 0xFFFF && lparam == 0);
        const int16_t command = bar ? static_cast<int16_t>(0xFFFE) : static_cast<int16_t>(item & 0xFFF);
        // A menu identifier packs the command in its low 12 bits and the parameter in the next
        // four: 0x2123 is command 0x123 with parameter 2.
        const int16_t parameter = bar ? 0 : static_cast<int16_t>((item >> 12) & 0xF);
        SendMessage(window, FRAME_COMMAND_INFO, reinterpret_cast<WPARAM>(window),
                    MAKELPARAM(static_cast<uint16_t>(command), static_cast<uint16_t>(parameter)));
        return 0;
    }
    case FRAME_COMMAND_INFO:
        show_command_info(*this, reinterpret_cast<HWND>(wparam), static_cast<int16_t>(LOWORD(lparam)),
                          static_cast<int16_t>(HIWORD(lparam)));
        return 0;
    case INPUT_KEY_QUERY: {
        HWND focus = GetFocus();
        // The mask joins DLGC_WANTALLKEYS and DLGC_WANTCHARS. A focused control that wants typed
        // characters keeps the key, answer 1; failing that, 2 means the key map has a command for
        // it and 0 that it has none.
        if (focus != nullptr && focus != window && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & 0x84) != 0)
            return 1;
        return key_map.command_for_key(KEY_CONTEXT_MAIN, static_cast<int32_t>(wparam)).command != 0 ? 2 : 0;
    }
    case INPUT_TOOLTIP_MOUSE: {
        // The words are widened as signed numbers, because screen coordinates are negative on a
        // monitor to the left of or above the main one.
        const POINT at{static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))};
        // Movement inside the hot area leaves the tip alone; a click, or a move out of it, hides
        // it.
        if (!(wparam == WM_MOUSEMOVE && PtInRect(&tooltip_hot, at))) tooltip_hide(*this);
        return 0;
    }
    case FRAME_KEY_NAMES:
        // Another part of this program changed the keys: read them again and show them.
        key_map.clear();
        key_map.load_resource(DEFAULT_KEYS);
        // The user's settings are read after the defaults, and the menu is done last so that it
        // shows the resulting keys.
        key_map.load_settings(KEY_TRANSLATIONS);
        key_map.put_keys_on_menu(KEY_CONTEXT_MAIN, GetMenu(window));
        return 0;
    case FRAME_STATUS_TEXT:
        // The text goes through "%s" so that a percent sign in it is not read as a format.
        if (lparam != 0) status_message("%s", reinterpret_cast<const char*>(lparam));
        return 0;
    default:
        break;
    }
    (void)editor;
    return DefWindowProc(window, message, wparam, lparam);
}

// ---- Tooltips ----

void tooltip_request(FRAMEWINDOW& frame, const char* text, const RECT& hot, int delay) {
    if (GetActiveWindow() != frame.hwnd) {
        tooltip_hide(frame);
        return;
    }
    const std::string t = text != nullptr ? text : "";
    // A repeated request for the tip already on show is ignored; otherwise it would be rebuilt,
    // and its hiding put off, at every report from the same button.
    if (frame.tooltip_window != nullptr && t == frame.tooltip_shown_text) return;
    frame.tooltip_text = t;
    frame.tooltip_hot = hot;
    frame.tooltip_item = hot;
    if (delay <= 0) {
        tooltip_show(frame);
    } else {
        // Setting a timer that is already running restarts it, so a pointer passing over several
        // buttons brings up only the tip of the last one.
        SetTimer(frame.hwnd, TOOLTIP_SHOW_TIMER, static_cast<UINT>(delay), nullptr);
    }
}

void tooltip_show(FRAMEWINDOW& frame) {
    // Timers repeat until killed, and this one is meant to fire once. The conditions are checked
    // afresh because the frame may have been disabled or left, and the pointer moved, during the
    // delay.
    KillTimer(frame.hwnd, TOOLTIP_SHOW_TIMER);
    if (frame.tooltip_text.empty() || !IsWindowEnabled(frame.hwnd) || GetActiveWindow() != frame.hwnd) return;
    POINT at;
    GetCursorPos(&at);
    if (!PtInRect(&frame.tooltip_hot, at)) return;
    // The text is measured on the screen's device context with the control font selected, as the
    // window must be given its size when it is created.
    HDC dc = GetDC(nullptr);
    HFONT font = ui_control_font(0);
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, frame.tooltip_text.c_str(), static_cast<int>(frame.tooltip_text.size()), &size);
    if (old != nullptr) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Removes the previous tip before its handle is overwritten. This clears the shown text but
    // not the requested one, which is still needed below.
    tooltip_hide(frame);
    const int w = size.cx + TOOLTIP_MARGIN, h = size.cy + TOOLTIP_MARGIN;
    // Centred above the pointer, but kept on the screen: near its edge (the mode tool bar docked at
    // the right, a bar at the top) the tip would be cut off.
    const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    // For a tip of 100 by 20 with the pointer at 1000, 10 on a screen of 1024 by 768, left comes
    // to 950 and is pulled back to 924. The top would be -22, so the tip goes below the pointer,
    // at 22.
    int left = at.x - w / 2, top = at.y - TOOLTIP_ABOVE - h;
    if (screen_w > 0) left = std::max(0, std::min(left, screen_w - w));
    if (top < 0) top = screen_h > 0 && at.y + TOOLTIP_ABOVE + h <= screen_h ? at.y + TOOLTIP_ABOVE : 0;
    frame.tooltip_window =
        CreateWindowEx(WS_EX_TOPMOST, window_class_name(WINDOWCLASS::TOOLTIP), frame.tooltip_text.c_str(),
                       WS_POPUP | WS_BORDER, left, top, w, h, frame.hwnd, nullptr, nullptr, nullptr);
    if (frame.tooltip_window == nullptr) return;
    // Shown without activation: the frame must remain the active window, or the next request would
    // be turned away.
    ShowWindow(frame.tooltip_window, SW_SHOWNOACTIVATE);
    frame.tooltip_shown_text = frame.tooltip_text;
    input_tooltip_shown = 1;
    SetTimer(frame.hwnd, TOOLTIP_HIDE_TIMER, frame.tooltip_hide_delay, nullptr);
}

// May be called with no tip showing. A pending show timer is left running, which does no harm when
// the pointer has moved away, since tooltip_show checks its position first.
void tooltip_hide(FRAMEWINDOW& frame) {
    if (frame.hwnd != nullptr) KillTimer(frame.hwnd, TOOLTIP_HIDE_TIMER);
    if (frame.tooltip_window != nullptr && IsWindow(frame.tooltip_window))
        DestroyWindow(frame.tooltip_window);
    frame.tooltip_window = nullptr;
    frame.tooltip_shown_text.clear();
    input_tooltip_shown = 0;
}
