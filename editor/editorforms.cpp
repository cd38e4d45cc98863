// The editor's small form callbacks and the forms the floors below ask the editor to run.
#include "editor/editorforms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>

#include "cam/cadcam.h"
#include "cam/gerberview.h"
#include "core/layerset.h"
#include "core/registry.h"
#include "core/strtable.h"
#include "editor/helpcmds.h"
#include "editor/pcbeditor.h"
#include "editor/settingsforms.h"
#include "editor/splash.h"
#include "forms/alert.h"
#include "forms/charset.h"
#include "forms/colourctl.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/textedit.h"
#include "layout/designsettings.h"
#include "layout/libcache.h"
#include "layout/libentry.h"
#include "layout/libset.h"
#include "layout/package.h"
#include "layout/styleforms.h"
#include "libman/libpick.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"

namespace {

// The ids of the three buttons that act on the whole run of layer boxes; a click on another button
// goes through the callbacks without touching the run.
constexpr int BUTTON_ALL = 162, BUTTON_NONE = 163, BUTTON_INVERT = 209;
constexpr int STRING_READ_ONLY = 7683, MESSAGE_NO_PACKAGE = 7681;
// The notes form's controls are reached by these fixed ids rather than by name, so the form's
// template has to keep them.
constexpr int NOTES_TEXT_ID = 256, NOTES_SECTION_ID = 512;
constexpr int NOTES_MIN_WIDTH = 400, NOTES_MIN_HEIGHT = 200;
// The characters a file stem may not hold: the path and wildcard characters.
constexpr const char* STEM_FILTER = "78!QO\\/:*?<>|";
// The section the manufacturing notes are kept under.
constexpr const char* CADCAM_NOTE = "CADCAM";

// Gives null both for a missing form and for a name the form does not have. The helpers below pass
// that null on, so an absent control reads as unchecked and setting it does nothing.
HWND item(FORM* form, const char* name) {
    if (form == nullptr) return nullptr;
    DLGCONTROL* c = form->control_by_name(name);
    return c != nullptr ? c->hwnd : nullptr;
}

// 0 stands for "no such control"; layer_box_run relies on it to return an empty run.
int control_id(FORM* form, const char* name) {
    HWND w = item(form, name);
    return w != nullptr ? GetDlgCtrlID(w) : 0;
}

bool checked(HWND w) {
    return w != nullptr && SendMessage(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_SETCHECK sends no click notification to the parent, so changing boxes from code does not come
// back through WM_COMMAND.
void set_checked(HWND w, bool on) {
    if (w != nullptr) SendMessage(w, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Buttons 162, 163 and 209 on the layer run: all on, all off, each inverted; with only_enabled
// the disabled boxes (layers without data) are left alone.
// The run's buttons keep the form open (a button below 256 would otherwise end it).
bool is_run_button(WPARAM wparam) {
    // The low word of wparam is the control id and the high word the notification code, so other
    // notifications from the same button do not count.
    const int id = LOWORD(wparam);
    return HIWORD(wparam) == BN_CLICKED && (id == BUTTON_ALL || id == BUTTON_NONE || id == BUTTON_INVERT);
}

// The CADCAM page: the archive can be opened afterwards only when one is made.
void update_open_zip(FORM* form) {
    HWND open_zip = item(form, "OPENZIP");
    if (open_zip == nullptr) return;
    // The check is cleared as well as the box disabled: a disabled box keeps its check, and the
    // form would still report it as wanted.
    const bool zip = checked(item(form, "FILETYPE"));
    if (!zip) set_checked(open_zip, false);
    EnableWindow(open_zip, zip ? TRUE : FALSE);
}

// The text of a multi-line edit without the line end the edit puts after the last line, unless
// the text it was given ended so too.
std::string without_added_line_end(std::string text, const std::string& given) {
    // With given "A", the text "A\n" comes back as "A"; with given "A\n" it stays "A\n". Without
    // this, opening and accepting a form unchanged would count as an edit. At most one line end is
    // removed.
    const bool given_ends = !given.empty() && given.back() == '\n';
    if (!given_ends && !text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// ---- The design notes ----

// What a notes form edits: a copy of the design's notes, written back only when accepted.
struct NOTESFORM {
    std::map<std::string, std::string> notes;
    // The section whose text is now in the edit control. Empty means none, and then keep_section
    // stores nothing.
    std::string section;
    // Set once from the form's argument; it stops both keep_section and the write-back to the
    // design.
    bool read_only = false;
    int width = -1, height = -1; // the client size the controls were laid out for
};

// State is kept per open form, from DM_INITIALISE to DM_TERMINATE. A std::map leaves references to
// its entries valid while others are added or erased, so a callback can hold one while it works.
std::map<FORM*, NOTESFORM>& notes_forms() {
    static std::map<FORM*, NOTESFORM> forms;
    return forms;
}

std::string window_text(HWND w) {
    if (w == nullptr) return {};
    const int n = GetWindowTextLength(w);
    // One byte more than the reported length, for the terminator that GetWindowText writes; the
    // argument n + 1 counts it too.
    std::string text(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
    GetWindowText(w, text.data(), n + 1);
    // The reported length may be larger than the text really copied, so the string is cut at the
    // first terminator.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Returns an empty string when nothing is selected or the length cannot be read. An empty section
// name then shows no text and is never stored.
std::string combo_selection(HWND combo) {
    const LRESULT at = SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (at < 0) return {};
    const LRESULT n = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
    if (n < 0) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

void show_section(FORM* form, NOTESFORM& state, const std::string& section) {
    // The section is recorded together with its text, so that the next keep_section files the
    // edit's content under the right name. Keep the old section before calling this, or its edits
    // are lost.
    state.section = section;
    const auto found = state.notes.find(section);
    SetWindowText(GetDlgItem(form->hwnd, NOTES_TEXT_ID),
                  found != state.notes.end() ? found->second.c_str() : "");
}

// Moves the edit control's text into the form's copy of the notes. It runs before another section
// is shown and again on acceptance, since the section on screen is not in the copy until then.
void keep_section(FORM* form, NOTESFORM& state) {
    if (state.read_only || state.section.empty()) return;
    std::string& note = state.notes[state.section];
    // The note's former text is the measure for the added line end, so it is read before the
    // assignment replaces it.
    note = without_added_line_end(window_text(GetDlgItem(form->hwnd, NOTES_TEXT_ID)), note);
}

// The controls follow a change of the client size: the text grows both ways, the section line
// moves down and grows in width, every other control keeps to the bottom right.
void lay_out_notes(FORM* form, NOTESFORM& state) {
    RECT client{};
    GetClientRect(form->hwnd, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    // The first call only records the size the template gave the form; DM_INITIALISE makes it, so
    // that later size changes have something to be measured from.
    if (state.width < 0) {
        state.width = width;
        state.height = height;
        return;
    }
    // Only the difference from the last call is applied. From 600 by 400 to 700 by 450 gives dx
    // 100 and dy 50: the text grows by both, the section line moves down 50 and widens by 100, and
    // the rest shift by 100 and 50.
    const int dx = width - state.width, dy = height - state.height;
    // The new size is stored at once; otherwise the next call would apply the same difference
    // again.
    state.width = width;
    state.height = height;
    if (dx == 0 && dy == 0) return;
    for (HWND w = GetWindow(form->hwnd, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(w, &r);
        // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its
        // parent's client coordinates.
        POINT corner{r.left, r.top};
        ScreenToClient(form->hwnd, &corner);
        int x = corner.x, y = corner.y, cx = r.right - r.left, cy = r.bottom - r.top;
        const int id = GetDlgCtrlID(w);
        if (id == NOTES_TEXT_ID) {
            cx += dx;
            cy += dy;
        } else if (id == NOTES_SECTION_ID) {
            y += dy;
            cx += dx;
        } else {
            x += dx;
            y += dy;
        }
        MoveWindow(w, x, y, std::max(cx, 0), std::max(cy, 0), TRUE);
    }
}

// ---- The package picker ----

struct PICKERSTATE {
    // Whether button 130 may be enabled: pick_package sets it before opening the form, and
    // enable_picker_buttons reads it. It is true only when the part has a device name, as the
    // choice is remembered for the device.
    bool remember_allowed = false;
};
PICKERSTATE picker;

// Refills PKGS from the library selected in LIBS. The PACKAGE text is left as it is, so a name
// already typed survives a change of library.
void fill_packages(FORM* form) {
    HWND libs = item(form, "LIBS"), pkgs = item(form, "PKGS");
    if (libs == nullptr || pkgs == nullptr) return;
    SendMessage(pkgs, LB_RESETCONTENT, 0, 0);
    // The position in LIBS is used directly as the index into the search order, so the list has to
    // hold the libraries in that order. With no selection PKGS stays empty.
    const LRESULT at = SendMessage(libs, LB_GETCURSEL, 0, 0);
    if (at < 0 || at >= package_libraries.search_count()) return;
    const LIBRARY& library = package_libraries.search(static_cast<int32_t>(at))->library;
    const LIBRARY::DIRECTORY& entries = library.directory();
    HDC dc = GetDC(pkgs);
    // The names are measured in the list's own font, as a fresh device context has a different one
    // selected. The old font goes back in before the context is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(pkgs, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (int32_t i = 0; i < entries.count(); ++i) {
        const char* name = entries[i]->name;
        SendMessage(pkgs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SIZE size{};
        GetTextExtentPoint32(dc, name, static_cast<int>(std::strlen(name)), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(pkgs, dc);
    // A fifth is added to the widest name as a gap between columns: 100 pixels give 120. An empty
    // library gives 0, which is raised to 1.
    SendMessage(pkgs, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(widest * 6 / 5, 1)), 0);
}

// Button 1 needs a name; button 130 needs a name and a device to remember it for. Whether the name
// exists is checked only when the form is about to close.
void enable_picker_buttons(FORM* form) {
    const bool named = !window_text(item(form, "PACKAGE")).empty();
    EnableWindow(GetDlgItem(form->hwnd, 1), named ? TRUE : FALSE);
    EnableWindow(GetDlgItem(form->hwnd, 130), named && picker.remember_allowed ? TRUE : FALSE);
}

// The name is a package of the selected library, else of any library of the set.
bool package_known(FORM* form, const std::string& name) {
    if (name.empty()) return false;
    HWND libs = item(form, "LIBS");
    const LRESULT at = libs != nullptr ? SendMessage(libs, LB_GETCURSEL, 0, 0) : -1;
    // The selected library is asked first, so that when several libraries hold the same name the
    // user's choice is the one looked up. A failed lookup there is not final.
    if (at >= 0 && at < package_libraries.search_count() &&
        package_cache.get(name.c_str(), &package_libraries.search(static_cast<int32_t>(at))->library, 0) !=
            nullptr)
        return true;
    return package_cache.get(name.c_str(), nullptr, 0) != nullptr;
}

} // namespace

// Collects the ids in ascending order from 1STLAYER up to the end of its group of 256. Gaps are
// skipped rather than ending the run, so boxes may be missing from a template.
std::vector<int> layer_box_run(FORM* form) {
    std::vector<int> run;
    const int first = control_id(form, "1STLAYER");
    if (first == 0) return run;
    // The group is the id without its low byte. A first id of 513 belongs to group 2, so the loop
    // tries 513 to 767 and stops at 768.
    for (int id = first; (id >> 8) == (first >> 8); ++id) {
        HWND w = GetDlgItem(form->hwnd, id);
        if (w == nullptr) continue;
        char cls[16] = "";
        // Labels and other controls can share the group's ids; only windows of the button class
        // join the run.
        if (GetClassName(w, cls, sizeof cls) > 0 && strcasecmp(cls, "button") == 0) run.push_back(id);
    }
    return run;
}

bool act_on_run(FORM* form, int button, bool only_enabled) {
    // Callers may hand over every button click unchecked; other buttons leave the boxes alone.
    if (button != BUTTON_ALL && button != BUTTON_NONE && button != BUTTON_INVERT) return false;
    for (int id : layer_box_run(form)) {
        HWND w = GetDlgItem(form->hwnd, id);
        if (only_enabled && !IsWindowEnabled(w)) continue;
        set_checked(w, button == BUTTON_ALL ? true : button == BUTTON_NONE ? false : !checked(w));
    }
    return true;
}

// A click on a run button reaches this twice: WM_COMMAND answers 1 to keep the form open, and
// DM_BUTTONCLICK does the work on the boxes.
int layers_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        return is_run_button(wparam) ? 1 : 0;
    case DM_BUTTONCLICK:
        act_on_run(form, static_cast<int>(wparam), false);
        return 0;
    case DM_COLOURCHANGED: {
        // With grey layer colours a colour of the run's group stands for the control 256 below.
        const int id = static_cast<int>(wparam), first = control_id(form, "1STLAYER");
        // For a run starting at 513, a change of colour 515 is sent on as 259. That id lies
        // outside the run's group, so the message sent from here does not pass this test again and
        // is forwarded once only.
        if (first != 0 && (id >> 8) == (first >> 8) && settings_get_bool(nullptr, "GreyLayerColours", 0))
            SendMessage(form->hwnd, DM_COLOURCHANGED, static_cast<WPARAM>(id - 256), lparam);
        return 0;
    }
    default:
        return 0;
    }
}

int gview_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_COMMAND:
        return is_run_button(wparam) ? 1 : 0;
    case DM_INITIALISE:
        for (int id : layer_box_run(form)) {
            HWND w = GetDlgItem(form->hwnd, id);
            // The boxes that are unchecked when the form opens are disabled. This has to happen at
            // the start, before the user clears a box, and it is what lets the buttons below pass
            // over them.
            if (!checked(w)) EnableWindow(w, FALSE);
        }
        return 0;
    case DM_BUTTONCLICK:
        act_on_run(form, static_cast<int>(wparam), true);
        return 0;
    default:
        return 0;
    }
}

int cadcam_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_COMMAND:
        return is_run_button(wparam) ? 1 : 0;
    case DM_INITIALISE:
        if (auto* stem = dynamic_cast<EDITBASE*>(form->control_by_name("OPSTEM"))) {
            const char* spec = STEM_FILTER;
            charset_from_spec(spec, stem->filter, '\0', 0);
        }
        // Brings OPENZIP into line with the settings the form was opened with, before the user
        // touches anything.
        update_open_zip(form);
        return 0;
    case DM_BUTTONCLICK:
        act_on_run(form, static_cast<int>(wparam), false);
        // Runs after every button, since the click may have been on FILETYPE itself.
        update_open_zip(form);
        return 0;
    default:
        return 0;
    }
}

// The form works on its own copy of the notes: DM_INITIALISE fills it, a change of section swaps
// texts within it, DM_UPDATEARGS writes the differences to the design and DM_TERMINATE drops it.
// Cancelling thus leaves the design's notes alone.
int notes_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == DM_INITIALISE) {
        NOTESFORM state;
        int64_t read_only = 0;
        form->args.take_int(read_only, "the read-only flag");
        state.read_only = read_only != 0;
        for (int32_t i = 0; i < design_notes.count(); ++i)
            if (const char* name = design_notes.name_at(i))
                state.notes[name] = design_notes.value_at(i) != nullptr ? design_notes.value_at(i) : "";
        // Adds the section only if the design has none, so an existing note is kept. If it is left
        // empty, the write-back skips it and the design gains no entry.
        state.notes.try_emplace(CADCAM_NOTE, "");
        HWND sections = GetDlgItem(form->hwnd, NOTES_SECTION_ID);
        SendMessage(sections, CB_RESETCONTENT, 0, 0);
        for (const auto& [name, text] : state.notes)
            SendMessage(sections, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // A start index of -1 searches the whole list. The position is looked up because the list
        // may order its entries differently from the map.
        const LRESULT at = SendMessage(sections, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(CADCAM_NOTE));
        SendMessage(sections, CB_SETCURSEL, static_cast<WPARAM>(std::max<LRESULT>(at, 0)), 0);
        if (state.read_only) {
            const std::string title =
                window_text(form->hwnd) + " (" + app_strings.text(STRING_READ_ONLY) + ")";
            SetWindowText(form->hwnd, title.c_str());
            SendMessage(GetDlgItem(form->hwnd, NOTES_TEXT_ID), EM_SETREADONLY, TRUE, 0);
            EnableWindow(GetDlgItem(form->hwnd, IDOK), FALSE);
        }
        // The state is stored only when complete. Messages that arrive earlier, while the form is
        // being set up, find no entry and are ignored below.
        NOTESFORM& kept = notes_forms()[form] = std::move(state);
        show_section(form, kept, combo_selection(sections));
        // Records the starting size; no control moves yet.
        lay_out_notes(form, kept);
        return 0;
    }
    const auto found = notes_forms().find(form);
    if (found == notes_forms().end()) return 0;
    NOTESFORM& state = found->second;
    switch (message) {
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        if (info != nullptr) {
            info->ptMinTrackSize.x = NOTES_MIN_WIDTH;
            info->ptMinTrackSize.y = NOTES_MIN_HEIGHT;
        }
        return 1;
    }
    case WM_WINDOWPOSCHANGED:
        lay_out_notes(form, state);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wparam) == NOTES_SECTION_ID && HIWORD(wparam) == CBN_SELCHANGE) {
            // The combo box already shows the new section here, but state.section still names the
            // old one, so the text on screen is filed there before it is replaced.
            keep_section(form, state);
            show_section(form, state, combo_selection(GetDlgItem(form->hwnd, NOTES_SECTION_ID)));
        }
        return 0;
    case DM_UPDATEARGS:
        // Accepted: the notes edited go to the design; an emptied one goes.
        if (state.read_only) return 0;
        // The section on screen may hold edits that no change of section has stored yet.
        keep_section(form, state);
        for (const auto& [name, text] : state.notes) {
            const char* before = design_notes.value(name.c_str());
            // Unchanged notes are skipped, and so are empty ones the design never had. A note that
            // was "abc" and is now empty does go through to set.
            if (before != nullptr ? text == before : text.empty()) continue;
            design_notes.set(name.c_str(), text.c_str());
        }
        return 0;
    case DM_TERMINATE:
        // This ends the life of state, which refers to the erased entry, so nothing may use it
        // afterwards.
        notes_forms().erase(found);
        return 0;
    default:
        return 0;
    }
}

// Choosing a library refills PKGS, and choosing a package copies its name to PACKAGE. That text
// alone is the form's answer, so a typed name counts as much as a picked one.
int package_pick_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case DM_INITIALISE: {
        HWND libs = item(form, "LIBS");
        SendMessage(libs, LB_RESETCONTENT, 0, 0);
        for (int32_t i = 0; i < package_libraries.search_count(); ++i)
            SendMessage(libs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(package_libraries.search(i)->name));
        // Setting the selection from code sends no LBN_SELCHANGE, so fill_packages has to be
        // called here as well.
        if (package_libraries.search_count() > 0) SendMessage(libs, LB_SETCURSEL, 0, 0);
        fill_packages(form);
        enable_picker_buttons(form);
        return 0;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wparam), code = HIWORD(wparam);
        if (id == control_id(form, "LIBS") && code == LBN_SELCHANGE) {
            fill_packages(form);
        } else if (id == control_id(form, "PKGS") && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            HWND pkgs = item(form, "PKGS");
            const LRESULT at = SendMessage(pkgs, LB_GETCURSEL, 0, 0);
            char name[64] = "";
            // The name is copied only if it fits with its terminator: up to 63 characters for this
            // buffer. A longer one is not taken over into PACKAGE.
            if (at >= 0 &&
                SendMessage(pkgs, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0) < LRESULT(sizeof name)) {
                SendMessage(pkgs, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
                SetWindowText(item(form, "PACKAGE"), name);
                enable_picker_buttons(form);
                // A double click acts as the OK button. The command is posted, not sent, so the
                // list box finishes its own notification before the form begins to close.
                if (code == LBN_DBLCLK) PostMessage(form->hwnd, WM_COMMAND, IDOK, 0);
            }
        }
        return 0;
    }
    case DM_TEXTCHANGED:
        enable_picker_buttons(form);
        return 0;
    case DM_SUSPEND: {
        const int id = static_cast<int>(wparam);
        // Only the two buttons that use the name need a known package; cancelling or declining a
        // package closes the form whatever the text says.
        if (id != IDOK && id != 130) return 0;
        const std::string name = window_text(item(form, "PACKAGE"));
        if (package_known(form, name)) return 0;
        alert_warning_id(MESSAGE_NO_PACKAGE, name.c_str());
        return 2; // the form stays open
    }
    default:
        return 0;
    }
}

