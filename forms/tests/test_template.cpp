// The template walk: the caption's mark-up, the kind bytes and the control list they build, the
// common head of the controls' parameter text, and templates that are short or damaged.
#include <algorithm>
#include <cstring>

#include "forms/charset.h"
#include "forms/dlgtemplate.h"
#include "forms/formshooks.h"
#include "forms/tests/formfixture.h"
#include "forms/windowclasses.h"
#include "platform/tests/rescompile.h"
#include "platform/tests/scratch.h"
#include "platform/windlg.h"

namespace {

// The bytes of one dialogue compiled from source by the resource compiler.
std::string template_bytes(const std::string& source, const char* name) {
    // A counter gives each call its own file name, so a library that an earlier call wrote and
    // loaded is not compiled over.
    static int n = 0;
    const std::string path = scratch_dir() + "/template_bytes" + std::to_string(++n) + ".DLL";
    std::string messages;
    // The checks here only record a failure, because a function that returns a value cannot use
    // the ASSERT forms. After a failed compile the null handles lead to an empty string.
    EXPECT_TRUE(compile_resources(source, path, &messages)) << messages;
    HMODULE own = LoadLibrary(path.c_str());
    HRSRC r = own != nullptr ? FindResource(own, name, RT_DIALOG) : nullptr;
    // The bytes are copied with their explicit size: a template is full of NUL bytes, and the
    // pointer from LockResource is good only while the library stays loaded, which ends below.
    std::string bytes = r != nullptr
                            ? std::string(static_cast<const char*>(LockResource(LoadResource(own, r))),
                                          SizeofResource(own, r))
                            : std::string();
    if (own != nullptr) FreeLibrary(own);
    return bytes;
}

// Records what the application's factory is offered.
struct FACTORY : FORMSHOOKS {
    struct OFFER {
        uint8_t kind;
        int id;
        std::string caption;
    };
    std::vector<OFFER> offers;
    // The offer is noted before the answer is chosen, so a declined kind is on record too. Only
    // kind 3 gets an object; the null for the others lets the test see a form go on without one.
    // The factory keeps no pointer to what it made.
    DLGCONTROL* create_app_control(FORM&, uint8_t kind, int id, const char* caption, HWND window) override {
        offers.push_back(OFFER{kind, id, caption});
        if (kind != 3) return nullptr;
        // The name differs from the caption "=NETS" on purpose of the check: finding NETSEL_MADE
        // in the form's list proves that this very object was entered.
        auto* c = new DLGCONTROL(window, "NETSEL_MADE");
        return c;
    }
};

// The parameter texts the constructors were given (the specs point into the loader's item).
std::vector<std::string> params_seen;
// Copies the parameter text while the loader's item still exists, then leaves the building to
// make_plain_control, so the form gets a usable object and the walk continues as usual.
DLGCONTROL* recording_constructor(const CONTROLSPEC& spec) {
    specs_seen().push_back(spec);
    params_seen.push_back(spec.params);
    return make_plain_control(spec);
}

} // namespace

