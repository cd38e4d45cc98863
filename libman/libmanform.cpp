/*
 * Runs a two-sided window over a set of libraries and, from it, a second form that edits the names
 * of one part. library_manager opens the form; its callback builds a MANAGER on DM_INITIALISE,
 * keeps it in a map by form, finds it there for later messages and frees it on DM_TERMINATE. A
 * button click goes to run_button, which does the operation and then calls refresh to bring lists,
 * texts and button states back in step with the set. Operations read from the source side, which
 * left_source picks and a focus change switches. The names form edits a PARTNAMES, which
 * edit_names applies after OK.
 */
#include "libman/libmanform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>
#include <vector>

#include "core/memstream.h"
#include "core/registry.h"
#include "core/strtable.h"
#include "forms/alert.h"
#include "forms/combobox.h"
#include "forms/fileslct.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/selector.h"
#include "forms/static.h"
#include "forms/textviewer.h"
#include "layout/library.h"
#include "layout/msgtext.h"
#include "layout/stylefile.h"
#include "libman/adiscript.h"
#include "libman/libdump.h"
#include "libman/libmanager.h"
#include "libman/libmanhooks.h"
#include "libman/ordernames.h"
#include "platform/winbase.h"
#include "platform/winctl.h"
#include "platform/winshell.h"
#include "platform/winuser.h"

namespace {

constexpr const char* TEMPLATE = "LM_MEF";
constexpr const char* SECTION = "Library Manager";

// The buttons of the form.
enum : int {
    ID_DELETE = 129,
    ID_RENAME = 134,
    ID_NEW_LIBRARY = 136,
    ID_COPY = 137,
    ID_MOVE = 138,
    ID_DELETE_LIBRARY = 139,
    ID_BACK_UP = 142,
    ID_ALL = 146,
    ID_NONE = 147,
    ID_COMPACT = 148,
    ID_NAMES = 149,
    ID_INFORMATION = 151,
    ID_ADI = 164,
    ID_DUMP = 165,
    ID_HELP = 166,
    ID_READ_ONLY = 170,
    ID_ORDER = 174,
};

// The part's fields of the information form.
enum : int { ID_PART_FIRST = 271, ID_PART_LAST = 286 };

// The buttons of the names form.
enum : int { ID_NAME_DELETE = 129, ID_NAME_REPLACE = 135, ID_NAME_ADD = 140, ID_NAME_PASTE = 141 };

enum : int {
    MSG_WELCOME = 61462,
    MSG_DUMPING = 61488,
    MSG_NEW_TITLE = 61492,
    MSG_NEW_FILTER = 61493,
    MSG_RENAME_TITLE = 61496,
    MSG_RENAME_LABEL = 61497,
    // First of four consecutive texts: show_side_text adds 0 for an old library, 1 for read-only,
    // 2 for writable and 3 for none. The source texts are therefore 61501 to 61504 and the
    // destination texts 61505 to 61508.
    MSG_SOURCE_OLD = 61501,
    MSG_DESTINATION_OLD = 61505,
    MSG_ORDER_TITLE = 61511,
};

// The colour of a read-only library's side text.
constexpr const char* READ_ONLY_COLOUR = "{0000C0}";

std::string message(int id) {
    return message_text(id, "");
}

// GetKeyState sets the top bit while the key is down, which makes the result negative. Ctrl turns
// a dump into a list of names, and makes an ADI script run over the set instead of the selected
// parts.
bool ctrl_held() {
    return GetKeyState(VK_CONTROL) < 0;
}

struct MANAGER;

// What the operations ask of the user while the form runs: its alerts, its progress line.
class MANAGERHOOKS : public LIBMANHOOKS {
public:
    // The manager owns this object through MANAGER::hooks, so the reference holds as long as the
    // hooks do.
    explicit MANAGERHOOKS(MANAGER& manager) : manager_(manager) {}
    int ask(const std::string& text, const char* buttons) override;
    // The text is passed as an argument to "%s", so a percent sign inside a name is not read as a
    // format.
    void warn(const std::string& text) override { alert_warning("%s", text.c_str()); }
    void inform(const std::string& text) override {
        alert_show(ALERT_INFORMATION, "+&OK", "%s", text.c_str());
    }
    bool progress(const char* label, int done, int total) override;
    void beep() override { MessageBeep(0); }
    // path serves both ways: it gives the selector its starting file and receives the chosen one,
    // cut to size. It is copied here because the selector is a local object. False means that
    // nothing was chosen.
    bool choose_file(int save, const char* title, const char* filter, char* path, int size) override {
        FILESLCT selector(title, FILESLCT::CHANGE_FOLDER, filter, 1);
        FILESLCT* chosen = save ? selector.save(path) : selector.open(path, nullptr);
        if (chosen == nullptr) return false;
        std::snprintf(path, static_cast<size_t>(size), "%s", chosen->file);
        return true;
    }
    // A text viewer of its own, which the user keeps open beside the form as long as wanted.
    void show_text(const char* title, const std::string& text) override {
        // Nothing here keeps or deletes the viewer: SELF_DELETE makes it responsible for its own
        // end.
        auto* viewer = new TEXTVIEWER(title, text.c_str(), nullptr,
                                      TEXTVIEWER::CAN_CLOSE | TEXTVIEWER::CAN_SAVE | TEXTVIEWER::CAN_COPY |
                                          TEXTVIEWER::SELF_DELETE);
        viewer->show();
    }

private:
    MANAGER& manager_;
};

// One side of the form.
struct SIDE {
    // Handles come from window_of and are null where the form has no control of that name.
    HWND name = nullptr, list = nullptr, count = nullptr, text = nullptr;
    SELECTOR* selector = nullptr;
    // Points into an element of the set and is not owned. It is null when the drop-down's text
    // names no library, and it must be looked up again through refresh after an operation that
    // adds, removes or reorders libraries.
    LIBRARY* library = nullptr;
};

struct MANAGER {
    FORM* form = nullptr;
    LIBSET* set = nullptr;
    std::string type_text;
    SIDE left, right;
    bool left_source = true;
    bool allow_attributes = true;
    bool sort_lists = true;
    // Kept as a name and not as a row, so it survives a refill of the list, which drops the
    // selection. current_part checks it against the library before it is used.
    std::string current;  // the current part of the source list
    bool stopped = false; // Esc stopped the last operation: its Cancel is swallowed
    HWND status = nullptr;
    // Stays null when other hooks were already in place; old_hooks is then unused and nothing is
    // put back at the end.
    std::unique_ptr<MANAGERHOOKS> hooks;
    LIBMANHOOKS* old_hooks = nullptr;

