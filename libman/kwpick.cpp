// The search form of the picker panes ("LIB_NEWDVCPICK", "LIB_NEWPKGPICK"): keywords over every
// library of the pane's set with filters by category, type, sub-category and manufacturer.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "core/datetime.h"
#include "core/pathutil.h"
#include "core/registry.h"
#include "core/stringlist.h"
#include "core/strtable.h"
#include "forms/checkbtn.h"
#include "forms/combobox.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/selector.h"
#include "forms/static.h"
#include "forms/textedit.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "libman/libbrowser.h"
#include "libman/libpick.h"
#include "libman/libpicktarget.h"
#include "libman/pickform.h"
#include "platform/commctrl.h"
#include "platform/winctl.h"
#include "platform/winuser.h"

namespace {

constexpr UINT_PTR SEARCH_TIMER = 1;
// Words after the fiftieth are ignored. A text of 99 characters can just reach this: 50 single
// letters with 49 blanks between them.
constexpr int KEYWORDS_MAX = 50;
constexpr size_t KEYWORD_TEXT_MAX = 99;
// Turns the number in the preview's window text into the units draw_part_preview is given: "10"
// becomes 25400.
constexpr int32_t UNITS_PER_THOU = 2540;

// Ids of the string table; text_of turns them into the texts shown.
enum : int {
    TXT_ALL_TYPES = 62592,
    TXT_ALL_CATEGORIES = 62593,
    TXT_ALL_SUBCATEGORIES = 62594,
    TXT_ALL_MANUFACTURERS = 62595,
    TXT_UNCLASSIFIED = 62596,
    TXT_TIP_NAME = 62598,
    TXT_TIP_LIBRARY = 62599,
    TXT_TIP_DATE = 62600,
    TXT_TIP_CATEGORY = 62601,
    TXT_TIP_TYPE = 62602,
    TXT_TIP_SUBCATEGORY = 62603,
    TXT_TIP_MANUFACTURER = 62604,
    TXT_TIP_DESCRIPTION = 62605,
    TXT_TIP_BREAK = 62606,
    TXT_RESULTS = 62612,
    TXT_NO_CRITERIA_CAPTION = 62613,
    TXT_NO_CRITERIA = 62614,
    TXT_NONE_CAPTION = 62615,
    TXT_NONE = 62616,
    TXT_TOO_MANY_CAPTION = 62617,
    TXT_TOO_MANY = 62618,
    TXT_NAME_COLUMN = 62619,
    TXT_DESCRIPTION_COLUMN = 62626,
};

// The optional columns of the results, in their order: the flag's setting, its default, the
// header text and the header menu's item.
struct COLUMN {
    // The name under which the flag is kept in the settings, below the key of the pane.
    const char* setting;
    bool on;
    int header;
    UINT item;
};
// These numbers index COLUMN_TABLE, the flags in the state and the values in row_texts. A new
// column must be put at the same place in each of them.
enum { COL_TYPE, COL_CATEGORY, COL_SUBCATEGORY, COL_MANUFACTURER, COL_LIBRARY, COLUMNS };
constexpr COLUMN COLUMN_TABLE[COLUMNS] = {{"Type Column", false, 62620, 209},
                                          {"Category Column", false, 62621, 208},
                                          {"Sub-category Column", false, 62623, 210},
                                          {"Manufacturer Column", false, 62624, 211},
                                          {"Library Column", true, 62625, 212}};

// Both pointers refer to data the library set owns. They hold as long as the library and its
// directory entry do, and each search gathers them anew.
struct RESULT {
    LIBRARY* library;
    const LIBENTRY* entry;
};

// One filter list: its control, its all-row text, the key of the index.
struct FILTER {
    const char* control;
    // The string id of row 0, the row that means no filter.
    int all_text;
};
// A form need not have every one of these controls: a missing one filters nothing and is skipped
// when filled.
const FILTER CATEGORY{"CAT", TXT_ALL_CATEGORIES}, TYPE{"TYPE", TXT_ALL_TYPES},
    SUBCATEGORY{"SUBCAT", TXT_ALL_SUBCATEGORIES}, MANUFACTURER{"MFR", TXT_ALL_MANUFACTURERS};

// Filled by DM_INITIALISE and emptied by DM_TERMINATE. The list shows the results row by row, so a
// row number is also an index into them.
struct SEARCHSTATE {
    LIBPICKTARGET* pane = nullptr;
    LIBCACHE* cache = nullptr;
    std::string key;
    // The keywords of the latest search, by which timer_fired sees whether anything changed.
    std::string last_text;
    std::vector<RESULT> results;
    // Here -1 means that no criteria were given, and 0 that a search found nothing. It is kept
    // apart from the size of the results because show_results empties those when it shows a
    // message but still needs the count on the next call.
    int32_t count = -1;
    bool category_filter = false; // a category (or the unclassified row) was in force
    bool columns[COLUMNS] = {false, false, false, false, true};
};
SEARCHSTATE state;

std::string text_of(int id) {
    const char* text = nullptr;
    int32_t value = 0;
    // An id that is not found gives "", so callers always have a text.
    return app_strings.lookup(id, &text, &value) && text != nullptr ? text : "";
}

// The value a filter stands for: null for the all row, "" for the unclassified row.
bool filter_value(FORM* form, const FILTER& f, std::string& out) {
    auto* c = dynamic_cast<COMBOBOX*>(form->control_by_name(f.control));
    // Row 0 is the all row and a negative index is no selection; both mean no filter, and the
    // output is left untouched.
    if (c == nullptr || c->current() <= 0) return false;
    out = c->current_text();
    // The unclassified row is known by its text and becomes "", which asks for entries without a
    // value. The result true keeps it apart from no filter at all.
    if (out == text_of(TXT_UNCLASSIFIED)) out.clear();
    return true;
}

void fill_filter(FORM* form, const FILTER& f, const std::vector<std::string>& values, bool unclassified) {
    auto* c = dynamic_cast<COMBOBOX*>(form->control_by_name(f.control));
    if (c == nullptr || c->hwnd == nullptr) return;
    // Read before the reset, which drops the selection along with the rows.
    const std::string kept = c->current() >= 0 ? c->current_text() : "";
    SendMessage(c->hwnd, CB_RESETCONTENT, 0, 0);
    c->add_with_data(text_of(f.all_text).c_str(), 0);
    // Offered when some entry lacks the value. It takes row 1, so the all row stays at 0, where
    // filter_value expects it.
    if (unclassified) c->add_with_data(text_of(TXT_UNCLASSIFIED).c_str(), 0);
    for (const std::string& v : values)
        c->add_with_data(v.c_str(), 0);
    const int i = kept.empty() ? -1 : c->find_text(kept.c_str(), 1);
    // When the kept value is no longer offered, the filter falls back to the all row and so stops
    // narrowing the search.
    c->select(i >= 0 ? i : 0);
}

// Ignores case and keeps the first spelling, in the order the libraries are searched.
void add_distinct(std::vector<std::string>& out, const STRINGLIST& found) {
    for (int32_t i = 0; i < found.count(); ++i) {
        bool known = false;
        for (const std::string& o : out)
            known = known || strcasecmp(o.c_str(), found[i]) == 0;
        if (!known) out.emplace_back(found[i]);
    }
}

// The distinct values of the set's entries (of the entries matched last when asked), and
// whether some entry lacks the value (bits as collect_index_values gives them).
int collect(const char* cat, const char* type, std::vector<std::string>* cats,
            std::vector<std::string>* types, std::vector<std::string>* subcats,
            std::vector<std::string>* mfrs, int only_matched) {
    const LIBSET* set = state.cache != nullptr ? state.cache->set() : nullptr;
    int lacking = 0;
    if (set == nullptr) return 0;
    for (int32_t i = 0; i < set->search_count(); ++i) {
        STRINGLIST c, t, s, m;
        // The bits are joined over the libraries, so one library with an unclassified entry is
        // enough. The callers test 1 for category, 2 for type, 4 for sub-category and 8 for
        // manufacturer.
        lacking |= set->search(i)->library.collect_index_values(cat, type, cats ? &c : nullptr,
                                                                types ? &t : nullptr, subcats ? &s : nullptr,
                                                                mfrs ? &m : nullptr, nullptr, only_matched);
        if (cats) add_distinct(*cats, c);
        if (types) add_distinct(*types, t);
        if (subcats) add_distinct(*subcats, s);
        if (mfrs) add_distinct(*mfrs, m);
    }
    return lacking;
}

// With only_matched set, the lists offer just the values among the entries marked by the last
// keyword search, so that search must run before this call.
void fill_categories_and_types(FORM* form, int only_matched) {
    std::vector<std::string> cats, types;
    const int lacking = collect(nullptr, nullptr, &cats, &types, nullptr, nullptr, only_matched);
    // A result of 3, for example, has bits 1 and 2 and puts the unclassified row in both lists.
    fill_filter(form, CATEGORY, cats, (lacking & 1) != 0);
    fill_filter(form, TYPE, types, (lacking & 2) != 0);
}

// Reads the category and type selected at this moment, so it must follow fill_categories_and_types
// when both lists are refilled.
void fill_subcategories_and_makers(FORM* form) {
    std::string cat, type;
    const bool has_cat = filter_value(form, CATEGORY, cat), has_type = filter_value(form, TYPE, type);
    std::vector<std::string> subcats, mfrs;
    // A filter that is off goes in as null and the unclassified row as "", which are different
    // requests. The last argument is 0, so these values come from all entries and not just from
    // the matched ones.
    const int lacking = collect(has_cat ? cat.c_str() : nullptr, has_type ? type.c_str() : nullptr, nullptr,
                                nullptr, &subcats, &mfrs, 0);
    fill_filter(form, SUBCATEGORY, subcats, (lacking & 4) != 0);
    fill_filter(form, MANUFACTURER, mfrs, (lacking & 8) != 0);
}

std::string keyword_text(FORM* form) {
    HWND w = pick_control(form, "KWDS");
    char text[KEYWORD_TEXT_MAX + 1] = "";
    // At most 99 characters are read; the rest of a longer text takes no part in the search.
    if (w != nullptr) GetWindowText(w, text, sizeof text);
    return text;
}

// Runs the search: with keywords only, or with the filters as well.
void search(FORM* form, bool with_filters) {
    const std::string text = keyword_text(form);
    // Stored even when nothing is searched. A timer that fires later with the same text then finds
    // no change and does no work.
    state.last_text = text;
    std::vector<std::string> words;
    size_t at = 0;
    // Cuts the text at white space. In " cap  10u" the first word starts at 1 and ends at 4, the
    // next starts at 6 and runs to the end, giving "cap" and "10u".
    while (at < text.size() && static_cast<int>(words.size()) < KEYWORDS_MAX) {
        const size_t start = text.find_first_not_of(" \t\r\n", at);
        // Only white space is left, so there is no further word.
        if (start == std::string::npos) break;
        const size_t end = text.find_first_of(" \t\r\n", start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        at = end == std::string::npos ? text.size() : end;
    }
    std::vector<KEYWORD> keywords(words.size());
    // Each keyword has a fixed size, and a longer word is cut to fit it with its closing zero.
    for (size_t i = 0; i < words.size(); ++i)
        std::snprintf(keywords[i], sizeof keywords[i], "%s", words[i].c_str());
    std::string values[4];
    // Tells a filter that is off from one whose value is "", the unclassified row. The value alone
    // could not show the difference.
    bool given[4] = {false, false, false, false};
    if (with_filters) {
        const FILTER* filters[4] = {&CATEGORY, &TYPE, &SUBCATEGORY, &MANUFACTURER};
        for (int i = 0; i < 4; ++i)
            given[i] = filter_value(form, *filters[i], values[i]);
    }
    // DM_TEXTCHANGED chooses its delay by this. A search without filters sets it to false, until
    // the next one with filters.
    state.category_filter = given[0];
    state.results.clear();
    // Without words or filters no library is searched, so the match marks of an earlier search
    // remain on the entries. Callers must look at the count before they rely on those marks.
    if (words.empty() && !given[0] && !given[1] && !given[2] && !given[3]) {
        state.count = -1;
        return;
    }
    auto* whole = dynamic_cast<CHECKBTN*>(form->control_by_name("WHOLEWORDS"));
    const LIBSET* set = state.cache != nullptr ? state.cache->set() : nullptr;
    for (int32_t l = 0; set != nullptr && l < set->search_count(); ++l) {
        LIBRARY& library = set->search(l)->library;
        // Sets the match mark on the entries of this library, which the loop below collects. The
        // marks belong to the shared directory, so each search overwrites those of the one before.
        library.keyword_search(keywords.data(), static_cast<int>(keywords.size()),
                               given[0] ? values[0].c_str() : nullptr, given[1] ? values[1].c_str() : nullptr,
                               given[2] ? values[2].c_str() : nullptr, given[3] ? values[3].c_str() : nullptr,
                               whole != nullptr && whole->value != 0);
        for (int32_t i = 0; i < library.directory().count(); ++i)
            if (library.directory()[i]->match) state.results.push_back({&library, library.directory()[i]});
    }
    // Sorting by name ignores case. The sort is stable, so parts of the same name in several
    // libraries stay in the search order of the set.
    std::stable_sort(state.results.begin(), state.results.end(), [](const RESULT& a, const RESULT& b) {
        return strcasecmp(a.entry->name, b.entry->name) < 0;
    });
    state.count = static_cast<int32_t>(state.results.size());
}

// The file name of a library of the set, without its extension.
std::string library_title(const LIBRARY* library) {
    const LIBSET* set = state.cache != nullptr ? state.cache->set() : nullptr;
    // Libraries are compared by address, so the pointer must come from this same set; for another
    // one the title is "".
    for (int32_t i = 0; set != nullptr && i < set->search_count(); ++i)
        if (&set->search(i)->library == library) return set->search(i)->name;
    return "";
}

// A result's texts, column by column as shown.
std::vector<std::string> row_texts(const RESULT& r) {
    auto text = [](const char* value) { return std::string(value != nullptr ? value : ""); };
    // The order must be that of set_columns: name first, then the chosen optional columns, then
    // the description. Cell n is written to column n without any check.
    std::vector<std::string> row{r.entry->name};
    // Listed in the order of the COL_ constants, since the loop below picks them by that number.
    const std::string values[COLUMNS] = {text(r.entry->type), text(r.entry->cat), text(r.entry->subcat),
                                         text(r.entry->mfr), library_title(r.library)};
    for (int c = 0; c < COLUMNS; ++c)
        if (state.columns[c]) row.push_back(values[c]);
    row.push_back(text(r.entry->desc));
    return row;
}

// A tip line: the text's "%s" filled with the value.
std::string tip_line(int id, const std::string& value) {
    const std::string format = text_of(id);
    const size_t at = format.find("%s");
    // The value is put in by cutting the text, not by printf, so a percent sign in a value stays
    // as it is. With "T: %s" and "X" the mark is found at 3 and the line is "T: X". A text without
    // the mark gets the value at its end.
    return at == std::string::npos ? format + value : format.substr(0, at) + value + format.substr(at + 2);
}

// A long description is broken at the first character past 50 on a line that is neither a
// letter nor a digit: a space gives way to the break, other characters end the line.
std::string broken_description(const char* desc) {
    constexpr size_t LINE = 50;
    const std::string gap = text_of(TXT_TIP_BREAK);
    std::string out;
    size_t line = 0;
    // A null description gives an empty text.
    for (const char* c = desc; c != nullptr && *c != '\0'; ++c) {
        const bool word = std::isalnum(static_cast<unsigned char>(*c)) != 0;
        // The first 50 characters of a line pass unchecked; from the next one on, the line ends at
        // the first character that is not alphanumeric. A word that crosses the limit is thus
        // never split, and a line can be longer than 50.
        if (line >= LINE && !word) {
            if (*c != ' ') out += *c;
            out += gap;
            line = 0;
            continue;
        }
        out += *c;
        ++line;
    }
    return out;
}

// The tip of a result: its name, library file, when it was written, the index texts the form has
// filters for, and its description.
std::string result_tip(FORM* form, const RESULT& r) {
    auto text = [](const char* value) { return std::string(value != nullptr ? value : ""); };
    std::vector<std::string> lines{tip_line(TXT_TIP_NAME, r.entry->name),
                                   tip_line(TXT_TIP_LIBRARY, path_file_name(r.library->path()))};
    // A stamp of 0 is no time: the entry was written without one.
    if (r.entry->time_stamp != 0) {
        char when[64];
        date_time_text(static_cast<time_t>(r.entry->time_stamp), when, nullptr, 0);
        lines.push_back(tip_line(TXT_TIP_DATE, when));
    }
    const struct {
        const FILTER* filter;
        int text;
        const char* value;
    } shown[] = {{&CATEGORY, TXT_TIP_CATEGORY, r.entry->cat},
                 {&TYPE, TXT_TIP_TYPE, r.entry->type},
                 {&SUBCATEGORY, TXT_TIP_SUBCATEGORY, r.entry->subcat},
                 {&MANUFACTURER, TXT_TIP_MANUFACTURER, r.entry->mfr}};
    // A form without the control gets no line for that value. An entry without the value still
    // gets its line, with an empty text.
    for (const auto& s : shown)
        if (form->control_by_name(s.filter->control) != nullptr)
            lines.push_back(tip_line(s.text, text(s.value)));
    lines.push_back(tip_line(TXT_TIP_DESCRIPTION, broken_description(r.entry->desc)));
    std::string tip;
    for (const std::string& l : lines)
        tip += (tip.empty() ? "" : "\n") + l;
    return tip;
}

// Null unless both the control and its window exist, so callers can send messages to the window
// without a further test.
LISTVIEW* results_list(FORM* form) {
    auto* list = dynamic_cast<LISTVIEW*>(form->control_by_name("RES"));
    return list != nullptr && list->hwnd != nullptr ? list : nullptr;
}

bool row_selected(LISTVIEW* list, int row) {
    return (SendMessage(list->hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
            LVIS_SELECTED) != 0;
}

int selected_row(FORM* form) {
    LISTVIEW* list = results_list(form);
    if (list == nullptr) return -1;
    const int n = list->item_count();
    // Bounded by both the list and the results, because the two can differ in length while the
    // list is being refilled. With several rows selected the topmost one counts.
    for (int i = 0; i < n && i < static_cast<int>(state.results.size()); ++i)
        if (row_selected(list, i)) return i;
    return -1;
}

void redraw_preview(FORM* form) {
    HWND preview = pick_control(form, "PREVIEW");
    if (preview == nullptr) return;
    const int row = selected_row(form);
    char text[32] = "";
    // The preview's window text is not shown as text here but read as a number that sets a size
    // for the drawing; text that is no number gives 0.
    GetWindowText(preview, text, sizeof text);
    const RESULT* r = row >= 0 ? &state.results[static_cast<size_t>(row)] : nullptr;
    // Without a selected row the name and library are null, and the call is still made so that the
    // preview is updated.
    draw_part_preview(preview, state.cache, r != nullptr ? r->entry->name : nullptr,
                      r != nullptr ? r->library : nullptr,
                      static_cast<int32_t>(std::strtol(text, nullptr, 10)) * UNITS_PER_THOU);
    // OK is usable just while a row is selected. This is why each change of the selection has to
    // come through here.
    form->enable_control(IDOK, row >= 0 ? 1 : 0);
}

// The columns: the name, those the flags choose, the description.
void set_columns(LISTVIEW* list) {
    list->delete_columns();
    // Counts positions without gaps, so a column that is switched off leaves no hole and the cells
    // of row_texts match the headings.
    int at = 0;
    list->insert_column(text_of(TXT_NAME_COLUMN).c_str(), 'L', 80, at++);
    for (int c = 0; c < COLUMNS; ++c)
        if (state.columns[c]) list->insert_column(text_of(COLUMN_TABLE[c].header).c_str(), 'L', 60, at++);
    list->insert_column(text_of(TXT_DESCRIPTION_COLUMN).c_str(), 'L', 120, at);
}

void show_results(FORM* form) {
    LISTVIEW* list = results_list(form);
    HWND caption = pick_control(form, "RESTEXT");
    if (list == nullptr) return;
    // The rows go before the columns are rebuilt, as their cells belong to the old set of columns.
    SendMessage(list->hwnd, LVM_DELETEALLITEMS, 0, 0);
    set_columns(list);
    // As an unsigned number, a negative setting becomes a very large one and in effect lifts the
    // limit.
    const uint32_t most = static_cast<uint32_t>(settings_get_int(state.key.c_str(), "Maximum Results", 1000));
    std::string shown, title;
    // A message text is set in the first three cases and stays empty when there are rows to show.
    // With the default of 1000, a search with 1000 results counts as too many and 999 are listed.
    if (state.count < 0) {
        shown = text_of(TXT_NO_CRITERIA);
        title = text_of(TXT_NO_CRITERIA_CAPTION);
    } else if (state.count == 0) {
        shown = text_of(TXT_NONE);
        title = text_of(TXT_NONE_CAPTION);
    } else if (static_cast<uint32_t>(state.count) >= most) {
        shown = text_of(TXT_TOO_MANY);
        title = text_of(TXT_TOO_MANY_CAPTION);
    } else {
        char number[64];
        std::snprintf(number, sizeof number, text_of(TXT_RESULTS).c_str(), static_cast<int>(state.count));
        title = number;
        // A single result is selected at once. Otherwise -1 lets the loop look for a part whose
        // name equals the whole keyword text.
        int select = state.count == 1 ? 0 : -1;
        const std::string text = keyword_text(form);
        // Drawing is held back while the rows go in and must be switched on again after the loop.
        SendMessage(list->hwnd, WM_SETREDRAW, FALSE, 0);
        for (size_t i = 0; i < state.results.size(); ++i) {
            const std::vector<std::string> cells = row_texts(state.results[i]);
            const int row = static_cast<int>(i);
            // When a row cannot be inserted the filling stops, so the rows already there still
            // match their indexes in the results.
            if (!list->insert_item(row, cells[0].c_str(), static_cast<LPARAM>(i))) break;
            for (size_t c = 1; c < cells.size(); ++c)
                list->set_item_text(row, static_cast<int>(c), cells[c].c_str());
            // The first exact name wins, so of equal names the one from the library searched first
            // is selected.
            if (select < 0 && strcasecmp(state.results[i].entry->name, text.c_str()) == 0) select = row;
        }
        SendMessage(list->hwnd, WM_SETREDRAW, TRUE, 0);
        list->fit_columns(-1, 40, 1);
        if (select >= 0) {
            list->set_item_selected(select, 1);
            // The row gets the focus as well as the selection, so the arrow keys go on from it.
            LVITEM focus{};
            focus.stateMask = focus.state = LVIS_FOCUSED;
            SendMessage(list->hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(select),
                        reinterpret_cast<LPARAM>(&focus));
            SendMessage(list->hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(select), FALSE);
        }
    }
    // The message texts are no results: the empty list shows them.
    if (!shown.empty()) state.results.clear();
    // The message is passed through "%s" so that a percent sign in it is not read as a format;
    // null is given when rows are shown.
    list->set_empty_text(1, shown.empty() ? nullptr : "%s", shown.c_str());
    if (caption != nullptr) SetWindowText(caption, title.c_str());
    // Comes last, because it reads the selection made above and the results, which may just have
    // been emptied.
    redraw_preview(form);
}

// The header's menu: a column switched on or off, the results shown again.
void column_menu(FORM* form) {
    HMENU loaded = LoadMenu(strtable_module(), "LIB_NEWDVCPICK_POPUPMENU");
    // The loaded resource is a menu bar; its first submenu is the popup that TrackPopupMenu needs.
    HMENU menu = loaded != nullptr ? GetSubMenu(loaded, 0) : nullptr;
    if (menu == nullptr) {
        if (loaded != nullptr) DestroyMenu(loaded);
        return;
    }
    // A form without this filter does not offer its column either. The item can be missing
    // afterwards, and CheckMenuItem then changes nothing.
    if (form->control_by_name("TYPE") == nullptr) DeleteMenu(menu, COLUMN_TABLE[COL_TYPE].item, MF_BYCOMMAND);
    if (form->control_by_name("MFR") == nullptr)
        DeleteMenu(menu, COLUMN_TABLE[COL_MANUFACTURER].item, MF_BYCOMMAND);
    for (int c = 0; c < COLUMNS; ++c)
        CheckMenuItem(menu, COLUMN_TABLE[c].item,
                      MF_BYCOMMAND | (state.columns[c] ? MF_CHECKED : MF_UNCHECKED));
    POINT at{};
    GetCursorPos(&at);
    // With TPM_RETURNCMD the chosen id is returned and no WM_COMMAND is sent; 0 means that the
    // menu was dismissed.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, form->hwnd, nullptr));
    // Destroys the submenu with it, so the popup needs no call of its own.
    DestroyMenu(loaded);
    for (int c = 0; c < COLUMNS; ++c)
        if (chosen != 0 && chosen == COLUMN_TABLE[c].item) {
            state.columns[c] = !state.columns[c];
            // The selection outlives the new columns.
            std::vector<int> kept;
            // Row numbers are enough to remember the selection, since no new search runs and the
            // results keep their order.
            if (LISTVIEW* list = results_list(form))
                for (int i = 0; i < list->item_count(); ++i)
                    if (row_selected(list, i)) kept.push_back(i);
            show_results(form);
            if (LISTVIEW* list = results_list(form)) {
                // show_results may have selected a row by itself, which has to go before the
                // user's rows are selected again.
                list->select_all(0);
                for (int i : kept)
                    list->set_item_selected(i, 1);
            }
            redraw_preview(form);
        }
}

void pick_row(FORM* form, int row) {
    // Covers a double click beside the rows, which comes with index -1, as well as a form opened
    // without a pane.
    if (row < 0 || row >= static_cast<int>(state.results.size()) || state.pane == nullptr) return;
    const RESULT& r = state.results[static_cast<size_t>(row)];
    state.pane->set_pick(r.entry->name, -1, r.library, form->hwnd);
}

void timer_fired(FORM* form) {
    // A window timer repeats until it is killed, and one search for each pause in typing is
    // wanted.
    KillTimer(form->hwnd, SEARCH_TIMER);
    // Return also leads here, so pressing it with unchanged keywords does nothing more than stop
    // the timer.
    if (keyword_text(form) == state.last_text) return;
    // Searches by the keywords alone first, so that the category and type lists can be filled from
    // what the words match. With the old filters applied, those lists would shrink to the values
    // already chosen. The search with filters follows once all four lists are refilled.
    search(form, false);
    // A count of -1 means the keywords are empty and nothing was marked, so the lists take the
    // values of all entries.
    fill_categories_and_types(form, state.count >= 0 ? 1 : 0);
    fill_subcategories_and_makers(form);
    search(form, true);
    show_results(form);
}

// A control's rectangle in the form's client coordinates.
RECT client_rect_of(FORM* form, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // GetWindowRect answers in screen coordinates, while MoveWindow takes those of the parent's
    // client area, so both corners are converted.
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(form->hwnd, &corners[0]);
    ScreenToClient(form->hwnd, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void move_control(HWND control, int x, int y, int width, int height) {
    // A missing control is ignored, and a very small form still gives a width and height of at
    // least 1.
    if (control != nullptr) MoveWindow(control, x, y, std::max(1, width), std::max(1, height), TRUE);
}

// The keywords and filters stay at the top; the filters share the width, the results take 60 %
// of what is left beside the preview column, both reach down to the buttons at the bottom right.
void layout(FORM* form) {
    RECT client{};
    GetClientRect(form->hwnd, &client);
    const int width = client.right, height = client.bottom, gap = 5;
    HWND ok = GetDlgItem(form->hwnd, IDOK), close = GetDlgItem(form->hwnd, IDCANCEL);
    // Stands for a form without buttons, where the lists may reach down to the lower edge.
    int buttons_top = height;
    int right = width - gap;
    // Placed from the right, so the close button is outermost. In a form 800 wide with buttons of
    // 75, the close button is at 795 - 75 = 720 and OK at 715 - 75 = 640.
    for (HWND button : {close, ok}) {
        if (button == nullptr) continue;
        const RECT r = client_rect_of(form, button);
        buttons_top = height - gap - (r.bottom - r.top);
        move_control(button, right - (r.right - r.left), buttons_top, r.right - r.left, r.bottom - r.top);
        right -= r.right - r.left + gap;
    }
    std::vector<HWND> filters;
    for (const char* name : {"CAT", "TYPE", "SUBCAT", "MFR"})
        if (HWND f = pick_control(form, name)) filters.push_back(f);
    if (!filters.empty()) {
        const int n = static_cast<int>(filters.size());
        // Gaps stand before, between and after the filters. With a width of 800 and four filters
        // each gets (800 - 25) / 4 = 193, and they start at 5, 203, 401 and 599.
        const int each = (width - gap * (n + 1)) / n;
        for (int i = 0; i < n; ++i) {
            const RECT r = client_rect_of(form, filters[static_cast<size_t>(i)]);
            // A drop-down's window height is its list's; the text part keeps its place.
            RECT dropped{};
            SendMessage(filters[static_cast<size_t>(i)], CB_GETDROPPEDCONTROLRECT, 0,
                        reinterpret_cast<LPARAM>(&dropped));
            // The larger height is used, as passing just the height of the closed box would leave
            // the dropped list no room.
            const int list_height = std::max<int>(r.bottom - r.top, dropped.bottom - dropped.top);
            move_control(filters[static_cast<size_t>(i)], gap + i * (each + gap), r.top, each, list_height);
        }
    }
    HWND results = pick_control(form, "RES"), preview = pick_control(form, "PREVIEW");
    HWND results_caption = pick_control(form, "RESTEXT"), preview_caption = pick_control(form, "PVTEXT");
    // The captions and preview are placed by the width of the results, so without the list there
    // is nothing more to arrange.
    if (results == nullptr) return;
    const RECT listed = client_rect_of(form, results);
    const int bottom = buttons_top - gap;
    // Multiplied before dividing, to lose no more than the last fraction. A width of 800 gives 785
    // * 6 / 10 = 471; the preview then starts at 481 and is 314 wide. Without a preview the list
    // takes the full width.
    const int list_width = preview != nullptr ? (width - 3 * gap) * 6 / 10 : width - 2 * gap;
    move_control(results, gap, listed.top, list_width, bottom - listed.top);
    if (results_caption != nullptr) {
        const RECT c = client_rect_of(form, results_caption);
        move_control(results_caption, gap, c.top, list_width, c.bottom - c.top);
    }
    const int column = 2 * gap + list_width, column_width = width - gap - column;
    if (preview != nullptr) {
        const RECT p = client_rect_of(form, preview);
        move_control(preview, column, p.top, column_width, bottom - p.top);
    }
    if (preview_caption != nullptr) {
        const RECT c = client_rect_of(form, preview_caption);
        move_control(preview_caption, column, c.top, column_width, c.bottom - c.top);
    }
}

} // namespace

int keyword_pick_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case DM_INITIALISE: {
        // Starts afresh, so no pointer, count or result of an earlier form is left.
        state = SEARCHSTATE{};
        const PICKARGUMENTS arguments = take_pick_arguments(form);
        state.pane = arguments.pane;
        state.cache = arguments.cache;
        state.key = arguments.key;
        // The keywords given by the caller are set before the first search below, which reads them
        // from the control.
        if (HWND words = pick_control(form, "KWDS")) SetWindowText(words, arguments.keywords.c_str());
        if (DLGCONTROL* words = form->control_by_name("KWDS"))
            words->flags |= CTL_EDIT_CHARS_FIRST | CTL_EDIT_KEYS_FIRST;
        for (int c = 0; c < COLUMNS; ++c)
            state.columns[c] =
                settings_get_bool(state.key.c_str(), COLUMN_TABLE[c].setting, COLUMN_TABLE[c].on) != 0;
        // LVS_EX_INFOTIP makes the list send LVN_GETINFOTIP, which is answered below; the other
        // style extends the selection over the whole row.
        if (LISTVIEW* list = results_list(form))
            SendMessage(list->hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP,
                        LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
        // The form gets its place first, since the layout works from the size it then has.
        place_pick_form(form);
        layout(form);
        // The count is still -1, so this shows the text for missing criteria until the libraries
        // have been read for the filters and the search.
        show_results(form);
        fill_categories_and_types(form, 0);
        fill_subcategories_and_makers(form);
        search(form, true);
        show_results(form);
        return 0;
    }
    case DM_TEXTCHANGED:
        // Setting a timer with the same id restarts it, so the search waits for a pause in typing:
        // half a second, or a whole one while a category filter is in force.
        if (static_cast<int>(wparam) == pick_control_id(form, "KWDS"))
            SetTimer(form->hwnd, SEARCH_TIMER, state.category_filter ? 1000 : 500, nullptr);
        return 0;
    case WM_TIMER:
        if (wparam == SEARCH_TIMER) {
            timer_fired(form);
            return 1;
        }
        return 0;
    case DM_CHAR: {
        if (static_cast<int>(LOWORD(wparam)) != pick_control_id(form, "KWDS")) return 0;
        switch (HIWORD(wparam)) {
        case VK_RETURN:
            // Searches at once; this also kills a timer still waiting, so the same text is not
            // searched twice.
            timer_fired(form);
            return 1;
        case VK_TAB:
            // A negative key state means that the key is down, so Shift with Tab goes backwards.
            form->focus_next(pick_control(form, "KWDS"), GetKeyState(VK_SHIFT) < 0 ? 0 : 1);
            return 1;
        case VK_ESCAPE:
            // Posted and not sent, so the form handles the cancel after this message has been
            // dealt with.
            PostMessage(form->hwnd, WM_COMMAND, IDCANCEL, 0);
            return 1;
        default:
            return 0;
        }
    }
    case DM_KEYDOWN: {
        // The keys that move through the results work from the keywords too.
        const UINT key = HIWORD(wparam);
        LISTVIEW* results = results_list(form);
        if (static_cast<int>(LOWORD(wparam)) != pick_control_id(form, "KWDS") || results == nullptr) return 0;
        if (key != VK_PRIOR && key != VK_NEXT && key != VK_UP && key != VK_DOWN) return 0;
        // The list handles the key itself, so the selection moves by its own rules while the focus
        // stays in the keywords.
        SendMessage(results->hwnd, WM_KEYDOWN, key, 0);
        redraw_preview(form);
        return 1;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        LISTVIEW* list = results_list(form);
        if (header == nullptr || list == nullptr) return 0;
        // The column header is a child window of the list and sends its own notifications, so it
        // must be told apart by its handle.
        if (header->hwndFrom == reinterpret_cast<HWND>(SendMessage(list->hwnd, LVM_GETHEADER, 0, 0))) {
            if (header->code != NM_RCLICK) return 0;
            column_menu(form);
            return 1;
        }
        if (header->hwndFrom != list->hwnd) return 0;
        switch (header->code) {
        case LVN_ITEMCHANGED:
            // Other changes, such as a cell's text, leave the selection as it is and need no new
            // preview.
            if (reinterpret_cast<const NMLISTVIEW*>(header)->uChanged & LVIF_STATE) redraw_preview(form);
            return 0;
        case LVN_GETINFOTIP: {
            auto* tip = reinterpret_cast<NMLVGETINFOTIP*>(lparam);
            // The index is checked against the results and not the list, because the results are
            // what is read next.
            if (tip->iItem < 0 || tip->iItem >= static_cast<int>(state.results.size()) ||
                tip->pszText == nullptr || tip->cchTextMax <= 0)
                return 0;
            const std::string text = result_tip(form, state.results[static_cast<size_t>(tip->iItem)]);
            // A tip longer than the list's buffer is cut to its size.
            std::snprintf(tip->pszText, static_cast<size_t>(tip->cchTextMax), "%s", text.c_str());
            return 1;
        }
        case NM_DBLCLK:
            pick_row(form, reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
            return 1;
        case LVN_KEYDOWN:
            // The virtual key code of a letter is its capital, whether Shift is down or not.
            if (reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == 'A' && GetKeyState(VK_CONTROL) < 0) {
                list->select_all(1);
                redraw_preview(form);
                return 1;
            }
            return 0;
        default:
            return 0;
        }
    }
    case DM_CBSELCHANGE: {
        const int id = static_cast<int>(wparam);
        // Refilled before the search, because a sub-category or manufacturer that is no longer
        // offered falls back to the all row and the search has to see that.
        if (id == pick_control_id(form, "CAT") || id == pick_control_id(form, "TYPE"))
            fill_subcategories_and_makers(form);
        search(form, true);
        show_results(form);
        return 0;
    }
    case DM_BUTTONCLICK:
        if (static_cast<int>(wparam) == pick_control_id(form, "WHOLEWORDS")) {
            // The filter lists stay as they are; just the matching of the words changes.
            search(form, true);
            show_results(form);
        }
        return 0;
    case DM_STATICPAINT:
        redraw_preview(form);
        return 1;
    case DM_UPDATEARGS: {
        LISTVIEW* list = results_list(form);
        // Several rows can be selected, and each is handed to the pane in turn from top to bottom.
        for (int i = 0;
             list != nullptr && i < static_cast<int>(state.results.size()) && i < list->item_count(); ++i)
            if (row_selected(list, i)) pick_row(form, i);
        return 2;
    }
    case WM_SIZE:
        layout(form);
        return 0;
    case WM_GETMINMAXINFO:
        // The form cannot be made smaller than 800 by 600.
        return answer_min_track_size(lparam, 800, 600);
    case DM_CLOSE: {
        // The column flags are kept for the next opening.
        for (int c = 0; c < COLUMNS; ++c)
            settings_set_bool(state.key.c_str(), COLUMN_TABLE[c].setting, state.columns[c] ? 1 : 0);
        // The pane is told on every close, whether or not a part was picked.
        if (state.pane != nullptr) state.pane->notify_pick();
        return 0;
    }
    case DM_TERMINATE:
        // The timer is stopped before the state is emptied, so that no late search runs on a state
        // without a cache.
        KillTimer(form->hwnd, SEARCH_TIMER);
        state = SEARCHSTATE{};
        return 0;
    default:
        return 0;
    }
}
