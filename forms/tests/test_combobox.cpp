// Combo controls in forms: bound values of every kind loaded and stored back within the
// variable's size, the "(None)" entry, item sources from the text and the arguments, the
// selection policies of set_items, and the notifications a form callback hears.
#include <cstring>

#include "core/stringlist.h"
#include "forms/combobox.h"
#include "forms/tests/formfixture.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {

// Null when the named control is not a combo; several tests assert on that before using it.
COMBOBOX* combo_of(FORM& f, const char* name) {
    return dynamic_cast<COMBOBOX*>(f.control_by_name(name));
}

class ComboTest : public FormTest {};

} // namespace

// Each case copies the variable's bytes into a larger guarded buffer, runs the form with one
// change and Return, then compares the bytes. The guard shows whether a store went past the size
// the form was given.
TEST_F(ComboTest, BoundCombosLoadAndStoreEachValueKindWithinTheVariable) {
    struct CASE {
        const char* form;
        std::vector<uint8_t> before; // the variable's bytes (its size)
        const char* shown;
        std::function<void(HWND combo)> change;
        std::vector<uint8_t> after;
    };
    auto down = [](HWND) { key(VK_DOWN); };
    // Returns a handler that sets the edit text directly, as opposed to choosing an item. It keeps
    // just the pointer, which is enough for the string literals used here.
    auto typed = [](const char* text) { return [text](HWND combo) { SetWindowText(combo, text); }; };
    // Expected bytes are little-endian: index 1 plus one Down gives 2, 0, 0, 0, while the TF_CB_B
    // variable is a single byte. Text that is no number leaves 20 in place. "Helvetica" in a
    // six-byte variable becomes "Helve" and a zero.
    const CASE cases[] = {
        {"TF_CB_I", {1, 0, 0, 0}, "green", down, {2, 0, 0, 0}},
        {"TF_CB_B", {0}, "red", down, {1}},
        {"TF_CB_V", {20, 0, 0, 0}, "20", typed("35"), {35, 0, 0, 0}},
        {"TF_CB_V", {20, 0, 0, 0}, "20", typed("not a number"), {20, 0, 0, 0}},
        {"TF_CB_T",
         {'T', 'i', 'm', 'e', 's', 0, 0, 0},
         "Times",
         typed("Courier"),
         {'C', 'o', 'u', 'r', 'i', 'e', 'r', 0}},
        // The text is cut to the buffer; nothing past its end is written.
        {"TF_CB_T", {'T', 'i', 'm', 'e', 's', 0}, "Times", typed("Helvetica"), {'H', 'e', 'l', 'v', 'e', 0}},
        {"TF_CB_S", {0x32}, "Fwd Diag.", down, {0x42}},
        {"TF_CB_S", {0x01}, "None", down, {0x00}},
        {"TF_CB_PEN", {PS_DOT}, "Dotted", down, {PS_DASHDOT}},
    };
    for (const CASE& c : cases) {
        uint8_t bytes[16];
        // A fill value that none of the cases stores, so a changed byte beyond the variable can be
        // recognised.
        std::memset(bytes, 0xEE, sizeof bytes);
        std::memcpy(bytes, c.before.data(), c.before.size());
        // form_buffer hands over the size with the address; that size is what limits the store.
        FORMOPENED opened = form_open(c.form, form_buffer(bytes, c.before.size()));
        ASSERT_NE(opened.form, nullptr);
        ASSERT_NE(opened.form->hwnd, nullptr) << c.form << recorded().errors;
        // Queued before run(), which returns only when the form has ended.
        drive([&](FORM& f) {
            HWND combo = GetDlgItem(f.hwnd, 300);
            EXPECT_EQ(text_of(combo), c.shown) << c.form;
            c.change(combo);
            key(VK_RETURN);
        });
        EXPECT_EQ(opened.form->run(FORMARGLIST{}), IDOK) << c.form;
        // In every case the variable has the same size before and after, so this compares the
        // whole of it.
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + c.after.size()), c.after) << c.form << " " << c.shown;
        // For a six-byte variable this looks at bytes 6 to 15.
        for (size_t i = c.before.size(); i < sizeof bytes; ++i)
            ASSERT_EQ(bytes[i], 0xEE) << c.form << ": byte " << i << " beyond the variable was written";
    }
    // The text that is no number is dropped without an error being recorded, as this holds for all
    // the cases together.
    EXPECT_EQ(recorded().errors, "");
}

