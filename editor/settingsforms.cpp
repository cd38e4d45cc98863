// The preference commands of the Options menu: each opens its form over a copy of its group of
// the preferences block and, when accepted, writes the group back and feeds the settings that
// stand for it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/fontlist.h"
#include "core/layerset.h"
#include "core/registry.h"
#include "core/stringlist.h"
#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
#include "editor/settingsforms.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "forms/alert.h"
#include "forms/combobox.h"
#include "forms/dlgcontrol.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/numedit.h"
#include "layout/connectionlist.h"
#include "layout/designsettings.h"
#include "layout/designstyles.h"
#include "layout/layouthooks.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "output/namedgstyle.h"
#include "output/namedtextstyle.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

constexpr int MSG_SAVED = 1794, MSG_ALL_STRATEGIES = 1795;
constexpr int BUTTON_ALL_STRATEGIES = 162;
constexpr int PREFS_MENU_OPTIONS = 32;
constexpr int PREFS_VIA_SIZE = 180, PREFS_CURVE_TOLERANCE = 184;
constexpr int PREFS_TRACE_STYLE = 208, PREFS_RELIEF_STYLE = 220, PREFS_STYLE_NAME = 12;
constexpr int COLOUR_SLOTS = 5; // after the layers: ratsnest, highlight, background, force vectors, pin names
constexpr int PATH_FIELD = 517;

// The items of a drop-down list as the form takes them (array, then count); an empty list is
// still an array, so that the arguments after it stay in step.
FORMARG item_array(const std::vector<const char*>& items) {
    static const char* const no_items[1] = {""};
    return items.empty() ? form_items(no_items, sizeof no_items)
                         : form_items(items.data(), items.size() * sizeof(const char*));
}

bool accepted(const FORM_RESULT* r) {
    return r != nullptr && r->accepted && r->result != -1 && r->result != IDCANCEL;
}

HWND named(FORM* form, const char* name) {
    DLGCONTROL* c = form != nullptr ? form->control_by_name(name) : nullptr;
    return c != nullptr ? c->hwnd : nullptr;
}

void repaint_views() {
    layout_hooks()->redraw_all();
}

// ---- 0x94 the snap grids ----
int snap_grids(PCBEDITOR& editor) {
    int32_t steps[PREFS_GRID_COUNT];
    for (int i = 0; i < PREFS_GRID_COUNT; ++i)
        steps[i] = preference_grid_step(i);
    const FORM_RESULT* r = form_open("cfg_gcf", &steps[0], &steps[1], &steps[2], &steps[3], &steps[4],
                                     &steps[5], &steps[6], &steps[7])
                               .result;
    if (!accepted(r)) return 0;
    for (int i = 0; i < PREFS_GRID_COUNT; ++i)
        if (steps[i] > 0) preference_set32(PREFS_GRIDS + 4 * i, steps[i]);
    editor.update_snap_grid(editor.grid_origin, 1);
    return 0;
}

// ---- 0x95 the layer pairs ----
int layer_pairs() {
    int32_t pairs[16];
    for (int i = 0; i < 16; ++i)
        pairs[i] = preference_layer_pair(i);
    std::vector<FORMARG> args;
    for (int32_t& p : pairs)
        args.push_back(FORMARG(&p));
    if (!accepted(form_open_list("cfg_lpcf", FORMARGLIST{args.data(), args.size()}).result)) return 0;
    for (int i = 0; i < 16; ++i)
        if (pairs[i] >= 0 && pairs[i] <= 15) preference_set32(PREFS_LAYER_PAIRS + 4 * i, pairs[i]);
    return 0;
}

// ---- 0x96 the environment ----
int environment_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    auto enable_tips = [form] {
        auto* delay = dynamic_cast<INTEDIT*>(form->control_by_name("TIPDELAY"));
        int32_t ms = 0;
        const bool on = delay == nullptr || !delay->get_int(ms, nullptr) || ms != 0;
        for (const char* name : {"LONGTEXT", "TEXT", "SHIFT", "CTRL"})
            if (HWND w = named(form, name)) EnableWindow(w, on ? TRUE : FALSE);
    };
    if (message == DM_INITIALISE) enable_tips();
    if (message == DM_INTCHANGED && static_cast<int>(wparam) == GetDlgCtrlID(named(form, "TIPDELAY")))
        enable_tips();
    return 0;
}

