/*
 * Keeps the rows of the two check windows and turns clicks on them into tags and messages to the
 * main window. For design-rule errors, rows_ and the window rows hold the same marker pointers and
 * change together in add and remove; markers call these from attach, detach and their destructor,
 * so the list is cleared by detaching the markers. Connectivity rows hold only text, so a double
 * click reads the pin names back and looks the pins up again.
 */
#include "routing/drcerrors.h"

#include <algorithm>
#include <string_view>

#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/layoutobject.h"
#include "layout/objectlist.h"
#include "platform/commctrl.h"
#include "routing/drcmarker.h"
#include "routing/routinghooks.h"

namespace {

const ERRORWINDOW::COLUMN drc_columns[] = {
    {"Design Rule Type", 0},
    {"Specified Clearance", 0},
    {"Actual Clearance", 0},
};
const ERRORWINDOW::COLUMN conn_columns[] = {
    {"Error Type", 0},
    {"1st Pin", 75},
    {"2nd Pin", 75},
};

// The longest texts a connectivity row's cells are read back with.
constexpr int KIND_TEXT = 21;
constexpr int PIN_TEXT = 65;

// The buffer is ended first, so a null pin or one without an owner gives an empty cell.
void describe(PADREC* pin, char* out, int size) {
    out[0] = '\0';
    if (pin != nullptr && pin->owner != nullptr) pin->owner->describe_pin(pin, out, size, nullptr, 0);
}

} // namespace

// ---- Design Rule Errors ----

DRCERRORS::DRCERRORS() : ERRORWINDOW("Design Rule Errors", drc_columns, 3) {}

DRCERRORS::~DRCERRORS() = default;

void DRCERRORS::add(const char* name, int32_t required, int32_t actual, DRCMARKER* marker) {
    // Refusing a null or already listed marker keeps one entry in rows_ and one window row per
    // marker; remove relies on that, since it takes away a single match.
    if (marker == nullptr || std::find(rows_.begin(), rows_.end(), marker) != rows_.end()) return;
    rows_.push_back(marker);
    char specified[32], found[32];
    format_thou(specified, sizeof specified, required);
    format_thou(found, sizeof found, actual);
    const char* texts[] = {name, specified, found};
    append_row(texts, reinterpret_cast<LPARAM>(marker));
}

// Detaching and then destroying a marker calls this twice; the second call finds no entry and
// returns. The entry leaves rows_ before the window row goes, so a notification raised by the
// row's deletion no longer resolves to the marker.
void DRCERRORS::remove(DRCMARKER* marker) {
    const auto it = std::find(rows_.begin(), rows_.end(), marker);
    if (it == rows_.end()) return;
    rows_.erase(it);
    delete_row(find_row(reinterpret_cast<LPARAM>(marker)));
}

void DRCERRORS::clear() {
    // DRCMARKER::detach calls remove and so shortens rows_ during the loop; the last entry is
    // therefore read afresh on each pass. After detach, m is only compared and looked up, not
    // followed.
    while (!rows_.empty()) {
        DRCMARKER* m = rows_.back();
        m->detach();
        // A marker detached already (not listed by attach) leaves its row here.
        if (!rows_.empty() && rows_.back() == m) remove(m);
    }
}

DRCMARKER* DRCERRORS::marker_at(int32_t row) const {
    return row >= 0 && row < count() ? rows_[static_cast<size_t>(row)] : nullptr;
}

DRCMARKER* DRCERRORS::find(uint32_t serial) const {
    for (DRCMARKER* m : rows_)
        if (m->serial == serial) return m;
    return nullptr;
}

// The marker comes from the row's own parameter rather than rows_[row], so the window's row order
// need not match the vector.
DRCMARKER* DRCERRORS::listed_marker(int row) const {
    if (list() == nullptr || row < 0) return nullptr;
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessage(list(), LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
    auto* m = reinterpret_cast<DRCMARKER*>(item.lParam);
    // Only a marker still listed: the parameter is never followed blindly.
    return std::find(rows_.begin(), rows_.end(), m) != rows_.end() ? m : nullptr;
}

LRESULT DRCERRORS::on_notify(NMHDR& header) {
    switch (header.code) {
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (!(change.uChanged & LVIF_STATE)) return 0;
        if (DRCMARKER* m = listed_marker(change.iItem)) {
            // Moving the selection gives one change per row: the old row arrives without the
            // selected bit and is untagged, the new one arrives with it and is tagged.
            if (change.uNewState & LVIS_SELECTED)
                m->tag();
            else
                m->untag();
            post_to_main_window(WM_COMMAND, COMMAND_REDRAW, 0);
        }
        return 0;
    }
    case NM_CLICK:
    case NM_DBLCLK: {
        const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
        // A click beside the rows has item -1, which listed_marker turns into null. A double click
        // also sends NM_CLICK first, so the main window gets factor 0 and then 1000.
        if (DRCMARKER* m = listed_marker(click.iItem))
            post_to_main_window(MSG_GO_TO_MARKER, header.code == NM_DBLCLK ? MARKER_ZOOM : 0,
                                static_cast<LPARAM>(m->serial));
        return 0;
    }
    default:
        return 0;
    }
}

