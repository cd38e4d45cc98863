#include "editor/pcbeditor.h"

#include <cstring>
#include <strings.h>

#include "cam/outputsetup.h"
#include "core/errortrap.h"
#include "core/pathutil.h"
#include "core/strtable.h"
#include "editor/autosave.h"
#include "editor/cmdtable.h"
#include "editor/framewindow.h"
#include "editor/layerbar.h"
#include "editor/menubar.h"
#include "editor/selectorpane.h"
#include "editor/statusbar.h"
#include "editor/toolbars.h"
#include "editor/views.h"
#include "forms/alert.h"
#include "layout/copperstore.h"
#include "layout/designfile.h"
#include "layout/undosnapshot.h"
#include "routing/zonesettings.h"
#include "view/crosshair.h"
#include "view/inputstep.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"
#include "view/viewstate.h"

PCBEDITOR pcb_editor;

namespace {

constexpr int STR_READ_ONLY = 3429;
constexpr int MSG_TRAPPED_ERROR = 3331;
constexpr const char* GERBER_VIEW_NAME = "GERBVIEW.LYT";

// The design's name is its own (not the name of a new design or of the Gerber view).
bool proper_name(const char* file_name) {
    const char* base = path_file_name(file_name);
    return strcasecmp(base, UNTITLED_NAME) != 0 && strcasecmp(base, GERBER_VIEW_NAME) != 0;
}

// The pointer of a tracker is valid and inside the board area.
bool tracker_in_use(const MOUSETRACK* t, const BOX& board) {
    return t != nullptr && t->inside && board.contains(t->position);
}

bool shift_held() {
    return (input_state.modifiers & INPUT_SHIFT) != 0;
}

// The mode's button handlers for a press in the edit view.
void run_pointer_event(PCBEDITOR& editor) {
    if ((input_state.left || input_state.right) && editor.edit_handles()) return;
    if (input_state.left) {
        if (editor.left_button != nullptr) editor.left_button(editor);
    } else if (input_state.right) {
        if (editor.right_button != nullptr) editor.right_button(editor);
    }
}

} // namespace

void PCBEDITOR::set_defaults() {
    mode = previous_mode = MODE_COMPONENTS;
    mode_enter = mode_leave = nullptr;
    left_button = right_button = nullptr;
    mode_commands = nullptr;
    picker_pane = nullptr;
    picker_callback = nullptr;
    preview = nullptr;
    overlay_extent = nullptr;
    overlay_paint = nullptr;
    hover = nullptr;
    quit = 0;
    modified = 0;
    read_only = 0;
    overview_stale = 0;
    set_name(UNTITLED_NAME);
    macro_file[0] = '\0';
    grid_index = 3;
    view_mirror = 0;
    grid_shown = 1;
    view_state.metric_units = 0;
    false_origin = 0;
    ratsnest_shown = 1;
    force_vectors = 1;
    cursor_style = 0;
    polar_readout = 0;
    true_origin = {0, 0};
    view_state.readout_origin = {0, 0};
    route_to_pad_edges = route_45_degrees = route_by_strategy = route_default_style = 1;
    // The zone settings in use give the switch of automatic regeneration.
    zone_option = 0;
    cmd_zone_settings(0, zone_option);
    automatic_naming = 0;
    last_zoom_box = BOX::empty();
    std::strcpy(dde_service, "PCBEDITOR");
    command = 1;
    command_in_progress = 0;
    edit_view_in_use = overview_in_use = 0;
    current_object = edited_object = nullptr;
    handle_list.delete_all();
    tag_box = BOX::empty();
    tag_layer = -1;
    change_erase = change_draw = BOX::empty();
}

void PCBEDITOR::update_menus() {
    const std::vector<uint32_t> codes = enabled_commands(*this);
    if (main_menu != nullptr) menu_enable_commands(*main_menu, codes);
    toolbars_enable(codes);
}

