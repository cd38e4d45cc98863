/*
 * Offers the layers or layer sets that suit the current kind of work in an owner-drawn combo box
 * on a dockable bar. LAYERBAR chooses the kind and keeps the last value of kinds 0 to 8; LAYERSEL
 * builds its list through layer_selector_entries, each entry carrying a layer number or a set as
 * item data. Control reaches the bar through window messages, which set a flag or draw an entry,
 * and through poll, which takes keys from the shared input state and turns a change into a command
 * code. The functions at the end work on the one global bar.
 */
#include "editor/layerbar.h"

#include <algorithm>
#include <cstring>

#include "editor/framewindow.h"
#include "editor/preferences.h"
#include "editor/rebarhost.h"
#include "editor/toolbars.h"
#include "forms/numedit.h"
#include "layout/designsettings.h"
#include "platform/winctl.h"
#include "view/inputstep.h"

// Null until create_layer_bar has run and again from the start of destroy_layer_bar, so users of
// the pointer have to test it.
LAYERBAR* layer_bar = nullptr;

namespace {

constexpr uint32_t LAYERSET_EVERY_LAYER = 0xFFFFFFFF;
constexpr uint32_t COPPER_MASK = 0xFFFF;
// Indexed by selector kind, 0 to 8. Entry 6 is all copper, so via_layers gives a full span until
// another via entry has been chosen.
constexpr uint32_t REMEMBERED_DEFAULTS[9] = {LAYERSET_TOP_SIDE,   LAYER_TOP_SILK,      LAYERSET_ALL_COPPER,
                                             LAYER_TOP_COPPER,    LAYERSET_ALL_COPPER, LAYER_BOTTOM_COPPER,
                                             LAYERSET_ALL_COPPER, LAYER_TOP_COPPER,    LAYER_TOP_SILK};
constexpr int BAR_WIDTH_LIMIT = 200;

void add_layer(std::vector<LAYERENTRY>& out, uint32_t layer) {
    out.push_back({layer_name(static_cast<int>(layer)), layer});
}

// Appends the layers of the mask in number order with two exceptions: LAYER_OCCUPANCY is listed at
// the place where the board edge would come, and the board edge itself goes last. LAYER_ECO_RIP
// and LAYER_DRILL are left out even when their bits are set.
void add_each(std::vector<LAYERENTRY>& out, uint32_t mask) {
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (layer == LAYER_ECO_RIP || layer == LAYER_DRILL || layer == LAYER_OCCUPANCY) continue;
        if (layer == LAYER_BOARD_EDGE) {
            if (mask & (1u << LAYER_OCCUPANCY)) add_layer(out, LAYER_OCCUPANCY);
            continue;
        }
        if (mask & (1u << layer)) add_layer(out, static_cast<uint32_t>(layer));
    }
    if (mask & (1u << LAYER_BOARD_EDGE)) add_layer(out, LAYER_BOARD_EDGE);
}

// Keeps bits 0 to 30 only, so bit 31 of a set never reaches add_each as if it were a layer.
uint32_t mask_of(LAYERSET set) {
    return set.mask() & 0x7FFFFFFF;
}

} // namespace

