// The search form of the picker panes ("LIB_NEWDVCPICK", "LIB_NEWPKGPICK"): keywords over every
// library of the pane's set with filters by category, type, sub-category and manufacturer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "core/registry.h"
#include "core/stringlist.h"
#include "core/strtable.h"
#include "forms/checkbtn.h"
#include "forms/combobox.h"
#include "forms/form.h"
#include "forms/selector.h"
#include "forms/static.h"
#include "forms/textedit.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "libman/libbrowser.h"
#include "libman/libpick.h"
#include "libman/libpicktarget.h"
#include "libman/pickform.h"
#include "platform/winctl.h"
#include "platform/winuser.h"

namespace {

constexpr UINT_PTR SEARCH_TIMER = 1;
constexpr int KEYWORDS_MAX = 50;
constexpr size_t KEYWORD_TEXT_MAX = 99;
constexpr int32_t UNITS_PER_THOU = 2540;

enum : int {
    TXT_ALL_TYPES = 62592,
    TXT_ALL_CATEGORIES = 62593,
    TXT_ALL_SUBCATEGORIES = 62594,
    TXT_ALL_MANUFACTURERS = 62595,
    TXT_UNCLASSIFIED = 62596,
    TXT_RESULTS = 62612,
    TXT_NO_CRITERIA_CAPTION = 62613,
    TXT_NO_CRITERIA = 62614,
    TXT_NONE_CAPTION = 62615,
    TXT_NONE = 62616,
    TXT_TOO_MANY_CAPTION = 62617,
    TXT_TOO_MANY = 62618,
};

struct RESULT {
    LIBRARY* library;
    const LIBENTRY* entry;
};

// One filter list: its control, its all-row text, the key of the index.
struct FILTER {
    const char* control;
    int all_text;
};
const FILTER CATEGORY{"CAT", TXT_ALL_CATEGORIES}, TYPE{"TYPE", TXT_ALL_TYPES},
    SUBCATEGORY{"SUBCAT", TXT_ALL_SUBCATEGORIES}, MANUFACTURER{"MFR", TXT_ALL_MANUFACTURERS};

struct SEARCHSTATE {
    LIBPICKTARGET* pane = nullptr;
    LIBCACHE* cache = nullptr;
    std::string key;
    std::string last_text;
    std::vector<RESULT> results;
    int32_t count = -1;
    bool category_filter = false; // a category (or the unclassified row) was in force
};
SEARCHSTATE state;

std::string text_of(int id) {
    const char* text = nullptr;
    int32_t value = 0;
    return app_strings.lookup(id, &text, &value) && text != nullptr ? text : "";
}

// The value a filter stands for: null for the all row, "" for the unclassified row.
bool filter_value(FORM* form, const FILTER& f, std::string& out) {
    auto* c = dynamic_cast<COMBOBOX*>(form->control_by_name(f.control));
    if (c == nullptr || c->current() <= 0) return false;
    out = c->current_text();
    if (out == text_of(TXT_UNCLASSIFIED)) out.clear();
    return true;
}

void fill_filter(FORM* form, const FILTER& f, const std::vector<std::string>& values, bool unclassified) {
    auto* c = dynamic_cast<COMBOBOX*>(form->control_by_name(f.control));
    if (c == nullptr || c->hwnd == nullptr) return;
    const std::string kept = c->current() >= 0 ? c->current_text() : "";
    SendMessage(c->hwnd, CB_RESETCONTENT, 0, 0);
    c->add_with_data(text_of(f.all_text).c_str(), 0);
    if (unclassified) c->add_with_data(text_of(TXT_UNCLASSIFIED).c_str(), 0);
    for (const std::string& v : values)
        c->add_with_data(v.c_str(), 0);
    const int i = kept.empty() ? -1 : c->find_text(kept.c_str(), 1);
    c->select(i >= 0 ? i : 0);
}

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

void fill_categories_and_types(FORM* form, int only_matched) {
    std::vector<std::string> cats, types;
    const int lacking = collect(nullptr, nullptr, &cats, &types, nullptr, nullptr, only_matched);
    fill_filter(form, CATEGORY, cats, (lacking & 1) != 0);
    fill_filter(form, TYPE, types, (lacking & 2) != 0);
}

void fill_subcategories_and_makers(FORM* form) {
    std::string cat, type;
    const bool has_cat = filter_value(form, CATEGORY, cat), has_type = filter_value(form, TYPE, type);
    std::vector<std::string> subcats, mfrs;
    const int lacking = collect(has_cat ? cat.c_str() : nullptr, has_type ? type.c_str() : nullptr, nullptr,
                                nullptr, &subcats, &mfrs, 0);
    fill_filter(form, SUBCATEGORY, subcats, (lacking & 4) != 0);
    fill_filter(form, MANUFACTURER, mfrs, (lacking & 8) != 0);
}

std::string keyword_text(FORM* form) {
    HWND w = pick_control(form, "KWDS");
    char text[KEYWORD_TEXT_MAX + 1] = "";
    if (w != nullptr) GetWindowText(w, text, sizeof text);
    return text;
}

// Runs the search: with keywords only, or with the filters as well.
void search(FORM* form, bool with_filters) {
    const std::string text = keyword_text(form);
    state.last_text = text;
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size() && static_cast<int>(words.size()) < KEYWORDS_MAX) {
        const size_t start = text.find_first_not_of(" \t\r\n", at);
        if (start == std::string::npos) break;
        const size_t end = text.find_first_of(" \t\r\n", start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        at = end == std::string::npos ? text.size() : end;
    }
    std::vector<KEYWORD> keywords(words.size());
    for (size_t i = 0; i < words.size(); ++i)
        std::snprintf(keywords[i], sizeof keywords[i], "%s", words[i].c_str());
    std::string values[4];
    bool given[4] = {false, false, false, false};
    if (with_filters) {
        const FILTER* filters[4] = {&CATEGORY, &TYPE, &SUBCATEGORY, &MANUFACTURER};
        for (int i = 0; i < 4; ++i)
            given[i] = filter_value(form, *filters[i], values[i]);
    }
    state.category_filter = given[0];
    state.results.clear();
    if (words.empty() && !given[0] && !given[1] && !given[2] && !given[3]) {
        state.count = -1;
        return;
    }
    auto* whole = dynamic_cast<CHECKBTN*>(form->control_by_name("WHOLEWORDS"));
    const LIBSET* set = state.cache != nullptr ? state.cache->set() : nullptr;
    for (int32_t l = 0; set != nullptr && l < set->search_count(); ++l) {
        LIBRARY& library = set->search(l)->library;
        library.keyword_search(keywords.data(), static_cast<int>(keywords.size()),
                               given[0] ? values[0].c_str() : nullptr, given[1] ? values[1].c_str() : nullptr,
                               given[2] ? values[2].c_str() : nullptr, given[3] ? values[3].c_str() : nullptr,
                               whole != nullptr && whole->value != 0);
        for (int32_t i = 0; i < library.directory().count(); ++i)
            if (library.directory()[i]->match) state.results.push_back({&library, library.directory()[i]});
    }
    std::stable_sort(state.results.begin(), state.results.end(), [](const RESULT& a, const RESULT& b) {
        return strcasecmp(a.entry->name, b.entry->name) < 0;
    });
    state.count = static_cast<int32_t>(state.results.size());
}

bool column_flag(const char* name, int on) {
    return settings_get_bool(state.key.c_str(), name, on) != 0;
}

std::string row_text(const RESULT& r) {
    std::string row = r.entry->name;
    auto add = [&](const char* flag, int default_on, const char* value) {
        if (column_flag(flag, default_on)) row += std::string("\t") + (value != nullptr ? value : "");
    };
    add("Type Column", 0, r.entry->type);
    add("Category Column", 0, r.entry->cat);
    add("Sub-category Column", 0, r.entry->subcat);
    add("Manufacturer Column", 0, r.entry->mfr);
    if (column_flag("Library Column", 1)) {
        const LIBSET* set = state.cache != nullptr ? state.cache->set() : nullptr;
        for (int32_t i = 0; set != nullptr && i < set->search_count(); ++i)
            if (&set->search(i)->library == r.library) row += std::string("\t") + set->search(i)->name;
    }
    row += std::string("\t") + (r.entry->desc != nullptr ? r.entry->desc : "");
    return row;
}

int selected_row(FORM* form) {
    HWND list = pick_control(form, "RES");
    if (list == nullptr) return -1;
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n && i < static_cast<int>(state.results.size()); ++i)
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) return i;
    return -1;
}