void PCBEDITOR::edit_turn() {
    // 1. The title, with the recent files.
    if (main_menu != nullptr) {
        const bool proper = proper_name(file_name);
        char base[DOC_PATH_SIZE] = "";
        path_base_name(base, sizeof base, file_name);
        main_menu->set_title(file_name, read_only ? app_strings.text(STR_READ_ONLY) : nullptr,
                             proper && strcasecmp(base, "UNTITLED") != 0);
    }
    // 2. The status bar: the design's name; a message other than information or error goes.
    if (main_frame != nullptr && main_frame->status_bar != nullptr) {
        STATUSBAR& bar = *main_frame->status_bar;
        bar.set_own_text(file_name);
        if (bar.kind() != 0 && bar.kind() != 'I' && bar.kind() != 'E')
            bar.show_message(0, nullptr, 0, 0, static_cast<COLORREF>(-1), 0);
    }
    // 3, 4. The keyboard goes to the edit view, unless an angle is being typed into the object
    // selector's edit (Enter or Escape there gives it back); the first turn paints the frame at once.
    HWND frame = main_window();
    if (frame != nullptr && GetActiveWindow() == frame && edit_view != nullptr && !layer_bar_edit_has_focus())
        SetFocus(edit_view->hwnd);
    if (command == 1 && frame != nullptr) UpdateWindow(frame);
    // 5, 6. Tool bar states, plain drawing and the cross-hair.
    toolbars_show_states(*this);
    if (edit_view != nullptr && edit_view->context != nullptr) SetROP2(edit_view->context, R2_COPYPEN);
    cursor_show();

    // 7. Poll until there is a command.
    command_at_pointer = 0;
    while (!quit) {
        change_erase = change_draw = BOX::empty();
        const UINT taken = input_wait_event();
        edit_view_in_use = tracker_in_use(edit_track, work_area) ? 1 : 0;
        overview_in_use = !overview_stale && tracker_in_use(overview_track, work_area) ? 1 : 0;
        if (edit_view_in_use) {
            last_pointer = edit_track->position;
            if (taken == WM_MOUSEWHEEL && input_state.wheel != 0) {
                // The wheel zooms about the pointer at once.
                command = input_state.wheel > 0 ? CMD_ZOOM_IN : CMD_ZOOM_OUT;
                input_state.wheel = 0;
                command_at_pointer = 1;
                cursor_hide();
                if (const CMDENTRY* e = command_lookup(*this, static_cast<uint32_t>(command)))
                    command_run(*this, *e);
                cursor_show();
                command = 0;
                command_at_pointer = 0;
            } else if (shift_held() && input_state.key == 0 && input_state.left && edit_view != nullptr) {
                BOX box;
                if (drag_box(box, *edit_view, *edit_track, 0)) zoom_to_box(box, 1, 1);
            }
        } else if (overview_in_use) {
            if (input_state.left && shift_held() && input_state.key == 0 && overview != nullptr) {
                BOX box;
                if (drag_box(box, *overview, *overview_track, 0)) zoom_to_box(box, 1, 1);
            } else if (input_state.left && !shift_held() && !(overview_track->position == view_centre)) {
                set_zoom(overview_track->position.x, overview_track->position.y, zoom, 1);
            }
            last_pointer = overview_track->position;
        }
        // The picker pane: a pick runs the mode's picker callback; a click in its list, or a
        // change of its current item, switches to the mode of the pane now shown.
        if (picker_pane != nullptr && picker_pane->shown()) {
            const void* before = picker_pane->current();
            const int pick = picker_pane->poll(main_window());
            if (pick > 0 && picker_callback != nullptr) {
                cursor_hide();
                picker_callback(*this, pick);
                if (picker_pane != nullptr) picker_pane->refresh(nullptr);
                input_wait_buttons_up();
                command = -1;
            }
            if (pick == -1 || (picker_pane != nullptr && picker_pane->current() != before)) {
                mode_for_picker();
                continue;
            }
        }
        if (command == 0 || command == 1) {
            uint32_t code = 0;
            if (main_menu != nullptr) {
                const bool key_waiting = input_state.key != 0;
                code = menu_poll_command(*main_menu);
                if (code != 0 && key_waiting && input_state.key == 0 && edit_view_in_use)
                    command_at_pointer = 1;
            }
            if (code == 0) code = modes_toolbar_poll();
            if (code == 0) code = selector_toolbar_poll();
            if (code == 0) code = layer_bar_poll();
            if (code == 0) {
                const bool press = taken == WM_LBUTTONDOWN || taken == WM_RBUTTONDOWN;
                if (edit_view_in_use && (press || input_state.key != 0))
                    code = CMD_POINTER_EVENT;
                else if (!change_erase.is_empty() || !change_draw.is_empty())
                    code = CMD_REPAINT;
            }
            if (code != 0) command = static_cast<int32_t>(code);
        }
        if (command != 0 && command != 1) break;
    }
    if (quit) {
        cursor_hide();
        return;
    }

    // 8, 9. The cross-hair goes; the overview catches up.
    cursor_hide();
    const int32_t was_modified = modified;
    LAYOUTOBJECT* const was_current = current_object;
    const uint32_t code = static_cast<uint32_t>(command) & CMD_CODE_MASK;
    if (overview_stale &&
        (current_object != nullptr || (code != CMD_PICKER_CHANGED && code != CMD_APPLY_SELECTORS &&
                                       code != CMD_START_MODE && code != CMD_APPLY_SELECTION))) {
        update_overview();
        if (overview != nullptr) redraw_view(*overview);
        overview_stale = 0;
    }
    // 10. Highlighted copper, the layer list closed.
    if (edit_view != nullptr) copper_store.draw_flagged(*edit_view, 0);
    layer_bar_close_dropdown();
    // 11-13. The command.
    command_in_progress = 1;
    if (code == CMD_POINTER_EVENT) {
        run_pointer_event(*this);
    } else {
        const CMDENTRY* entry = command_lookup(*this, static_cast<uint32_t>(command));
        input_wait_buttons_up();
        if (entry != nullptr) command_run(*this, *entry);
    }
    // 14-17. Bookkeeping.
    if (was_current != nullptr && current_object == nullptr) select(nullptr);
    if (modified != was_modified) update_menus();
    autosave_tick(*this);
    command_in_progress = 0;
    // A view key that the command never came to act on is forgotten with it.
    view_key_pending = rezoom_pending = 0;
    if (edit_track != nullptr) edit_track->callback_pending = 0;
    command = 0;
    command_at_pointer = 0;
    input_wait_buttons_up();
}