void register_editor_form_callbacks() {
    // The editor's table; the floors below register the rows of their own forms.
    static const FORMCALLBACKROW rows[] = {
        {"ds_layers", layers_form_callback}, {"op_gview", gview_form_callback},
        {"op_notes", notes_form_callback},   {"quor_aif", about_form_callback},
        {"quor_ttl", splash_form_callback},  {"tl_psf", package_pick_form_callback},
    };
    register_form_callbacks(rows, std::size(rows));
    // The CADCAM output is a page within a tabbed form, so its callback goes into the page table
    // and not among the forms above.
    static const FORMCALLBACKROW cadcam_rows[] = {{"cadcam_output", cadcam_form_callback}};
    register_page_callbacks(cadcam_rows, std::size(cadcam_rows));
    register_style_form_callbacks();
    register_settings_form_callbacks();
    register_libman_forms();
}

FORMCALLBACK find_cadcam_form_callback(const char* name) {
    return name != nullptr && strcasecmp(name, "cadcam_output") == 0 ? cadcam_form_callback : nullptr;
}

bool edit_cadcam_settings(CADCAMSETTINGS& s) {
    // The form's layer order; the mechanical layer with copper as a choice of five (none, Mech
    // 1-4) and the texts as buffers of their limits.
    static const int order[] = {0, 15, 16, 17, 18, 19, 20, 21, 1,  2,  3,  4,  5,  6,
                                7, 8,  9,  10, 11, 12, 13, 14, 22, 23, 24, 25, 29, 28};
    // Turns the layer number into the form's choice: LAYER_MECH_1 + 2 becomes 3, and a value
    // outside the four layers becomes 0, none. On acceptance 3 turns back into LAYER_MECH_1 + 2
    // and 0 into -1.
    int32_t mech = s.mech_with_copper >= LAYER_MECH_1 && s.mech_with_copper < LAYER_MECH_1 + 4
                       ? s.mech_with_copper - LAYER_MECH_1 + 1
                       : 0;
    // Each buffer has one byte beyond its limit for the terminator; snprintf cuts a longer text to
    // fit.
    std::vector<char> notes(CADCAM_NOTES_MAX + 1), contact(CADCAM_CONTACT_MAX + 1),
        comment(CADCAM_COMMENT_MAX + 1);
    std::snprintf(notes.data(), notes.size(), "%s", s.notes.c_str());
    std::snprintf(contact.data(), contact.size(), "%s", s.contact.c_str());
    std::snprintf(comment.data(), comment.size(), "%s", s.zip_comment.c_str());
    // The arguments are matched by position, so their order has to follow the form's template. The
    // pointers let the form write into the settings directly; mech and the three texts go through
    // locals and are copied back below.
    std::vector<FORMARG> args = {FORMARG(s.stem), FORMARG(s.folder), FORMARG(&s.generate_zip),
                                 FORMARG(&s.open_folder), FORMARG(&s.open_zip)};
    for (int layer : order)
        args.push_back(FORMARG(&s.output.layers[layer]));
    for (int32_t* v : {&s.output.rotate, &s.output.mirror, &s.units, &s.extended, &mech, &s.line_class,
                       &s.resist_option, &s.view_after})
        args.push_back(FORMARG(v));
    args.push_back(form_buffer(notes.data(), notes.size()));
    args.push_back(form_buffer(contact.data(), contact.size()));
    args.push_back(form_buffer(comment.data(), comment.size()));
    // The list points into args and the text buffers, so all of them must stay unchanged and alive
    // until the form returns.
    const FORM_RESULT* r = form_open_list("tabbed_op_ccf", FORMARGLIST{args.data(), args.size()}).result;
    // On cancel or failure the function leaves before the mechanical layer and the texts are
    // copied back.
    if (r == nullptr || !r->accepted || r->result == -1 || r->result == IDCANCEL) return false;
    s.mech_with_copper = mech > 0 ? LAYER_MECH_1 + mech - 1 : -1;
    s.notes = without_added_line_end(notes.data(), s.notes);
    s.contact = without_added_line_end(contact.data(), s.contact);
    s.zip_comment = without_added_line_end(comment.data(), s.zip_comment);
    return true;
}

