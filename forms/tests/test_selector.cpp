// List controls in forms: every shape of bound variable loaded and stored within its size, the
// selected items reordered by keys and by a press on an item's edge, the notifications a form
// callback hears, the selection policies of refilling, and the item under the pointer.
#include <array>
#include <cstring>

#include "forms/selector.h"
#include "forms/tests/formfixture.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

SELECTOR* list_of(FORM& f, const char* name) {
    return dynamic_cast<SELECTOR*>(f.control_by_name(name));
}

// A point of the item, 10 + dx pixels in, at its middle or dy pixels below its top, in screen
// coordinates.
POINT item_point(HWND list, int index, int dy = -1, int dx = 0) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 10 + dx, dy < 0 ? (r.top + r.bottom) / 2 : r.top + dy};
    ClientToScreen(list, &p);
    return p;
}

void click_list_item(HWND list, int index) {
    platform_test::inject_click(item_point(list, index));
}

std::vector<int> selected(HWND list) {
    std::vector<int> v;
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    const bool single = !(GetWindowLong(list, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
    for (int i = 0; i < n; ++i)
        if (single ? SendMessage(list, LB_GETCURSEL, 0, 0) == i : SendMessage(list, LB_GETSEL, i, 0) > 0)
            v.push_back(i);
    return v;
}

std::vector<std::string> items(SELECTOR* s) {
    std::vector<std::string> v;
    for (int i = 0; i < s->count(); ++i)
        v.push_back(s->item_text(i));
    return v;
}

// Forty item texts: "item 0" ... "item 39".
struct NAMES {
    std::array<std::string, 40> texts;
    const char* names[40];
    NAMES() {
        for (size_t i = 0; i < texts.size(); ++i) {
            texts[i] = "item " + std::to_string(i);
            names[i] = texts[i].c_str();
        }
    }
};

class ListTest : public FormTest {
protected:
    NAMES n_;
};

} // namespace

TEST_F(ListTest, BoundListsLoadAndStoreEveryShapeWithinTheVariable) {
    struct CASE {
        const char* form;
        const char* what;
        std::vector<int32_t> before; // the variable (its size)
        std::vector<int> shown;
        std::function<void(HWND)> change;
        std::vector<int32_t> after;
        const char* error = nullptr;
    };
    auto click = [](int index) { return [index](HWND list) { click_list_item(list, index); }; };
    const CASE cases[] = {
        {"TF_LB_SINGLE", "the index", {1}, {1}, click(3), {3}},
        {"TF_LB_SINGLE", "an index past the end", {9}, {}, click(0), {0}},
        {"TF_LB_I", "indexes", {0, 2, -1, 99}, {0, 2}, click(4), {0, 2, 4, -1}},
        {"TF_LB_I",
         "indexes beyond the array's room",
         {1, -1},
         {1},
         click(3),
         {1, -1},
         "the first 1 are stored"},
        {"TF_LB_I", "indexes without their -1", {4, 1}, {1, 4}, click(1), {4, -1}},
        {"TF_LB_B", "flags", {1, 0, 0, 1, 0}, {0, 3}, click(1), {1, 1, 0, 1, 0}},
        {"TF_LB_B", "flags for some items", {0, 1, 0}, {1}, click(4), {0, 1, 0}},
        {"TF_LB_D",
         "a mask of 40 items",
         {int32_t(0x80000001u)},
         {0, 31},
         [](HWND list) { SendMessage(list, LB_SETSEL, TRUE, 35); },
         {int32_t(0x80000001u)}},
    };
    for (const CASE& c : cases) {
        recorded().errors.clear();
        int32_t words[8];
        for (int32_t& w : words)
            w = 0x5A5A5A5A;
        std::memcpy(words, c.before.data(), c.before.size() * sizeof(int32_t));
        FORMARG variable = form_buffer(words, c.before.size() * sizeof(int32_t));
        int32_t forty = 40;
        FORMOPENED opened =
            std::strcmp(c.form, "TF_LB_D") == 0   ? form_open(c.form, variable, n_.names, &forty)
            : std::strcmp(c.form, "TF_LB_B") == 0 ? form_open(c.form, 'B', variable, n_.names, 5)
                                                  : form_open(c.form, variable, n_.names, 5);
        ASSERT_NE(opened.form->hwnd, nullptr) << c.what << recorded().errors;
        HWND list = GetDlgItem(opened.form->hwnd, 300);
        EXPECT_EQ(selected(list), c.shown) << c.what;
        drive([&](FORM&) {
            c.change(list);
            key(VK_RETURN);
        });
        EXPECT_EQ(opened.form->run(FORMARGLIST{}), IDOK) << c.what;
        EXPECT_EQ(std::vector<int32_t>(words, words + c.after.size()), c.after) << c.what;
        for (size_t i = c.before.size(); i < 8; ++i)
            ASSERT_EQ(words[i], 0x5A5A5A5A) << c.what << ": word " << i << " beyond the variable was written";
        if (c.error != nullptr) {
            EXPECT_NE(recorded().errors.find(c.error), std::string::npos) << recorded().errors;
        } else {
            EXPECT_EQ(recorded().errors, "") << c.what;
        }
    }
}

TEST_F(ListTest, APairListShowsItsFlagsAndStoresThemBackOnOk) {
    for (int end : {IDOK, IDCANCEL}) {
        int32_t top = 1, inner = 0, bottom = 1;
        FORMOPENED opened = form_open("TF_LB_P", "Top", &top, "Inner", &inner, "Bottom", &bottom);
        ASSERT_NE(opened.form->hwnd, nullptr) << recorded().errors;
        SELECTOR* s = list_of(*opened.form, "PICK");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(items(s), (std::vector<std::string>{"Top", "Inner", "Bottom"}));
        EXPECT_EQ(selected(s->hwnd), (std::vector<int>{0, 2}));
        EXPECT_EQ(s->text(-1), std::string("Layers")) << "the text after the pairs";
        drive([&](FORM&) {
            click_list_item(s->hwnd, 1);
            click_list_item(s->hwnd, 2);
            key(end == IDOK ? VK_RETURN : VK_ESCAPE);
        });
        EXPECT_EQ(opened.form->run(FORMARGLIST{}), end);
        EXPECT_EQ(std::vector<int32_t>({top, inner, bottom}),
                  end == IDOK ? std::vector<int32_t>({1, 1, 0}) : std::vector<int32_t>({1, 0, 1}));
    }
}

TEST_F(ListTest, CtrlKeysAndEdgePressesMoveTheSelectedItems) {
    struct CASE {
        std::vector<int> chosen;
        std::function<void(HWND)> act;
        const char* order;
        std::vector<int> after;
    };
    auto ctrl = [](int letter) { return [letter](HWND) { key(letter, true); }; };
    const CASE cases[] = {
        {{1}, ctrl('T'), "bacde", {0}},
        {{0}, ctrl('U'), "abcde", {0}},
        {{2, 3}, ctrl('U'), "acdbe", {1, 2}},
        {{0, 2}, ctrl('U'), "acbde", {0, 1}},
        {{3, 4}, ctrl('D'), "abcde", {3, 4}},
        {{0, 2}, ctrl('D'), "badce", {1, 3}},
        {{1}, [](HWND) { key('U'); }, "abcde", {1}}, // without Ctrl nothing moves
        // A press within two pixels of an item's top edge puts them before it, of its bottom
        // edge after it.
        {{0, 1}, [](HWND l) { platform_test::inject_click(item_point(l, 4, 1)); }, "cdabe", {2, 3}},
        {{4},
         [](HWND l) {
             RECT r{};
             SendMessage(l, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
             platform_test::inject_click(item_point(l, 0, r.bottom - r.top - 1));
         },
         "aebcd",
         {1}},
    };
    const char* letters[] = {"a", "b", "c", "d", "e"};
    for (const CASE& c : cases) {
        int32_t chosen[6] = {-1};
        FORMOPENED opened = form_open("TF_LB_MOVE", chosen, letters, 5);
        SELECTOR* s = list_of(*opened.form, "ORDER");
        ASSERT_NE(s, nullptr);
        drive([&](FORM&) {
            for (int i : c.chosen)
                SendMessage(s->hwnd, LB_SETSEL, TRUE, i);
            c.act(s->hwnd);
            key(VK_RETURN);
        });
        opened.form->run(FORMARGLIST{});
        std::string order;
        for (const std::string& t : items(s))
            order += t;
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(selected(s->hwnd), c.after) << c.order << ": the moved items stay selected";
        std::vector<int> stored;
        for (int32_t i : chosen) {
            if (i == -1) break;
            stored.push_back(i);
        }
        EXPECT_EQ(stored, c.after) << c.order << ": a D list stores the new places";
    }
}

TEST_F(ListTest, TheFormHearsSelectionsClicksKeysAndDoubleClicks) {
    register_form_callback("TF_LB_NOTIFY", RECORDINGCALLBACK::callback);
    int32_t index = -1;
    FORMOPENED opened = form_open("TF_LB_NOTIFY", &index, n_.names, 5);
    ASSERT_NE(opened.form->hwnd, nullptr);
    HWND list = GetDlgItem(opened.form->hwnd, 300);
    RECORDINGCALLBACK::answer() = [&](FORM* f, UINT message, WPARAM wparam, LPARAM) {
        if (message != WM_TIMER || wparam != 1) return 0;
        KillTimer(f->hwnd, 1);
        SendMessage(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 5));
        SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
        return 1;
    };
    drive([&](FORM& f) {
        click_list_item(list, 1);
        platform_test::inject_click(item_point(list, 1, -1, 30)); // the same item again, no double click
        key(VK_DOWN);
        key(VK_END);
        key(VK_END); // already there
        SetTimer(f.hwnd, 1, 0, nullptr);
    });
    EXPECT_EQ(opened.form->run(FORMARGLIST{}), 300) << "the double click ended the form with the list's id";
    EXPECT_EQ(index, 0) << "D stores at every change: the double click chose the first item";
    std::vector<std::pair<UINT, LPARAM>> seen;
    for (const HEARD& h : RECORDINGCALLBACK::heard())
        if (h.message >= DM_LBSELCHANGE && h.message <= DM_LBCANCELMODE) {
            seen.emplace_back(h.message, h.lparam);
            EXPECT_EQ(h.wparam, 300u);
        }
    const std::vector<std::pair<UINT, LPARAM>> expected = {
        {DM_LBFOCUS, reinterpret_cast<LPARAM>(list)},
        {DM_LBSELCHANGE, MAKELPARAM(1, -1)}, // old << 16 | new
        {DM_LBSAMECLICK, WM_LBUTTONUP},
        {DM_LBSELCHANGE, MAKELPARAM(2, 1)},
        {DM_LBSELCHANGE, MAKELPARAM(4, 2)},
        {DM_LBSAMEKEY, VK_END},
        {DM_LBDBLCLK, MAKELPARAM(10, 5) - 0x10000},
        {DM_LBSELCHANGE, MAKELPARAM(0, 4)},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(ListTest, UnboundListsTakeTheirInitialSelectionAndWindowText) {
    const char packed[] = "north\0south\0east\0\0ignored";
    const int32_t three = 3;
    FORMOPENED opened = form_open("TF_LB_UNBOUND", 2, n_.names, 4, n_.names, form_items(&three, sizeof three),
                                  form_items(packed, sizeof packed), -1);
    ASSERT_NE(opened.form->hwnd, nullptr) << recorded().errors;
    FORM& f = *opened.form;
    EXPECT_EQ(items(list_of(f, "INIT")).size(), 4u);
    EXPECT_EQ(list_of(f, "INIT")->current(), 2) << "the index from the arguments";
    EXPECT_EQ(list_of(f, "INIT")->text(-1), std::string("Choose one"));
    EXPECT_EQ(selected(list_of(f, "ALL")->hwnd), (std::vector<int>{0, 1, 2})) << "nonzero selects every item";
    EXPECT_EQ(items(list_of(f, "PACKED")), (std::vector<std::string>{"north", "south", "east"}))
        << "a negative count reads packed texts up to the empty one";
    EXPECT_EQ(list_of(f, "PACKED")->current(), -1);
    EXPECT_EQ(recorded().errors, "");
}

TEST_F(ListTest, SetItemsSelectsByItsPolicyOnASingleSelectionList) {
    struct CASE {
        std::vector<const char*> items;
        int policy;
        int current;
    };
    const CASE cases[] = {
        {{"green", "blue"}, LIST_SELECT_NONE, -1},
        {{"blue", "green"}, LIST_SELECT_OLD_TEXT, 1},
        {{"cyan"}, LIST_SELECT_OLD_TEXT, -1},
        {{"cyan", "green"}, LIST_SELECT_OLD_OR_FIRST, 1},
        {{"cyan", "magenta"}, LIST_SELECT_OLD_OR_FIRST, 0},
        {{"a", "b", "c"}, LIST_SELECT_OLD_OR_INDEX, 1},
        {{"a"}, LIST_SELECT_OLD_OR_INDEX, 0},
        {{}, LIST_SELECT_OLD_OR_INDEX, -1},
        {{"x", "y"}, 1, 1},
        {{"x", "y"}, 2, -1},
    };
    FORMOPENED parent =
        form_open("TF_LB_UNBOUND", 0, n_.names, 0, n_.names, form_items(&cases, 4), nullptr, 0);
    ASSERT_NE(parent.form->hwnd, nullptr);
    for (const CASE& c : cases) {
        SELECTOR list(parent.form->hwnd, 400, 0, LBS_NOTIFY | WS_VISIBLE);
        MoveWindow(list.hwnd, 5, 5, 100, 80, TRUE);
        const char* first[] = {"red", "green", "blue"};
        list.set_items(first, 3, 1);
        int32_t bound = 9;
        list.bind(FORMVARIABLE{&bound, sizeof bound}, 'I');
        EXPECT_EQ(list.current(), 9 < 3 ? 9 : -1) << "binding loads: 9 is past the end";
        list.select(1);
        EXPECT_EQ(bound, 1) << "selecting stores at once";
        list.set_items(c.items.data(), static_cast<int32_t>(c.items.size()), c.policy);
        EXPECT_EQ(list.current(), c.current) << c.policy << " " << c.items.size();
        EXPECT_EQ(bound, c.current) << "stored after the refill";
    }
    SELECTOR multi(parent.form->hwnd, 401, 0, LBS_MULTIPLESEL | WS_VISIBLE);
    const char* some[] = {"red", "green"};
    multi.set_items(some, 2, 0);
    EXPECT_EQ(multi.selected_count(), 0) << "a multiple-selection list is left without selection";
}

TEST_F(ListTest, ItemsAreReplacedDeletedAndMovedWithTheirDataAndSelection) {
    FORMOPENED parent =
        form_open("TF_LB_UNBOUND", 0, n_.names, 0, n_.names, form_items(n_.names, 8), nullptr, 0);
    for (DWORD style : {DWORD(0), DWORD(LBS_MULTIPLESEL)}) {
        SELECTOR list(parent.form->hwnd, 400, 0, style | WS_VISIBLE);
        MoveWindow(list.hwnd, 5, 5, 100, 80, TRUE);
        for (int i = 0; i < 4; ++i)
            list.add(n_.names[i], 100 + i, 0);
        list.select(3);
        list.replace_item(3, "last");
        EXPECT_STREQ(list.item_text(3), "last");
        EXPECT_EQ(SendMessage(list.hwnd, LB_GETITEMDATA, 3, 0), 103) << "the data stays";
        EXPECT_EQ(selected(list.hwnd), (std::vector<int>{3})) << "and the selection";
        EXPECT_EQ(list.move_item(0, 2), 1) << "moving down lands before the target: one less";
        EXPECT_EQ(items(&list), (std::vector<std::string>{"item 1", "item 0", "item 2", "last"}));
        EXPECT_EQ(SendMessage(list.hwnd, LB_GETITEMDATA, 1, 0), 100);
        EXPECT_EQ(list.move_item(3, 0), 0);
        EXPECT_EQ(selected(list.hwnd), (std::vector<int>{0})) << "the moved item keeps its selection";
        // The selected last item deleted with the select-next flag: the first becomes selected.
        list.move_item(0, 4);
        ASSERT_EQ(selected(list.hwnd), (std::vector<int>{3}));
        list.delete_selected(1);
        EXPECT_EQ(items(&list), (std::vector<std::string>{"item 1", "item 0", "item 2"}));
        EXPECT_EQ(selected(list.hwnd), (std::vector<int>{0}));
        list.delete_selected(0);
        EXPECT_EQ(list.count(), 2);
        EXPECT_EQ(list.selected_count(), 0);
    }
}

TEST_F(ListTest, MultipleSelectionOperationsRefuseASingleSelectionList) {
    FORMOPENED parent =
        form_open("TF_LB_UNBOUND", 0, n_.names, 0, n_.names, form_items(n_.names, 8), nullptr, 0);
    SELECTOR single(parent.form->hwnd, 400, 0, WS_VISIBLE);
    SELECTOR multi(parent.form->hwnd, 401, 0, LBS_MULTIPLESEL | WS_VISIBLE);
    for (SELECTOR* l : {&single, &multi})
        for (int i = 0; i < 5; ++i)
            l->add(n_.names[i], 0, 0);
    single.select(2);
    const int32_t indexes[] = {0, 4, -1};
    const int32_t flags[] = {1, 1, 0, 0, 1};
    int32_t out[5] = {7, 7, 7, 7, 7};
    struct CASE {
        const char* what;
        std::function<int(SELECTOR&)> op;
        std::vector<int> multi_after;
    };
    const CASE cases[] = {
        {"select_indexes", [&](SELECTOR& l) { return l.select_indexes(indexes, 3); }, {0, 4}},
        {"select_flags", [&](SELECTOR& l) { return l.select_flags(flags, 5); }, {0, 1, 4}},
        {"select_mask", [](SELECTOR& l) { return l.select_mask(0x6); }, {1, 2}},
        {"select_all", [](SELECTOR& l) { return l.select_all(1); }, {0, 1, 2, 3, 4}},
        {"selected_items", [&](SELECTOR& l) { return l.selected_items(out, 5); }, {0, 1, 2, 3, 4}},
        {"selected_flags", [&](SELECTOR& l) { return l.selected_flags(out, 5); }, {0, 1, 2, 3, 4}},
        {"selected_mask", [](SELECTOR& l) { return static_cast<int>(l.selected_mask()); }, {0, 1, 2, 3, 4}},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(c.op(single), 0) << c.what;
        EXPECT_EQ(selected(single.hwnd), (std::vector<int>{2})) << c.what << " changed nothing";
        EXPECT_NE(c.op(multi), 0) << c.what;
        EXPECT_EQ(selected(multi.hwnd), c.multi_after) << c.what;
    }
    EXPECT_EQ(std::vector<int32_t>(out, out + 5), (std::vector<int32_t>{1, 1, 1, 1, 1}));
    EXPECT_EQ(multi.selected_count(), 5);
    EXPECT_EQ(multi.select_all(0), 1);
    EXPECT_EQ(multi.selected_count(), 0);
    EXPECT_EQ(single.selected_count(), 1);
    EXPECT_EQ(single.select_all(0), 1) << "a single list can be emptied of its selection";
    EXPECT_EQ(single.selected_count(), 0);
}

TEST_F(ListTest, ThePointerTellsTheItemEdgeAndTheTooltipRecord) {
    const char* letters[] = {"alpha", "beta", "gamma"};
    int32_t chosen[4] = {-1};
    FORMOPENED opened = form_open("TF_LB_MOVE", chosen, letters, 3);
    FORM& f = *opened.form;
    ASSERT_TRUE(f.show(SHOW_MODELESS, FORMARGLIST{}));
    SELECTOR* s = list_of(f, "ORDER");
    RECT r{};
    SendMessage(s->hwnd, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    const int h = r.bottom - r.top;
    struct CASE {
        POINT at;
        int edge, index;
    };
    const CASE cases[] = {
        {item_point(s->hwnd, 1, 0), EDGE_TOP, 1},
        {item_point(s->hwnd, 1, 1), EDGE_TOP, 1},
        {item_point(s->hwnd, 1, 2), EDGE_INSIDE, 1},
        {item_point(s->hwnd, 1, h - 3), EDGE_INSIDE, 1},
        {item_point(s->hwnd, 1, h - 1), EDGE_BOTTOM, 1},
        {item_point(s->hwnd, 2, 3 * h), EDGE_NO_ITEM, -1}, // below the last item
    };
    for (const CASE& c : cases) {
        platform_test::inject_mouse(WM_MOUSEMOVE, c.at);
        platform_test::pump_messages();
        int index = -9;
        EXPECT_EQ(s->hit_edge(index), c.edge) << c.at.y;
        EXPECT_EQ(index, c.index) << c.at.y;
        LISTITEMTIP tip;
        const LRESULT filled = SendMessage(s->hwnd, LIST_ITEM_TIP, 0, reinterpret_cast<LPARAM>(&tip));
        EXPECT_EQ(filled, c.index >= 0 ? 1 : 0);
        if (c.index < 0) continue;
        EXPECT_EQ(tip.text, letters[c.index]);
        EXPECT_EQ(tip.command, -1);
        EXPECT_EQ(tip.parameter, 0);
        RECT screen = r;
        MapWindowPoints(s->hwnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
        EXPECT_EQ(tip.item.top, screen.top) << "the item's rectangle on the screen";
        EXPECT_EQ(tip.item.left, screen.left);
        EXPECT_EQ(tip.item.bottom, screen.bottom);
    }
    // Over an edge the pointer shows the drop cursor of the resources.
    platform_test::inject_mouse(WM_MOUSEMOVE, item_point(s->hwnd, 1, 0));
    platform_test::pump_messages();
    SendMessage(s->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(s->hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    HCURSOR drop = LoadCursor(strtable_module(), "LBXDROP");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(GetCursor(), drop);
    f.close();
}

TEST_F(ListTest, ACheckListChecksWhatIsSelected) {
    int32_t layers[4] = {1, 0, 1, 0};
    FORMOPENED opened = form_open("TF_CHECKSEL", layers, n_.names, 4, n_.names, 3);
    ASSERT_NE(opened.form->hwnd, nullptr) << recorded().errors;
    auto* checks = dynamic_cast<CHECKSEL*>(opened.form->control_by_name("LAYERS"));
    auto* plain = dynamic_cast<CHECKSEL*>(opened.form->control_by_name("PLAIN"));
    ASSERT_NE(checks, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_GE(SendMessage(checks->hwnd, LB_GETITEMHEIGHT, 0, 0), 12);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetProp(checks->hwnd, "XJ3DCTL")), 1u) << "on the face background";
    EXPECT_EQ(GetProp(plain->hwnd, "XJ3DCTL"), nullptr) << "flag 1: on its own background";
    EXPECT_EQ(selected(checks->hwnd), (std::vector<int>{0, 2}));
    drive([&](FORM& f) {
        platform_test::pump_messages();
        EXPECT_TRUE(platform_test::save_window_image(f.hwnd, forms_artifact("check_list.png")));
        click_list_item(checks->hwnd, 1);
        click_list_item(checks->hwnd, 2);
        key(VK_RETURN);
    });
    opened.form->run(FORMARGLIST{});
    EXPECT_EQ(std::vector<int32_t>(layers, layers + 4), (std::vector<int32_t>{1, 1, 0, 0}));
}