int environment() {
    int16_t autosave = static_cast<int16_t>(preference_get16(PREFS_AUTOSAVE_MINUTES));
    int16_t undo = static_cast<int16_t>(preference_get16(PREFS_UNDO_DEPTH));
    int16_t options = static_cast<int16_t>(preference_get16(PREFS_MENU_OPTIONS));
    int16_t delay = static_cast<int16_t>(preference_get16(PREFS_TOOLTIP_DELAY));
    const FORM_RESULT* r =
        form_open("cfg_ecf", &autosave, &undo, &options, &options, &options, &options, &delay).result;
    if (!accepted(r)) return 0;
    if (autosave >= 0) preference_set16(PREFS_AUTOSAVE_MINUTES, autosave);
    if (undo > 0) preference_set16(PREFS_UNDO_DEPTH, undo);
    preference_set16(PREFS_MENU_OPTIONS, options);
    if (delay >= 0) preference_set16(PREFS_TOOLTIP_DELAY, delay);
    apply_preferences();
    apply_menu_options();
    if (main_frame != nullptr && main_frame->status_bar != nullptr)
        InvalidateRect(main_frame->status_bar->hwnd, nullptr, TRUE);
    return 0;
}

// ---- 0x92 the design-rule defaults ----
void style_name(int at, char (&out)[PREFS_STYLE_NAME]) {
    std::memset(out, 0, sizeof out);
    for (int i = 0; i < PREFS_STYLE_NAME - 1; ++i)
        out[i] = static_cast<char>(preferences_block().bytes[static_cast<size_t>(at + i)]);
}

void set_style_name(int at, const char* name) {
    char field[PREFS_STYLE_NAME] = {};
    std::snprintf(field, sizeof field, "%s", name != nullptr ? name : "");
    for (int i = 0; i < PREFS_STYLE_NAME; i += 4) {
        int32_t word = 0;
        for (int b = 0; b < 4; ++b)
            word |= static_cast<int32_t>(static_cast<uint8_t>(field[i + b])) << (8 * b);
        preference_set32(at + i, word);
    }
}

int design_rules() {
    int32_t values[7];
    for (int i = 0; i < CLEARANCE_COUNT; ++i)
        values[i] = preference_get32(PREFS_DESIGN_RULES + 4 * i);
    values[5] = preference_get32(PREFS_VIA_SIZE);
    values[6] = preference_get32(PREFS_CURVE_TOLERANCE);
    std::vector<std::string> names;
    for (int32_t i = 0; i < trace_styles.count(); ++i)
        if (const TRACESTYLE* s = trace_styles.trace(i)) names.push_back(s->name());
    std::vector<const char*> items;
    for (const std::string& n : names)
        items.push_back(n.c_str());
    const int32_t count = static_cast<int32_t>(items.size());
    char trace[PREFS_STYLE_NAME], relief[PREFS_STYLE_NAME];
    style_name(PREFS_TRACE_STYLE, trace);
    style_name(PREFS_RELIEF_STYLE, relief);
    std::vector<FORMARG> args;
    for (int32_t& v : values)
        args.push_back(FORMARG(&v));
    args.push_back(FORMARG(trace));
    args.push_back(item_array(items));
    args.push_back(FORMARG(count));
    args.push_back(FORMARG(relief));
    args.push_back(item_array(items));
    args.push_back(FORMARG(count));
    const FORM_RESULT* r = form_open_list("cfg_drf", FORMARGLIST{args.data(), args.size()}).result;
    if (!accepted(r) || (r->result != IDOK && r->result != BUTTON_ALL_STRATEGIES)) return 0;
    for (int i = 0; i < CLEARANCE_COUNT; ++i)
        if (values[i] >= 0) preference_set32(PREFS_DESIGN_RULES + 4 * i, values[i]);
    if (values[5] > 0) preference_set32(PREFS_VIA_SIZE, values[5]);
    if (values[6] > 0) preference_set32(PREFS_CURVE_TOLERANCE, values[6]);
    set_style_name(PREFS_TRACE_STYLE, trace);
    set_style_name(PREFS_RELIEF_STYLE, relief);
    apply_preferences();
    set_rule_style_name(rule_trace_style, trace);
    set_rule_style_name(relief_trace_style, relief);
    curve_tolerance = preference_get32(PREFS_CURVE_TOLERANCE);
    if (r->result != BUTTON_ALL_STRATEGIES) return 1;
    for (int32_t i = 0; i < strategy_table.count(); ++i)
        strategy_table.strategy_at(i)->set_default_rules();
    alert_info_id(MSG_ALL_STRATEGIES);
    return 1;
}

