// The text form of free texts in the running program: the controls it fills from the text, the
// enabling that follows the font and the inherit boxes, the parent style chosen from the list,
// and a text changed only when the form is confirmed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/strtable.h"
#include "editorfixture.h"
#include "formdriver.h"
#include "forms/checkbtn.h"
#include "forms/colourctl.h"
#include "forms/combobox.h"
#include "forms/form.h"
#include "layout/designstyles.h"
#include "layout/gtext.h"
#include "output/namedgstyle.h"
#include "platform/platform_test.h"
#include "platform/resfile.h"
#include "platform/tests/scratch.h"
#include "platform/winctl.h"
#include "platform/windlg.h"
#include "platform/winres.h"

namespace {

// "80th" typed into a length field is stored as 80 * 2540 = 203200.
constexpr int32_t TH = 2540;
// Windows colour order, with red in the lowest byte. Qt orders it the other way round, so the
// sample is compared with qRgb(0, 255, 0) and not with GREEN.
constexpr int32_t RED = 0x0000FF, GREEN = 0x00FF00;

// A choice in a drop-down list as the user makes it: the selection and its notification.
void choose(FORM& form, const char* name, int index) {
    // CB_SETCURSEL alone sends no notification to the parent. Without the second message the form
    // would not enable, disable or refill the controls that depend on the choice.
    HWND w = form_control(form, name);
    SendMessage(w, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(form.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(w));
}

// Gives -1 when the control is absent or is no combo box, since dynamic_cast turns both into null.
int find_item(FORM& form, const char* name, const char* text) {
    auto* list = dynamic_cast<COMBOBOX*>(form.control_by_name(name));
    return list != nullptr ? list->find_text(text, 0) : -1;
}

// The empty string stands both for a list with nothing chosen and for a missing list.
std::string chosen_text(FORM& form, const char* name) {
    auto* list = dynamic_cast<COMBOBOX*>(form.control_by_name(name));
    return list != nullptr && list->current() >= 0 ? list->current_text() : "";
}

bool enabled(FORM& form, const char* name) {
    return IsWindowEnabled(form_control(form, name)) != FALSE;
}

// Asks the control for its number instead of parsing the shown text, so the result compares
// directly with multiples of TH. A missing control leaves -1.
int32_t length_shown(FORM& form, const char* name) {
    int32_t v = -1;
    if (DLGCONTROL* c = form.control_by_name(name)) c->get_int(v, nullptr);
    return v;
}

// Wider than a colour needs, and -1 when there is no such button.
int64_t colour_shown(FORM& form) {
    auto* c = dynamic_cast<COLOURBTN*>(form.control_by_name("PCOLOUR"));
    return c != nullptr ? c->colour : -1;
}

// The picture of the form once its loop has painted it, then OK.
std::string picture_name;
// The name goes through a variable at namespace level because the timer takes a plain function
// pointer, and a lambda that captures cannot become one. So only one picture can be pending at a
// time. The timer message is delivered by the form's loop, after the handler has returned.
void picture_then_ok(FORM& form, const std::string& name) {
    picture_name = name;
    SetTimer(form.hwnd, 9, 0, [](HWND h, UINT, UINT_PTR id, DWORD) {
        // A timer repeats until it is killed. Left running, it would save the picture and post OK
        // again.
        KillTimer(h, id);
        platform_test::save_window_image(h, editor_artifact(picture_name));
        PostMessage(h, WM_COMMAND, IDOK, 0);
    });
}

// Needs no notification of its own, unlike choose(): BM_CLICK makes the button tell its parent.
void click(FORM& form, const char* name) {
    SendMessage(form_control(form, name), BM_CLICK, 0, 0);
}

// Two named styles of the test's own, removed again when it ends.
class TextForm : public EditorRun {
protected:
    // Null until add_styles() has run. Tests compare a text's parent with these pointers.
    NAMEDGSTYLE* red = nullptr;
    NAMEDGSTYLE* green = nullptr;

    // Has to run in a step before any text that names one of the styles is made. The two differ in
    // both colour and width, so a change of parent shows in either field.
    void add_styles() {
        GSTYLE a, b;
        a.init_line(RED, 10 * TH);
        b.init_line(GREEN, 4 * TH);
        graphic_styles.add(new NAMEDGSTYLE(a, "TEXTRED", 0));
        graphic_styles.add(new NAMEDGSTYLE(b, "TEXTGREEN", 0));
        red = graphic_styles.find_name("TEXTRED");
        green = graphic_styles.find_name("TEXTGREEN");
        ASSERT_NE(red, nullptr);
        ASSERT_NE(green, nullptr);
    }
    // Called in a step of its own after the editing one, so the styles exist as long as a form can
    // show them.
    void remove_styles() {
        for (NAMEDGSTYLE* e : {red, green}) {
            for (int32_t i = 0; i < graphic_styles.count(); ++i)
                if (graphic_styles[i] == e) {
                    // Taking the entry out of the list does not free it, so the test deletes it
                    // itself. The order matters, since the list must not hold a deleted style. The
                    // break ends the search because the later entries have moved down by one.
                    graphic_styles.remove_at(i);
                    delete e;
                    break;
                }
        }
    }
};

// Every field the form edits, and the placement it leaves alone.
struct SNAPSHOT {
    // Copies of the characters, not pointers into the text, so a later edit of the text cannot
    // change the snapshot along with it.
    std::string text, font;
    uint16_t justification;
    int32_t height, width, pen_width, pen_colour, object_size;
    int16_t text_flags;
    uint16_t style_flags;
    const NAMEDGSTYLE* parent;
    TRANSFORM placement;
    explicit SNAPSHOT(const GTEXT& t)
        : text(t.text), font(t.font), justification(t.justification), height(t.height), width(t.width),
          pen_width(t.style.width), pen_colour(t.style.pen_colour), object_size(t.object_size),
          text_flags(t.text_flags), style_flags(t.style.flags), parent(t.style.parent),
          placement(t.placement) {}
    // The parent is compared by address, so another style with equal values still counts as a
    // change. The placement is compared as one block of bytes.
    bool operator==(const SNAPSHOT& o) const {
        return text == o.text && font == o.font && justification == o.justification && height == o.height &&
               width == o.width && pen_width == o.pen_width && pen_colour == o.pen_colour &&
               object_size == o.object_size && text_flags == o.text_flags && style_flags == o.style_flags &&
               parent == o.parent && std::memcmp(&placement, &o.placement, sizeof placement) == 0;
    }
};

// A copy of the program's resources library in which the dialogue of that name is missing (its
// directory entry renamed in place, so that nothing else moves); null when it cannot be made.
HMODULE library_without_dialog(const std::string& name) {
    // The name has to be given in small letters, because only the entry from the file is lowered
    // before the comparison. The module that is returned belongs to the caller, who frees it.
    std::ifstream in(QUOR_BIN_DIR "/quor.DLL", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two bytes, low one first. The cast through uint8_t is needed where char is signed: a byte
    // from 0x80 up would otherwise fill the upper bits with ones.
    auto word = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    };
    // The directory begins after 24 bytes. A file that could not be read gives no bytes at all and
    // ends here too.
    if (bytes.size() < 24) return nullptr;
    // The shift binds tighter than the "or", so this joins a low and a high half into a 32-bit
    // count.
    const uint32_t count = word(20) | word(22) << 16;
    size_t at = 24;
    bool renamed = false;
    // An entry is a 2-byte type, 2 bytes passed over, a length byte, the name and 8 more bytes.
    // The bound keeps everything up to the length byte inside the buffer, whatever the count says.
    for (uint32_t i = 0; i < count && at + 5 <= bytes.size(); ++i) {
        const size_t n = static_cast<uint8_t>(bytes[at + 4]);
        // Comparing the lengths first keeps "text_edit", 9 letters, from matching "text_edit_quor"
        // with 14. The last condition keeps the name itself inside the buffer.
        if (word(at) == RT_DIALOG && n == name.size() && at + 5 + n <= bytes.size()) {
            std::string entry = bytes.substr(at + 5, n);
            for (char& c : entry)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (entry == name) {
                // Text_edit turns into ~ext_edit, which no lookup by the old name finds.
                bytes[at + 5] = '~';
                renamed = true;
            }
        }
        // For a name of 9 letters that is 5 + 9 + 8 = 22 bytes to the next entry.
        at += 5 + n + 8;
    }
    if (!renamed) return nullptr;
    const std::string path = scratch_dir() + "/without_" + name + ".DLL";
    // The stream is a temporary, destroyed at the end of this statement. The file is therefore
    // written out and closed before LoadLibrary opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    return LoadLibrary(path.c_str());
}

} // namespace

TEST_F(TextForm, TheFormFollowsFontAndStyleAndAConfirmedFormChangesTheText) {
    // What the handler sees is kept here and checked after run(). Apart from pwidth_on, each start
    // value differs from the expected one, so a reading that was never taken fails.
    struct SEEN {
        std::string string, font, style;
        int fonts_first = -1, vector_at = -1;
        bool width_on = true, bold_on = false, pwidth_on = false; // with the printer font
        bool vector_width_on = false, vector_bold_on = true, vector_pwidth_on = false;
        int32_t inherited_width = -1, own_width_back = -1;
        bool pwidth_when_inherited = true;
        int64_t colour_after_style = -1;
        bool sample_green = false;
    } seen;
    // Declared out here so that it outlives the run, but given its contents in the step, when the
    // style TEXTRED exists.
    GTEXT text;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "text_edit") return false;
        char buffer[300] = {};
        GetWindowText(form_control(form, "STRING"), buffer, sizeof buffer);
        seen.string = buffer;
        seen.font = chosen_text(form, "FONTFACE");
        seen.style = chosen_text(form, "STYLELIST");
        seen.fonts_first = find_item(form, "FONTFACE", "Default Font");
        seen.vector_at = find_item(form, "FONTFACE", "Vector Font");
        seen.width_on = enabled(form, "WIDTH");
        seen.bold_on = enabled(form, "BOLD");
        seen.pwidth_on = enabled(form, "PWIDTH");

