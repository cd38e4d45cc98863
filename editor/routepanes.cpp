// The routing modes' TRACES and VIAS panes, their new-style forms and the styles new copper
// takes: the one selected in each pane.
#include "editor/routepanes.h"

#include <memory>
#include <string>

#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "editor/placemodes.h"
#include "editor/routemodes.h"
#include "editor/selectorpane.h"
#include "forms/alert.h"
#include "forms/formopen.h"
#include "forms/selector.h"
#include "layout/cpadstyle.h"
#include "layout/spadstyle.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "layout/undosnapshot.h"

ROUTINGPANES routing_panes;

namespace {

constexpr int MSG_REPLACE_PAD_STYLE = 6666, MSG_DESIGN_READ_ONLY = 6668;
constexpr const char* DEFAULT_STYLE = "DEFAULT";
// Shapes of form "ed_nvf".
constexpr int32_t VIA_SHAPE_ROUND = 0, VIA_SHAPE_SQUARE = 1;

// The panes' own name lists (digit-aware order).
STYLELIST trace_names;
STYLELIST via_names;

// The styles taken while a pane has nothing selected.
int32_t trace_style_index = -1;
int32_t via_style_index = -1;

bool is_via_style(const STYLE* style) {
    return style != nullptr && (style->type_code() == STYLE_CVIA || style->type_code() == STYLE_SVIA);
}

// The table index of the pane's selected style; -1 with nothing selected, or when the item is
// no longer in the table (a style replaced since the list was filled: the item is compared with
// the table's, never read).
int32_t selected_index(SELECTORPANE* pane, const STYLETABLE& table) {
    const void* item = pane != nullptr ? pane->current() : nullptr;
    if (item == nullptr) return -1;
    for (int32_t i = 0; i < table.count(); ++i)
        if (table.at(i) == item) return i;
    return -1;
}

// The name selected, as the list shows it (it outlives a style table read again by Undo).
std::string selected_name(SELECTORPANE* pane) {
    if (pane == nullptr || pane->list == nullptr) return "";
    const int index = pane->list->current();
    const char* text = index >= 0 ? pane->list->item_text(index) : nullptr;
    return text != nullptr ? text : "";
}

struct PANEOF {
    SELECTORPANE*& pane;
    STYLELIST& names;
    STYLETABLE& table;
    bool vias;
};
PANEOF traces() {
    return PANEOF{routing_panes.traces, trace_names, trace_styles, false};
}
PANEOF vias() {
    return PANEOF{routing_panes.vias, via_names, pad_styles, true};
}

// The pane lists the styles of its table afresh and selects the name (none: nothing).
void refill(const PANEOF& p, const std::string& select) {
    empty_list(p.names);
    if (p.vias) {
        p.table.collect_type(STYLE_CVIA, p.names);
        p.table.collect_type(STYLE_SVIA, p.names);
    } else {
        p.table.collect_type(STYLE_TRACE, p.names);
    }
    if (p.pane == nullptr || p.pane->list == nullptr) return;
    p.pane->fill_list();
    if (select.empty())
        p.pane->list->select(-1);
    else
        p.pane->select(select.c_str(), 0);
}

// The style the routing takes without a selection: the one set last, else for traces the first
// style, for vias the first via style.
int32_t fallback_trace_style() {
    return trace_styles.trace(trace_style_index) != nullptr ? trace_style_index : 0;
}
int32_t fallback_via_style() {
    if (is_via_style(pad_styles.pad(via_style_index))) return via_style_index;
    for (int32_t i = 0; i < pad_styles.count(); ++i)
        if (is_via_style(pad_styles.pad(i))) return i;
    return pad_styles.pad(via_style_index) != nullptr ? via_style_index : 0;
}

// E: the selected style's form without the offer to save; accepted, the pane lists the styles
// again with it selected and the board follows the change.
int edit_selected(PCBEDITOR& editor, const PANEOF& p) {
    const int32_t index = selected_index(p.pane, p.table);
    if (index < 0) return 0;
    STYLE* style = p.table.style(index);
    if (!edit_style_saving(*style, 0)) return 0;
    refill(p, style->name());
    apply_changed_style(editor, style);
    return 1;
}

void pane_button(PCBEDITOR& editor, int button, const PANEOF& p, int (*make)(PCBEDITOR&)) {
    if (editor.read_only) {
        error_by_id(MSG_DESIGN_READ_ONLY);
        return;
    }
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    int changed = 0;
    if (button & 1)
        changed = make(editor);
    else if (button & 2)
        changed = edit_selected(editor, p);
    // A cancelled form leaves no empty undo step behind.
    if (!changed) layout_undo_checkpoint(editor, UNDO_ABANDON);
}

// A made style joins its table (replacing one of its name), the mode switches to the pane's,
// which shows it selected, and the board follows. 1 when the table took it.
int add_new_style(PCBEDITOR& editor, std::unique_ptr<STYLE> style, const PANEOF& p, int32_t mode) {
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    STYLE* made = style.get();
    if (p.table.add_or_replace(made) < 0) {
        layout_undo_checkpoint(editor, UNDO_ABANDON);
        return 0;
    }
    style.release();
    editor.set_mode(mode);
    refill(p, made->name());
    apply_changed_style(editor, made);
    return 1;
}

} // namespace