void PCBEDITOR::edit_loop(const char* layout_name) {
    start_mode();
    zoom_to_box(BOX::empty(), 0, 1);
    if (layout_name != nullptr && layout_name[0] != '\0')
        layout_open_file(*this, layout_name, 0);
    else if (!modified)
        cmd_new_layout(*this); // a design recovered at start-up (changed) is kept
    update_menus();
    while (!quit) {
        const int code = trap_run([this] {
            while (!quit)
                edit_turn();
        });
        if (code == 0) break;
        // An error came back to the loop. What the command had done stays as one step that
        // Undo takes back: the snapshot begun before it is committed.
        input_flush();
        close_print_cancel_box();
        if (main_window() != nullptr) EnableWindow(main_window(), TRUE);
        layout_undo_checkpoint(*this, UNDO_COMMIT);
        current_object = nullptr;
        edited_object = nullptr;
        cursor_reset();
        const int answer = alert_show_id(ALERT_ERROR, "+OK\\Abort", MSG_TRAPPED_ERROR, ERRORTRAP::message());
        if (answer == 0) {
            command_in_progress = 0;
            command = 0;
            input_wait_buttons_up();
            update_menus();
            continue;
        }
        // Abort, and any other way the alert was left (Escape, the close box, an alert that could
        // not be shown): the design is kept in the autosave file for the next start.
        quit = 1;
        autosave_end(1);
        break;
    }
}