// The form still opens when an argument does not fit. The control reports the mismatch, starts
// without a selection, and choosing an item then writes to nothing.
TEST_F(ComboTest, AVariableOfTheWrongKindOrSizeBindsNothing) {
    uint8_t byte = 1;
    // Being const is what makes this argument read-only; its size of four bytes would fit.
    const int32_t fixed[1] = {1};
    struct CASE {
        FORMARG given;
        const char* error;
    };
    const CASE cases[] = {
        {FORMARG(&byte), "argument 1 is a pointer, of 1 bytes, where PICK expects a pointer to 4 bytes"},
        {FORMARG(fixed), "argument 1 is a pointer, read-only, where PICK expects a pointer to 4 bytes"},
        {FORMARG(1), "argument 1 is an integer, where PICK expects a pointer to 4 bytes"},
    };
    for (const CASE& c : cases) {
        recorded().errors.clear();
        FORMOPENED opened = form_open_list("TF_CB_I", FORMARGLIST{&c.given, 1});
        ASSERT_NE(opened.form->hwnd, nullptr);
        EXPECT_NE(recorded().errors.find(c.error), std::string::npos) << recorded().errors;
        COMBOBOX* combo = combo_of(*opened.form, "PICK");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->current(), -1);
        // Down selects an item and Return ends the form, the two moments at which a bound combo
        // might store.
        drive([](FORM&) {
            key(VK_DOWN);
            key(VK_RETURN);
        });
        opened.form->run(FORMARGLIST{});
    }
    EXPECT_EQ(byte, 1);
    EXPECT_EQ(fixed[0], 1);
}

namespace {

// The arguments of TF_COMBOS: the bound index of NONE, then the items and values of the others.
struct COMBOSARGS {
    int32_t none_index = 1;
    const char* names[3] = {"one", "two", "three"};
    const char* counted[3] = {"alpha", "beta", "gamma"};
    // One less than the array holds, and passed by address: "gamma" must not appear among the
    // items.
    int32_t counted_n = 2;
    // Fixed records of eight bytes, hence the trailing arguments 3 (records) and 8 (bytes in
    // each).
    char records[3][8] = {"10", "20", "30"};
};

} // namespace