    SIDE& source() { return left_source ? left : right; }
    SIDE& destination() { return left_source ? right : left; }
};

int MANAGERHOOKS::ask(const std::string& text, const char* buttons) {
    const int answer = alert_show(ALERT_QUESTION, buttons, "%s", text.c_str());
    // A negative answer means that no button was chosen, so the default button of the same button
    // string stands in for it.
    return answer < 0 ? default_button(buttons) : answer;
}

bool MANAGERHOOKS::progress(const char* label, int done, int total) {
    const bool esc = library_progress(manager_.status, label, done, total) != 0;
    // The mark outlives the operation on purpose: the same key press also reaches the form as a
    // Cancel, which the callback swallows once by testing this flag.
    if (esc) manager_.stopped = true;
    return esc;
}

// The form callback receives only the FORM, so this map is the way back to its state. The managers
// in it are owned by the map's entries: the callback adds one on DM_INITIALISE, and deletes and
// erases it on DM_TERMINATE.
std::map<const FORM*, MANAGER*>& open_managers() {
    static std::map<const FORM*, MANAGER*> managers;
    return managers;
}

HWND window_of(FORM* form, const char* name) {
    DLGCONTROL* control = form->control_by_name(name);
    return control != nullptr ? control->hwnd : nullptr;
}

// No library counts as not writable, so callers can pass a side's pointer without a null test.
bool writable(const LIBRARY* library) {
    return library != nullptr && !library->read_only();
}

// The names the set searches, sorted when the setting asks.
std::vector<std::string> library_names(const MANAGER& m) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < m.set->search_count(); ++i)
        names.emplace_back(m.set->search(i)->name);
    if (m.sort_lists)
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        });
    return names;
}

std::string combo_text(HWND combo) {
    char text[LIBRARY::PATH_SIZE] = "";
    // A missing control gives an empty string, and longer text is cut to fit the buffer.
    if (combo != nullptr) GetWindowText(combo, text, sizeof text);
    return text;
}

// Selects the name in the drop-down (ignoring case): whether it was there.
bool select_name(HWND combo, const std::string& name) {
    const LRESULT n = SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[LIBRARY::PATH_SIZE] = "";
        // CB_GETLBTEXT takes no buffer size, so the length is asked for first. It leaves out the
        // terminator, hence >=: a text of exactly the buffer's size would not fit and is passed
        // over.
        if (SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >=
            static_cast<LRESULT>(sizeof text))
            continue;
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        if (strcasecmp(text, name.c_str()) == 0) {
            // CB_SETCURSEL sends the parent no selection-change notice. Callers must refresh the
            // side themselves, or its list goes on showing the previous library.
            SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return true;
        }
    }
    return false;
}