TEST(FormCaption, HelpBaseFlagsAndTitle) {
    struct CASE {
        const char* caption;
        CAPTIONERROR error;
        // The base is written in hexadecimal and lands in the upper 16 bits: "10" is 0x10 and
        // gives 0x100000, "1f" gives 0x1F0000.
        uint32_t help_base;
        uint32_t letters;
        // Tells an empty title from none at all: "10,," has its second comma and so a title of no
        // characters, while "0,NM" stops after the letters and has none.
        bool titled;
        const char* title;
        char bad;
    };
    // Blanks before the base are skipped, and everything after the second comma is title, further
    // commas included. Letters are case-sensitive: A is known, a is refused. An unknown letter
    // keeps the base and the letters read before it, so "10,AZ,Title" still reports CAPTION_RUN,
    // but the title is not reached. A missing comma after the base or a base of nine digits is a
    // base error and leaves all results zero or empty.
    const CASE cases[] = {
        {"10,A,Layers", CAPTIONERROR::NONE, 0x100000, CAPTION_RUN, true, "Layers", 0},
        {"10,,", CAPTIONERROR::NONE, 0x100000, 0, true, "", 0},
        {"", CAPTIONERROR::NONE, 0, 0, false, "", 0},
        {"  1f,*3AFKMNOPRTX,All, with a comma", CAPTIONERROR::NONE, 0x1F0000, 0xFFF, true,
         "All, with a comma", 0},
        {"0,NM", CAPTIONERROR::NONE, 0, CAPTION_NOT_PLACED | CAPTION_MODELESS, false, "", 0},
        {"10,Z,Title", CAPTIONERROR::UNKNOWN_FLAG, 0x100000, 0, false, "", 'Z'},
        {"10,AZ,Title", CAPTIONERROR::UNKNOWN_FLAG, 0x100000, CAPTION_RUN, false, "", 'Z'},
        {"10,a,Title", CAPTIONERROR::UNKNOWN_FLAG, 0x100000, 0, false, "", 'a'},
        {"Title", CAPTIONERROR::HELP_BASE, 0, 0, false, "", 0},
        {"10 Title", CAPTIONERROR::HELP_BASE, 0, 0, false, "", 0},
        {"10", CAPTIONERROR::HELP_BASE, 0, 0, false, "", 0},
        {"123456789,,too big", CAPTIONERROR::HELP_BASE, 0, 0, false, "", 0},
    };
    for (const CASE& c : cases) {
        // A fresh result for each caption, so nothing left over from the case before can make a
        // comparison pass.
        FORMCAPTION out;
        EXPECT_EQ(parse_form_caption(c.caption, out), c.error) << c.caption;
        EXPECT_EQ(out.help_base, c.help_base) << c.caption;
        EXPECT_EQ(out.letters, c.letters) << c.caption;
        EXPECT_EQ(out.titled, c.titled) << c.caption;
        EXPECT_EQ(out.title, c.title) << c.caption;
        EXPECT_EQ(out.bad_letter, c.bad) << c.caption;
    }
}

TEST_F(FormTest, TemplateErrorsCreateNothingAndAreReported) {
    struct CASE {
        const char* name;
        const char* report;
    };
    for (const CASE& c :
         {CASE{"TF_BADFLAG", "Resource Template Error:\nUnknown Dialogue Flag: 'Z'.\n"},
          CASE{"TF_NOBASE", "Resource Template Error:\nHelp base ID expected in caption.\n"}}) {
        // Both records are emptied for each case, because the checks below compare the whole error
        // text and count the message boxes.
        recorded().errors.clear();
        boxes_.clear();
        FORM f(nullptr, c.name, 0, nullptr, {});
        EXPECT_EQ(f.hwnd, nullptr) << c.name;
        EXPECT_EQ(f.control_count(), 0) << c.name;
        EXPECT_EQ(recorded().errors, c.report);
        ASSERT_EQ(boxes_.size(), 1u) << c.name;
        // rfind with position 0 can match only at the very start, so this is a test for a prefix;
        // the rest of the box's text is left open.
        EXPECT_EQ(boxes_[0].rfind("System Failure|Failed to load dialogue resource", 0), 0u) << boxes_[0];
    }
    EXPECT_EQ(busy_cursor_depth(), 0) << "the busy cursor ends on every way out";
}

