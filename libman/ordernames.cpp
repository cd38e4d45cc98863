/*
 * Runs a list form over an array of name pointers and rearranges that array as its buttons are
 * pressed. order_names hands the array and its count to the form as arguments; the callback takes
 * them out on DM_INITIALISE and keeps them in a static map under the form's address. A move button
 * reads the selected rows, lets order_names_move permute the array and work out the new rows, then
 * refills the list from the array. The permuting and the enabling rules touch no window, so they
 * can be called without a form.
 */
#include "libman/ordernames.h"

#include <algorithm>
#include <map>
#include <strings.h>

#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/selector.h"
#include "platform/winctl.h"
#include "platform/winuser.h"

namespace {

constexpr const char* TEMPLATE = "df_ordernames";

// The buttons of the form by id.
enum : int {
    ID_ALL = 160,
    ID_NONE = 161,
    ID_TOP = 162,
    ID_UP = 163,
    ID_DOWN = 164,
    ID_BOTTOM = 165,
    ID_SORT = 166,
    ID_REVERSE = 167,
};

struct ORDERFORM {
    const char** names = nullptr;
    int count = 0;
};

std::map<const FORM*, ORDERFORM>& open_forms() {
    static std::map<const FORM*, ORDERFORM> forms;
    return forms;
}

SELECTOR* items_of(FORM* form) {
    return dynamic_cast<SELECTOR*>(form->control_by_name("ITEMS"));
}

std::vector<int> selection(SELECTOR* items) {
    // The buffer has room for the whole list, so a full selection fits. A negative count gives an
    // empty buffer and a negative result an empty selection.
    std::vector<int32_t> rows(static_cast<size_t>(std::max(items->count(), 0)));
    const int n = rows.empty() ? 0 : items->selected_items(rows.data(), rows.size());
    std::vector<int> out(rows.begin(), rows.begin() + std::max(n, 0));
    std::sort(out.begin(), out.end());
    return out;
}

void show_enabling(FORM* form, SELECTOR* items) {
    const ORDERENABLING e = order_names_enabling(items->count(), items->selected_count());
    for (int id : {ID_TOP, ID_UP, ID_DOWN, ID_BOTTOM, ID_SORT, ID_REVERSE})
        form->enable_control(id, e.moves);
    form->enable_control(ID_ALL, e.all);
    form->enable_control(ID_NONE, e.none);
}

// The list refilled from the array, the rows given selected.
void refill(SELECTOR* items, const ORDERFORM& order, const std::vector<int>& selected) {
    items->set_items(order.names, order.count, LIST_SELECT_NONE);
    std::vector<int32_t> rows(selected.begin(), selected.end());
    // The rows handed over end with -1 and the size passed counts it: rows 1 and 2 go as {1, 2,
    // -1}, no selection as {-1}.
    rows.push_back(-1);
    items->select_indexes(rows.data(), rows.size());
}

} // namespace