void create_routing_panes(HWND frame) {
    routing_panes.traces = new SELECTORPANE(frame, "C!E", PANE_TRACES_ID, "TRACES", nullptr, &trace_names);
    routing_panes.vias = new SELECTORPANE(frame, "C!E", PANE_VIAS_ID, "VIAS", nullptr, &via_names);
}

void destroy_routing_panes() {
    if (pcb_editor.picker_pane == routing_panes.traces || pcb_editor.picker_pane == routing_panes.vias)
        pcb_editor.picker_pane = nullptr;
    delete routing_panes.traces;
    delete routing_panes.vias;
    routing_panes = ROUTINGPANES{};
    for (STYLELIST* names : {&trace_names, &via_names})
        empty_list(*names);
}

void routing_panes_enter(PCBEDITOR& editor) {
    const bool via_mode = editor.mode == MODE_VIAS;
    SELECTORPANE* pane = via_mode ? routing_panes.vias : routing_panes.traces;
    editor.picker_pane = pane;
    editor.picker_callback = via_mode ? vias_pane_button : traces_pane_button;
    for (const PANEOF& p : {traces(), vias()}) {
        refill(p, selected_name(p.pane));
        if (p.pane == nullptr || p.pane->current() != nullptr) continue;
        if (p.pane->select(DEFAULT_STYLE, 0) >= 0) continue;
        // No "DEFAULT" either: the pane shows the style the routing takes.
        const STYLE* fallback = p.table.style(p.vias ? fallback_via_style() : fallback_trace_style());
        if (fallback != nullptr && (!p.vias || is_via_style(fallback))) p.pane->select(fallback->name(), 0);
    }
    if (pane != nullptr) pane->enable_buttons(editor.read_only ? 0 : 0x7);
}

void traces_pane_button(PCBEDITOR& editor, int button) {
    pane_button(editor, button, traces(), new_trace_style);
}

void vias_pane_button(PCBEDITOR& editor, int button) {
    pane_button(editor, button, vias(), new_via_style_form);
}

int new_trace_style(PCBEDITOR& editor) {
    auto style = std::make_unique<TRACESTYLE>("", 0);
    // A cancelled form, or one that leaves the name empty, makes nothing.
    if (!edit_style_saving(*style, 1) || style->name()[0] == '\0') return 0;
    return add_new_style(editor, std::move(style), traces(), MODE_TRACKS);
}

int new_via_style_form(PCBEDITOR& editor) {
    char name[STYLE_NAME_MAX + 1] = "";
    int32_t shape = VIA_SHAPE_ROUND;
    const FORM_RESULT* r = form_open("ed_nvf", name, &shape).result;
    if (r == nullptr || !r->accepted || name[0] == '\0') return 0;
    if (shape != VIA_SHAPE_ROUND && shape != VIA_SHAPE_SQUARE) return 0;
    if (pad_styles.find(name, -1) >= 0 && !alert_ask_id(MSG_REPLACE_PAD_STYLE, name)) return 0;
    std::unique_ptr<STYLE> style;
    if (shape == VIA_SHAPE_ROUND)
        style = std::make_unique<CPADSTYLE>(name, 0, -1);
    else
        style = std::make_unique<SPADSTYLE>(name, 0, -1);
    style->set_type_code(shape == VIA_SHAPE_ROUND ? STYLE_CVIA : STYLE_SVIA);
    edit_style_saving(*style, 1);
    return add_new_style(editor, std::move(style), vias(), MODE_VIAS);
}

int cmd_new_trace_style(PCBEDITOR& editor) {
    return new_trace_style(editor);
}

int cmd_new_via_style(PCBEDITOR& editor) {
    return new_via_style_form(editor);
}

int32_t routing_trace_style() {
    const int32_t selected = selected_index(routing_panes.traces, trace_styles);
    return selected >= 0 ? selected : fallback_trace_style();
}

int32_t routing_via_style() {
    const int32_t selected = selected_index(routing_panes.vias, pad_styles);
    return selected >= 0 && is_via_style(pad_styles.pad(selected)) ? selected : fallback_via_style();
}

void set_routing_trace_style(int32_t index) {
    trace_style_index = index;
    const TRACESTYLE* style = trace_styles.trace(index);
    if (routing_panes.traces != nullptr) refill(traces(), style != nullptr ? style->name() : "");
}

void set_routing_via_style(int32_t index) {
    via_style_index = index;
    const PADSTYLE* style = pad_styles.pad(index);
    if (routing_panes.vias != nullptr) refill(vias(), is_via_style(style) ? style->name() : "");
}