TEST_F(ComboTest, TheNoneEntryIsNotCountedAndStandsForMinusOne) {
    COMBOSARGS a;
    FORMOPENED opened = form_open("TF_COMBOS", &a.none_index, 1, a.names, 3, "beta", a.counted, &a.counted_n,
                                  form_items(a.records, sizeof a.records), 3, 8);
    ASSERT_NE(opened.form->hwnd, nullptr) << recorded().errors;
    COMBOBOX* c = combo_of(*opened.form, "NONE");
    ASSERT_NE(c, nullptr);
    // Indexes and counts leave "(None)" out, while the window's own include it. Item 1 is
    // therefore at window position 2, and -1 is at position 0.
    EXPECT_EQ(c->count(), 3);
    EXPECT_EQ(c->current(), 1);
    EXPECT_STREQ(c->current_text(), "green");
    EXPECT_EQ(SendMessage(c->hwnd, CB_GETCOUNT, 0, 0), 4) << "the window holds (None) first";
    // select returns 1 on success and 0 on failure, not an index.
    EXPECT_EQ(c->select(-1), 1);
    EXPECT_EQ(a.none_index, -1) << "a D combo stores at every selection";
    EXPECT_EQ(SendMessage(c->hwnd, CB_GETCURSEL, 0, 0), 0) << "-1 selects (None)";
    EXPECT_STREQ(c->window_text(), "") << "(None) reads as an empty text";
    // The valid indexes are -1 to 2; 3 is the first one too large.
    EXPECT_EQ(c->select(3), 0) << "past the end";
    EXPECT_EQ(c->select(-2), 0);
    EXPECT_EQ(a.none_index, -1) << "a failed selection leaves the variable";
    EXPECT_EQ(c->select(2), 1);
    EXPECT_EQ(a.none_index, 2);
    EXPECT_EQ(c->find_text("(None)", 1), -1);
    EXPECT_EQ(c->find_text("GREEN", 1), 1);
    // The second argument decides about case: 1 lets "GREEN" find "green", 0 asks for the exact
    // letters.
    EXPECT_EQ(c->find_text("GREEN", 0), -1);
    // This returns 0 like a failed select, but unlike it does change the selection: the variable
    // goes from 2 to -1.
    EXPECT_EQ(c->select_text("purple"), 0);
    EXPECT_EQ(a.none_index, -1) << "an unknown text selects (None)";
    EXPECT_EQ(c->select_text("Blue"), 1);
    EXPECT_EQ(a.none_index, 2);
}