// ---- 0x97 the paths ----
int paths_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    auto enable = [form] {
        HWND use = named(form, "USEDIR");
        if (HWND folder = named(form, "CCDIR"))
            EnableWindow(folder,
                         use != nullptr && SendMessage(use, BM_GETCHECK, 0, 0) == BST_CHECKED ? TRUE : FALSE);
    };
    if (message == DM_INITIALISE) enable();
    if (message == DM_BUTTONCLICK && static_cast<int>(wparam) == GetDlgCtrlID(named(form, "USEDIR")))
        enable();
    return 0;
}

int paths(PCBEDITOR& editor) {
    char library[PATH_FIELD] = "", cadcam[PATH_FIELD] = "";
    settings_get_string(nullptr, "Library Path", library, sizeof library);
    std::snprintf(cadcam, sizeof cadcam, "%s", editor.cadcam_path.c_str());
    int32_t use = cadcam[0] != '\0' ? 1 : 0;
    if (!accepted(form_open("cfg_paths", library, &use, cadcam).result)) return 0;
    settings_set_string(nullptr, "Library Path", library);
    if (use && cadcam[0] != '\0') {
        editor.cadcam_path = cadcam;
        settings_set_string(nullptr, "CADCAM Path", cadcam);
    } else {
        editor.cadcam_path.clear();
        settings_delete_value(nullptr, "CADCAM Path");
    }
    return 0;
}

// ---- 0x98 the printers and plotters ----
int printers_plotters() {
    int32_t ints[8];
    const int at[8] = {PREFS_PLOT_DIALECT,      PREFS_PLOT_PEN_WIDTH,   PREFS_PLOT_VELOCITY,
                       PREFS_PLOT_SEGMENTATION, PREFS_PRINT_PLOTTER,    PREFS_PRINTER_PLOTTER_PEN,
                       PREFS_PRINT_SCALE,       PREFS_PRINT_ONLY_SHRINK};
    for (int i = 0; i < 8; ++i)
        ints[i] = preference_get32(at[i]);
    // The language is chosen by its place in the list (the first is 16).
    constexpr int32_t FIRST_DIALECT = 16;
    int32_t& dialect = ints[0];
    dialect -= FIRST_DIALECT;
    float aspect_x = preference_get_float(PREFS_PRINT_ASPECT_X);
    float aspect_y = preference_get_float(PREFS_PRINT_ASPECT_Y);
    std::vector<FORMARG> args;
    for (int32_t& v : ints)
        args.push_back(FORMARG(&v));
    args.push_back(FORMARG(&aspect_x));
    args.push_back(FORMARG(&aspect_y));
    if (!accepted(form_open_list("cfg_pecf", FORMARGLIST{args.data(), args.size()}).result)) return 0;
    dialect += FIRST_DIALECT;
    // A value outside its range (no language chosen, say) is not taken.
    for (int i = 0; i < 8; ++i)
        preference_take32(at[i], ints[i]);
    preference_take_float(PREFS_PRINT_ASPECT_X, aspect_x);
    preference_take_float(PREFS_PRINT_ASPECT_Y, aspect_y);
    apply_print_plot_preferences();
    return 1;
}