        type_into(form, "STRING", "HELLO");
        choose(form, "FONTFACE", seen.vector_at);
        seen.vector_width_on = enabled(form, "WIDTH");
        seen.vector_bold_on = enabled(form, "BOLD");
        seen.vector_pwidth_on = enabled(form, "PWIDTH");

        // The pen width follows the style and comes back as it was.
        click(form, "FP_PWIDTH");
        // The first click made the pen width inherited, so the field shows the 10 th of TEXTRED.
        // The second click takes that back, and the text's own 3 th must return.
        seen.inherited_width = length_shown(form, "PWIDTH");
        seen.pwidth_when_inherited = enabled(form, "PWIDTH");
        click(form, "FP_PWIDTH");
        seen.own_width_back = length_shown(form, "PWIDTH");

        // Another parent: the colour, which follows it, changes with it.
        choose(form, "STYLELIST", find_item(form, "STYLELIST", "TEXTGREEN"));
        // The colour is still inherited, so the new parent's colour shows at once. The pen width
        // is the text's own by now and stays at 3 th.
        seen.colour_after_style = colour_shown(form);
        // The sample is drawn in the pen colour.
        const QImage sample =
            platform_test::grab_window(form_control(form, "SAMPLE")).convertToFormat(QImage::Format_RGB32);
        // Stops at the first pixel of pure green. The conversion to RGB32 above fixes the pixel
        // layout, so a plain comparison with qRgb works.
        for (int y = 0; y < sample.height() && !seen.sample_green; ++y)
            for (int x = 0; x < sample.width() && !seen.sample_green; ++x)
                seen.sample_green = sample.pixel(x, y) == qRgb(0, 255, 0);