TEST_F(FormTest, TheCaptionSetsTheTitleOnlyWhenItHasOne) {
    struct CASE {
        const char* name;
        const char* title;
        bool caption_bar;
        uint32_t help_base;
    };
    for (const CASE& c : {CASE{"TF_EMPTYCAPTION", "", false, 0}, CASE{"TF_NOTITLE", "", true, 0x100000},
                          CASE{"TF_BASIC", "Basic Form", true, 0x1F0000}}) {
        // The arguments hold the addresses of these variables, so they are declared before the
        // form and outlive it.
        int32_t a = 0, b = 0;
        FORMARG args[] = {&a, &b};
        FORM f(nullptr, c.name, 0, nullptr, FORMARGLIST{args, 2});
        ASSERT_NE(f.hwnd, nullptr) << c.name << recorded().errors;
        EXPECT_EQ(text_of(f.hwnd), c.title) << c.name;
        // WS_CAPTION is made of two style bits, one of which is WS_BORDER. Testing for nonzero
        // would take a plain border for a caption bar, hence the comparison with the whole mask.
        EXPECT_EQ((GetWindowLong(f.hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION, c.caption_bar) << c.name;
        EXPECT_EQ(f.help_base, c.help_base) << c.name;
        // The context help button goes with the help base: base 0 must leave the style off,
        // 0x100000 and 0x1F0000 must turn it on.
        EXPECT_EQ((GetWindowLong(f.hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) != 0, c.help_base != 0) << c.name;
    }
    EXPECT_TRUE(recorded().errors.empty()) << recorded().errors;
}

TEST_F(FormTest, KindBytesBuildTheirControlsAndTheFormKeepsThem) {
    FACTORY factory;
    params_seen.clear();
    // The hooks and the constructor table outlive this test, so each old entry is kept for putting
    // back.
    FORMSHOOKS* old_hooks = set_forms_hooks(&factory);
    CONTROLCONSTRUCTOR old80 = nullptr, old95 = nullptr, old83 = nullptr;
    set_control_constructor(0x80, recording_constructor, &old80);
    set_control_constructor(0x95, recording_constructor, &old95);
    set_control_constructor(0x83, recording_constructor, &old83);
    // The whole walk happens inside this constructor: the recorders are needed for this one line
    // and are taken out right after it.
    FORM f(nullptr, "TF_KINDS", 0, nullptr, {});
    // Everything is put back before the first ASSERT. A failing ASSERT leaves the function at
    // once, and later tests would then meet the recorders and a pointer to the destroyed factory.
    set_control_constructor(0x80, old80, nullptr);
    set_control_constructor(0x95, old95, nullptr);
    set_control_constructor(0x83, old83, nullptr);
    set_forms_hooks(old_hooks);
    ASSERT_NE(f.hwnd, nullptr) << recorded().errors;

    // What each constructor was handed.
    struct SEEN {
        int id;
        uint8_t kind;
        char value_type;
        // The number of button windows one object stands for. The group that starts at id 300
        // reaches its constructor once, with 3; single controls come with 1.
        int buttons;
        const char* params;
    };
    std::vector<SEEN> expected = {{200, 0x80, 0, 1, ""},         {300, 0x95, 0, 3, "=RADIO"},
                                  {310, 0x95, 0, 1, "=SINGLE"},  {311, 0x95, 0, 1, "=NEXT"},
                                  {400, 0x83, 'S', 1, "=SHORT"}, {405, 0x80, 0, 1, "=ZULU"},
                                  {406, 0x80, 0, 1, "=ALPHA"}};
    // Must stop the test on a mismatch, since the loop uses the index for specs_seen() and
    // params_seen alike.
    ASSERT_EQ(specs_seen().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const CONTROLSPEC& s = specs_seen()[i];
        EXPECT_EQ(s.id, expected[i].id);
        EXPECT_EQ(s.kind, expected[i].kind) << s.id;
        EXPECT_EQ(s.value_type, expected[i].value_type) << s.id;
        EXPECT_EQ(s.buttons, expected[i].buttons) << s.id;
        // Read from the copies and not from s.params, which points into the loader's item, and
        // that item is gone by now.
        EXPECT_EQ(params_seen[i], expected[i].params) << s.id;
        EXPECT_EQ(s.window, GetDlgItem(f.hwnd, s.id)) << s.id;
        EXPECT_EQ(s.form, &f);
    }
    // The application's kinds and the bytes no toolkit class takes go to its factory.
    ASSERT_EQ(factory.offers.size(), 2u);
    EXPECT_EQ(factory.offers[0].kind, 3);
    EXPECT_EQ(factory.offers[0].id, 403);
    // The factory gets the caption with its "=" still in place but without the kind byte in front,
    // which travels as an argument of its own.
    EXPECT_EQ(factory.offers[0].caption, "=NETS");
    // Kind 5 was offered as well, though the factory answered null; the form loads all the same.
    EXPECT_EQ(factory.offers[1].kind, 5);

    // The list in template order (K), every control with the 3-D flag (3) and its kind; the
    // grouped buttons' followers, 0x9C, 0xAB and the unbuilt factory kind have no object.
    std::vector<std::string> names;
    for (int32_t i = 0; i < f.control_count(); ++i) {
        names.push_back(f.control_at(i)->name());
        EXPECT_TRUE(f.control_at(i)->flags & CTL_3D) << names.back();
    }
    // The first control has no name in its caption and goes by its id in four hexadecimal digits:
    // 200 is 0x00C8. ZULU standing before ALPHA shows that nothing was sorted.
    EXPECT_EQ(names, (std::vector<std::string>{"00C8", "RADIO", "SINGLE", "NEXT", "SHORT", "NETSEL_MADE",
                                               "ZULU", "ALPHA"}));
    EXPECT_EQ(f.control_by_name("00C8")->id(), 200);
    EXPECT_EQ(f.control_by_name("RADIO")->kind, 0x95);
    // The factory never set a kind on its object, so the 3 found here was filled in after
    // create_app_control returned.
    EXPECT_EQ(f.control_by_name("NETSEL_MADE")->kind, 3);
    EXPECT_EQ(f.control_by_id(301), nullptr);
    EXPECT_EQ(f.control_by_id(401), nullptr);
    EXPECT_EQ(f.control_by_id(402), nullptr);
    EXPECT_EQ(f.control_by_id(404), nullptr);
    // The successor is taken from the list order checked above: NEXT has index 3 and SHORT index
    // 4.
    EXPECT_EQ(f.next_control(f.control_by_name("NEXT")), f.control_by_name("SHORT"));
}

TEST_F(FormTest, TheControlListIsSortedByNameAndOneNameHoldsOneControl) {
    FORM f(nullptr, "TF_LABELS", 0, nullptr, {});
    std::vector<std::string> names;
    for (int32_t i = 0; i < f.control_count(); ++i)
        names.push_back(f.control_at(i)->name());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "without K the list is sorted";
    // A later control of an equal name takes the earlier one's place; the earlier one gives its
    // window back.
    FORM twins(nullptr, "TF_TWINS", 0, nullptr, {});
    ASSERT_EQ(twins.control_count(), 1);
    EXPECT_EQ(twins.control_at(0)->id(), 257);
    // The property ties a window to its control object. It must be gone from 256, or messages to
    // that window would reach an object the list no longer holds.
    EXPECT_EQ(GetProp(GetDlgItem(twins.hwnd, 256), window_object_property()), nullptr);
    EXPECT_NE(GetProp(GetDlgItem(twins.hwnd, 257), window_object_property()), nullptr);
}

TEST(ControlCaption, TheCommonHeadOfTheParameterText) {
    struct CASE {
        const char* text;
        const char* params; // null: the plain form
        const char* name;   // null: none
        uint32_t flags;
        uint32_t help_id;
        uint8_t secondary;
    };
    // After "=" come an optional help id in angle brackets, the name, the letters and the
    // parameters, parted by commas. In "=<1F>WIDTH,DE,rest" that gives 0x1F, WIDTH, D and E, then
    // "rest". Quotes protect a comma in the name, and a doubled quote inside them stands for one.
    // "=,D" sets CTL_NAMED without a name, so that bit marks the "=" form and not a name. A name
    // that is too long loses its tail, yet the D behind it is still read.
    const CASE cases[] = {
        {"=<1F>WIDTH,DE,rest", "rest", "WIDTH", CTL_NAMED | CTL_BOUND | CTL_E, 0x1F, 0},
        {"=NAME", "", "NAME", CTL_NAMED, 0, 0},
        {"<20>&Apply", nullptr, nullptr, 0, 0x20, 0},
        {"&Apply", nullptr, nullptr, 0, 0, 0},
        {"<2x>Odd", nullptr, nullptr, 0, 0, 0},
        {"=\"A, B\"\"C\",U!,x,y", "x,y", "A, B\"C", CTL_NAMED | CTL_BOUND_ON_STORE | CTL_TAKES_FOCUS, 0, 0},
        {"=N,XLShCdEN1234IG,", "", "N",
         CTL_NAMED | CTL_X | CTL_L | CTL_S | CTL_h | CTL_C | CTL_d | CTL_E | CTL_N | CTL_1 | CTL_2 | CTL_3 |
             CTL_4 | CTL_LABEL_MINUS_256 | CTL_LABEL_LOW_BYTE,
         0, 0},
        {"=F,F", "", "F", CTL_NAMED, 0, 0x43},
        {"=,D", "", nullptr, CTL_NAMED | CTL_BOUND, 0, 0},
        {"=0123456789012345678901234567890123456789012345678901234567890123456789,D", "",
         "012345678901234567890123456789012345678901234567890123456789012", CTL_NAMED | CTL_BOUND, 0, 0},
    };
    for (const CASE& c : cases) {
        // No window is needed for these letters, so the parser can be tested on a bare object.
        DLGCONTROL control(nullptr, nullptr);
        // A bit set beforehand makes the reset visible: with 1 as the second argument the "=" form
        // replaces it, while the plain form leaves it alone.
        control.flags = 0x4;
        const char* params = control.parse_caption(c.text, 1);
        // A null result marks the plain form, whose text is not parameter text. Its help id is
        // still taken: "<20>&Apply" gives 0x20, whereas "<2x>Odd" is no hexadecimal number and
        // gives 0.
        if (c.params == nullptr) {
            EXPECT_EQ(params, nullptr) << c.text;
            EXPECT_EQ(control.flags, 0x4u) << "the plain form keeps the flags: " << c.text;
        } else {
            ASSERT_NE(params, nullptr) << c.text;
            EXPECT_STREQ(params, c.params) << c.text;
            EXPECT_EQ(control.flags, c.flags) << c.text;
        }
        // EXPECT_STREQ takes two null pointers as equal and null against a text as different, so
        // the nameless cases need no branch of their own.
        EXPECT_STREQ(control.name(), c.name) << c.text;
        EXPECT_EQ(control.help_id, c.help_id) << c.text;
        EXPECT_EQ(control.secondary_style, c.secondary) << c.text;
    }
    // Without reset the named bit is added to what is there.
    DLGCONTROL control(nullptr, nullptr);
    control.flags = 0x4;
    control.parse_caption("=N,D", 0);
    EXPECT_EQ(control.flags, 0x4u | CTL_NAMED | CTL_BOUND);
}

TEST_F(FormTest, ControlLettersActOnTheWindow) {
    FORM f(nullptr, "TF_LABELS", 0, nullptr, {});
    DLGCONTROL* c = f.control_by_name("NAME");
    ASSERT_NE(c, nullptr);
    // The beep counter runs on across tests, so only the difference from this value counts.
    int beeps = message_beep_count();
    // The unknown q costs one beep and nothing else: the D before it is kept, and q adds no bit,
    // as the exact comparison of the flags shows.
    c->parse_caption("=NAME,Dq", 1);
    EXPECT_EQ(message_beep_count(), beeps + 1) << "an unknown letter beeps";
    EXPECT_EQ(c->flags, CTL_NAMED | CTL_BOUND);
    c->parse_caption("=NAME,H", 1);
    EXPECT_FALSE(IsWindowVisible(c->hwnd));
    EXPECT_FALSE(IsWindowEnabled(c->hwnd));
    EXPECT_TRUE(GetWindowLong(c->hwnd, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY);
    // In the plain form the help id is taken off the front and only the remainder becomes the
    // window's text.
    c->parse_caption("<7>Plain text", 1);
    EXPECT_EQ(text_of(c->hwnd), "Plain text");
}

TEST(ControlKinds, TypeKeywords) {
    struct CASE {
        uint8_t kind;
        const char* keyword;
        char value_type;
    };
    // UNKNOWN does not mean that a kind has no row in the constructor table: 0x80 answers UNKNOWN,
    // yet the form test above replaces its constructor, while 0xA8 is refused below. Nor does a
    // value type belong to one kind, as 0x91 and 0xA2 share 'A'.
    for (const CASE& c : {CASE{0x01, "LAYERSEL", 0}, CASE{0x04, "CHPSEL", 0}, CASE{0x05, "UNKNOWN", 0},
                          CASE{0x80, "UNKNOWN", 0}, CASE{0x83, "EDITSHORT", 'S'},
                          CASE{0x86, "EDITDOUBLE", 'D'}, CASE{0x91, "EDITANGLE", 'A'},
                          CASE{0x9C, "BROWSER", 0}, CASE{0xA2, "ASPINEDIT", 'A'}, CASE{0xA8, "UNKNOWN", 0},
                          CASE{0xAD, "EDITFNAME", 0}, CASE{0xB0, "UNKNOWN", 0}, CASE{0xFF, "UNKNOWN", 0}}) {
        // The cast makes the failure message print a number; a uint8_t would be printed as a
        // character.
        EXPECT_STREQ(control_kind_keyword(c.kind), c.keyword) << int(c.kind);
        EXPECT_EQ(control_kind_value_type(c.kind), c.value_type) << int(c.kind);
        DLGCONTROL control(nullptr, nullptr);
        control.kind = c.kind;
        EXPECT_STREQ(control.type_keyword(), c.keyword);
    }
    EXPECT_FALSE(set_control_constructor(0xA8, make_plain_control, nullptr)) << "no row for 0xA8";
}

TEST(TemplateReader, ShortDamagedAndExtendedTemplatesAreRefused) {
    // The source has fields of varying length: a caption, a font, a text title, creation data and
    // an ordinal title. The second item is found only if each of them is measured correctly.
    const std::string bytes =
        template_bytes("dialog D\n"
                       "  rect 0 0 100 40\n"
                       "  caption \"10,A,Title\"\n"
                       "  font 8 \"MS Sans Serif\"\n"
                       "  control 300 BUTTON \"\\x95=A\" 1 2 3 4 style WS_GROUP data 1 2 3\n"
                       "  control 301 Custom 7 1 2 3 4\n"
                       "end\n",
                       "D");
    // Reads the header and then as many items as it announces, and gives up at the first refusal.
    // After a false answer, items holds just those read before the damage.
    auto walk = [](const std::string& b, DLGHEADER& header, std::vector<DLGITEM>& items) {
        DLGTEMPLATECURSOR cursor{reinterpret_cast<const uint8_t*>(b.data()), b.size(), 0, false};
        items.clear();
        if (!dlgtemplate_read_header(cursor, header)) return false;
        for (int i = 0; i < header.count; ++i) {
            DLGITEM item;
            if (!dlgtemplate_read_item(cursor, item)) return false;
            items.push_back(item);
        }
        // Catches a reader that accepts every field but has moved past the end on the way.
        return cursor.pos <= b.size();
    };
    DLGHEADER header;
    std::vector<DLGITEM> items;
    ASSERT_TRUE(walk(bytes, header, items));
    EXPECT_EQ(header.caption, "10,A,Title");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 300);
    EXPECT_EQ(items[0].title, "\x95=A");
    EXPECT_TRUE(items[0].style & WS_GROUP);
    EXPECT_EQ(items[1].id, 301);
    EXPECT_EQ(items[1].title, "") << "an ordinal title reads as the empty text";
    // Every cut ends inside some field: refused, never read past the end.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string cut = bytes.substr(0, n);
        EXPECT_FALSE(walk(cut, header, items)) << n;
    }
    // An extended template (version 1, signature 0xFFFF).
    std::string extended = bytes;
    // In the plain layout these four bytes are the style. The rest stays a well-formed plain
    // template, so the signature alone can cause the refusal.
    extended[0] = 1;
    extended[1] = 0;
    extended[2] = '\xFF';
    extended[3] = '\xFF';
    EXPECT_FALSE(walk(extended, header, items));
    // Long texts are cut to their limits and the walk stays on the items.
    std::string long_title(3000, 'x');
    const std::string big = template_bytes("dialog L\n caption \"" + std::string(300, 'c') +
                                               "\"\n control 5 STATIC \"" + long_title + "\" 0 0 1 1\n end\n",
                                           "L");
    ASSERT_TRUE(walk(big, header, items));
    EXPECT_EQ(header.caption.size(), 255u);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title.size(), 2047u);
    // Skipping an item lands where reading it does.
    DLGTEMPLATECURSOR a{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0, false};
    // The cursor is a plain value, so the copy moves on its own. Both read the header first and
    // then stand on the same item, one that carries creation data.
    DLGTEMPLATECURSOR b = a;
    ASSERT_TRUE(dlgtemplate_read_header(a, header));
    ASSERT_TRUE(dlgtemplate_read_header(b, header));
    DLGITEM item;
    ASSERT_TRUE(dlgtemplate_read_item(a, item));
    ASSERT_TRUE(dlgtemplate_skip_item(b));
    EXPECT_EQ(a.pos, b.pos);
}

TEST(Charset, FilterSpecifications) {
    auto allowed = [](const CHARTABLE& t) {
        std::string s;
        // Starts at 1 because entry 0, the terminator, has its own check below. The characters
        // come out in ascending order, so the expected strings have to be written in that order
        // too.
        for (int c = 1; c < 256; ++c)
            if (t[static_cast<size_t>(c)]) s.push_back(static_cast<char>(c));
        return s;
    };
    // Needs first to be at least 1: strchr also finds the terminating NUL of except, so a 0 would
    // be dropped without notice.
    auto all_from = [](int first, int last, const char* except) {
        std::string s;
        for (int c = first; c <= last; ++c)
            if (!std::strchr(except, c)) s.push_back(static_cast<char>(c));
        return s;
    };
    struct CASE {
        const char* spec;
        char delimiter;
        // Nonzero adds the control codes 1 to 31 to the set, as the two cases for "0" show, but
        // only if the specification names something: "!" and "xyz" get an empty table even with 1.
        int controls;
        int named;
        std::string allowed;
        const char* rest; // what follows the cursor afterwards
    };
    // Names behind "!" are taken away from those before it. "7!N" leaves the blank, the double
    // quote and the comma, which is just what N alone omits from 32 to 127; "W!0" has no digits
    // although w does. With a delimiter the cursor ends behind it, so "0,rest" leaves "rest".
    const CASE cases[] = {
        {"78!Q", '\0', 0, 1, all_from(32, 255, "\""), ""},
        {"78!Q\\*?<>|", '\0', 0, 1, all_from(32, 255, "\"*?<>|"), ""},
        {"78!QO\\/:*?<>|", '\0', 0, 1, all_from(32, 255, "\"\\/:*?<>|"), ""},
        {"0,rest", ',', 0, 1, "0123456789", "rest"},
        {"0", '\0', 1, 1, all_from(1, 31, "") + "0123456789", ""},
        {"aC_Sq", '\0', 0, 1, " ',_abcdefghijklmnopqrstuvwxyz", ""},
        {"N", '\0', 0, 1, all_from(33, 127, "\","), ""},
        {"7!N", '\0', 0, 1, " \",", ""},
        {"w", '\0', 0, 1, all_from('0', '9', "") + all_from('A', 'Z', "") + "_" + all_from('a', 'z', ""), ""},
        {"W!0", '\0', 0, 1, "()-" + all_from('A', 'Z', "") + "_" + all_from('a', 'z', ""), ""},
        {"DE;x", ';', 0, 1, "!;", "x"},
        {"!", '\0', 1, 0, "", ""},
        {"xyz", '\0', 1, 0, "", ""},
    };
    for (const CASE& c : cases) {
        // The call moves this pointer forward, so it works on a copy and c.spec stays whole for
        // the messages.
        const char* p = c.spec;
        std::unique_ptr<CHARTABLE> table;
        EXPECT_EQ(charset_from_spec(p, table, c.delimiter, c.controls), c.named) << c.spec;
        ASSERT_NE(table, nullptr) << c.spec;
        EXPECT_EQ(allowed(*table), c.allowed) << c.spec;
        EXPECT_EQ((*table)[0], 0) << c.spec;
        EXPECT_STREQ(p, c.rest) << c.spec;
    }
    // An empty specification frees the table.
    std::unique_ptr<CHARTABLE> table = std::make_unique<CHARTABLE>();
    const char* p = ",next";
    EXPECT_EQ(charset_from_spec(p, table, ',', 1), 0);
    EXPECT_EQ(table, nullptr);
    EXPECT_STREQ(p, "next");
    // The toolkit's name set.
    forms_test_library();
    ASSERT_NE(ui_name_charset(), nullptr);
    // The same set as "78!Q" yields above: everything from the blank upwards except the double
    // quote.
    EXPECT_EQ(allowed(*ui_name_charset()), all_from(32, 255, "\""));
}

namespace {
// A resources library holding the bytes as the dialogue "F" (whatever they are).
HMODULE library_with_dialog(const std::string& bytes) {
    static int n = 0;
    std::string path = scratch_dir() + "/damaged" + std::to_string(++n) + ".DLL";
    write_file(path, resfile_with_one(RT_DIALOG, "F", bytes));
    return LoadLibrary(path.c_str());
}
} // namespace

TEST_F(FormTest, ADamagedTemplateCreatesNothingAndIsReported) {
    const std::string good = template_bytes("dialog G\n"
                                            "  caption \"0,,Good\"\n"
                                            "  control 300 BUTTON \"\\x80=A\" 1 2 3 4\n"
                                            "  control 301 EDIT \"\\x80=B\" 1 2 3 4\n"
                                            "end\n",
                                            "G");
    std::string extended = good;
    // The length 4 is needed: the text contains a NUL, and without the length the string would end
    // after its first byte.
    extended.replace(0, 4, std::string("\x01\x00\xFF\xFF", 4));
    // The damage sits in three places: inside the fixed part of the header, inside the last item
    // after a complete first one, and in the signature. The second case shows that a control
    // already read leaves nothing behind.
    for (const std::string& bytes : {good.substr(0, 10), good.substr(0, good.size() - 6), extended}) {
        HMODULE m = library_with_dialog(bytes);
        ASSERT_NE(m, nullptr);
        strtable_set_module(m);
        recorded().errors.clear();
        boxes_.clear();
        {
            // The inner block destroys the form before its library is replaced and unloaded.
            FORM f(nullptr, "F", 0, nullptr, {});
            EXPECT_EQ(f.hwnd, nullptr);
            EXPECT_EQ(f.control_count(), 0);
        }
        EXPECT_EQ(recorded().errors, "Resource Template Error:\nThe template 'F' is damaged.\n");
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].rfind("System Failure|", 0), 0u);
        // The test library is set again before the other one is freed, so the current module is
        // never an unloaded one.
        strtable_set_module(forms_test_library());
        FreeLibrary(m);
    }
    EXPECT_EQ(busy_cursor_depth(), 0);
    // The whole template still loads.
    HMODULE m = library_with_dialog(good);
    strtable_set_module(m);
    {
        FORM f(nullptr, "F", 0, nullptr, {});
        EXPECT_NE(f.hwnd, nullptr);
        EXPECT_EQ(f.control_count(), 2);
    }
    strtable_set_module(forms_test_library());
    FreeLibrary(m);
}
