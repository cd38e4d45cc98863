/*
 * Connects the lower layers of the program to the editor: each hook class overrides an interface
 * those layers call, and answers with the editor's windows, forms and state. Most methods simply
 * pass the call on to a global function or to the PCBEDITOR they were built with. INSTALLED holds
 * one object of each class, puts all of them in place when constructed and restores the former
 * hooks when destroyed. The editor is held by reference, so it has to outlive the installation.
 * Calls that need the main window or a view check for it first, since hooks can be called while it
 * does not exist.
 */
#include "editor/editorhooks.h"

#include <cstdio>
#include <cstring>

#include "cam/camhooks.h"
#include "core/fontlist.h"
#include "core/uihooks.h"
#include "editor/autosave.h"
#include "editor/commands.h"
#include "editor/editorforms.h"
#include "editor/framewindow.h"
#include "editor/menubar.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
#include "editor/propertyforms.h"
#include "editor/selectors.h"
#include "editor/settingsforms.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "forms/alert.h"
#include "forms/fileslct.h"
#include "forms/formshooks.h"
#include "forms/formsui.h"
#include "layout/designdoc.h"
#include "layout/layouthooks.h"
#include "layout/undosnapshot.h"
#include "output/outputhooks.h"
#include "output/printsetup.h"
#include "platform/msgbox.h"
#include "platform/wingdi.h"
#include "routing/drcerrors.h"
#include "routing/routinghooks.h"
#include "view/inputstep.h"
#include "view/viewstate.h"
#include "view/windvc.h"

