// The key-assignment form: the user picks a key context and a command of it, types a key and
// assigns it (taking it from whatever command of the context family had it) or takes the
// command's key away. The form works on the editor's key map itself and keeps the map as it
// found it, which comes back unless the form is closed with OK; OK stores a changed map in the
// settings and puts the key names on the menu again.
#include "editor/keymapform.h"

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "core/strtable.h"
#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/keymap.h"
#include "editor/menubar.h"
#include "forms/alert.h"
#include "forms/combobox.h"
#include "forms/dmcodes.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/keyedit.h"
#include "forms/selector.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

enum : int {
    ID_HINT = 305,
    ID_STATUS = 306,
    ID_ASSIGN = 310,
    ID_UNASSIGN = 311,
    ID_RESET = 312,
    ID_EXPORT = 313,
    ID_IMPORT = 314,
};
constexpr int MSG_ALT_MAIN_MENU = 0xF100, MSG_ALT_OTHER = 0xF101, MSG_F1 = 61698;
constexpr int MSG_RESET = 61701, MSG_SAVED = 61702;
constexpr const char* FORM_NAME = "edit_keyboard_map";
constexpr const char* FIXED_COMMAND = "This assignment cannot be edited/changed.";
constexpr const char* FIXED_KEY = "Sequence is used by a command that cannot be changed,";
constexpr int32_t MODIFIER_BITS = 0xFF000;
constexpr int32_t KEY_F1 = 0x70;
constexpr int KEY_COLUMN = 110; // dialogue units

struct KEYFORM {
    KEYMAP found;                  // the key map as the form found it
    std::vector<int32_t> contexts; // of the context list, in its order
    std::vector<size_t> listed;    // the command-information entries of the command list
    bool changed = false;
};

std::map<const FORM*, KEYFORM>& open_forms() {
    static std::map<const FORM*, KEYFORM> forms;
    return forms;
}

COMBOBOX* context_list(FORM* form) {
    return dynamic_cast<COMBOBOX*>(form->control_by_name("CTXS"));
}
SELECTOR* command_list(FORM* form) {
    return dynamic_cast<SELECTOR*>(form->control_by_name("CMDS"));
}
KEYEDIT* key_edit(FORM* form) {
    return dynamic_cast<KEYEDIT*>(form->control_by_name("KEY"));
}

int32_t selected_context(FORM* form, const KEYFORM& k) {
    COMBOBOX* list = context_list(form);
    const int i = list != nullptr ? list->current() : -1;
    return i >= 0 && static_cast<size_t>(i) < k.contexts.size() ? k.contexts[static_cast<size_t>(i)] : -1;
}

const CMDINFO* selected_command(FORM* form, const KEYFORM& k) {
    SELECTOR* list = command_list(form);
    const int i = list != nullptr ? list->current() : -1;
    if (i < 0 || static_cast<size_t>(i) >= k.listed.size()) return nullptr;
    return &command_info[k.listed[static_cast<size_t>(i)]];
}

int32_t key_of(const CMDINFO& c) {
    return key_map.entry_for_command(c.context, c.code).key;
}

// The command-information entry of a command in a context, or null.
const CMDINFO* info_of(int32_t context, int32_t code) {
    for (const CMDINFO& c : command_info)
        if ((c.context & ~0xF) == (context & ~0xF) && c.code == code) return &c;
    return nullptr;
}

// The contexts of "CMDCONTEXTNAMES" (numbers below 0x10000) with their names.
void fill_contexts(FORM* form, KEYFORM& k) {
    STRTABLE names("CMDCONTEXTNAMES", 0);
    names.load("CMDCONTEXTNAMES");
    std::vector<std::string> texts;
    STRKEY key{};
    const char* text = nullptr;
    for (int32_t n = 0; names.entry_at(n, &key, &text); ++n)
        if (key.name == nullptr && key.id >= 0 && key.id < 0x10000) {
            k.contexts.push_back(key.id);
            texts.emplace_back(text != nullptr ? text : "");
        }
    std::vector<const char*> items;
    for (const std::string& t : texts)
        items.push_back(t.c_str());
    if (COMBOBOX* list = context_list(form))
        list->set_items(items.data(), static_cast<int32_t>(items.size()),
                        items.empty() ? LIST_SELECT_NONE : 0);
}

void show_command(FORM* form, KEYFORM& k) {
    const CMDINFO* c = selected_command(form, k);
    const bool fixed = c != nullptr && (c->flags & CMDINFO_KEY_FIXED) != 0;
    const int32_t key = c != nullptr ? key_of(*c) : 0;
    if (KEYEDIT* edit = key_edit(form)) {
        edit->set_key(static_cast<uint32_t>(key));
        edit->code = static_cast<uint32_t>(key);
    }
    SetDlgItemText(form->hwnd, ID_HINT,
                   c != nullptr && c->status.code == CMDTEXT_NONE ? c->status.text.c_str() : "");
    SetDlgItemText(form->hwnd, ID_STATUS, fixed ? FIXED_COMMAND : "");
    if (KEYEDIT* edit = key_edit(form)) EnableWindow(edit->hwnd, c != nullptr && !fixed);
    form->enable_control(ID_ASSIGN, c != nullptr && !fixed);
    form->enable_control(ID_UNASSIGN, c != nullptr && !fixed && key != 0);
}