// ---- 0x9e the layers in use ----
int layers_in_use() {
    int32_t copper = static_cast<int32_t>(track_layers.mask());
    int32_t graphic = static_cast<int32_t>(graphic_layers.mask());
    std::vector<FORMARG> args;
    for (int i = 0; i < 14; ++i)
        args.push_back(FORMARG(&copper));
    for (int i = 0; i < 4; ++i)
        args.push_back(FORMARG(&graphic));
    if (!accepted(form_open_list("cfg_sluf", FORMARGLIST{args.data(), args.size()}).result)) return 0;
    track_layers = LAYERSET(0x80000000u | static_cast<uint32_t>(copper));
    graphic_layers = LAYERSET(0x80000000u | static_cast<uint32_t>(graphic));
    if (layer_bar != nullptr) layer_bar->set_kind(-1);
    return 1;
}

// ---- 0x9b the work area ----
int work_area(PCBEDITOR& editor) {
    const BOX old = editor.work_area;
    const int64_t old_w = static_cast<int64_t>(old.x2) - old.x1,
                  old_h = static_cast<int64_t>(old.y2) - old.y1;
    int32_t width = static_cast<int32_t>(std::clamp<int64_t>(old_w, 0, INT32_MAX));
    int32_t height = static_cast<int32_t>(std::clamp<int64_t>(old_h, 0, INT32_MAX));
    const int32_t shown_w = width, shown_h = height;
    if (!accepted(form_open("cfg_wcf64", &width, &height).result)) return 0;
    return set_work_area_size(editor, width != shown_w ? width : -1, height != shown_h ? height : -1);
}

// ---- 0x91 the colours ----
int colours() {
    // The layers' colours are the screen's: the block follows them before the form shows them.
    for (int layer = 0; layer < 30; ++layer)
        preference_set32(PREFS_LAYER_COLOURS + 4 * layer, layer_screen_colours[layer] & 0xFFFFFF);
    int32_t values[30 + COLOUR_SLOTS];
    for (int i = 0; i < 30; ++i)
        values[i] = preference_get32(PREFS_LAYER_COLOURS + 4 * i);
    for (int i = 0; i < COLOUR_SLOTS; ++i)
        values[30 + i] = preference_get32(PREFS_RATSNEST_COLOUR + 4 * i) & 0xFFFFFF;
    std::vector<FORMARG> args;
    for (int32_t& v : values)
        args.push_back(FORMARG(&v));
    if (!accepted(form_open_list("cfg_ccf", FORMARGLIST{args.data(), args.size()}).result)) return 0;
    for (int i = 0; i < 30; ++i) {
        preference_set32(PREFS_LAYER_COLOURS + 4 * i, values[i] & 0xFFFFFF);
        layer_screen_colours[i] = values[i] & 0xFFFFFF;
    }
    for (int i = 0; i < COLOUR_SLOTS; ++i) {
        const int at = PREFS_RATSNEST_COLOUR + 4 * i;
        int32_t v = values[30 + i] & 0xFFFFFF;
        // The highlight entry keeps its top byte (its options).
        if (at == PREFS_HIGHLIGHT_COLOUR) v |= preference_get32(at) & static_cast<int32_t>(0xFF000000u);
        preference_set32(at, v);
    }
    apply_preferences();
    if (layer_bar != nullptr && layer_bar->hwnd != nullptr) InvalidateRect(layer_bar->hwnd, nullptr, TRUE);
    repaint_views();
    return 0;
}

