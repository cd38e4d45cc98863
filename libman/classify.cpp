/*
 * Runs the form that gives a new package its category, type, sub-category and description.
 * Initialising takes a part cache and a property text from the form's arguments, fills the lists
 * from the cache's libraries and selects what the text already holds. Simple mode works on lists
 * with add buttons, advanced mode on edits, and a change of mode copies the values across. The
 * sub-categories depend on the chosen category and type, so those two are settled first. The
 * values go back into the property text when the arguments are updated; one file-level state keeps
 * both pointers between messages.
 */
#include "libman/classify.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "core/propertytext.h"
#include "core/strfuncs.h"
#include "core/stringlist.h"
#include "forms/checkbtn.h"
#include "forms/combobox.h"
#include "forms/form.h"
#include "forms/formopen.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "layout/msgtext.h"
#include "libman/libmanhooks.h"
#include "platform/winctl.h"
#include "platform/winuser.h"

namespace {

// The key lines the form writes are hidden ones, "{KEY=VALUE}", as the ADI command HIDE writes
// them.
constexpr int HIDDEN = PROPERTYTEXT::WRAP_KEY | PROPERTYTEXT::WRAP_VALUE;
// Counts characters without the closing zero, so buffers are one larger.
constexpr int VALUE_MAX = 255;

// The add buttons beside the lists.
constexpr int ADD_CATEGORY_ID = 262, ADD_TYPE_ID = 268, ADD_SUBCATEGORY_ID = 271;

// Both pointers are borrowed from the form's arguments and are never freed here. Either stays null
// when its argument is not taken, so users test them first. As there is one state, it serves one
// open form at a time.
struct CLASSIFYSTATE {
    LIBCACHE* cache = nullptr;
    PROPERTYTEXT* text = nullptr;
};
CLASSIFYSTATE state;

// One value of the index: its list, its edit, its add button and the key.
struct FIELD {
    const char* list;
    const char* edit;
    int add; // the plain button's id (a plain button keeps no name beside its text)
    const char* key;
    const char* title;
    const char* prompt;
    const char* label;
};
const FIELD CATEGORY{"CATLIST",      "CATEDIT",      ADD_CATEGORY_ID,
                     "CAT",          "New Category", "Enter the name for the new category:",
                     "Category Name"};
const FIELD TYPE{
    "TYPELIST", "TYPEEDIT", ADD_TYPE_ID, "TYPE", "New Type", "Enter the name for the new type:", "Type Name"};
const FIELD SUBCATEGORY{"SUBCATLIST",       "SUBCATEDIT",       ADD_SUBCATEGORY_ID,
                        "SUBCAT",           "New Sub-category", "Enter the name for the new sub-category:",
                        "Sub-category Name"};
// The sub-category stays last: loops over this table refill its list just before they reach it,
// and that refill reads the category and type selected in the earlier rounds.
const FIELD* const FIELDS[] = {&CATEGORY, &TYPE, &SUBCATEGORY};

// Inner blanks stay. For "  ab " the first kept index is 2 and the last 3, so 3 - 2 + 1 = 2
// characters are taken. A text of nothing but white space gives "".
std::string trimmed(const std::string& text) {
    const char* white = " \t\r\n";
    const size_t first = text.find_first_not_of(white);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(white) - first + 1);
}

// Null both when the name is unknown and when the control is no combo box, so callers have one
// test for either case.
COMBOBOX* combo(FORM* form, const char* name) {
    return dynamic_cast<COMBOBOX*>(form->control_by_name(name));
}

std::string window_text_of(FORM* form, const char* name) {
    DLGCONTROL* c = form->control_by_name(name);
    if (c == nullptr || c->hwnd == nullptr) return {};
    char buffer[VALUE_MAX + 1] = {};
    // The size includes the closing zero, so a longer text is cut to its first 255 characters.
    GetWindowText(c->hwnd, buffer, sizeof buffer);
    return buffer;
}

void set_window_text_of(FORM* form, const char* name, const std::string& text) {
    DLGCONTROL* c = form->control_by_name(name);
    if (c != nullptr && c->hwnd != nullptr) SetWindowText(c->hwnd, text.c_str());
}

// The selected text of a list ("" when nothing is selected).
std::string selected_text(FORM* form, const char* name) {
    COMBOBOX* c = combo(form, name);
    if (c == nullptr || c->current() < 0) return {};
    return c->current_text();
}