        choose(form, "HJUST", 2); // right
        choose(form, "VJUST", 0); // top
        type_into(form, "HEIGHT", "80th");
        picture_then_ok(form, "text_edit.png");
        return true;
    };
    int accepted = -1;
    step([&] {
        add_styles();
        text = GTEXT(TRANSFORM{1000, 2000, 900, 0}, "TEXTRED", "OLD");
        text.set_font("Arial");
        // Clears just this one flag, so the width of 3 th set below is the text's own while the
        // colour still comes from TEXTRED. The cast is there because ~ yields an int.
        text.style.flags &= static_cast<uint16_t>(~GSTYLE::INHERIT_WIDTH);
        text.style.width = 3 * TH;
        accepted = text.edit_style();
    });
    // Registered after the step that edits, so the styles are taken away only once the form is
    // closed.
    step([&] { remove_styles(); });
    EXPECT_EQ(run("/Q"), 0);
    EXPECT_EQ(seen.string, "OLD");
    EXPECT_EQ(seen.font, "Arial") << "a font the printer lacks is still offered";
    EXPECT_EQ(seen.fonts_first, 0);
    EXPECT_EQ(seen.vector_at, 1);
    EXPECT_EQ(seen.style, "TEXTRED");
    EXPECT_FALSE(seen.width_on);
    EXPECT_TRUE(seen.bold_on);
    EXPECT_FALSE(seen.pwidth_on) << "the pen width counts for the vector font only";
    EXPECT_TRUE(seen.vector_width_on);
    EXPECT_FALSE(seen.vector_bold_on);
    EXPECT_TRUE(seen.vector_pwidth_on);
    EXPECT_EQ(seen.inherited_width, 10 * TH);
    EXPECT_FALSE(seen.pwidth_when_inherited);
    EXPECT_EQ(seen.own_width_back, 3 * TH);
    EXPECT_EQ(seen.colour_after_style, GREEN);
    EXPECT_TRUE(seen.sample_green);

    EXPECT_EQ(accepted, 1);
    EXPECT_STREQ(text.text, "HELLO");
    EXPECT_STREQ(text.font, "Vector Font");
    EXPECT_EQ(text.justification & 0xF, GTEXT::justification_of(2, 0));
    EXPECT_EQ(text.height, 80 * TH);
    // The style has been deleted by now. Only the address is compared, and nothing is read through
    // it.
    EXPECT_EQ(text.style.parent, green);
    EXPECT_EQ(text.style.pen_colour, GREEN);
    EXPECT_EQ(text.style.width, 3 * TH);
    EXPECT_EQ(text.style.flags & GSTYLE::INHERIT_WIDTH, 0);
    EXPECT_NE(text.style.flags & GSTYLE::INHERIT_PEN_COLOUR, 0);
    // The form has no field for position or rotation, so both must come through an OK unchanged.
    EXPECT_EQ(text.placement.x, 1000);
    EXPECT_EQ(text.placement.rotation, 900);
    EXPECT_EQ(text.object_size, GTEXT::FIXED_SIZE + 5);
}

