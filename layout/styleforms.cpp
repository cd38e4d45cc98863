#include "layout/styleforms.h"

#include "core/uihooks.h"
#include "forms/dlgcontrol.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "layout/msgtext.h"
#include "layout/styletable.h"
#include "platform/winuser.h"

namespace {

constexpr int MSG_NAME_IN_USE = 7171;

const char* const PAD_TOO_SMALL =
    "Drill hole and/or Drill mark must be smaller than the pad.\n\nIf you are trying to create a pad that is "
    "'only a hole' with nocopper you can place a pad, edit it, and set it to be on the Drill\nLayer";

int control_value(FORM* form, const char* name, int32_t& out) {
    DLGCONTROL* c = form->control_by_name(name);
    return c != nullptr && c->get_int(out, nullptr);
}

// Closing with OK: every control valid, and the drill mark and the hole smaller than the pad
// (its diameter or side); otherwise the warning, and the form stays open.
int check_pad_sizes(FORM* form, UINT message, WPARAM wparam, const char* size_control) {
    if (message != DM_SUSPEND || wparam != IDOK) return 0;
    if (!form->validate(0, 0)) return 2;
    int32_t size = 0, mark = 0, hole = 0;
    if (control_value(form, size_control, size) && control_value(form, "MARK", mark) &&
        control_value(form, "HOLE", hole) && mark < size && hole < size)
        return 1;
    ui_hooks()->alert_warning(PAD_TOO_SMALL);
    return 2;
}

int cpadstyle_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    return check_pad_sizes(form, message, wparam, "DIAM");
}

int spadstyle_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    return check_pad_sizes(form, message, wparam, "SIDE");
}

} // namespace

void register_style_form_callbacks() {
    static const FORMCALLBACKROW rows[] = {{"pads_cpef", cpadstyle_form_callback},
                                           {"pads_spef", spadstyle_form_callback}};
    register_form_callbacks(rows, sizeof rows / sizeof rows[0]);
}

void STYLE::take_edited_name(const char* edited, const STYLETABLE& table) {
    if (edited == nullptr || edited[0] == '\0') return;
    if (name_[0] != '\0' && std::strcmp(edited, name_) != 0 && table.find(edited, -1) >= 0) {
        error_text_by_id(MSG_NAME_IN_USE, "s", edited);
        return;
    }
    set_name(edited);
}