void select_none(COMBOBOX* c) {
    // CB_SETCURSEL with -1 clears the selection.
    if (c != nullptr && c->hwnd != nullptr) SendMessage(c->hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

// Selects the text in the list, adding it first when it is not there; an empty text selects
// nothing.
void select_adding(FORM* form, const char* name, const std::string& text) {
    COMBOBOX* c = combo(form, name);
    if (c == nullptr) return;
    if (text.empty()) {
        select_none(c);
        return;
    }
    int i = c->find_text(text.c_str(), 1);
    // The new row's index is used directly, so the added text becomes the selection without a
    // second lookup.
    if (i < 0) i = c->add_with_data(text.c_str(), 0);
    c->select(i);
}

// The list refilled with the values, keeping its selected text when it is still there.
void refill(FORM* form, const char* name, const std::vector<std::string>& values) {
    COMBOBOX* c = combo(form, name);
    if (c == nullptr || c->hwnd == nullptr) return;
    // Must be read before CB_RESETCONTENT, which drops the rows together with the selection.
    const std::string kept = selected_text(form, name);
    SendMessage(c->hwnd, CB_RESETCONTENT, 0, 0);
    for (const std::string& v : values)
        c->add_with_data(v.c_str(), 0);
    // Looked up afresh, because the kept text may now stand in another row or be gone.
    const int i = kept.empty() ? -1 : c->find_text(kept.c_str(), 1);
    if (i >= 0)
        c->select(i);
    else
        select_none(c);
}

// The distinct values (ignoring case) over the libraries of the cache's set in search order.
void add_distinct(std::vector<std::string>& out, const STRINGLIST& found) {
    for (int32_t i = 0; i < found.count(); ++i) {
        const char* v = found[i];
        bool known = false;
        for (const std::string& o : out)
            known = known || strcasecmp(o.c_str(), v) == 0;
        // The first spelling met wins: with "Relay" known, a later "RELAY" is dropped. New values
        // go at the end, so the order of the libraries shows in the list.
        if (!known) out.emplace_back(v);
    }
}

// A null vector means that this kind of value is not wanted. Values are appended to what the
// vectors hold, and without a cache or set they stay as they were.
void collect(const char* cat, const char* type, std::vector<std::string>* cats,
             std::vector<std::string>* types, std::vector<std::string>* subcats) {
    const LIBSET* set = state.cache != nullptr ? state.cache->set() : nullptr;
    if (set == nullptr) return;
    for (int32_t i = 0; i < set->search_count(); ++i) {
        // Fresh lists for each library, so that add_distinct compares just this library's values
        // with those gathered so far.
        STRINGLIST c, t, s;
        set->search(i)->library.collect_index_values(cat, type, cats ? &c : nullptr, types ? &t : nullptr,
                                                     subcats ? &s : nullptr, nullptr, nullptr, 0);
        if (cats) add_distinct(*cats, c);
        if (types) add_distinct(*types, t);
        if (subcats) add_distinct(*subcats, s);
    }
}

bool advanced(FORM* form) {
    auto* check = dynamic_cast<CHECKBTN*>(form->control_by_name("ADVMODE"));
    // A form without the check box counts as simple mode.
    return check != nullptr && check->value != 0;
}

void show_window(HWND window, bool on) {
    if (window == nullptr) return;
    ShowWindow(window, on ? SW_SHOW : SW_HIDE);
    // A hidden window is disabled too, so it takes no keyboard or mouse input while the other mode
    // is in use.
    EnableWindow(window, on ? TRUE : FALSE);
}
void show(FORM* form, const char* name, bool on) {
    DLGCONTROL* c = form->control_by_name(name);
    if (c != nullptr) show_window(c->hwnd, on);
}

// Edits are the opposite of lists and add buttons, so exactly one way of entering a value is shown
// for each field.
void show_mode(FORM* form) {
    const bool adv = advanced(form);
    for (const FIELD* f : FIELDS) {
        show(form, f->edit, adv);
        show(form, f->list, !adv);
        show_window(GetDlgItem(form->hwnd, f->add), !adv);
    }
}

int message_id(FORM* form, const char* name) {
    DLGCONTROL* c = form->control_by_name(name);
    // The -1 stands for a missing control; DM_TEXTCHANGED tests for it before it uses the ids as a
    // range.
    return c != nullptr ? c->id() : -1;
}

// Copies the values between the lists and the edits for the mode now checked.
void switch_mode(FORM* form) {
    if (advanced(form)) {
        for (const FIELD* f : FIELDS)
            set_window_text_of(form, f->edit, selected_text(form, f->list));
    } else {
        for (const FIELD* f : FIELDS) {
            // By now the category and type lists have been set from their edits, so the
            // sub-categories are those of the new pair. Done later, the refill could no longer
            // offer them before the selection below.
            if (f == &SUBCATEGORY) classify_part_callback(form, CLASSIFY_FILL_SUBCATEGORIES, 0, 0);
            // A value typed in advanced mode that no library has is added to the list, so it is
            // not lost; a blank edit clears the selection.
            select_adding(form, f->list, trimmed(window_text_of(form, f->edit)));
        }
    }
    show_mode(form);
}

void enable_advanced(FORM* form, bool on) {
    DLGCONTROL* c = form->control_by_name("ADVMODE");
    if (c != nullptr && c->hwnd != nullptr) EnableWindow(c->hwnd, on ? TRUE : FALSE);
}

void set_advanced(FORM* form, bool on) {
    if (auto* check = dynamic_cast<CHECKBTN*>(form->control_by_name("ADVMODE"))) check->set_check(on ? 1 : 0);
}

// An empty value takes the key out instead of leaving it with no text. The property text must not
// be null here; DM_UPDATEARGS returns before the calls when it is.
void set_index_key(const char* key, const std::string& value) {
    if (value.empty())
        state.text->remove("INDEX", key);
    else
        state.text->set("INDEX", key, value.c_str(), HIDDEN);
}

void add_value(FORM* form, const FIELD& field) {
    std::string text;
    // The text starts empty, so the name form opens with an empty edit; on cancel the list is left
    // alone.
    if (!get_name(field.title, field.prompt, field.label, text)) return;
    select_adding(form, field.list, text);
    // The list has just got a new selection, so the sub-categories shown belong to the old one.
    // The test compares addresses, so callers must pass the constants themselves and not copies.
    if (&field != &SUBCATEGORY) classify_part_callback(form, CLASSIFY_FILL_SUBCATEGORIES, 0, 0);
}

void initialise(FORM* form) {
    FORMVARIABLE cache, text;
    // Cleared first, so an argument that is not taken leaves null and no pointer of an earlier
    // form.
    state = CLASSIFYSTATE{};
    if (form->args.take_array(cache, sizeof(LIBCACHE), "part cache"))
        state.cache = static_cast<LIBCACHE*>(cache.pointer);
    if (form->args.take_variable(text, sizeof(PROPERTYTEXT), "property text"))
        state.text = static_cast<PROPERTYTEXT*>(text.pointer);
    // The lists are filled before the stored values are selected, so a value already in use is
    // found in its row and not added.
    classify_part_callback(form, CLASSIFY_FILL_LISTS, 0, 0);
    auto value_of = [](const char* key) {
        return state.text != nullptr ? state.text->get("INDEX", key).value_or("") : std::string();
    };
    for (const FIELD* f : FIELDS) {
        if (f == &SUBCATEGORY) classify_part_callback(form, CLASSIFY_FILL_SUBCATEGORIES, 0, 0);
        const std::string value = value_of(f->key);
        // Without a stored value the list and edit of this field keep what they have.
        if (value.empty()) continue;
        set_window_text_of(form, f->edit, value);
        select_adding(form, f->list, value);
    }
    set_window_text_of(form, "DESC", value_of("DESC"));
    // Reads the edits, so it must come after the loop that fills them.
    const bool comma = classify_part_callback(form, CLASSIFY_HAS_COMMA, 0, 0) == 1;
    // A value such as "A,B" names several entries, which one list row cannot express. The form is
    // then put in advanced mode and the check box disabled, so the user cannot leave that mode
    // while the comma is there.
    if (comma) set_advanced(form, true);
    enable_advanced(form, !comma);
    show_mode(form);
}

} // namespace

int classify_part_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case DM_INITIALISE:
        initialise(form);
        return 0;
    case CLASSIFY_FILL_LISTS: {
        std::vector<std::string> cats, types;
        collect(nullptr, nullptr, &cats, &types, nullptr);
        refill(form, CATEGORY.list, cats);
        refill(form, TYPE.list, types);
        return 1;
    }
    case CLASSIFY_FILL_SUBCATEGORIES: {
        // Without a category the list is emptied, whatever type is selected; the type merely
        // narrows the values when there is one.
        const std::string cat = selected_text(form, CATEGORY.list);
        if (cat.empty()) {
            refill(form, SUBCATEGORY.list, {});
            select_none(combo(form, SUBCATEGORY.list));
            return 1;
        }
        const std::string type = selected_text(form, TYPE.list);
        std::vector<std::string> subcats;
        collect(cat.c_str(), type.empty() ? nullptr : type.c_str(), nullptr, nullptr, &subcats);
        refill(form, SUBCATEGORY.list, subcats);
        return 1;
    }
    case CLASSIFY_HAS_COMMA:
        // The type edit is left out of the test. The answers are 1 and 2, as 0 is what unhandled
        // messages return.
        return window_text_of(form, CATEGORY.edit).find(',') != std::string::npos ||
                       window_text_of(form, SUBCATEGORY.edit).find(',') != std::string::npos
                   ? 1
                   : 2;
    case DM_SUSPEND: {
        // Leaving the form in another way needs no category or type.
        if (wparam != IDOK) return 0;
        const bool adv = advanced(form);
        // Reads the controls of the mode in force, as the hidden ones may hold older values.
        const std::string cat =
            trimmed(adv ? window_text_of(form, CATEGORY.edit) : selected_text(form, CATEGORY.list));
        const std::string type =
            trimmed(adv ? window_text_of(form, TYPE.edit) : selected_text(form, TYPE.list));
        // The category is tested first, so when both are missing one warning appears, the one for
        // the category.
        if (cat.empty()) {
            libman_hooks()->warn(message_text(MSG_NO_CATEGORY, ""));
            return 2;
        }
        if (type.empty()) {
            libman_hooks()->warn(message_text(MSG_NO_TYPE, ""));
            return 2;
        }
        return 0;
    }
    case DM_UPDATEARGS: {
        if (state.text == nullptr) return 0;
        const bool adv = advanced(form);
        for (const FIELD* f : FIELDS)
            set_index_key(f->key,
                          adv ? trimmed(window_text_of(form, f->edit)) : selected_text(form, f->list));
        // The description has a single edit that serves both modes.
        set_index_key("DESC", trimmed(window_text_of(form, "DESC")));
        return 0;
    }
    case DM_BUTTONCLICK:
        if (static_cast<int>(wparam) == message_id(form, "ADVMODE")) switch_mode(form);
        return 0;
    case WM_COMMAND: {
        // The high word is the notification code and the low word the control's id.
        if (HIWORD(wparam) != BN_CLICKED) return 0;
        for (const FIELD* f : FIELDS)
            if (LOWORD(wparam) == f->add) {
                add_value(form, *f);
                return 1;
            }
        return 0;
    }
    case DM_TEXTCHANGED: {
        const int id = static_cast<int>(wparam);
        const int first = message_id(form, CATEGORY.edit), last = message_id(form, SUBCATEGORY.edit);
        // Taking the edits as a range relies on the form numbering the type edit between the other
        // two. The check box is usable again as soon as the last comma is deleted.
        if (first >= 0 && last >= 0 && id >= first && id <= last)
            enable_advanced(form, classify_part_callback(form, CLASSIFY_HAS_COMMA, 0, 0) == 2);
        return 0;
    }
    case DM_CBSELCHANGE: {
        const int id = static_cast<int>(wparam);
        if (id == message_id(form, CATEGORY.list) || id == message_id(form, TYPE.list))
            classify_part_callback(form, CLASSIFY_FILL_SUBCATEGORIES, 0, 0);
        return 0;
    }
    case DM_TERMINATE:
        // Drops the borrowed pointers, so nothing refers to them after the form has ended.
        state = CLASSIFYSTATE{};
        return 0;
    default:
        (void)lparam;
        return 0;
    }
}

// The text is both the initial value and the answer. It is replaced on OK alone, so after false
// the caller still has its own text.
bool get_name(const char* title, const char* prompt, const char* label, std::string& text) {
    char buffer[VALUE_MAX + 1];
    // An initial text of more than 255 characters is cut to fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    const FORMOPENED opened = form_open("df_getname", title, prompt, label, VALUE_MAX, buffer);
    if (opened.result == nullptr || opened.result->result != IDOK) return false;
    text = buffer;
    return true;
}