void order_names_move(const char** names, int count, std::vector<int>& selected, ORDERMOVE move) {
    if (names == nullptr || count <= 0) {
        selected.clear();
        return;
    }
    // Marking drops duplicates and rows out of range, and reading the marks back gives ascending
    // rows: {3, 1, 3, 9} of 5 names becomes {1, 3}.
    std::vector<bool> marked(static_cast<size_t>(count), false);
    for (int row : selected)
        if (row >= 0 && row < count) marked[static_cast<size_t>(row)] = true;
    std::vector<size_t> rows;
    for (size_t i = 0; i < marked.size(); ++i)
        if (marked[i]) rows.push_back(i);

    switch (move) {
    case ORDERMOVE::TOP:
    case ORDERMOVE::BOTTOM: {
        std::vector<const char*> chosen, others;
        for (size_t i = 0; i < marked.size(); ++i)
            (marked[i] ? chosen : others).push_back(names[i]);
        const bool top = move == ORDERMOVE::TOP;
        std::vector<const char*> order = top ? chosen : others;
        // Both ends of the range must come from the same vector. With A B C D and rows 1 and 3,
        // TOP gives B D A C and rows 0 and 1, BOTTOM gives A C B D and rows 2 and 3.
        order.insert(order.end(), top ? others.begin() : chosen.begin(), top ? others.end() : chosen.end());
        std::copy(order.begin(), order.end(), names);
        rows.clear();
        const size_t first = top ? 0 : others.size();
        for (size_t i = 0; i < chosen.size(); ++i)
            rows.push_back(first + i);
        break;
    }
    case ORDERMOVE::UP:
        // Going from the top lets neighbours move together: with rows 2 and 3, row 2 goes to 1 and
        // clears its mark, so row 3 can follow to 2.
        for (size_t& row : rows) {
            if (row == 0 || marked[row - 1]) continue; // at the top, or below one that stayed
            std::swap(names[row], names[row - 1]);
            marked[row] = false;
            marked[row - 1] = true;
            --row;
        }
        break;
    case ORDERMOVE::DOWN:
        // From the end back, so that with rows 1 and 2 of 4 names row 2 moves to 3 first and frees
        // its place for row 1.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            size_t& row = *it;
            if (row + 1 >= marked.size() || marked[row + 1]) continue;
            std::swap(names[row], names[row + 1]);
            marked[row] = false;
            marked[row + 1] = true;
            ++row;
        }
        break;
    case ORDERMOVE::SORT:
    case ORDERMOVE::REVERSE: {
        std::vector<const char*> chosen;
        for (size_t row : rows)
            chosen.push_back(names[row]);
        // The sort is stable, so names that differ just in case keep their order. With d x B a and
        // rows 0, 2 and 3 the array becomes a x B d.
        if (move == ORDERMOVE::SORT)
            std::stable_sort(chosen.begin(), chosen.end(),
                             [](const char* a, const char* b) { return strcasecmp(a, b) < 0; });
        else
            std::reverse(chosen.begin(), chosen.end());
        for (size_t i = 0; i < rows.size(); ++i)
            names[rows[i]] = chosen[i];
        break;
    }
    }
    selected.assign(rows.begin(), rows.end());
}

ORDERENABLING order_names_enabling(int count, int selected) {
    ORDERENABLING e;
    e.moves = selected > 0;
    e.none = selected > 0;
    e.all = selected < count;
    return e;
}

int order_names(const char* title, const char** names, int count) {
    if (names == nullptr || count < 0) return 0;
    register_form_callback(TEMPLATE, order_names_callback);
    std::unique_ptr<FORM> form = form_open(TEMPLATE, title ? title : "").form;
    if (!form || form->hwnd == nullptr) return 0;
    // The callback takes these by position, names first and count second, and checks the count
    // against the byte size given here.
    const FORMARG run_arguments[] = {form_buffer(names, sizeof(const char*) * static_cast<size_t>(count)),
                                     FORMARG(count)};
    return form->run(FORMARGLIST{run_arguments, 2}) == IDOK ? 1 : 0;
}

int order_names_callback(FORM* form, UINT message, WPARAM wparam, LPARAM) {
    if (message == DM_INITIALISE) {
        ORDERFORM order;
        FORMVARIABLE names;
        int64_t count = 0;
        // A refusal returns before the map gets an entry, so later messages for this form find
        // none and return 0.
        if (!form->args.take_variable(names, 0, "the names") || !form->args.take_int(count, "the count") ||
            count < 0 || names.size < sizeof(const char*) * static_cast<size_t>(count))
            return 3;
        order.names = static_cast<const char**>(names.pointer);
        order.count = static_cast<int>(count);
        open_forms()[form] = order;
        if (SELECTOR* items = items_of(form)) {
            refill(items, order, {});
            show_enabling(form, items);
        }
        return 0;
    }
    const auto found = open_forms().find(form);
    if (found == open_forms().end()) return 0;
    SELECTOR* items = items_of(form);
    if (items == nullptr) return 0;
    switch (message) {
    case DM_LBSELCHANGE:
        show_enabling(form, items);
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        if (HIWORD(wparam) != BN_CLICKED || id < ID_ALL || id > ID_REVERSE) return 0;
        if (id == ID_ALL || id == ID_NONE) {
            items->select_all(id == ID_ALL);
        } else {
            // Indexed by id - ID_TOP, so the order must follow the button ids: ID_DOWN is 164 -
            // 162 = 2, the third entry.
            static const ORDERMOVE moves[] = {ORDERMOVE::TOP,    ORDERMOVE::UP,   ORDERMOVE::DOWN,
                                              ORDERMOVE::BOTTOM, ORDERMOVE::SORT, ORDERMOVE::REVERSE};
            std::vector<int> rows = selection(items);
            order_names_move(found->second.names, found->second.count, rows, moves[id - ID_TOP]);
            refill(items, found->second, rows);
        }
        show_enabling(form, items);
        return 1;
    }
    case DM_TERMINATE:
        open_forms().erase(found);
        return 0;
    default:
        return 0;
    }
}