// Takes 27 layers in the CADCAM form's order, without its last one, 28. Each position stands for a
// layer number: the second box is layer 15, not 1.
bool choose_gerber_layers(GVIEWCHOICE& choice) {
    static const int order[] = {0, 15, 16, 17, 18, 19, 20, 21, 1,  2,  3,  4,  5, 6,
                                7, 8,  9,  10, 11, 12, 13, 14, 22, 23, 24, 25, 29};
    std::vector<FORMARG> args = {FORMARG(choice.name.c_str())};
    for (int layer : order)
        args.push_back(FORMARG(&choice.layers[layer]));
    args.push_back(FORMARG(&choice.overlay));
    args.push_back(FORMARG(&choice.views));
    const FORM_RESULT* r = form_open_list("op_gview", FORMARGLIST{args.data(), args.size()}).result;
    return r != nullptr && r->accepted && r->result != -1 && r->result != IDCANCEL;
}

int pick_package(const char* reference, const char* device, const char* value, char* name, int size) {
    if (name == nullptr || size <= 0) return 154;
    char title[200];
    // Missing or empty details are replaced by words, and a title too long for the buffer is cut.
    std::snprintf(title, sizeof title, "Package for %s (%s, %s)", reference ? reference : "",
                  device && *device ? device : "no device", value && *value ? value : "no value");
    // Has to be set before the form opens, as its DM_INITIALISE already uses it to enable the
    // buttons.
    picker.remember_allowed = device != nullptr && *device != '\0';
    const FORM_RESULT* r =
        form_open("tl_psf", static_cast<const char*>(title), form_buffer(name, static_cast<size_t>(size)))
            .result;
    if (r == nullptr) return 154;
    switch (r->result) {
    case IDOK:
    case 130:
    case 3:
        return r->result;
    // Whatever else closes the form, cancelling included, means no package for this part.
    default:
        return 154;
    }
}

// The form's callback writes accepted notes straight into design_notes, so the only way to learn
// whether anything changed is to compare with a copy taken beforehand.
int edit_design_notes(PCBEDITOR& editor) {
    // The notes are compared before and after: only an accepted change counts.
    NAMEVALUELIST before;
    for (int32_t i = 0; i < design_notes.count(); ++i)
        before.set(design_notes.name_at(i), design_notes.value_at(i));
    const FORM_RESULT* r = form_open("op_notes", static_cast<int>(editor.read_only != 0)).result;
    if (r == nullptr || r->result != IDOK) return 0;
    // A differing count settles it. With equal counts, a renamed or replaced note still shows up,
    // because its name is not found in the copy.
    bool changed = before.count() != design_notes.count();
    for (int32_t i = 0; !changed && i < design_notes.count(); ++i) {
        const char* old = before.value(design_notes.name_at(i));
        const char* now = design_notes.value_at(i);
        changed = old == nullptr || std::strcmp(old, now != nullptr ? now : "") != 0;
    }
    // The flag is only ever set here; an unchanged form must not clear a mark left by earlier
    // edits.
    if (changed) editor.modified = 1;
    return changed ? 1 : 0;
}