// The values mix plain layer numbers with sets, and readers tell them apart with
// LAYERSET::is_mask. Only kinds 5, 14 and 15 use copper, and only 8, 14 and 15 use graphic. An
// unknown kind gives an empty list and flags 0; flags may be null.
std::vector<LAYERENTRY> layer_selector_entries(int kind, uint32_t copper, uint32_t graphic, int* flags) {
    std::vector<LAYERENTRY> out;
    int f = 0;
    switch (kind) {
    case 0:
        out = {{"Component Side", LAYERSET_TOP_SIDE}, {"Solder Side", LAYERSET_BOTTOM_SIDE}};
        break;
    case 1:
        out = {{"Component Side", LAYER_TOP_SILK}, {"Solder Side", LAYER_BOTTOM_SILK}};
        break;
    case 2:
        add_layer(out, LAYER_TOP_COPPER);
        add_layer(out, LAYER_BOTTOM_COPPER);
        out.push_back({"Drill Hole", LAYER_DRILL});
        out.push_back({"ALL", LAYERSET_ALL_COPPER});
        f = LAYERSEL_NO_GREY;
        break;
    case 3:
        add_layer(out, LAYER_TOP_COPPER);
        add_layer(out, LAYER_BOTTOM_COPPER);
        f = LAYERSEL_NO_GREY;
        break;
    case 4:
        out.push_back({"ALL", LAYERSET_ALL_COPPER});
        f = LAYERSEL_NO_GREY;
        break;
    case 5:
        add_each(out, copper & COPPER_MASK);
        break;
    case 6:
        // The two blind entries hold a single layer, the other two a set; via_layers relies on
        // this when it works out the span.
        out = {{"ALL", LAYERSET_ALL_COPPER},
               {"Blind-Top", LAYER_TOP_COPPER},
               {"Blind-Bottom", LAYER_BOTTOM_COPPER},
               {"Buried", LAYERSET_INNER}};
        f = LAYERSEL_VIA;
        break;
    case 7:
        add_each(out, COPPER_MASK);
        break;
    case 8:
        add_each(out, graphic);
        break;
    case 9:
        add_layer(out, LAYER_TOP_COPPER);
        add_layer(out, LAYER_BOTTOM_COPPER);
        break;
    case 10:
        add_each(out, 0x7FFFFFFF);
        out.push_back({"ALL", LAYERSET_EVERY_LAYER});
        break;
    case 11:
        out = {{"All Traces", LAYERSET_ALL_COPPER},
               {"Top Traces", LAYER_TOP_COPPER},
               {"Bottom Traces", LAYER_BOTTOM_COPPER}};
        add_each(out, mask_of(LAYERSET(LAYERSET_INNER)));
        break;
    case 12:
        add_each(out, COPPER_MASK | (1u << LAYER_TOP_SILK) | (1u << LAYER_BOTTOM_SILK) |
                          mask_of(LAYERSET(LAYERSET_MECH)) | (1u << LAYER_BOARD_EDGE));
        break;
    case 13:
        add_each(out, mask_of(LAYERSET(LAYERSET_MECH)));
        break;
    case 14:
    case 15:
        add_each(out, copper & COPPER_MASK);
        // Copper bits in graphic are dropped here, so no layer is listed twice: with copper 0x3
        // and graphic 0x1, layer 0 comes from the first call alone.
        add_each(out, graphic & ~COPPER_MASK);
        if (kind == 14) {
            out.push_back({"COPPER", LAYERSET_ALL_COPPER});
            out.push_back({"ALL", LAYERSET_EVERY_LAYER});
        }
        break;
    default:
        break;
    }
    if (flags != nullptr) *flags = f;
    return out;
}

// Gives -1 both for a layer outside the copper range and for a preference that points outside it,
// so callers can use any result that is not negative as a shift count or a copper layer.
int32_t layer_pair_of(int layer) {
    if (layer < 0 || layer > LAYER_BOTTOM_COPPER) return -1;
    const int32_t pair = preference_layer_pair(layer);
    return pair >= 0 && pair <= LAYER_BOTTOM_COPPER ? pair : -1;
}

// ---- LAYERSEL ----

LAYERSEL::LAYERSEL(HWND window) : ENTRYCOMBO(window) {}

LAYERSEL::LAYERSEL(HWND parent, int id, DWORD style) : ENTRYCOMBO(parent, id, style) {}

void LAYERSEL::set_kind(int k) {
    kind_ = k;
    // Emptying the list also loses the selection, so a caller that wants to keep the value must
    // read it before this call.
    SendMessage(hwnd, CB_RESETCONTENT, 0, 0);
    // The design's layer masks are read only at this moment; after they change the list stays as
    // it was until set_kind runs again. The flags stored here steer draw_entry.
    const std::vector<LAYERENTRY> entries =
        layer_selector_entries(k, mask_of(track_layers), mask_of(graphic_layers), &flags_);
    for (const LAYERENTRY& e : entries)
        add_with_data(e.name.c_str(), static_cast<LPARAM>(e.value));
}