void redraw_preview(FORM* form) {
    HWND preview = pick_control(form, "PREVIEW");
    if (preview == nullptr) return;
    const int row = selected_row(form);
    char text[32] = "";
    GetWindowText(preview, text, sizeof text);
    const RESULT* r = row >= 0 ? &state.results[static_cast<size_t>(row)] : nullptr;
    draw_part_preview(preview, state.cache, r != nullptr ? r->entry->name : nullptr,
                      r != nullptr ? r->library : nullptr,
                      static_cast<int32_t>(std::strtol(text, nullptr, 10)) * UNITS_PER_THOU);
    form->enable_control(IDOK, row >= 0 ? 1 : 0);
}

void show_results(FORM* form) {
    HWND list = pick_control(form, "RES"), caption = pick_control(form, "RESTEXT");
    if (list == nullptr) return;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    const uint32_t most = static_cast<uint32_t>(settings_get_int(state.key.c_str(), "Maximum Results", 1000));
    std::string shown, title;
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
        int select = state.count == 1 ? 0 : -1;
        const std::string text = keyword_text(form);
        for (size_t i = 0; i < state.results.size(); ++i) {
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row_text(state.results[i]).c_str()));
            if (select < 0 && strcasecmp(state.results[i].entry->name, text.c_str()) == 0)
                select = static_cast<int>(i);
        }
        if (select >= 0) {
            SendMessage(list, LB_SETSEL, TRUE, select);
            SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(select), 0);
        }
    }
    if (!shown.empty()) {
        // The message rows are no results.
        state.results.clear();
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    if (caption != nullptr) SetWindowText(caption, title.c_str());
    redraw_preview(form);
}