// Both drop-downs refilled from the set, each keeping its selection where it still exists
// (else row 0).
void fill_drop_downs(MANAGER& m) {
    const std::vector<std::string> names = library_names(m);
    for (SIDE* side : {&m.left, &m.right}) {
        // Read before the reset, because CB_RESETCONTENT also clears what the drop-down shows.
        const std::string kept = combo_text(side->name);
        SendMessage(side->name, CB_RESETCONTENT, 0, 0);
        for (const std::string& name : names)
            SendMessage(side->name, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (kept.empty() || !select_name(side->name, kept)) SendMessage(side->name, CB_SETCURSEL, 0, 0);
    }
}

// Gives the selected parts in list order, as copies, so the result stays good while an operation
// changes the library or refills the list. It is empty when the side has no list or no library.
std::vector<std::string> selected_names(SIDE& side) {
    std::vector<std::string> names;
    if (side.selector == nullptr || side.library == nullptr) return names;
    const int n = side.selector->count();
    if (n <= 0) return names;
    // Room for the case where the whole list is selected.
    std::vector<int32_t> rows(static_cast<size_t>(n));
    const int k = side.selector->selected_items(rows.data(), rows.size());
    // The first k rows hold the selection and the rest is filler, so the sort stops at k. The max
    // keeps a negative result from giving a range that runs backwards.
    std::sort(rows.begin(), rows.begin() + std::max(k, 0));
    for (int i = 0; i < k; ++i)
        names.emplace_back(side.selector->item_text(rows[static_cast<size_t>(i)]));
    return names;
}

// The current part, when the source library still has it.
const char* current_part(MANAGER& m) {
    // The pointer returned below is into m.current, so it goes stale as soon as that string is
    // assigned again.
    LIBRARY* library = m.source().library;
    if (m.current.empty() || library == nullptr || library->find(m.current.c_str()) == nullptr)
        return nullptr;
    return m.current.c_str();
}

// Takes the focused row as the current part, but only if it is also selected. With several rows
// selected this picks one; with the focus on an unselected row there is no current part.
void note_current(MANAGER& m) {
    SIDE& s = m.source();
    m.current.clear();
    if (s.selector == nullptr || s.selector->count() <= 0) return;
    const int row = s.selector->focus_item();
    // The row is checked against the count first, as an empty list or a lost focus can give a row
    // that does not exist. LB_GETSEL is above zero for a selected row and negative on error.
    if (row >= 0 && row < s.selector->count() &&
        SendMessage(s.list, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0)
        m.current = s.selector->item_text(row);
}

void show_side_text(MANAGER& m, SIDE& side, bool is_source) {
    const int base = is_source ? MSG_SOURCE_OLD : MSG_DESTINATION_OLD;
    const LIBRARY* library = side.library;
    std::string text;
    bool enabled = true;
    if (library == nullptr) {
        text = message(base + 3);
    } else if (library->version() < 300) {
        // The version test comes before the read-only test, so an old library shows the
        // old-version text even when it is also read-only, and its text is greyed.
        text = message(base);
        enabled = false;
    } else if (library->read_only()) {
        text = READ_ONLY_COLOUR + message(base + 1);
    } else {
        text = message(base + 2);
    }
    SetWindowText(side.text, text.c_str());
    EnableWindow(side.text, enabled ? TRUE : FALSE);
    InvalidateRect(side.text, nullptr, TRUE);
    (void)m;
}

// Works out the state of the buttons from the two sides as they stand. It must run after any
// change to the selection, the current part or the direction.
void show_enabling(MANAGER& m) {
    SIDE& src = m.source();
    SIDE& dst = m.destination();
    const bool selected =
        src.selector != nullptr && src.library != nullptr && src.selector->selected_count() > 0;
    // Compares the library pointers, so the same library shown on both sides leaves Copy and Move
    // disabled.
    const bool two = src.library != nullptr && dst.library != nullptr && src.library != dst.library;
    const bool has_parts = src.selector != nullptr && src.library != nullptr && src.selector->count() > 0;
    FORM* f = m.form;
    f->enable_control(ID_COPY, selected && two && writable(dst.library));
    // A move also deletes from the source, so both libraries must be writable, where a copy needs
    // only the destination to be.
    f->enable_control(ID_MOVE, selected && two && writable(dst.library) && writable(src.library));
    f->enable_control(ID_DELETE, selected && writable(src.library));
    // Rename acts on the one current part and not on the selection, so a selection without a
    // current part leaves it disabled.
    f->enable_control(ID_RENAME, current_part(m) != nullptr && writable(src.library));
    f->enable_control(ID_NAMES, 1);
    f->enable_control(ID_INFORMATION, src.library != nullptr);
    f->enable_control(ID_DUMP, src.library != nullptr);
    f->enable_control(ID_ADI, selected && writable(src.library));
    // A new library takes its type from the manager or else from the source library, so one of the
    // two must be there.
    f->enable_control(ID_NEW_LIBRARY, !m.type_text.empty() || src.library != nullptr);
    f->enable_control(ID_DELETE_LIBRARY, writable(src.library));
    f->enable_control(ID_COMPACT, writable(src.library));
    f->enable_control(ID_BACK_UP, src.library != nullptr || dst.library != nullptr);
    f->enable_control(ID_READ_ONLY, m.allow_attributes);
    f->enable_control(ID_ALL, has_parts);
    f->enable_control(ID_NONE, has_parts);
    f->enable_control(ID_ORDER, 1);
    f->enable_control(ID_HELP, 1);
}

// Refills the sides asked for, then the texts, the direction and the buttons.
void refresh(MANAGER& m, bool left, bool right) {
    // A side that is not asked for keeps its rows, its selection and its library pointer. Passing
    // false for both updates only the texts, the arrow and the buttons.
    if (left) m.left.library = library_side_refresh(*m.set, m.left.name, m.left.list, m.left.count);
    if (right) m.right.library = library_side_refresh(*m.set, m.right.name, m.right.list, m.right.count);
    show_side_text(m, m.left, m.left_source);
    show_side_text(m, m.right, !m.left_source);
    // The cast gives null both when there is no DIR control and when it is of another kind; the
    // arrow is then left out.
    if (auto* dir = dynamic_cast<STATIC*>(m.form->control_by_name("DIR"))) {
        HMODULE resources = strtable_module();
        dir->set_icon(resources != nullptr
                          ? LoadIcon(resources, m.left_source ? "LEFTTORIGHT" : "RIGHTTOLEFT")
                          : nullptr);
        InvalidateRect(dir->hwnd, nullptr, TRUE);
    }
    show_enabling(m);
}

void refresh_all(MANAGER& m) {
    refresh(m, true, true);
}

// ---- The operations ----

void rename_current(MANAGER& m) {
    LIBRARY* library = m.source().library;
    const char* part = current_part(m);
    if (library == nullptr || part == nullptr) return;
    const RENAMEPROMPT prompt = rename_prompt(part);
    char name[256];
    // The buffer carries the old text into the form and the typed text back out of it. The prompt,
    // its message and the greatest length come from rename_prompt, which depends on the part's
    // name.
    std::snprintf(name, sizeof name, "%s", prompt.text.c_str());
    const std::string title = message(MSG_RENAME_TITLE), label = message(MSG_RENAME_LABEL);
    const std::string ask = message(prompt.prompt_id);
    const std::string old_name = part;
    const FORMOPENED opened = form_open("df_getname_uc", title.c_str(), ask.c_str(), label.c_str(),
                                        static_cast<int32_t>(prompt.max_length), name);
    if (opened.result == nullptr || opened.result->result != IDOK) return;
    if (rename_part(*library, old_name.c_str(), name)) {
        // The typed name goes through rename_prompt once more to get the text without brackets,
        // and a script's brackets are then put back: a text of ABC becomes [ABC] for a script and
        // stays ABC for another part. current_part looks up exactly this string, so a wrong form
        // would lose the current part.
        const RENAMEPROMPT renamed = rename_prompt(name);
        m.current = prompt.script ? "[" + renamed.text + "]" : renamed.text;
    }
}

void edit_names(MANAGER& m) {
    LIBRARY* library = m.source().library;
    const char* part = current_part(m);
    if (library == nullptr || part == nullptr) return;
    // A working copy for the form. Adding, replacing and deleting change only this object, so
    // leaving the form without OK leaves the library as it was.
    PARTNAMES names(*library, part);
    if (!names.valid()) return;
    register_form_callback("LM_ENF", names_list_callback);
    const FORMOPENED opened = form_open("LM_ENF", &names);
    if (opened.result == nullptr || opened.result->result != IDOK) return;
    names.apply(*library);
    // If the edit took away the name that was current, the first remaining name becomes current;
    // with no names left there is none.
    if (library->find(m.current.c_str()) == nullptr)
        m.current = names.names().empty() ? "" : names.names()[0];
}

// The information form: without a part its part's fields are disabled.
int information_callback(FORM* form, UINT message, WPARAM, LPARAM) {
    if (message != DM_INITIALISE) return 0;
    // The flag follows the texts the statics took (the cursor stands at the start again once
    // the form is shown).
    const FORMARGLIST arguments = form->args.remaining();
    // The flag is the last argument show_information passes, after twelve texts. Only an integer 0
    // in that place means no part; no arguments, or a last argument that is not an integer, counts
    // as having one.
    const bool has_part = arguments.count == 0 ||
                          arguments.items[arguments.count - 1].kind != FORMARGKIND::INTEGER ||
                          arguments.items[arguments.count - 1].integer != 0;
    if (!has_part)
        for (int id = ID_PART_FIRST; id <= ID_PART_LAST; ++id)
            EnableWindow(GetDlgItem(form->hwnd, id), FALSE);
    return 0;
}

void show_information(MANAGER& m) {
    LIBRARY* library = m.source().library;
    if (library == nullptr) {
        libman_hooks()->warn(message(61441));
        return;
    }
    // current_part may be null here: the form then shows the library's own data and i.has_part
    // tells the callback to disable the part's fields.
    const LIBINFO i = library_information(*library, current_part(m));
    register_form_callback("LM_OIF", information_callback);
    form_open("LM_OIF", i.path.c_str(), i.version.c_str(), i.max_objects.c_str(), i.max_prefixes.c_str(),
              i.name.c_str(), i.modified.c_str(), i.offset.c_str(), i.checksum.c_str(), i.cat.c_str(),
              i.subcat.c_str(), i.desc.c_str(), i.mfr.c_str(), i.has_part ? 1 : 0);
}

void dump(MANAGER& m) {
    LIBRARY* library = m.source().library;
    if (library == nullptr) {
        libman_hooks()->warn(message(61441));
        return;
    }
    MEMSTREAM out;
    if (ctrl_held()) {
        dump_names(out, *library);
    } else {
        const std::vector<std::string> names = selected_names(m.source());
        // Properties are asked for only in a DEVICE library of version 300 or later.
        const int with_properties = library->is_type(LIBRARY::DEVICE) && library->version() >= 300;
        // A result other than zero ends the dump without showing any text.
        if (dump_library(out, *library, &names, with_properties)) return;
    }
    // The length is passed explicitly, because the stream's data is a run of bytes and not a
    // terminated string.
    libman_hooks()->show_text("Library Dump", std::string(reinterpret_cast<const char*>(out.data()),
                                                          static_cast<size_t>(out.size())));
}

void run_adi(MANAGER& m) {
    SIDE& src = m.source();
    const bool every = ctrl_held();
    const std::vector<std::string> names = selected_names(src);
    // The checks come before the file is asked for, so a refused run does not make the user choose
    // a file first.
    if (!adi_allowed(src.library, every, names.size())) return;
    char path[FILESLCT::FILE_SIZE] = "";
    settings_get_string(SECTION, "Last ADI File", path, sizeof path);
    if (!libman_hooks()->choose_file(0, "Load ADI File", "ADI Files/*.ADI/Text Files/*.TXT/All Files/*.*",
                                     path, sizeof path))
        return;
    std::string file = path;
    // A dot starts an extension only if it comes after the last slash. In D:\a.b\parts the dot
    // belongs to the folder, so nothing is cut and the result is D:\a.b\parts.ADI.
    const size_t slash = file.find_last_of("/\\");
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.resize(dot);
    file += ".ADI";
    // Stored before the script is loaded, so a file with errors is offered again the next time.
    settings_set_string(SECTION, "Last ADI File", file.c_str());
    MEMSTREAM report;
    ADISCRIPT script;
    if (!load_adi_file(nullptr, file.c_str(), report, script)) {
        // A script that fails to load is not run at all; the report gathered while loading is
        // shown in its place.
        libman_hooks()->beep();
        libman_hooks()->show_text("ADI LOAD ERRORS", std::string(reinterpret_cast<const char*>(report.data()),
                                                                 static_cast<size_t>(report.size())));
        return;
    }
    if (!every) {
        adi_over_parts(script, *src.library, names);
        return;
    }
    // The run below shows each library in the source drop-down as it comes to it, so the user's
    // own choice is kept here and selected again at the end. run_button refills the lists after
    // that.
    const std::string kept = combo_text(src.name);
    adi_over_set(script, *m.set, [&](LIBSET::ELEMENT& element) {
        select_name(src.name, element.name);
        refresh(m, m.left_source, !m.left_source);
    });
    select_name(src.name, kept);
}

void new_library(MANAGER& m) {
    char path[FILESLCT::FILE_SIZE] = "";
    const std::string title = message(MSG_NEW_TITLE), filter = message(MSG_NEW_FILTER);
    if (!libman_hooks()->choose_file(1, title.c_str(), filter.c_str(), path, sizeof path)) return;
    char library_path[2048] = "";
    style_search_path(library_path, sizeof library_path);
    if (!new_library_allowed(path, library_path)) return;
    // 100 is the number offered; the form writes the user's number back through the pointer.
    int32_t objects = 100;
    const FORMOPENED opened = form_open("LM_NLF", &objects);
    if (opened.result == nullptr || opened.result->result != IDOK) return;
    // One byte longer than the type and filled with zeros, so the memcpy below, which copies no
    // terminator, still leaves a terminated string.
    char type[LIBRARY::TYPE_SIZE + 1] = "";
    if (!m.type_text.empty())
        std::snprintf(type, sizeof type, "%s", m.type_text.c_str());
    else if (m.source().library != nullptr)
        std::memcpy(type, m.source().library->type_text(), LIBRARY::TYPE_SIZE);
    LIBSET::ELEMENT* made = make_set_library(*m.set, path, type, objects);
    if (made == nullptr) return;
    // The new name must be in the drop-downs before it can be selected. It goes to the destination
    // side, leaving the source as it was, and run_button then loads the lists.
    fill_drop_downs(m);
    select_name(m.destination().name, made->name);
}

void order(MANAGER& m) {
    std::vector<std::string> names;
    // Reads the names in the set's own order, not through library_names, which may sort them and
    // so hide the order being edited.
    for (int32_t i = 0; i < m.set->search_count(); ++i)
        names.emplace_back(m.set->search(i)->name);
    std::vector<const char*> pointers;
    // The pointers lead into names, which must therefore stay unchanged until the ordered copies
    // are made.
    for (const std::string& n : names)
        pointers.push_back(n.c_str());
    const std::string title = message(MSG_ORDER_TITLE);
    order_names(title.c_str(), pointers.data(), static_cast<int>(pointers.size()));
    // The form reordered the pointers in place, Cancel included.
    std::vector<std::string> ordered(pointers.begin(), pointers.end());
    set_library_order(*m.set, ordered);
    fill_drop_downs(m);
}

// Runs one button's operation: whether it was one of the manager's.
bool run_button(MANAGER& m, int id) {
    SIDE& src = m.source();
    SIDE& dst = m.destination();
    bool left = false, right = false, lists = false;
    // The operations think in source and destination, but refresh takes left and right. With the
    // left side as source, source_changed sets left and destination_changed sets right.
    auto source_changed = [&] { (m.left_source ? left : right) = true; };
    auto destination_changed = [&] { (m.left_source ? right : left) = true; };
    m.stopped = false;
    // This first switch only decides whether the button belongs to the manager. Selecting all or
    // none is done here, as it changes no library and needs no refill. A new operation needs a
    // case in both switches, or its button is passed back as not handled.
    switch (id) {
    case ID_COPY:
    case ID_MOVE:
    case ID_DELETE:
    case ID_RENAME:
    case ID_NAMES:
    case ID_INFORMATION:
    case ID_DUMP:
    case ID_ADI:
    case ID_NEW_LIBRARY:
    case ID_DELETE_LIBRARY:
    case ID_COMPACT:
    case ID_BACK_UP:
    case ID_READ_ONLY:
    case ID_ORDER:
    case ID_HELP:
        break;
    case ID_ALL:
    case ID_NONE:
        if (src.selector != nullptr) src.selector->select_all(id == ID_ALL);
        note_current(m);
        show_enabling(m);
        return true;
    default:
        return false;
    }
    // The flags are captured by reference, so what the operation marked as changed is known after
    // it returns.
    run_library_operation([&] {
        switch (id) {
        case ID_COPY:
        case ID_MOVE:
            // The parts' names are collected before anything is copied, and both lists are
            // refilled afterwards, as a move changes the source too.
            copy_parts(src.library, dst.library, selected_names(src), id == ID_MOVE);
            source_changed();
            destination_changed();
            break;
        case ID_DELETE:
            delete_parts(src.library, selected_names(src));
            source_changed();
            break;
        case ID_RENAME:
            rename_current(m);
            source_changed();
            break;
        case ID_NAMES:
            edit_names(m);
            source_changed();
            break;
        case ID_INFORMATION:
            show_information(m);
            break;
        case ID_DUMP:
            dump(m);
            break;
        case ID_ADI:
            run_adi(m);
            left = right = true;
            break;
        case ID_NEW_LIBRARY:
            new_library(m);
            left = right = true;
            break;
        case ID_DELETE_LIBRARY:
            // Only a library that was really deleted calls for new drop-downs; if nothing was
            // deleted, no list is refilled.
            if (delete_set_library(*m.set, src.library)) lists = true;
            break;
        case ID_COMPACT:
            // The sense is reversed here: a false result is the case where the drop-downs must be
            // rebuilt, while the source list is refilled either way.
            if (!compact_set_library(*m.set, src.library)) lists = true;
            source_changed();
            break;
        case ID_BACK_UP:
            backup_libraries(m.left.library, m.right.library);
            break;
        case ID_READ_ONLY:
            if (src.library == nullptr)
                libman_hooks()->warn(message(61441));
            else
                toggle_read_only(*m.set, src.library);
            left = right = true;
            break;
        case ID_ORDER:
            order(m);
            left = right = true;
            break;
        case ID_HELP:
            library_manager_help();
            break;
        default:
            break;
        }
    });
    // An error may have left another form active: this one takes the user's input again.
    EnableWindow(m.form->hwnd, TRUE);
    if (lists) {
        // The library went out of the set: its sides show row 0 where they showed it.
        fill_drop_downs(m);
        left = right = true;
        m.current.clear();
    }
    // Runs for operations that changed nothing as well, since the button states and side texts are
    // always worked out again.
    refresh(m, left, right);
    return true;
}

void initialise(MANAGER& m) {
    m.allow_attributes = settings_get_bool(SECTION, "Allow Change Attributes", 1) != 0;
    m.sort_lists = settings_get_bool(SECTION, "Sort Library Lists", 1) != 0;
    // The odd capitals are part of the setting's name and must match those in store_settings.
    m.left_source = settings_get_bool(SECTION, "Source LIbrary Left", 1) != 0;
    fill_drop_downs(m);
    char name[518] = "";
    settings_get_string(SECTION, "Left Library", name, sizeof name);
    // A stored library that is no longer in the set falls back to row 0.
    if (!select_name(m.left.name, name)) SendMessage(m.left.name, CB_SETCURSEL, 0, 0);
    name[0] = '\0';
    settings_get_string(SECTION, "Right Library", name, sizeof name);
    if (!select_name(m.right.name, name)) SendMessage(m.right.name, CB_SETCURSEL, 0, 0);
    // The destination should take parts: a read-only one gives way to the first writable.
    m.right.library = library_side_refresh(*m.set, m.right.name, m.right.list, m.right.count);
    if (!writable(m.right.library) && m.set->writable_count() > 0)
        select_name(m.right.name, m.set->writable(0)->name);
    refresh_all(m);
}

void store_settings(MANAGER& m) {
    // Stores names and not row numbers, so the choice still holds after the libraries are
    // reordered or added to.
    settings_set_string(SECTION, "Left Library", combo_text(m.left.name).c_str());
    settings_set_string(SECTION, "Right Library", combo_text(m.right.name).c_str());
    settings_set_bool(SECTION, "Source LIbrary Left", m.left_source ? 1 : 0);
}

// Two equal halves with the button column between them, the status line below everything.
void lay_out(MANAGER& m) {
    HWND form = m.form->hwnd;
    RECT client{};
    GetClientRect(form, &client);
    const int w = client.right, h = client.bottom;
    const int margin = 6, gap = 6, column = 64, line = 16, button = 19, step = 20;
    // For a client area 640 wide: (640 - 12 - 64 - 12) / 2 = 276. The left side starts at 6, the
    // buttons at 288 and the right side at 358, which ends at 634 and leaves the margin of 6. The
    // floor of 40 keeps the width positive in a very small window.
    const int half = std::max((w - 2 * margin - column - 2 * gap) / 2, 40);
    // Rows are counted up from the bottom: with a height of 480 the status line is at 458 and the
    // counts at 438. The lists take the height that remains.
    const int status_top = h - margin - line;
    const int count_top = status_top - 4 - line;
    auto place = [](HWND window, int x, int y, int cx, int cy) {
        if (window != nullptr) SetWindowPos(window, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    int x = margin;
    for (SIDE* side : {&m.left, &m.right}) {
        RECT combo{};
        // Measured before placing, because the 200 given as height is room for the dropped list,
        // while the window keeps its closed height. The rows below are set from that closed
        // height.
        GetWindowRect(side->name, &combo);
        place(side->name, x, margin, half, 200);
        const int combo_h = std::max(static_cast<int>(combo.bottom - combo.top), line);
        place(side->text, x, margin + combo_h + 4, half, line);
        const int list_top = margin + combo_h + 4 + line + 2;
        place(side->list, x, list_top, half, std::max(count_top - 4 - list_top, line));
        place(side->count, x, count_top, half, line);
        x += half + gap + column + gap;
    }
    const int cx = margin + half + gap;
    place(window_of(m.form, "DIR"), cx + (column - 32) / 2, margin, 32, 32);
    int y = margin + 36;
    // Rows end at a 0, which the loop below relies on. The first row already fills its nine places
    // with eight buttons and the 0, so another button there needs a wider array.
    static const int groups[][9] = {
        {ID_COPY, ID_MOVE, ID_DELETE, ID_RENAME, ID_NAMES, ID_INFORMATION, ID_DUMP, ID_ADI, 0},
        {ID_NEW_LIBRARY, ID_DELETE_LIBRARY, ID_COMPACT, ID_BACK_UP, ID_READ_ONLY, 0},
        {ID_ALL, ID_NONE, ID_ORDER, ID_HELP, 0},
    };
    for (const auto& group : groups) {
        for (const int* id = group; *id != 0; ++id, y += step)
            place(GetDlgItem(form, *id), cx, y, column, button);
        y += step / 2;
    }
    // Close does not follow the groups: it is lined up with the bottom of the count lines.
    place(GetDlgItem(form, IDCANCEL), cx, count_top + line - button, column, button);
    place(m.status, margin, status_top, w - 2 * margin, line);
    InvalidateRect(form, nullptr, TRUE);
}

SIDE* side_of_control(MANAGER& m, WPARAM id) {
    // Matches the list or the drop-down of a side, so one lookup serves both kinds of message.
    // Other controls give null.
    for (SIDE* side : {&m.left, &m.right})
        if (static_cast<WPARAM>(GetDlgCtrlID(side->list)) == id ||
            static_cast<WPARAM>(GetDlgCtrlID(side->name)) == id)
            return side;
    return nullptr;
}

} // namespace

// Builds the window title from a plural caption: "DEVICES" becomes "Device" and gives "Device
// Libraries Manager". One final s is dropped, and a null or empty caption leaves just the fixed
// ending.
std::string library_manager_title(const char* caption) {
    std::string t = caption ? caption : "";
    for (size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        t[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    if (!t.empty() && (t.back() == 's' || t.back() == 'S')) t.pop_back();
    return t + " Libraries Manager";
}

void library_manager(LIBSET& set, const char* title) {
    // The callback is registered under the template's name before the form is opened.
    register_form_callback(TEMPLATE, library_manager_callback);
    std::unique_ptr<FORM> form = form_open(TEMPLATE, title ? title : "").form;
    if (!form || form->hwnd == nullptr) return;
    // An empty type is passed as null, which the callback takes as no type text.
    const char* type = set.type_text()[0] != '\0' ? set.type_text() : nullptr;
    // The order is a contract with the callback's DM_INITIALISE, which takes the set, the type and
    // two integers in turn. The set is passed by address and must live as long as the form runs.
    const FORMARG arguments[] = {FORMARG(&set), FORMARG(type), FORMARG(0), FORMARG(0)};
    form->run(FORMARGLIST{arguments, 4});
}

int library_progress(HWND status, const char* label, int done, int total) {
    HWND form = status != nullptr ? GetParent(status) : nullptr;
    // Operations run inside one message, so the owner window would otherwise stay unpainted;
    // UpdateWindow paints it at once.
    if (HWND owner = form != nullptr ? GetWindow(form, GW_OWNER) : nullptr) UpdateWindow(owner);
    std::string text;
    // progress_text decides whether there is something new to show, and the status line is
    // repainted at once only then.
    if (progress_text(label, done, total, text) && status != nullptr) {
        SetWindowText(status, text.c_str());
        InvalidateRect(status, nullptr, TRUE);
        UpdateWindow(status);
    }
    // The key is polled, so Esc is noticed without handling messages. 0x8000 means that the key is
    // down now and 0x0001 that it was pressed since the last call, which catches a short tap
    // between two calls.
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8001) != 0 ? 1 : 0;
}

LIBRARY* library_side_refresh(LIBSET& set, HWND drop_down, HWND list, HWND count) {
    // The drop-down's text is the key that links a side to its library. A null list or count is
    // left out, while the library is still looked up and returned.
    const std::string name = combo_text(drop_down);
    LIBRARY* library = nullptr;
    for (int32_t i = 0; !name.empty() && i < set.search_count(); ++i)
        if (strcasecmp(set.search(i)->name, name.c_str()) == 0) {
            library = &set.search(i)->library;
            break;
        }
    if (list != nullptr) {
        // Drawing is off while the rows are added, so a long directory does not flicker. It must
        // be turned on again below, or the list stays blank.
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        int widest = 0;
        if (library != nullptr) {
            HDC dc = GetDC(list);
            // Names are measured in the list's own font; a fresh DC has the default font, which
            // would give other widths. The old font is selected back before the DC is released.
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
            const LIBRARY::DIRECTORY& entries = library->directory();
            for (int32_t i = 0; i < entries.count(); ++i) {
                const char* entry = entries[i]->name;
                SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
                SIZE size{};
                GetTextExtentPoint32(dc, entry, static_cast<int>(std::strlen(entry)), &size);
                widest = std::max(widest, static_cast<int>(size.cx));
            }
            SelectObject(dc, old);
            ReleaseDC(list, dc);
        }
        // Columns are a fifth wider than the widest name, and at least 24: a widest name of 100
        // gives 120, while one of 10 gives 12 and is raised to 24.
        SendMessage(list, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(widest * 6 / 5, 24)), 0);
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }
    if (count != nullptr) {
        char text[64] = "";
        // With 30 entries of at most 100 this reads "30 Items (70 Free).". Without a library the
        // count is cleared.
        if (library != nullptr)
            std::snprintf(text, sizeof text, "%d Items (%d Free).",
                          static_cast<int>(library->directory().count()),
                          static_cast<int>(library->max_entries() - library->directory().count()));
        SetWindowText(count, text);
        InvalidateRect(count, nullptr, TRUE);
    }
    return library;
}

int library_manager_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == DM_INITIALISE) {
        auto m = std::make_unique<MANAGER>();
        m->form = form;
        FORMVARIABLE set;
        const char* type = nullptr;
        int64_t ignored = 0;
        // Without a set there is nothing to manage: the unique_ptr frees the manager, which has
        // not been entered in the map.
        if (!form->args.take_variable(set, sizeof(LIBSET), "the library set")) return 3;
        m->set = static_cast<LIBSET*>(set.pointer);
        if (form->args.take_text(type, "the type text") && type != nullptr) m->type_text = type;
        // The last two arguments are taken to keep to the agreed order, and their values are
        // dropped.
        form->args.take_int(ignored, "the manager");
        form->args.take_int(ignored, "the manager");
        m->left = SIDE{window_of(form, "LNAME"),
                       window_of(form, "LLIST"),
                       window_of(form, "LSTAT"),
                       window_of(form, "LTEXT"),
                       dynamic_cast<SELECTOR*>(form->control_by_name("LLIST")),
                       nullptr};
        m->right = SIDE{window_of(form, "RNAME"),
                        window_of(form, "RLIST"),
                        window_of(form, "RSTAT"),
                        window_of(form, "RTEXT"),
                        dynamic_cast<SELECTOR*>(form->control_by_name("RLIST")),
                        nullptr};
        m->status = window_of(form, "STATUS");
        SetWindowPos(form->hwnd, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Hooks are replaced only when the default ones are in place, so those set by another
        // caller go on answering.
        if (libman_hooks_default()) {
            m->hooks = std::make_unique<MANAGERHOOKS>(*m);
            m->old_hooks = set_libman_hooks(m->hooks.get());
        }
        // Ownership passes to the map here. Messages that arrive earlier, such as one for the
        // resize above, find no manager and get 0, which is why lay_out is called directly below.
        MANAGER* raw = m.release();
        open_managers()[form] = raw;
        lay_out(*raw);
        initialise(*raw);
        return 0;
    }
    const auto found = open_managers().find(form);
    if (found == open_managers().end()) return 0;
    MANAGER& m = *found->second;
    switch (message) {
    case DM_SHOWN:
        if (m.status != nullptr) SetWindowText(m.status, message_text(MSG_WELCOME, "").c_str());
        return 0;
    case WM_SIZE:
        lay_out(m);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        if (info == nullptr) return 0;
        // The same size the form is given at the start, so the user can enlarge the window but not
        // shrink it below that.
        info->ptMinTrackSize.x = 640;
        info->ptMinTrackSize.y = 480;
        return 1;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        if (id == IDCANCEL && m.stopped) {
            // The Esc that stopped an operation also makes a Cancel: it does not close the form.
            m.stopped = false;
            return 1;
        }
        // Only clicks are handled. A button that is not the manager's, an ordinary Cancel
        // included, returns 0.
        if (HIWORD(wparam) != BN_CLICKED) return 0;
        return run_button(m, id) ? 1 : 0;
    }
    case DM_LBFOCUS:
        // A drop-down's id also leads to a side, so the window handle is compared to make sure
        // that the list itself has the focus.
        if (SIDE* side = side_of_control(m, wparam);
            side != nullptr && side->list == reinterpret_cast<HWND>(lparam)) {
            const bool left = side == &m.left;
            if (left != m.left_source) {
                // The direction is changed first, because note_current and refresh both read the
                // source through it. The lists are not refilled, so the selections on both sides
                // remain.
                m.left_source = left;
                note_current(m);
                refresh(m, false, false);
            }
        }
        return 0;
    case DM_LBSELCHANGE:
    case DM_LBSAMECLICK:
    case DM_LBSAMEKEY:
        // A click in the destination list leaves the current part alone.
        if (SIDE* side = side_of_control(m, wparam); side == &m.source()) note_current(m);
        show_enabling(m);
        return 0;
    case DM_CBSELCHANGE:
        if (SIDE* side = side_of_control(m, wparam)) {
            // The part belonged to the library shown before. Without this, a part of the same name
            // in the new library would become current though nobody chose it.
            if (side == &m.source()) m.current.clear();
            refresh(m, side == &m.left, side == &m.right);
        }
        return 0;
    case DM_CLOSE:
        // Stored on DM_CLOSE, while the drop-downs can still be read.
        store_settings(m);
        return 0;
    case DM_TERMINATE:
        // The old hooks go back before the delete, because the manager owns the hooks object and
        // the global pointer would otherwise lead to freed memory.
        if (m.hooks) set_libman_hooks(m.old_hooks);
        delete found->second;
        open_managers().erase(found);
        return 0;
    default:
        return 0;
    }
}

// ---- The names form ----

namespace {

// The PARTNAMES in this map are not owned: they are locals of edit_names, which waits for the
// form, so DM_TERMINATE only erases the entry.
std::map<const FORM*, PARTNAMES*>& open_names() {
    static std::map<const FORM*, PARTNAMES*> forms;
    return forms;
}

std::string edit_text(FORM* form) {
    char text[256] = "";
    if (HWND edit = window_of(form, "EDIT")) GetWindowText(edit, text, sizeof text);
    return text;
}

// Refills the title and the list from names and selects the given row. It must follow a change to
// the names, as the list holds a copy of how they were.
void show_names(FORM* form, PARTNAMES& names, int select) {
    SetWindowText(window_of(form, "TITLE"), names.title().c_str());
    InvalidateRect(window_of(form, "TITLE"), nullptr, TRUE);
    if (auto* list = dynamic_cast<SELECTOR*>(form->control_by_name("LIST"))) {
        std::vector<const char*> texts;
        for (const std::string& n : names.names())
            texts.push_back(n.c_str());
        list->set_items(texts.data(), static_cast<int32_t>(texts.size()), select);
    }
}

int selected_name(FORM* form) {
    auto* list = dynamic_cast<SELECTOR*>(form->control_by_name("LIST"));
    return list != nullptr ? list->current() : -1;
}

// Depends on both the typed text and the selected row, so it runs after a change to either.
void show_name_buttons(FORM* form, PARTNAMES& names) {
    const std::string edit = edit_text(form);
    const int row = selected_name(form);
    form->enable_control(ID_NAME_ADD, names.can_add(edit));
    form->enable_control(ID_NAME_REPLACE, row >= 0);
    form->enable_control(ID_NAME_DELETE, row >= 0);
}

} // namespace

int names_list_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    if (message == DM_INITIALISE) {
        FORMVARIABLE v;
        if (!form->args.take_variable(v, sizeof(PARTNAMES), "the part's names")) return 3;
        auto* names = static_cast<PARTNAMES*>(v.pointer);
        open_names()[form] = names;
        show_names(form, *names, 0);
        // Done before the buttons are set, since whether Add is allowed depends on the text in the
        // edit field.
        if (!names->names().empty()) SetWindowText(window_of(form, "EDIT"), names->names()[0].c_str());
        show_name_buttons(form, *names);
        return 0;
    }
    const auto found = open_names().find(form);
    if (found == open_names().end()) return 0;
    PARTNAMES& names = *found->second;
    switch (message) {
    case DM_LBSELCHANGE: {
        const int row = selected_name(form);
        // The row comes from the control, so it is checked against the names before it is used as
        // an index; -1 means no selection.
        if (row >= 0 && static_cast<size_t>(row) < names.names().size())
            SetWindowText(window_of(form, "EDIT"), names.names()[static_cast<size_t>(row)].c_str());
        show_name_buttons(form, names);
        return 0;
    }
    case DM_TEXTCHANGED:
        show_name_buttons(form, names);
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        if (HIWORD(wparam) != BN_CLICKED) return 0;
        const int row = selected_name(form);
        switch (id) {
        case ID_NAME_ADD:
            // A new name goes to the end, so the last row is selected. If the name is refused, the
            // list is left untouched.
            if (names.add(edit_text(form)))
                show_names(form, names, static_cast<int>(names.names().size()) - 1);
            break;
        case ID_NAME_REPLACE:
            // The row stays selected, but is held to the last one in case the list has become
            // shorter.
            if (row >= 0 && names.replace(static_cast<size_t>(row), edit_text(form)))
                show_names(form, names, std::min(row, static_cast<int>(names.names().size()) - 1));
            break;
        case ID_NAME_PASTE: {
            // Names from the clipboard, one a line or separated by commas.
            std::string text;
            if (OpenClipboard(form->hwnd)) {
                if (HANDLE data = GetClipboardData(CF_TEXT)) {
                    // The text is copied while the memory is locked, since the clipboard's data
                    // must not be used after CloseClipboard. If the clipboard cannot be opened or
                    // holds no text, the string stays empty.
                    if (const char* p = static_cast<const char*>(GlobalLock(data))) text = p;
                    GlobalUnlock(data);
                }
                CloseClipboard();
            }
            // The list is shown again even after a beep.
            if (!names.paste(text.c_str())) MessageBeep(0);
            show_names(form, names, static_cast<int>(names.names().size()) - 1);
            break;
        }
        case ID_NAME_DELETE:
            // Selection stays near the deleted row: taking row 2 of three leaves two names and
            // selects min(2, 1) = 1, and deleting the only name gives -1.
            if (row >= 0 && names.remove(static_cast<size_t>(row)))
                show_names(form, names, std::min(row, static_cast<int>(names.names().size()) - 1));
            break;
        default:
            return 0;
        }
        show_name_buttons(form, names);
        return 1;
    }
    case DM_TERMINATE:
        open_names().erase(found);
        return 0;
    default:
        return 0;
    }
}