TEST_F(TextForm, ACancelledFormLeavesTheTextAndTheNextFormStartsFromTheText) {
    int forms = 0;
    std::string second_string;
    bool colour_on_before = true, colour_on_after = false;
    bool bold_at_second = true;
    on_form = [&](FORM& form) {
        if (std::string(form.template_name) != "text_edit") return false;
        ++forms;
        // The first form changes string, bold, style, font and colour and is then cancelled. The
        // second looks for traces of that before it changes the underline alone.
        if (forms == 1) {
            type_into(form, "STRING", "CHANGED");
            click(form, "BOLD");
            choose(form, "STYLELIST", find_item(form, "STYLELIST", "TEXTGREEN"));
            choose(form, "FONTFACE", 0);
            colour_on_before = enabled(form, "PCOLOUR");
            // Takes the inherit mark off the colour. The button was disabled before this click and
            // must be enabled after it.
            click(form, "FP_PCOLOUR");
            colour_on_after = enabled(form, "PCOLOUR");
            PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
        } else {
            char buffer[300] = {};
            GetWindowText(form_control(form, "STRING"), buffer, sizeof buffer);
            second_string = buffer;
            auto* bold = dynamic_cast<CHECKBTN*>(form.control_by_name("BOLD"));
            bold_at_second = bold != nullptr && bold->value == 1;
            click(form, "UNDERLINE");
            PostMessage(form.hwnd, WM_COMMAND, IDOK, 0);
        }
        return true;
    };
    GTEXT text;
    int first = -1, second = -1;
    bool unchanged = false;
    step([&] {
        add_styles();
        text = GTEXT(TRANSFORM{0, 0, 0, 0}, "TEXTRED", "KEEP");
        text.set_font("Arial");
        // Taken after the font is set, so that it holds the text exactly as the first form
        // receives it.
        const SNAPSHOT before(text);
        first = text.edit_style();
        // Has to be compared between the two calls, because the second form is confirmed and does
        // change the text.
        unchanged = SNAPSHOT(text) == before;
        second = text.edit_style();
    });
    step([&] { remove_styles(); });
    EXPECT_EQ(run("/Q"), 0);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(unchanged) << "a cancelled form changes nothing";
    EXPECT_FALSE(colour_on_before) << "the colour follows the style";
    EXPECT_TRUE(colour_on_after);
    EXPECT_EQ(second_string, "KEEP") << "each form starts from the text, not from the last form";
    EXPECT_FALSE(bold_at_second);
    EXPECT_EQ(second, 1);
    EXPECT_STREQ(text.text, "KEEP");
    // Equality, not a bit test: the bold clicked in the cancelled form must not come along with
    // the underline.
    EXPECT_EQ(text.text_flags, TEXTSTYLE::UNDERLINE);
    EXPECT_EQ(text.style.parent, red);
}