// Returns 0 when no entry carries the value, which lets LAYERBAR::set_kind fall back to the first
// entry.
int LAYERSEL::select_value(uint32_t v) {
    const int i = find_value(v);
    return i >= 0 && select(i) != 0 ? 1 : 0;
}

uint32_t LAYERSEL::value() {
    const int i = current();
    return i >= 0 && i < count() ? static_cast<uint32_t>(item_data(i)) : LAYERSET_NONE;
}

bool LAYERSEL::read_bound(uintptr_t& out) {
    // A bound variable smaller than 32 bits is neither read nor written; write_bound makes the
    // same test.
    if (bound_.size < sizeof(uint32_t)) return false;
    uint32_t v = 0;
    std::memcpy(&v, bound_.pointer, sizeof v);
    out = v;
    return true;
}

void LAYERSEL::write_bound(int index) {
    if (bound_.size < sizeof(uint32_t)) return;
    // A negative index, meaning no selection, is stored as LAYERSET_NONE.
    const uint32_t v = index >= 0 ? static_cast<uint32_t>(item_data(index)) : LAYERSET_NONE;
    std::memcpy(bound_.pointer, &v, sizeof v);
}

void LAYERSEL::select_missing(uintptr_t v) {
    // Only an unset value picks the first entry; any other value missing from the list leaves the
    // selection alone.
    if (static_cast<uint32_t>(v) == LAYERSET_NONE && count() > 0) select(0);
}