TEST_F(ComboTest, ItemsAndInitialValuesComeFromTheTextAndTheArguments) {
    COMBOSARGS a;
    // After the bound index come the start index and array of ARRAY with its count, the start text
    // and array of COUNTED with the address of its count, and the records of PACKED with their
    // number and size.
    FORMOPENED opened = form_open("TF_COMBOS", &a.none_index, 1, a.names, 3, "beta", a.counted, &a.counted_n,
                                  form_items(a.records, sizeof a.records), 3, 8);
    ASSERT_NE(opened.form->hwnd, nullptr);
    FORM& f = *opened.form;
    // Reads the items back through the control, so what is compared is what the combo holds and
    // not the arguments.
    auto items = [](COMBOBOX* c) {
        std::vector<std::string> v;
        for (int i = 0; i < c->count(); ++i)
            v.push_back(c->item_text(i));
        return v;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(items(combo_of(f, "ESCAPED")), (V{"a,b", "c\\d"})) << "a backslash takes the next character";
    EXPECT_EQ(items(combo_of(f, "ARRAY")), (V{"one", "two", "three"}));
    EXPECT_EQ(combo_of(f, "ARRAY")->current(), 1) << "the index from the arguments";
    EXPECT_EQ(items(combo_of(f, "COUNTED")), (V{"alpha", "beta"})) << "as many as the count says";
    EXPECT_STREQ(combo_of(f, "COUNTED")->current_text(), "beta");
    EXPECT_EQ(items(combo_of(f, "PACKED")), (V{"10", "20", "30"}));
    EXPECT_STREQ(combo_of(f, "PACKED")->current_text(), "20") << "the number written in the text";
    // -1 and a visible text go together here: the text stands in the edit without being an item.
    EXPECT_EQ(combo_of(f, "TYPED")->current(), -1);
    EXPECT_STREQ(combo_of(f, "TYPED")->window_text(), "Magenta")
        << "a text that is no item stands in the edit";
    EXPECT_NE(recorded().errors.find("Invalid Combobox Flag: 'Z'."), std::string::npos) << recorded().errors;
    EXPECT_EQ(items(combo_of(f, "BADFLAG")), (V{"x"})) << "the unknown flag is skipped";
}

TEST_F(ComboTest, ItemArraysAreReadOnlyAsFarAsTheyReach) {
    COMBOSARGS a;
    // The array type is lost in this pointer, and with it the number of texts. A count of 3 is
    // therefore cut to 1, where the array itself would allow 3.
    const char** bare = a.names; // a pointer to the first text only: it carries one text's size
    struct CASE {
        FORMARG array;
        int count;
        std::vector<std::string> items;
        const char* error;
    };
    // A count that is too large is cut and reported; a negative one gives an empty list. A null
    // error means that the case does not check the error text.
    const CASE cases[] = {
        {FORMARG(a.names),
         5,
         {"one", "two", "three"},
         "the array of items holds 3 texts, but its count is 5"},
        {FORMARG(bare), 3, {"one"}, "the array of items holds 1 texts, but its count is 3"},
        {FORMARG(a.names), -1, {}, nullptr},
    };
    for (const CASE& c : cases) {
        recorded().errors.clear();
        FORMOPENED opened = form_open("TF_COMBOS", &a.none_index, 0, c.array, c.count, "beta", a.counted,
                                      &a.counted_n, form_items(a.records, sizeof a.records), 3, 8);
        COMBOBOX* array = combo_of(*opened.form, "ARRAY");
        ASSERT_NE(array, nullptr);
        std::vector<std::string> v;
        for (int i = 0; i < array->count(); ++i)
            v.push_back(array->item_text(i));
        EXPECT_EQ(v, c.items) << c.count;
        if (c.error != nullptr) {
            EXPECT_NE(recorded().errors.find(c.error), std::string::npos) << recorded().errors;
        }
    }
    // Packed records stop at the array's end and cut a text at its record's end.
    char run[2][4] = {{'a', 'b', 'c', 'd'}, {'e', 'f', 0, 0}};
    // Nine records of four bytes are announced, but the array has eight bytes, so two are read.
    FORMOPENED opened = form_open("TF_COMBOS", &a.none_index, 0, a.names, 3, "beta", a.counted, &a.counted_n,
                                  form_items(run, sizeof run), 9, 4);
    COMBOBOX* packed = combo_of(*opened.form, "PACKED");
    ASSERT_EQ(packed->count(), 2) << recorded().errors;
    EXPECT_STREQ(packed->item_text(0), "abcd");
    EXPECT_STREQ(packed->item_text(1), "ef");
}

TEST(ItemList, TextsAreSplitAtCommasAndCutTo63Characters) {
    const std::string long_item(70, 'x');
    struct CASE {
        std::string text;
        std::vector<std::string> items;
    };
    // Empty pieces are dropped, so ",,a,,b," gives two items. A backslash keeps the comma after it
    // in the item, and one at the very end stands for itself. The 70-character item is cut to 63
    // without disturbing the one after it.
    const CASE cases[] = {
        {"red,green,blue", {"red", "green", "blue"}},
        {"a\\,b", {"a,b"}},
        {",,a,,b,", {"a", "b"}},
        {"tail\\", {"tail\\"}},
        {long_item + ",y", {std::string(63, 'x'), "y"}},
        {"", {}},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(split_item_list(c.text.c_str()), c.items) << c.text;
}

// Every case starts from red, green, blue with green selected, replaces the items under one
// policy, and compares the selection, the visible text and the bound variable.
TEST_F(ComboTest, SetItemsSelectsByItsPolicy) {
    struct CASE {
        const char* what;
        DWORD style;
        bool none;
        std::vector<const char*> items;
        // Either one of the COMBO_ constants or a plain item index such as 1.
        int policy;
        int current;
        const char* shown;
    };
    // With the old text "green", the items blue, green give index 1, and a list without it gives
    // -1 or, under COMBO_SELECT_OLD_OR_FIRST, 0. Keeping the old index 1 gives "b" among three
    // items and -1 when there is just one. An index past the end, 5 of one item, selects nothing.
    const CASE cases[] = {
        {"nothing", CBS_DROPDOWNLIST, false, {"blue", "green"}, COMBO_SELECT_NONE, -1, ""},
        {"(None)", CBS_DROPDOWNLIST, true, {"blue", "green"}, COMBO_SELECT_NONE, -1, ""},
        {"the old text", CBS_DROPDOWNLIST, false, {"blue", "green"}, COMBO_SELECT_OLD_TEXT, 1, "green"},
        {"the old text, gone", CBS_DROPDOWNLIST, false, {"cyan"}, COMBO_SELECT_OLD_TEXT, -1, ""},
        {"the old text (-6)", CBS_DROPDOWNLIST, false, {"green"}, COMBO_SELECT_OLD_TEXT_TOO, 0, "green"},
        {"the old text or the first",
         CBS_DROPDOWNLIST,
         false,
         {"cyan", "magenta"},
         COMBO_SELECT_OLD_OR_FIRST,
         0,
         "cyan"},
        {"the old text or the first, of none",
         CBS_DROPDOWNLIST,
         false,
         {},
         COMBO_SELECT_OLD_OR_FIRST,
         -1,
         ""},
        {"the old index", CBS_DROPDOWNLIST, false, {"a", "b", "c"}, COMBO_KEEP_SELECTION, 1, "b"},
        {"the old index, gone", CBS_DROPDOWNLIST, false, {"a"}, COMBO_KEEP_SELECTION, -1, ""},
        {"the old edit text", CBS_DROPDOWN, false, {"x", "y"}, COMBO_RESTORE_TEXT, -1, "gre"},
        {"item n", CBS_DROPDOWNLIST, false, {"x", "y"}, 1, 1, "y"},
        {"item n, past the end", CBS_DROPDOWNLIST, false, {"x"}, 5, -1, ""},
    };
    // This form only provides a parent window for the combos made below, so it is given an empty
    // buffer.
    FORMOPENED parent = form_open("TF_CB_I", form_buffer(nullptr, 0));
    ASSERT_NE(parent.form->hwnd, nullptr);
    for (const CASE& c : cases) {
        COMBOBOX combo(parent.form->hwnd, 400, 0, c.style | WS_VISIBLE | WS_VSCROLL);
        ASSERT_NE(combo.hwnd, nullptr);
        MoveWindow(combo.hwnd, 5, 5, 120, 100, TRUE);
        if (c.none) combo.add_none_entry();
        const char* first[] = {"red", "green", "blue"};
        combo.set_items(first, 3, 1);
        int32_t bound = 7;
        // The loaded 7 is no index of three items; the variable keeps it and green stays selected.
        // The 7 also makes the later store visible, since no case ends with it.
        combo.bind_variable(&bound);
        EXPECT_EQ(bound, 7) << "binding loads";
        EXPECT_EQ(combo.current(), 1) << c.what;
        if (c.style == CBS_DROPDOWN) {
            SetWindowText(combo.hwnd, "gre");
            // Marks the second character of "gre", so that the position can be compared after the
            // items have been replaced.
            SendMessage(combo.hwnd, CB_SETEDITSEL, 0, MAKELPARAM(1, 2));
        }
        combo.set_items(c.items.data(), static_cast<int32_t>(c.items.size()), c.policy);
        EXPECT_EQ(combo.current(), c.current) << c.what;
        EXPECT_EQ(text_of(combo.hwnd), c.shown) << c.what;
        EXPECT_EQ(combo.count(), static_cast<int>(c.items.size())) << c.what;
        // The store also happens when the new selection is -1, so the variable does not keep an
        // index into the old items.
        EXPECT_EQ(bound, c.current) << c.what << ": a bound combo stores its new selection";
        if (c.style == CBS_DROPDOWN) {
            EXPECT_EQ(SendMessage(combo.hwnd, CB_GETEDITSEL, 0, 0), MAKELPARAM(1, 2))
                << "the edit selection too";
        }
    }
}

TEST_F(ComboTest, NameListsAndPackedRecordsFillTheSameWay) {
    FORMOPENED parent = form_open("TF_CB_I", form_buffer(nullptr, 0));
    COMBOBOX combo(parent.form->hwnd, 400, 0, CBS_DROPDOWNLIST);
    struct RECORD {
        int32_t code;
        char name[8];
    };
    RECORD r1{1, "pads"}, r2{2, "vias"};
    const void* records[] = {&r1, &r2};
    // The array holds pointers to records, and the offset says where the text starts in each, here
    // after the four-byte code. The last argument selects item 0.
    combo.set_items(records, 2, offsetof(RECORD, name), 0);
    EXPECT_STREQ(combo.current_text(), "pads");
    EXPECT_STREQ(combo.item_text(1), "vias");
    STRINGLIST names;
    names.add("R10");
    names.add("R2");
    names.add("C1");
    // Added as R10, R2, C1, the names come back as C1, R2, R10. The numbers count as numbers: a
    // comparison by characters would put R10 before R2.
    combo.fill_from_list(names, 0, COMBO_SELECT_NONE);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_STREQ(combo.item_text(0), "C1");
    EXPECT_STREQ(combo.item_text(2), "R10") << "in the list's own order";
    // Records of six bytes, which "Inner" fills exactly with its terminator. The empty last one
    // marks the end when no count is given.
    const char packed[4][6] = {"Top", "Inner", "Bot", ""};
    // A record size of 6, two records, item 1 selected: "Bot" is left out.
    combo.fill_from_packed(packed, 6, 2, 1);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_STREQ(combo.current_text(), "Inner");
    // A count of -1 reads on to the empty record, which is not added.
    combo.fill_from_packed(packed, 6, -1, 2);
    EXPECT_EQ(combo.count(), 3) << "up to the empty text";
    EXPECT_STREQ(combo.current_text(), "Bot");
    // Returns the index of the new item, which follows the three already there.
    EXPECT_EQ(combo.add_with_data("Extra", 99), 3);
    EXPECT_EQ(combo.item_data(3), 99);
    // An index past the last item gives 0 and not the data of a neighbour.
    EXPECT_EQ(combo.item_data(4), 0);
}

// The double clicks are sent from a timer message, so they happen while the form is running. The
// first meets an invalid width and must not end the form; the second, after the width is
// corrected, must.
TEST_F(ComboTest, TheFormHearsFocusSelectionAndDoubleClicksAndADoubleClickEndsIt) {
    register_form_callback("TF_CB_NOTIFY", RECORDINGCALLBACK::callback);
    int32_t width = 3, index = 0;
    FORMOPENED opened = form_open("TF_CB_NOTIFY", &width, &index);
    ASSERT_NE(opened.form->hwnd, nullptr) << recorded().errors;
    FORM& form = *opened.form;
    HWND combo = GetDlgItem(form.hwnd, 300);
    // A value that no selection gives, so it shows whether the timer part ran at all.
    int32_t index_at_double_click = -5;
    RECORDINGCALLBACK::answer() = [&](FORM* f, UINT message, WPARAM wparam, LPARAM) {
        if (message != WM_TIMER || wparam != 1) return 0;
        // A window timer repeats until it is killed; without this the sequence could start again.
        KillTimer(f->hwnd, 1);
        // Read before the double clicks, which shows that the index was stored on selection and
        // not at the end of the form.
        index_at_double_click = index;
        SetWindowText(GetDlgItem(f->hwnd, 257), "x");
        SendMessage(combo, WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 4));
        EXPECT_EQ(f->state, FORM_RUNNING) << "the invalid width keeps the form";
        SetWindowText(GetDlgItem(f->hwnd, 257), "9");
        SendMessage(combo, WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 4));
        return 1;
    };
    drive([](FORM& f) {
        key(VK_TAB);  // to the combo
        key(VK_DOWN); // green
        SetTimer(f.hwnd, 1, 0, nullptr);
    });
    EXPECT_EQ(form.run(FORMARGLIST{}), 300) << "ended with the combo's id";
    EXPECT_EQ(index_at_double_click, 1) << "stored at the selection change";
    EXPECT_EQ(width, 9);
    // The first double click warned about the width; the second did not.
    EXPECT_EQ(recorded().warnings.size(), 1u);
    std::vector<HEARD> notes;
    // Keeps the combo notifications by their range of message numbers, which leaves out the timer
    // and other messages of the form.
    for (const HEARD& h : RECORDINGCALLBACK::heard())
        if (h.message >= DM_CBSELCHANGE && h.message <= DM_CBSELECTING) notes.push_back(h);
    std::vector<std::pair<UINT, LPARAM>> seen;
    for (const HEARD& h : notes)
        seen.emplace_back(h.message, h.lparam);
    const std::vector<std::pair<UINT, LPARAM>> expected = {
        {DM_CBFOCUS, 1},
        {DM_CBSELECTING, 1},
        {DM_CBSELCHANGE, MAKELPARAM(1, 0)}, // old index in the high word, new in the low
        {DM_CBDBLCLK, MAKELPARAM(3, 4)},
        {DM_CBFOCUS, 0}, // the invalid field took the focus
        {DM_CBFOCUS, 1}, // and the second double click takes it back
        {DM_CBDBLCLK, MAKELPARAM(3, 4)},
    };
    EXPECT_EQ(seen, expected);
    // The id is checked apart from the sequence: each notification carries that of the combo.
    for (const HEARD& h : notes)
        EXPECT_EQ(h.wparam, 300u);
}