void DRCERRORS::on_close() {
    clear();
    post_to_main_window(WM_COMMAND, COMMAND_REDRAW, 0);
}

// ---- Connectivity Errors ----

CONNERRORS::CONNERRORS() : ERRORWINDOW("Connectivity Errors", conn_columns, 3) {}

void CONNERRORS::add_missing(PADREC* pin1, PADREC* pin2) {
    add_row("Missing", pin1, pin2);
}

void CONNERRORS::add_extra(PADREC* pin1, PADREC* pin2) {
    add_row("Extra", pin1, pin2);
}

void CONNERRORS::add_row(const char* kind, PADREC* pin1, PADREC* pin2) {
    char first[PIN_TEXT], second[PIN_TEXT];
    describe(pin1, first, sizeof first);
    describe(pin2, second, sizeof second);
    const char* texts[] = {kind, first, second};
    append_row(texts, 0);
    fit_column(2);
}

void CONNERRORS::clear() {
    // Deleting from the end keeps the indices of the rows still to go unchanged.
    for (int row = row_count() - 1; row >= 0; --row)
        delete_row(row);
}

LRESULT CONNERRORS::on_notify(NMHDR& header) {
    if (header.code == NM_DBLCLK) show_pair(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
    return 0;
}

void CONNERRORS::on_close() {
    clear();
}

void CONNERRORS::show_pair(int row) {
    if (row < 0 || row >= row_count()) return;
    char kind[KIND_TEXT], name1[PIN_TEXT], name2[PIN_TEXT];
    row_text(row, 0, kind, sizeof kind);
    row_text(row, 1, name1, sizeof name1);
    row_text(row, 2, name2, sizeof name2);
    PADREC* pin1 = object_list.find_pin(name1);
    PADREC* pin2 = object_list.find_pin(name2);
    // Both pins must be found before any tag is touched, so a row naming a pin that is gone leaves
    // the present tags as they were.
    if (pin1 == nullptr || pin2 == nullptr) return;
    object_list.untag_all();
    copper_store.untag_all();
    connection_list.untag_all();
    pin1->set_tagged(1);
    pin2->set_tagged(1);
    if (std::string_view(kind) == "Extra") {
        // What joins the two pins that should not be joined.
        PTRARRAY pads, tracks;
        copper_store.trace_pad_to_pad(pin1, pin2, pads, tracks);
        for (int32_t i = 0; i < pads.count(); ++i)
            static_cast<PADREC*>(pads.at(i))->set_tagged(1);
        for (int32_t i = 0; i < tracks.count(); ++i)
            static_cast<TRACK*>(tracks.at(i))->set_tagged(1);
    } else if (std::string_view(kind) == "Missing") {
        // A pin can have several connections, so only one that ends at both pins is tagged.
        for (int32_t i = 0; i < connection_list.count(); ++i) {
            CONNECTION* c = connection_list.at(i);
            if (!c->is_gone() && c->has_end(pin1) && c->has_end(pin2)) c->tag();
        }
    }
    if (HWND main = routing_hooks()->main_window()) {
        const POINT ends[2] = {pin1->centre(), pin2->centre()};
        PostMessageWithData(main, MSG_ZOOM_TO_POINTS, ends, sizeof ends, 0);
    }
}

DRCERRORS& drc_errors() {
    // Never destroyed: markers freed at exit still unlist themselves.
    static DRCERRORS* list = new DRCERRORS;
    return *list;
}

CONNERRORS& conn_errors() {
    static CONNERRORS* list = new CONNERRORS;
    return *list;
}

// Hiding applies only to windows that were made, while both lists are cleared in either case.
void close_check_windows() {
    for (ERRORWINDOW* w :
         {static_cast<ERRORWINDOW*>(&drc_errors()), static_cast<ERRORWINDOW*>(&conn_errors())})
        if (w->hwnd != nullptr) ShowWindow(w->hwnd, SW_HIDE);
    conn_errors().clear();
    drc_errors().clear();
}