void LAYERSEL::draw_entry(const DRAWITEMSTRUCT& item, bool grey) {
    const RECT& r = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Windows passes item number -1 for an empty combo box; the background is painted but there is
    // no text to fetch.
    if (static_cast<int>(item.itemID) < 0) return;
    // LAYERSEL_NO_GREY overrides the bar's grey state but not a disabled control. Dim text also
    // wins over the highlight colour below.
    const bool dim = (grey && !(flags_ & LAYERSEL_NO_GREY)) || (item.itemState & ODS_DISABLED);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(dim        ? COLOR_GRAYTEXT
                                       : selected ? COLOR_HIGHLIGHTTEXT
                                                  : COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(item.hDC, font());
    RECT text{r.left + 2, r.top, r.right, r.bottom};
    DrawText(item.hDC, item_text(static_cast<int>(item.itemID)), -1, &text,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(item.hDC, old);
}

LRESULT LAYERSEL::on_draw(DRAWITEMSTRUCT* item) {
    if (item != nullptr) draw_entry(*item, false);
    return TRUE;
}

// ---- LAYERBAR ----

LAYERBAR::LAYERBAR(HWND parent) : CHILDWINDOW(parent, LAYER_BAR_ID, 160, 24, 0) {
    std::copy(std::begin(REMEMBERED_DEFAULTS), std::end(REMEMBERED_DEFAULTS), remembered);
    selector = new LAYERSEL(hwnd, LAYER_SELECTOR_ID,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    // fit measures with the selector's font and window, so the selector must exist first.
    fit();
    set_kind(0);
}

LAYERBAR::~LAYERBAR() {
    delete selector;
    selector = nullptr;
}

// A negative kind rebuilds the list of the present kind, keeping the selected value if it is still
// listed.
void LAYERBAR::set_kind(int kind) {
    if (selector == nullptr) return;
    const int old = selector->kind();
    // Read before the list is rebuilt, since the rebuild clears it. Kinds above 8 have no
    // remembered slot and try to carry this value over instead.
    const uint32_t current = selector->value();
    if (old >= 0 && old <= 8 && current != LAYERSET_NONE) remembered[old] = current;
    const int k = kind < 0 ? old : kind;
    selector->set_kind(k);
    if (k >= 0 && k <= 8) {
        if (!selector->select_value(remembered[k]) && selector->count() > 0) selector->select(0);
    } else if (!selector->select_value(current) && selector->count() > 0) {
        selector->select(0);
    }
}

// Switches to the opposite side or the paired copper layer and returns the value then selected.
// Other sets, layers without a pair and pairs missing from the list leave the selection unchanged.
uint32_t LAYERBAR::toggle_pair() {
    if (selector == nullptr) return LAYERSET_NONE;
    const uint32_t v = selector->value();
    if (v == LAYERSET_TOP_SIDE)
        selector->select_value(LAYERSET_BOTTOM_SIDE);
    else if (v == LAYERSET_BOTTOM_SIDE)
        selector->select_value(LAYERSET_TOP_SIDE);
    else if (!LAYERSET(v).is_mask()) {
        const int32_t pair = layer_pair_of(static_cast<int>(v));
        if (pair >= 0) selector->select_value(static_cast<uint32_t>(pair));
    }
    return selector->value();
}

uint32_t LAYERBAR::poll() {
    if (selector == nullptr) return 0;
    const uint32_t before = selector->value();
    const int32_t key = input_state.key;
    // Page Up and Page Down are recognised with or without Ctrl and the extended-key bit, whereas
    // Space must come with no extra bits.
    const int32_t plain = key & ~(INPUT_EXTENDED_KEY | INPUT_CONTROL);
    const bool ctrl = (key & INPUT_CONTROL) != 0;
    const int n = selector->count();
    bool taken = true;
    if (key == VK_SPACE) {
        toggle_pair();
    } else if (plain == VK_PRIOR || plain == VK_NEXT) {
        const int i = selector->current();
        int to = plain == VK_PRIOR ? (ctrl ? 0 : i - 1) : (ctrl ? n - 1 : i + 1);
        // The guard matters because std::clamp needs a lower bound no greater than the upper one.
        // With 5 entries, Page Down on index 4 asks for 5 and stays at 4.
        if (n > 0) selector->select(std::clamp(to, 0, n - 1));
    } else {
        taken = false;
    }
    // A key handled here is consumed even if the selection could not move, so it is not acted on
    // again.
    if (taken) input_state.key = 0;
    // The comparison catches moves made by keys above; the flag catches picks from the list since
    // the last poll and is cleared once read.
    const bool moved = selector->value() != before;
    const bool reported = changed != 0;
    changed = 0;
    return moved || reported ? CMD_LAYER_CHANGED : 0;
}

// Returns the copper layers a new via spans, as one unbroken range. Live selector values are used
// for kinds 5 and 6, remembered ones otherwise. Example: span LAYERSET_INNER, track layer 2 and
// pairs 2 to 3, 3 to 5, 5 to 2 give met = 0x2C, so the range is 2 to 5 and includes layer 4.
uint32_t LAYERBAR::via_layers() {
    const int kind = selector != nullptr ? selector->kind() : -1;
    const uint32_t span = kind == 6 && selector->value() != LAYERSET_NONE ? selector->value() : remembered[6];
    if (span == LAYERSET_ALL_COPPER) return LAYERSET_ALL_COPPER;
    const uint32_t track =
        kind == 5 && selector->value() != LAYERSET_NONE ? selector->value() : remembered[5];
    LAYERSET start(track);
    int layer = static_cast<int>(start.first());
    // A valid start layer guarantees at least one bit in met, so both searches below end on a real
    // layer.
    if (layer < 0 || layer > LAYER_BOTTOM_COPPER) layer = LAYER_TOP_COPPER;
    uint32_t met = 0;
    // The pair chain ends at the first layer met a second time (or at a layer without a pair).
    while (layer >= 0 && !(met & (1u << layer))) {
        met |= 1u << layer;
        layer = layer_pair_of(layer);
    }
    // A blind span adds its outer layer to the chain, stretching the range to that side; a buried
    // one uses the chain alone.
    if (span != LAYERSET_INNER) {
        const int s = static_cast<int>(LAYERSET(span).first());
        if (s >= 0 && s <= LAYER_BOTTOM_COPPER) met |= 1u << s;
    }
    int low = 0, high = LAYER_BOTTOM_COPPER;
    while (low < 16 && !(met & (1u << low)))
        ++low;
    while (high > low && !(met & (1u << high)))
        --high;
    LAYERSET out;
    out.set_range(low, high);
    return out.value;
}

void LAYERBAR::set_grey(int flag) {
    // Reduced to 0 or 1 so that different nonzero flags do not cause a redraw. The state is read
    // only while drawing, hence the invalidation.
    const int32_t g = flag != 0 ? 1 : 0;
    if (g == grey) return;
    grey = g;
    if (selector != nullptr) InvalidateRect(selector->hwnd, nullptr, TRUE);
}

void LAYERBAR::fit() {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(selector->hwnd, WM_GETFONT, 0, 0)));
    int32_t widest = 0;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        const char* name = layer_default_name(layer);
        SIZE s{0, 0};
        GetTextExtentPoint32(dc, name, static_cast<int>(std::char_traits<char>::length(name)), &s);
        widest = std::max<int32_t>(widest, s.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    const int32_t bar = GetSystemMetrics(SM_CYHSCROLL);
    // With a widest name of 80 and both metrics 17, the width is 80 + 17 + 17 + 17 + 6 = 137; the
    // cap is 200.
    width = std::min<int32_t>(widest + bar + GetSystemMetrics(SM_CXVSCROLL) + bar + 6, BAR_WIDTH_LIMIT);
    RECT r{0, 0, 0, 0};
    GetWindowRect(selector->hwnd, &r);
    height = std::max<int32_t>(bar + 2, r.bottom - r.top);
    // For a drop-down combo box this height includes the opened list, so the closed height is read
    // back afterwards to size the bar.
    SetWindowPos(selector->hwnd, nullptr, 0, 0, width, 32 * (bar + 2), SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(selector->hwnd, &r);
    height = std::max<int32_t>(height, r.bottom - r.top);
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT LAYERBAR::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window == hwnd) {
        if (message == WM_COMMAND && LOWORD(wparam) == LAYER_SELECTOR_ID && HIWORD(wparam) == CBN_SELCHANGE) {
            changed = 1;
            return 0;
        }
        // Owner-draw requests go to the parent window, which is how the bar's grey state gets into
        // the drawing.
        if (message == WM_DRAWITEM && wparam == LAYER_SELECTOR_ID && lparam != 0) {
            selector->draw_entry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam), grey != 0);
            return TRUE;
        }
        if (message == WM_SETCURSOR && main_frame != nullptr) {
            SendMessage(main_frame->hwnd, FRAME_COMMAND_INFO, reinterpret_cast<WPARAM>(hwnd),
                        MAKELPARAM(0x205, 0));
        }
    }
    return CHILDWINDOW::handle_message(window, message, wparam, lparam);
}

