#pragma once
// FORM: one dialogue window built from a template of the resources library, with its control
// objects, the caller's arguments and a callback. The form runs its own protocol of window
// messages (dmcodes.h) through which it initialises, ends, closes and stores back; the callback
// sees every DM message and most window messages first and may refuse, take over or let the
// default happen.
//
// Life of a form: constructed (state -3) -> show -> initialising (-5) -> DM_INITIALISE ->
// running (-4) or aborted (-6) -> DM_SUSPEND (a button, the close box, DM_ENDFORM) ->
// suspended (-3) -> close -> DM_CLOSE -> closed (-1). A time-out of the modal loop leaves it
// timed out (-2) with the result -1. Values go back into the caller's variables only when the
// form closes with a result other than Cancel (2) or a time-out (-1), unless the callback's
// DM_CLOSE answer says otherwise.
//
// Forms run on the user-interface thread only. Modal loops nest: the active form and the focus
// are saved and restored per form. Without a display a modal loop does not run and the form
// answers Cancel, unless a test drives it (set_form_test_driver).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/sortedarray.h"
#include "forms/dlgcontrol.h"
#include "forms/dmcodes.h"
#include "forms/formargs.h"
#include "forms/window.h"

class FORM;

// The form callback: the form, the message and its parameters; 0 lets the default happen.
using FORMCALLBACK = int (*)(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

// Form flag bits.
enum : uint32_t {
    FORM_CHILD = 0x1,
    FORM_PLACED = 0x2, // centred on its owner at DM_INITIALISE, saved size restored
    FORM_RUN = 0x4,    // run to completion by form_open
    FORM_OPEN = 0x8,   // shown by the constructor
    FORM_PAINT = 0x10, // form and controls painted as soon as shown
    FORM_3D = 0x20,
    FORM_SHOWN = 0x40,
    FORM_MODAL = 0x80,
    FORM_ACTIVATE = 0x100, // activated when shown, first control focused at DM_INITIALISE
    FORM_SIZEABLE = 0x200, // system-menu item to save the placement
    FORM_FADE = 0x400,
    FORM_ALWAYS_ACTIVE = 0x800, // the 3-D caption is drawn active
};

// Form states.
enum : int32_t {
    FORM_CLOSED = -1,
    FORM_TIMED_OUT = -2,
    FORM_SUSPENDED = -3,
    FORM_RUNNING = -4,
    FORM_INITIALISING = -5,
    FORM_ABORTED = -6,
};

// Show flags of FORM::show.
constexpr UINT SHOW_NO_ACTIVATE = 0x1, SHOW_MODELESS = 0x2;
// The system-menu item of sizeable forms that saves their placement.
constexpr UINT SC_SAVE_PLACEMENT = 0xF800;

// What form_open returns for a form run to completion. There is one for the whole program,
// overwritten by the next such form.
struct FORM_RESULT {
    int32_t accepted;  // 1 when the result is not 2
    int32_t cancelled; // 1 when the result is 2
    int32_t result;    // the id that ended the form; -1 for a time-out or a form that never ran
};
extern FORM_RESULT form_result;

class FORM : public WINDOW {
public:
    // Builds the form from its template (FORM::load_template) with the parent as owner (as
    // parent for a child form). Without a callback the one registered for the template name is
    // used (find_form_callback). A template that does not load shows "System Failure"; the
    // object then has no window and its result stays -1. A form with the flag O is shown at
    // once with its arguments.
    FORM(HWND parent, const char* name, int child, FORMCALLBACK callback, FORMARGLIST arguments);
    // Closes a shown form, deletes the controls and destroys the window.
    ~FORM() override;

    // ---- Window operations it overrides ----
    // The dialogue procedure's answer (dlgcallback): TRUE when handled, the message's result
    // in DWLP_MSGRESULT.
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    // Focuses the control marked "!", else the first visible, enabled tab stop.
    void set_focus() override;
    // Built from the template name.
    const char* query_help_name() override;

    // ---- The form ----
    // Reads the template, creates the dialogue and wraps every item in a control object of the
    // class its kind selects; whether the window exists afterwards.
    bool load_template(HWND parent, const char* name, int child);
    // Sets the arguments anew and shows the form; whether it is shown.
    bool show(UINT show_flags, FORMARGLIST arguments);
    // The modal loop (time-out and flash period in ms, 0 for none); the result.
    int32_t run_modal(uint32_t timeout_ms, uint32_t flash_ms);
    // Closes a shown form: DM_CLOSE, DM_UPDATEARGS when it answered 1, DM_TERMINATE.
    void close();
    // Shown without flags, run without time-out and closed; the result.
    int32_t run(FORMARGLIST arguments);
    // New arguments and DM_INITIALISE again.
    void reshow(FORMARGLIST arguments);
    // A form object around an existing window, without a template (the tabbed form's pages).
    void attach(HWND window);

    DLGCONTROL* control_by_id(int id) const;
    DLGCONTROL* control_by_name(const char* name) const;
    // The control of the window after the control's window.
    DLGCONTROL* next_control(const DLGCONTROL* control) const;
    void enable_control(int id, int on);
    // The focus to the next (or previous) sibling that is visible, enabled and a tab stop; 0
    // when none follows.
    int focus_next(HWND window, int forward);
    void transfer_all(int direction);
    // 0 at the first control whose validate answers 0 (skipping disabled ones when asked).
    int validate(int argument, int enabled_only);
    // The letters and digits of the window title (of the template name when it has none).
    std::string placement_key() const;

    // The control list: sorted by name (case-sensitive) unless the template asked to keep its
    // order; it owns the controls.
    int32_t control_count() const { return controls_.count(); }
    DLGCONTROL* control_at(int32_t index) const { return controls_[index]; }
    // Inserts under the control's name (a later control of the same name replaces and deletes
    // the earlier one).
    void add_control(DLGCONTROL* control);

    // Sets the message's result (DWLP_MSGRESULT) and answers TRUE: handled.
    LRESULT answer(LRESULT result);
    // The callback, unless it is muted for this message.
    int call_callback(UINT message, WPARAM wparam, LPARAM lparam);

    char template_name[30] = {};
    int32_t state = FORM_SUSPENDED;
    FORMARGCURSOR args;
    FORMCALLBACK callback = nullptr;
    int32_t result = -1;
    HWND saved_active_form = nullptr;
    HWND saved_focus = nullptr;
    HWND navigation_window = nullptr;
    int muted = 1;
    uint32_t help_base = 0;
    uint32_t flags = FORM_MODAL | FORM_ACTIVATE;

protected:
    // Defaults without a window (a tabbed form loads its template itself).
    FORM();
    // Deletes every control and empties the list.
    void delete_controls();

private:
    INT_PTR handle_dm(UINT message, WPARAM wparam, LPARAM lparam);
    INT_PTR on_initialise();
    INT_PTR on_suspend(WPARAM wparam, LPARAM lparam);
    INT_PTR on_command(WPARAM wparam, LPARAM lparam);
    INT_PTR on_help(HELPINFO* info);
    bool label_of(int id, char* buffer, size_t size);
    void end_with(int id);

    static const char* control_key(const DLGCONTROL* control);
    SORTEDARRAYOF<DLGCONTROL, control_key> controls_{32, SORTEDARRAY::FREE_AND_REPLACE, &compare_names};
    static int compare_names(const char* a, const char* b);
    HWND owner_ = nullptr;
};

// The window of the modal form shown last (the owner of the next form_open), or null.
HWND active_form_window();

// Tests: called with each form as its modal loop starts (after it is shown), so that a test
// can queue the keys and clicks the loop is to take. With a driver installed the loop runs
// without a display too. An empty function removes it.
void set_form_test_driver(std::function<void(FORM& form)> driver);
bool form_test_driver_installed();