// ---- 0x33 the layers shown ----
int layers_shown(PCBEDITOR& editor) {
    constexpr int LAYERS = 30, NAME_FIELD = 25;
    constexpr uint32_t TOP_BYTE = 0xFF000000u;
    char names[LAYERS][NAME_FIELD];
    int32_t colours[LAYERS], visible[LAYERS];
    for (int i = 0; i < LAYERS; ++i) {
        std::snprintf(names[i], NAME_FIELD, "%s", layer_name(i));
        colours[i] = layer_screen_colours[i] & 0xFFFFFF;
        visible[i] = (layer_screen_visible >> i) & 1u;
    }
    int32_t ratsnest = preference_get32(PREFS_RATSNEST_COLOUR) & 0xFFFFFF;
    const int32_t highlight_stored = preference_get32(PREFS_HIGHLIGHT_COLOUR);
    int32_t highlight = highlight_stored & 0xFFFFFF;
    const int32_t option_shown = (static_cast<uint32_t>(highlight_stored) & TOP_BYTE) != 0 ? 1 : 0;
    int32_t option = option_shown;
    std::vector<FORMARG> args;
    for (int i = 0; i < LAYERS; ++i) {
        args.push_back(FORMARG(names[i]));
        args.push_back(FORMARG(&colours[i]));
        args.push_back(FORMARG(&visible[i]));
    }
    args.push_back(FORMARG(&ratsnest));
    args.push_back(FORMARG(&highlight));
    args.push_back(FORMARG(&option));
    if (!accepted(form_open_list("ds_layers", FORMARGLIST{args.data(), args.size()}).result)) return 0;
    uint32_t mask = layer_screen_visible & ~((1u << LAYERS) - 1);
    for (int i = 0; i < LAYERS; ++i) {
        if (visible[i] != 0) mask |= 1u << i;
        // A name cleared by the user goes back to the layer's standard name.
        layer_set_name(i, names[i][0] != '\0' ? names[i] : layer_default_name(i));
        layer_screen_colours[i] = colours[i] & 0xFFFFFF;
        preference_set32(PREFS_LAYER_COLOURS + 4 * i, layer_screen_colours[i]);
    }
    layerset_set_screen_visible(mask);
    preference_set32(PREFS_RATSNEST_COLOUR, ratsnest & 0xFFFFFF);
    // The top byte holds the highlight's options: kept as it was unless the box changed.
    uint32_t top = static_cast<uint32_t>(highlight_stored) & TOP_BYTE;
    if (option != option_shown) top = option != 0 ? TOP_BYTE : 0;
    preference_set32(PREFS_HIGHLIGHT_COLOUR,
                     static_cast<int32_t>(top | (static_cast<uint32_t>(highlight) & 0xFFFFFF)));
    apply_preferences();
    if (layer_bar != nullptr && layer_bar->hwnd != nullptr) InvalidateRect(layer_bar->hwnd, nullptr, TRUE);
    cmd_redraw(editor);
    return 1;
}

// ---- 0x9a the text styles ----
constexpr const char* const TEXT_ROWS[3][3] = {
    {"REFF", "REFW", "PART REFERENCE"}, {"VALF", "VALW", "PART VALUE"}, {"TXTF", "TXTW", "DEFAULT"}};

int text_style_form_callback(FORM* form, UINT message, WPARAM, LPARAM) {
    if (message != DM_INITIALISE && message != DM_CBSELCHANGE) return 0;
    // The width is the vector font's (the first of the list) only.
    for (const auto& row : TEXT_ROWS) {
        const LRESULT at = SendMessage(named(form, row[0]), CB_GETCURSEL, 0, 0);
        if (HWND width = named(form, row[1])) ShowWindow(width, at == 0 ? SW_SHOW : SW_HIDE);
    }
    return 0;
}

int text_styles_form() {
    std::vector<std::string> fonts = {VECTOR_FONT_NAME};
    STRINGLIST installed;
    enum_fonts(installed, 0);
    for (int32_t i = 0; i < installed.count(); ++i)
        if (std::strcmp(installed[i], VECTOR_FONT_NAME) != 0) fonts.push_back(installed[i]);
    init_default_styles();
    char font[3][TEXTSTYLE::FONT_SIZE] = {};
    int32_t height[3] = {}, width[3] = {};
    for (int i = 0; i < 3; ++i)
        if (const NAMEDTEXTSTYLE* e = text_styles.find_name(TEXT_ROWS[i][2])) {
            std::snprintf(font[i], sizeof font[i], "%s",
                          (e->style.flags & TEXTSTYLE::VECTOR) ? VECTOR_FONT_NAME : e->style.font);
            height[i] = e->style.height;
            width[i] = e->style.width;
        }
    // A style's font that this machine lacks is listed too: otherwise the list shows nothing for it
    // and OK would store an empty font name in its place.
    for (const char* f : font)
        if (f[0] != '\0' && std::find(fonts.begin(), fonts.end(), f) == fonts.end()) fonts.emplace_back(f);
    std::vector<const char*> items;
    for (const std::string& f : fonts)
        items.push_back(f.c_str());
    const int32_t count = static_cast<int32_t>(items.size());
    int32_t graphic_width = graphic_styles.count() > 0 ? graphic_styles[0]->style.width : 0;
    std::vector<FORMARG> args;
    for (int i = 0; i < 3; ++i) {
        args.push_back(FORMARG(font[i]));
        args.push_back(form_items(items.data(), items.size() * sizeof(const char*)));
        args.push_back(FORMARG(count));
        args.push_back(FORMARG(&height[i]));
        args.push_back(FORMARG(&width[i]));
    }
    args.push_back(FORMARG(&graphic_width));
    if (!accepted(form_open_list("cfg_tcf", FORMARGLIST{args.data(), args.size()}).result)) return 0;
    for (int i = 0; i < 3; ++i) {
        NAMEDTEXTSTYLE* e = text_styles.find_name(TEXT_ROWS[i][2]);
        if (e == nullptr) continue;
        e->style.store_font(font[i]);
        e->style.classify_font();
        if (height[i] > 0) e->style.height = height[i];
        if (width[i] > 0) e->style.width = width[i];
    }
    for (int32_t i = 0; i < 2 && i < graphic_styles.count() && graphic_width >= 0; ++i)
        graphic_styles[i]->style.set_width(graphic_width, 1);
    // Every label follows, and the preferences take the styles.
    layout_hooks()->apply_text_styles();
    repaint_views();
    return 1;
}