void create_layer_bar(HWND frame) {
    layer_bar = new LAYERBAR(frame);
}

void dock_layer_bar() {
    // A bar that already has a host is left where it is, so repeated calls do not dock it twice.
    if (layer_bar != nullptr && layer_bar->host == nullptr && main_frame != nullptr &&
        main_frame->top != nullptr)
        layer_bar->dock(*main_frame->top, -1);
}

void destroy_layer_bar() {
    // Taking the bar out of its dock lays the frame out again, and what that redraws asks for
    // the bar's layer: it must find no bar rather than one half destroyed.
    LAYERBAR* bar = layer_bar;
    layer_bar = nullptr;
    delete bar;
}

uint32_t layer_bar_poll() {
    return layer_bar != nullptr ? layer_bar->poll() : 0;
}

// Without a bar or a selection the result has all bits set, so callers get every layer rather than
// none.
LAYERSET layer_bar_layer() {
    const uint32_t v =
        layer_bar != nullptr && layer_bar->selector != nullptr ? layer_bar->selector->value() : LAYERSET_NONE;
    return LAYERSET(v == LAYERSET_NONE ? 0xFFFFFFFFu : v);
}

void layer_bar_close_dropdown() {
    if (layer_bar != nullptr && layer_bar->selector != nullptr)
        SendMessage(layer_bar->selector->hwnd, CB_SHOWDROPDOWN, 0, 0);
}

// The edit tested belongs to the orientation toolbar, not to the layer selector.
bool layer_bar_edit_has_focus() {
    const HWND focus = GetFocus();
    return focus != nullptr && orientation_toolbar != nullptr && orientation_toolbar->edit != nullptr &&
           focus == orientation_toolbar->edit->hwnd;
}