// The commands of the chosen context that the form lists, each with its key's name.
void fill_commands(FORM* form, KEYFORM& k, int policy) {
    const int32_t context = selected_context(form, k);
    k.listed.clear();
    std::vector<std::string> texts;
    for (size_t i = 0; i < command_info.size(); ++i) {
        const CMDINFO& c = command_info[i];
        if (c.context != context || c.code == 0 || c.name.empty() || (c.flags & CMDINFO_NOT_IN_KEY_FORM))
            continue;
        k.listed.push_back(i);
        const int32_t key = key_of(c);
        texts.push_back(key != 0 ? c.name + "\t" + key_text(key) : c.name);
    }
    std::vector<const char*> items;
    for (const std::string& t : texts)
        items.push_back(t.c_str());
    if (SELECTOR* list = command_list(form))
        list->set_items(items.data(), static_cast<int32_t>(items.size()),
                        items.empty() ? LIST_SELECT_NONE : policy);
    show_command(form, k);
}

// A key typed into the key edit: whether it may be assigned, and what it would shadow.
void key_typed(FORM* form, KEYFORM& k, int32_t key) {
    const CMDINFO* c = selected_command(form, k);
    if (c == nullptr || (c->flags & CMDINFO_KEY_FIXED)) return;
    const KEYENTRY holder = key_map.command_for_key(c->context, key);
    const CMDINFO* held_by = holder.command != 0 ? info_of(holder.context, holder.command) : nullptr;
    const bool blocked = held_by != nullptr && held_by != c && (held_by->flags & CMDINFO_KEY_FIXED) != 0;
    SetDlgItemText(form->hwnd, ID_STATUS, blocked ? FIXED_KEY : "");
    form->enable_control(ID_ASSIGN, !blocked && key != 0);
    const int32_t modifiers = key & MODIFIER_BITS;
    const int letter = key & 0xFF;
    if (modifiers != 0 && (modifiers & ~(KEY_LALT | KEY_RALT)) == 0 && std::isalnum(letter) &&
        main_window() != nullptr) {
        const std::string item = menu_item_for_mnemonic(GetMenu(main_window()), static_cast<char>(letter), 1);
        if (!item.empty())
            alert_warning_id(((c->context >> 8) & 0xFF) == 1 ? MSG_ALT_MAIN_MENU : MSG_ALT_OTHER, letter,
                             item.c_str());
    } else if (modifiers == 0 && (key & 0xFF) == KEY_F1) {
        alert_warning_id(MSG_F1);
    }
}

// Reloads the defaults: the user's keys are forgotten.
void reset_keys() {
    key_map.clear();
    KEYMAP::delete_settings(KEY_TRANSLATIONS);
    key_map.load_resource(DEFAULT_KEYS);
}

int on_button(FORM* form, KEYFORM& k, int id) {
    const CMDINFO* c = selected_command(form, k);
    switch (id) {
    case ID_ASSIGN: {
        const KEYEDIT* edit = key_edit(form);
        if (c == nullptr || edit == nullptr || edit->code == 0) return 1;
        // The command's aliases take its key when the map is checked again.
        key_map.assign(c->context, c->code, static_cast<int32_t>(edit->code));
        key_map.prevalidate(command_info);
        break;
    }
    case ID_UNASSIGN:
        if (c == nullptr) return 1;
        key_map.remove_command(c->context, c->code);
        key_map.prevalidate(command_info);
        break;
    case ID_RESET:
        if (!alert_ask_id(MSG_RESET)) return 1;
        reset_keys();
        break;
    case ID_EXPORT:
        key_map.export_file(command_info);
        return 1;
    case ID_IMPORT:
        if (!key_map.import_file(command_info)) return 1;
        break;
    default:
        return 0;
    }
    k.changed = true;
    fill_commands(form, k, LIST_SELECT_OLD_OR_INDEX);
    return 1;
}

} // namespace

int keymap_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == DM_INITIALISE) {
        KEYFORM& k = open_forms()[form];
        k.found.copy(key_map);
        fill_contexts(form, k);
        // The keys' column starts where the longest names end.
        if (SELECTOR* list = command_list(form)) {
            INT stop = KEY_COLUMN;
            SendMessage(list->hwnd, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
        }
        fill_commands(form, k, 0);
        return 0;
    }
    const auto found = open_forms().find(form);
    if (found == open_forms().end()) return 0;
    KEYFORM& k = found->second;
    switch (message) {
    case DM_CBSELCHANGE:
        fill_commands(form, k, 0);
        return 0;
    case DM_LBSELCHANGE:
        show_command(form, k);
        return 0;
    case DM_KEYASSIGNED:
        key_typed(form, k, static_cast<int32_t>(lparam));
        return 0;
    case WM_COMMAND:
        if (HIWORD(wparam) != BN_CLICKED) return 0;
        return on_button(form, k, LOWORD(wparam));
    case DM_CLOSE:
        if (LOWORD(wparam) == IDOK) {
            if (k.changed && !key_map.equals(k.found)) {
                key_map.save_settings(KEY_TRANSLATIONS);
                status_by_id(MSG_SAVED);
            }
            // The frame reads the keys again and shows their names on its menu.
            if (main_window() != nullptr) PostMessage(main_window(), FRAME_KEY_NAMES, 0, 0);
        } else {
            key_map.copy(k.found);
        }
        return 0;
    case DM_TERMINATE:
        open_forms().erase(found);
        return 0;
    default:
        return 0;
    }
}

// Opens the form over the editor's key map; 1 when it was closed with OK.
int cmd_keyboard_map(PCBEDITOR&) {
    register_form_callback(FORM_NAME, keymap_form_callback);
    const FORMOPENED opened = form_open(FORM_NAME);
    return opened.result != nullptr && opened.result->result == IDOK;
}