namespace {

constexpr int MSG_SAVE_CHANGES = 3591;

class EDITORUI : public FORMSUI {
public:
    // The status bar counts as part of the window: a frame without one is not enough, and the
    // status methods below rely on this test before they use the pointer.
    bool has_main_window() override { return main_frame != nullptr && main_frame->status_bar != nullptr; }
    int show_status(char kind, const char* text, int bold, int align, COLORREF text_colour,
                    COLORREF background, int delay) override {
        if (!has_main_window()) return 0;
        // Packs the style into one number: the bold bit and two bits of alignment, shifted to
        // their place. The mask keeps a stray value out of the other bits, so an align of 5 acts
        // as 1.
        const int attributes = (bold ? STATUSBAR::BOLD : 0) | (align & 3) << STATUSBAR::ALIGN_SHIFT;
        return main_frame->status_bar->show_message(kind, text, text_colour, attributes, background, delay);
    }
    char status_kind() override { return has_main_window() ? main_frame->status_bar->kind() : 0; }
    const char* status_text() override { return has_main_window() ? main_frame->status_bar->message() : ""; }
    int set_caption(const char* text) override {
        // Needs only the frame's window, not its status bar, so a caption can be set before the
        // bar exists.
        if (main_frame == nullptr || main_frame->hwnd == nullptr) return 0;
        SetWindowText(main_frame->hwnd, text != nullptr ? text : "");
        return 1;
    }
    void activity_tick(int n) override {
        if (main_frame != nullptr && main_frame->info_pane != nullptr) main_frame->info_pane->activity(n);
    }
    void set_status_fields(const char* layout, const int* widths, int count) override {
        if (has_main_window()) main_frame->status_bar->set_layout(layout, widths, count);
    }
    void splash_status(const char* text) override { splash_status_text(text); }
    // The default printer's faces, else the display's.
    bool font_device(FONTDEVICE& device) override {
        HDC printer = printer_dc(1, 0);
        // With no printer the screen's device context is used instead. Which of the two it is must
        // be remembered, as they are given back in different ways.
        HDC dc = printer != nullptr ? printer : GetDC(nullptr);
        if (dc == nullptr) return false;
        device.technology = GetDeviceCaps(dc, TECHNOLOGY);
        device.text_caps = GetDeviceCaps(dc, TEXTCAPS);
        // The list is emptied first because the callback only appends; a device filled twice would
        // otherwise hold its faces double.
        device.faces.clear();
        EnumFontFamiliesEx(
            dc, nullptr,
            [](const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, LPARAM data) -> int {
                FONTFACE face;
                face.name = font->lfFaceName;
                face.pitch_and_family = metrics->tmPitchAndFamily;
                face.font_type = type;
                // The callback cannot capture anything, so the device travels through the LPARAM.
                // Returning 1 asks for the next face; 0 would end the listing early.
                reinterpret_cast<FONTDEVICE*>(data)->faces.push_back(face);
                return 1;
            },
            reinterpret_cast<LPARAM>(&device), 0);
        // A context made for the printer is deleted, while one borrowed with GetDC is released;
        // swapping the two calls would leak or fail.
        if (printer != nullptr)
            DeleteDC(printer);
        else
            ReleaseDC(nullptr, dc);
        return true;
    }
    void fatal_error(int code, const char* message) override {
        char text[512];
        // A long message is cut to the 512 byte buffer, terminator included.
        std::snprintf(text, sizeof text, "Fatal Error %d:\n%s", code, message != nullptr ? message : "");
        MessageBox(main_window(), text, "QUOR", MB_OK | MB_ICONERROR);
    }
};

class EDITOROUTPUT : public OUTPUTHOOKS {
public:
    COLORREF screen_background() override { return static_cast<COLORREF>(view_state.screen_background); }
    // The text goes in as an argument to "%s", never as the format, so a percent sign in a file
    // name is shown as it stands. The other alerts here do the same.
    void output_file_error(const char* text) override { alert_show(ALERT_WARNING, "+OK", "%s", text); }
    // The leading :: is needed here and in the methods below that share their name with a global
    // function: without it the method would find itself first.
    int user_abort() override { return ::user_abort(); }
    DVC* window_device(HWND window, HDC dc, int32_t divisor) override {
        // A new device is made on every call and no pointer to it is kept here, so it belongs to
        // the caller.
        return new WINDVC(window, dc, 0, divisor);
    }
};

class EDITORLAYOUT : public LAYOUTHOOKS {
public:
    explicit EDITORLAYOUT(PCBEDITOR& editor) : editor_(editor) {}
    int ask_save_changes() override {
        switch (
            alert_show_id(ALERT_QUESTION, "+&Save\\&Discard\\-Cancel", MSG_SAVE_CHANGES, editor_.file_name)) {
        // The answer is the button's position in the text above: 0 for Save, 1 for Discard.
        // Everything else, such as closing the alert, counts as Cancel, so no work is dropped
        // without a clear choice.
        case 0:
            return ANSWER_SAVE;
        case 1:
            return ANSWER_DISCARD;
        default:
            return ANSWER_CANCEL;
        }
    }
    bool ask_question(int, const std::string& text) override {
        // Only the first button, Yes, gives true; closing the question another way counts as No.
        return alert_show(ALERT_QUESTION, "+&Yes\\-&No", "%s", text.c_str()) == 0;
    }
    void show_info(const std::string& text) override {
        alert_show(ALERT_INFORMATION, "+OK", "%s", text.c_str());
    }
    // Runs the open or save selector and copies the chosen name into path, which also supplies the
    // starting name. On false, path still holds what the caller put there.
    bool choose_file(int save, const char* title, const char* filter, char* path, int size,
                     int* read_only) override {
        FILESLCT selector(title, 0, filter, 1);
        // An empty path is passed as null, meaning no starting name. The read-only flag applies to
        // opening only.
        FILESLCT* chosen = save ? selector.save(path[0] != '\0' ? path : nullptr)
                                : selector.open(path[0] != '\0' ? path : nullptr, read_only);
        if (chosen == nullptr) return false;
        // A name that does not fit the caller's buffer is refused rather than cut.
        if (std::strlen(chosen->file) >= static_cast<size_t>(size)) return false;
        // The test above leaves room for the terminator: with a size of 260, a name of up to 259
        // characters is copied.
        std::strcpy(path, chosen->file);
        return true;
    }
    const char* recent_file(int n) override { return main_menu != nullptr ? main_menu->recent(n) : nullptr; }
    void restart_mode() override { editor_.start_mode(); }
    void set_zoom(int32_t x, int32_t y, int32_t factor) override { editor_.set_zoom(x, y, factor, 1); }
    void zoom_to_box(const BOX& box) override { editor_.zoom_to_box(box, 0, 1); }
    // Either view may be absent, so each is tested by itself. The :: picks the global view, not
    // the edit_view method of this class.
    void redraw_all() override {
        if (::edit_view != nullptr) editor_.redraw_view(*::edit_view);
        if (overview != nullptr) editor_.redraw_view(*overview);
    }
    void repaint_area(const BOX& box) override {
        if (::edit_view != nullptr) editor_.paint_area(box, 1, *::edit_view);
        if (overview != nullptr) editor_.paint_area(box, 1, *overview);
    }
    void autosave_reset() override { ::autosave_reset(); }
    // The tag box was drawn over the old design: block commands would otherwise work inside it.
    void design_replaced() override { editor_.tag_box = BOX::empty(); }
    // A file too old to hold text styles: until the text style form exists the design takes
    // the styles it has, so that every object draws in its styles.
    // A design without text styles of its own takes the stored ones; one with them gives theirs
    // to the preferences. Either way every label is refreshed.
    void run_text_style_setup() override {
        text_styles_from_preferences();
        LAYOUTHOOKS::apply_text_styles();
    }
    void apply_text_styles() override {
        init_default_styles();
        text_styles_to_preferences();
        LAYOUTHOOKS::apply_text_styles();
    }
    // The design goes: the reports of the checks with it (their markers are the design's).
    void close_check_windows() override {
        // The windows are hidden before their lists are cleared, so the user does not watch them
        // empty. A window that was never created is skipped, but its list is cleared all the same.
        for (ERRORWINDOW* w :
             {static_cast<ERRORWINDOW*>(&drc_errors()), static_cast<ERRORWINDOW*>(&conn_errors())})
            if (w->hwnd != nullptr) ShowWindow(w->hwnd, SW_HIDE);
        drc_errors().clear();
        conn_errors().clear();
    }
    // These pointers refer to objects in the design. They must be dropped before the objects go,
    // or the editor would go on using freed memory.
    void forget_pending_objects() override {
        editor_.current_object = nullptr;
        editor_.edited_object = nullptr;
    }
    int user_abort() override { return ::user_abort(); }
    int pick_package(const char* reference, const char* device, const char* value, char* name,
                     int size) override {
        return ::pick_package(reference, device, value, name, size);
    }
    int edit_script_block(TEXTBLOCK& block, const char* title) override {
        return ::edit_script_block(block, title);
    }
    int edit_object_properties(LAYOUTOBJECT& object, LAYERSET layer, int32_t x, int32_t y) override {
        return ::edit_object_properties(object, layer, x, y);
    }
    int block_box(BOX& out) override { return ::block_box(out); }
    int block_drag(const BOX& outline, POINT& offset) override { return block_drag_tagged(outline, offset); }
    int block_check_locked() override { return ::block_check_locked(); }
    int32_t grid(int& metric) override {
        metric = view_state.metric_units;
        // A snap grid of 0 or less means the editor has none set, and the base class supplies its
        // own.
        return editor_.snap_grid > 0 ? editor_.snap_grid : LAYOUTHOOKS::grid(metric);
    }
    BOX board_area() override { return editor_.work_area; }
    POINT view_centre() override { return editor_.view_centre; }
    DVC* edit_view() override { return ::edit_view; }
    int fill_style_selector(DLGCONTROL& selector, int kind) override {
        // The selector arrives as a general control; the cast tells whether it really is a style
        // list. For any other control the three selector methods answer 0 or null and change
        // nothing.
        auto* list = dynamic_cast<STYLESEL*>(&selector);
        if (list == nullptr) return 0;
        list->fill(kind);
        return 1;
    }
    int select_selector_style(DLGCONTROL& selector, const STYLE* style) override {
        auto* list = dynamic_cast<STYLESEL*>(&selector);
        return list != nullptr ? list->select_style(style) : 0;
    }
    STYLE* selector_style(DLGCONTROL& selector) override {
        auto* list = dynamic_cast<STYLESEL*>(&selector);
        return list != nullptr ? list->style() : nullptr;
    }

private:
    PCBEDITOR& editor_;
};

class EDITORCAM : public CAMHOOKS {
public:
    explicit EDITORCAM(PCBEDITOR& editor) : editor_(editor) {}
    void warn(const std::string& text) override { alert_show(ALERT_WARNING, "+OK", "%s", text.c_str()); }
    void untag_all() override { editor_.untag_all(); }
    void update_snap_grid(DESIGNDOC& document, POINT origin) override {
        // The base class does its part for any document. The editor's own grid follows only when
        // the document is the design being edited, so work on another document does not move the
        // user's grid.
        CAMHOOKS::update_snap_grid(document, origin);
        if (&document == &editor_) editor_.update_snap_grid(origin, 1);
    }
    bool edit_cadcam_settings(CADCAMSETTINGS& settings) override { return ::edit_cadcam_settings(settings); }
    bool choose_gerber_layers(GVIEWCHOICE& choice) override { return ::choose_gerber_layers(choice); }

private:
    PCBEDITOR& editor_;
};

class EDITORFORMS : public FORMSHOOKS {
public:
    HWND main_window() override { return ::main_window(); }
    DLGCONTROL* create_app_control(FORM& form, uint8_t kind, int id, const char* caption,
                                   HWND window) override {
        // Hands the forms code the editor's own selector controls, for the control kinds it asks
        // the application to create.
        return create_selector_control(form, kind, id, caption, window);
    }
};

class EDITORROUTING : public ROUTINGHOOKS {
public:
    explicit EDITORROUTING(PCBEDITOR& editor) : editor_(editor) {}
    HWND main_window() override { return ::main_window(); }
    int edit_strategies() override {
        // The checkpoint opens before the form can change anything, and every call closes it
        // again: committed when accepted, abandoned otherwise. An early return between the two
        // would leave the undo step open.
        layout_undo_checkpoint(editor_, UNDO_BEGIN);
        const int accepted = cmd_set_strategies(editor_);
        layout_undo_checkpoint(editor_, accepted ? UNDO_COMMIT : UNDO_ABANDON);
        return accepted;
    }

private:
    PCBEDITOR& editor_;
};

// The hook objects are declared before the old pointers and are built before the constructor's
// body runs, so each is complete when it is handed over.
struct INSTALLED {
    EDITORUI ui;
    EDITOROUTPUT output;
    EDITORLAYOUT layout;
    EDITORCAM cam;
    EDITORFORMS forms;
    EDITORROUTING routing;
    // The hooks in force before the installation, kept so that the destructor can put them back.
    UIHOOKS* old_ui;
    OUTPUTHOOKS* old_output;
    LAYOUTHOOKS* old_layout;
    CAMHOOKS* old_cam;
    FORMSHOOKS* old_forms;
    ROUTINGHOOKS* old_routing;
    explicit INSTALLED(PCBEDITOR& editor) : layout(editor), cam(editor), routing(editor) {
        old_ui = set_ui_hooks(&ui);
        old_output = set_output_hooks(&output);
        old_layout = set_layout_hooks(&layout);
        old_cam = set_cam_hooks(&cam);
        old_forms = set_forms_hooks(&forms);
        old_routing = set_routing_hooks(&routing);
    }
    ~INSTALLED() {
        // Restored in the reverse order of installing, and while the hook objects still exist:
        // members are destroyed only after this body, so no hook pointer is left on a dead object.
        set_routing_hooks(old_routing);
        set_forms_hooks(old_forms);
        set_cam_hooks(old_cam);
        set_layout_hooks(old_layout);
        set_output_hooks(old_output);
        set_ui_hooks(old_ui);
    }
};

// Null while no hooks are installed; it owns the one installation.
INSTALLED* installed = nullptr;

} // namespace

void install_editor_hooks(PCBEDITOR& editor) {
    // A second call does nothing, even with a different editor: the hooks stay bound to the first
    // one until they are uninstalled. Installing twice would save these hooks as the old ones.
    if (installed == nullptr) installed = new INSTALLED(editor);
}

void uninstall_editor_hooks() {
    // Deleting null does nothing, so this may be called without an installation. The pointer is
    // cleared so that the hooks can be installed anew.
    delete installed;
    installed = nullptr;
}

bool editor_hooks_installed() {
    return installed != nullptr;
}