// ---- 0x99 the net strategies ----
constexpr int BUTTON_APPLY = 180, BUTTON_APPLY_ALL = 137;

// What the strategy form shows: a copy of the strategy chosen (the fields it binds) and its name.
struct STRATEGYFORM {
    STRATEGY shown{"SIGNAL"};
    std::string chosen = "SIGNAL";
};
STRATEGYFORM strategy_form;

// The form's fields into a strategy (its name, kind and layer pairs stay its own).
void apply_shown(STRATEGY& to) {
    const STRATEGY& from = strategy_form.shown;
    std::memcpy(to.trace_style, from.trace_style, sizeof to.trace_style);
    std::memcpy(to.via_style, from.via_style, sizeof to.via_style);
    std::memcpy(to.neck_style, from.neck_style, sizeof to.neck_style);
    std::memcpy(to.clearance, from.clearance, sizeof to.clearance);
    to.hide_ratsnest = from.hide_ratsnest;
}

int strategy_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND list = named(form, "SLIST");
    switch (message) {
    case DM_INITIALISE:
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        for (int32_t i = 0; i < strategy_table.count(); ++i) {
            const STRATEGY* s = strategy_table.strategy_at(i);
            const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s->name));
            if (strategy_form.chosen == s->name) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
        return 0;
    case WM_COMMAND:
        if (list != nullptr && reinterpret_cast<HWND>(lparam) == list && HIWORD(wparam) == LBN_SELCHANGE) {
            char name[STRATEGY_NAME_MAX + 1] = "";
            const LRESULT at = SendMessage(list, LB_GETCURSEL, 0, 0);
            if (at >= 0 &&
                SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0) < LRESULT(sizeof name)) {
                SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
                if (const STRATEGY* s = strategy_table.find_strategy(name)) {
                    strategy_form.shown = *s;
                    strategy_form.chosen = s->name;
                    form->transfer_all(1);
                }
            }
        }
        return 0;
    case DM_BUTTONCLICK: {
        const int id = static_cast<int>(wparam);
        if (id != BUTTON_APPLY && id != BUTTON_APPLY_ALL) return 0;
        form->transfer_all(0);
        if (id == BUTTON_APPLY) {
            if (STRATEGY* s = strategy_table.find_strategy(strategy_form.chosen.c_str())) apply_shown(*s);
        } else {
            for (int32_t i = 0; i < strategy_table.count(); ++i)
                apply_shown(*strategy_table.strategy_at(i));
        }
        repaint_views();
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace

int cmd_set_strategies(PCBEDITOR&) {
    const STRATEGY* current = strategy_table.find_strategy(strategy_form.chosen.c_str());
    if (current == nullptr) current = strategy_for_net(nullptr);
    if (current == nullptr) current = strategy_table.make("SIGNAL");
    strategy_form.shown = *current;
    strategy_form.chosen = current->name;
    std::vector<std::string> traces, vias;
    for (int32_t i = 0; i < trace_styles.count(); ++i)
        if (const TRACESTYLE* s = trace_styles.trace(i)) traces.push_back(s->name());
    for (int32_t type : {8, 9}) {
        STYLELIST found;
        pad_styles.collect_type(type, found);
        for (int32_t i = 0; i < found.count(); ++i)
            vias.push_back(found.style_at(i)->name());
    }
    std::vector<const char*> trace_items, via_items;
    for (const std::string& n : traces)
        trace_items.push_back(n.c_str());
    for (const std::string& n : vias)
        via_items.push_back(n.c_str());
    STRATEGY& s = strategy_form.shown;
    const int32_t trace_count = static_cast<int32_t>(trace_items.size());
    const int32_t via_count = static_cast<int32_t>(via_items.size());
    std::vector<FORMARG> args = {FORMARG(s.trace_style), item_array(trace_items), FORMARG(trace_count),
                                 FORMARG(s.via_style),   item_array(via_items),   FORMARG(via_count),
                                 FORMARG(s.neck_style),  item_array(trace_items), FORMARG(trace_count)};
    for (int32_t& c : s.clearance)
        args.push_back(FORMARG(&c));
    args.push_back(FORMARG(&s.hide_ratsnest));
    if (!accepted(form_open_list("cfg_stcf", FORMARGLIST{args.data(), args.size()}).result)) return 0;
    if (STRATEGY* chosen = strategy_table.find_strategy(strategy_form.chosen.c_str())) apply_shown(*chosen);
    repaint_views();
    return 1;
}

int set_work_area_size(PCBEDITOR& editor, int32_t width, int32_t height) {
    BOX area = editor.work_area;
    bool changed = false;
    // Each side about the centre; a size outside the range leaves that side as it was.
    auto resize = [&](int32_t& low, int32_t& high, int32_t size) {
        if (size < WORK_AREA_MIN || size > WORK_AREA_MAX) return;
        const int64_t centre = (static_cast<int64_t>(low) + high) / 2;
        const int64_t from = centre - size / 2;
        if (from < INT32_MIN || from + size > INT32_MAX) return;
        low = static_cast<int32_t>(from);
        high = static_cast<int32_t>(from + size);
        changed = true;
    };
    resize(area.x1, area.x2, width);
    resize(area.y1, area.y2, height);
    if (!changed) return 0;
    editor.work_area = area;
    repaint_views();
    return 1;
}

void apply_menu_options() {
    if (main_frame == nullptr) return;
    const int32_t delay = preference_get16(PREFS_TOOLTIP_DELAY);
    main_frame->tooltip_delay = static_cast<uint16_t>(std::clamp<int32_t>(delay, 0, 0xFFFF));
}

int cmd_save_preferences(PCBEDITOR&) {
    for (int layer = 0; layer < 30; ++layer)
        preference_set32(PREFS_LAYER_COLOURS + 4 * layer, layer_screen_colours[layer] & 0xFFFFFF);
    if (write_preferences()) info_by_id(MSG_SAVED);
    return 0;
}

int cmd_layers_form(PCBEDITOR& editor) {
    return layers_shown(editor);
}

int cmd_settings_form(PCBEDITOR& editor) {
    switch (editor.command & 0xFFF) {
    case 0x91:
        return colours();
    case 0x92:
        return design_rules();
    case 0x94:
        return snap_grids(editor);
    case 0x95:
        return layer_pairs();
    case 0x96:
        return environment();
    case 0x97:
        return paths(editor);
    case 0x98:
        return printers_plotters();
    case 0x99:
        return cmd_set_strategies(editor);
    case 0x9a:
        return text_styles_form();
    case 0x9b:
        return work_area(editor);
    case 0x9d:
        return cmd_save_preferences(editor);
    case 0x9e:
        return layers_in_use();
    default:
        return 0;
    }
}

void register_settings_form_callbacks() {
    static const FORMCALLBACKROW rows[] = {{"cfg_ecf", environment_form_callback},
                                           {"cfg_paths", paths_form_callback},
                                           {"cfg_stcf", strategy_form_callback},
                                           {"cfg_tcf", text_style_form_callback}};
    register_form_callbacks(rows, std::size(rows));
}