// The program prefers the full form, so the short one is reached by hiding the full template from
// the lookup while the text is edited.
TEST_F(EditorRun, WithoutTheFullTemplateTheShortTextFormEditsStringJustificationAndSize) {
    bool full_form_shown = false;
    on_form = [&](FORM& form) {
        // Only recorded here and checked after run(): if the full form did open, the test must say
        // so and not merely miss the short one.
        if (std::string(form.template_name) == "text_edit") full_form_shown = true;
        if (std::string(form.template_name) != "text_edit_quor") return false;
        type_into(form, "TEXT", "SHORT");
        // The bare selection is enough, with no notification as in choose(): the chosen entries
        // still end up in the text on OK.
        SendMessage(GetDlgItem(form.hwnd, 303), CB_SETCURSEL, 1, 0); // centre
        SendMessage(GetDlgItem(form.hwnd, 305), CB_SETCURSEL, 1, 0); // middle
        type_into(form, "WIDTH", "30th");
        picture_then_ok(form, "text_edit_quor.png");
        return true;
    };
    GTEXT text(TRANSFORM{0, 0, 0, 0}, "", "LONG TEXT");
    int accepted = -1;
    bool swapped = false;
    step([&] {
        HMODULE program = strtable_module();
        HMODULE reduced = library_without_dialog("text_edit");
        swapped = reduced != nullptr;
        // Leaves only the step, so the program still ends normally. The ASSERT after run() then
        // reports the failure.
        if (!swapped) return;
        strtable_set_module(reduced);
        accepted = text.edit_style();
        // The program's own module goes back in before the reduced one is freed, so that no later
        // lookup goes to an unloaded library.
        strtable_set_module(program);
        FreeLibrary(reduced);
    });
    EXPECT_EQ(run("/Q"), 0);
    ASSERT_TRUE(swapped);
    EXPECT_FALSE(full_form_shown);
    EXPECT_EQ(accepted, 1);
    EXPECT_STREQ(text.text, "SHORT");
    EXPECT_EQ(text.justification & 0xF, GTEXT::justification_of(1, 1));
    EXPECT_EQ(text.width, 30 * TH);
    // The string went from nine characters to five, so the size has to shrink with it.
    EXPECT_EQ(text.object_size, GTEXT::FIXED_SIZE + 5);
}