TEST_F(ComboTest, KeysAreOfferedToTheFormWhichMaySwallowThem) {
    register_form_callback("TF_CB_NOTIFY", RECORDINGCALLBACK::callback);
    int32_t width = 3, index = 0;
    FORMOPENED opened = form_open("TF_CB_NOTIFY", &width, &index);
    COMBOBOX* c = combo_of(*opened.form, "PICK");
    ASSERT_NE(c, nullptr);
    // Set on the control after opening and before run(), so the first key events are offered too.
    c->flags |= CTL_OFFER_KEYS | CTL_OFFER_CHARS;
    std::vector<std::pair<UINT, WPARAM>> offered;
    RECORDINGCALLBACK::answer() = [&](FORM*, UINT message, WPARAM wparam, LPARAM) {
        if (message == DM_CBKEYDOWN || message == DM_CBKEYUP || message == DM_CBCHAR) {
            offered.emplace_back(message, wparam);
            // The key code is in the high word of wparam. Answering 1 swallows the key, which is
            // done only for the press of Down; its release and the other keys go on.
            return message == DM_CBKEYDOWN && (wparam >> 16) == VK_DOWN ? 1 : 0;
        }
        return 0;
    };
    drive([](FORM&) {
        key(VK_TAB);
        key(VK_DOWN); // swallowed
        key(VK_END);  // taken by the combo
        key(VK_ESCAPE);
    });
    opened.form->run(FORMARGLIST{});
    // The form was left by Escape, yet the index is 2: it was stored when End selected the item,
    // and Escape does not take it back.
    EXPECT_EQ(index, 2) << "Down was swallowed, End chose the last item";
    using OFFER = std::pair<UINT, WPARAM>;
    // Builds wparam as the form receives it, key code in the high word and control id in the low:
    // Tab, code 9, gives 0x0009012C.
    auto offer = [](UINT m, int vk) { return OFFER{m, (WPARAM(vk) << 16) | 300}; };
    // Must come before the next check, which takes four elements without looking at the size.
    ASSERT_GE(offered.size(), 4u);
    EXPECT_EQ(std::vector<OFFER>(offered.begin(), offered.begin() + 4),
              (std::vector<OFFER>{offer(DM_CBKEYUP, VK_TAB), offer(DM_CBKEYDOWN, VK_DOWN),
                                  offer(DM_CBKEYUP, VK_DOWN), offer(DM_CBKEYDOWN, VK_END)}))
        << "the release of the Tab that brought the focus, then each key";
}