void pick_row(FORM* form, int row) {
    if (row < 0 || row >= static_cast<int>(state.results.size()) || state.pane == nullptr) return;
    const RESULT& r = state.results[static_cast<size_t>(row)];
    state.pane->set_pick(r.entry->name, -1, r.library, form->hwnd);
}

void timer_fired(FORM* form) {
    KillTimer(form->hwnd, SEARCH_TIMER);
    if (keyword_text(form) == state.last_text) return;
    search(form, false);
    fill_categories_and_types(form, state.count >= 0 ? 1 : 0);
    fill_subcategories_and_makers(form);
    search(form, true);
    show_results(form);
}

} // namespace

int keyword_pick_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case DM_INITIALISE: {
        state = SEARCHSTATE{};
        const PICKARGUMENTS arguments = take_pick_arguments(form);
        state.pane = arguments.pane;
        state.cache = arguments.cache;
        state.key = arguments.key;
        if (HWND words = pick_control(form, "KWDS")) SetWindowText(words, arguments.keywords.c_str());
        if (DLGCONTROL* words = form->control_by_name("KWDS"))
            words->flags |= CTL_EDIT_CHARS_FIRST | CTL_EDIT_KEYS_FIRST;
        if (DLGCONTROL* results = form->control_by_name("RES")) results->flags |= CTL_OFFER_KEYS;
        place_pick_form(form);
        show_results(form);
        fill_categories_and_types(form, 0);
        fill_subcategories_and_makers(form);
        search(form, true);
        show_results(form);
        return 0;
    }
    case DM_TEXTCHANGED:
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
            timer_fired(form);
            return 1;
        case VK_TAB:
            form->focus_next(pick_control(form, "KWDS"), GetKeyState(VK_SHIFT) < 0 ? 0 : 1);
            return 1;
        case VK_ESCAPE:
            PostMessage(form->hwnd, WM_COMMAND, IDCANCEL, 0);
            return 1;
        default:
            return 0;
        }
    }
    case DM_KEYDOWN: {
        // The keys that move through the results work from the keywords too.
        const UINT key = HIWORD(wparam);
        HWND results = pick_control(form, "RES");
        if (static_cast<int>(LOWORD(wparam)) != pick_control_id(form, "KWDS") || results == nullptr) return 0;
        if (key != VK_PRIOR && key != VK_NEXT && key != VK_UP && key != VK_DOWN) return 0;
        SendMessage(results, WM_KEYDOWN, key, 0);
        redraw_preview(form);
        return 1;
    }
    case DM_LBKEYDOWN:
        if (static_cast<int>(LOWORD(wparam)) == pick_control_id(form, "RES") && HIWORD(wparam) == 'A' &&
            GetKeyState(VK_CONTROL) < 0) {
            SendMessage(pick_control(form, "RES"), LB_SETSEL, TRUE, -1);
            redraw_preview(form);
            return 1;
        }
        return 0;
    case DM_CBSELCHANGE: {
        const int id = static_cast<int>(wparam);
        if (id == pick_control_id(form, "CAT") || id == pick_control_id(form, "TYPE"))
            fill_subcategories_and_makers(form);
        search(form, true);
        show_results(form);
        return 0;
    }
    case DM_BUTTONCLICK:
        if (static_cast<int>(wparam) == pick_control_id(form, "WHOLEWORDS")) {
            search(form, true);
            show_results(form);
        }
        return 0;
    case DM_LBSELCHANGE:
        redraw_preview(form);
        return 0;
    case DM_LBDBLCLK:
        pick_row(form, static_cast<int>(LOWORD(lparam)));
        return 0;
    case DM_STATICPAINT:
        redraw_preview(form);
        return 1;
    case DM_UPDATEARGS: {
        HWND list = pick_control(form, "RES");
        for (int i = 0; list != nullptr && i < static_cast<int>(state.results.size()); ++i)
            if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) pick_row(form, i);
        return 2;
    }
    case WM_GETMINMAXINFO:
        return answer_min_track_size(lparam, 800, 600);
    case DM_CLOSE: {
        // The column flags are kept for the next opening.
        static const struct {
            const char* name;
            int on;
        } columns[] = {{"Type Column", 0},
                       {"Category Column", 0},
                       {"Sub-category Column", 0},
                       {"Manufacturer Column", 0},
                       {"Library Column", 1}};
        for (const auto& c : columns)
            settings_set_bool(state.key.c_str(), c.name, column_flag(c.name, c.on) ? 1 : 0);
        if (state.pane != nullptr) state.pane->notify_pick();
        return 0;
    }
    case DM_TERMINATE:
        KillTimer(form->hwnd, SEARCH_TIMER);
        state = SEARCHSTATE{};
        return 0;
    default:
        return 0;
    }
}
