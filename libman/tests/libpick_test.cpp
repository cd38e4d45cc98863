// The browse form of the picker panes: the suffixes of part names, the libraries, the filter by
// suffix, the picks handed to the pane and what the form remembers for the next opening.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/registry.h"
#include "forms/form.h"
#include "forms/selector.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "layout/package.h"
#include "layout/tests/libfixture.h"
#include "libman/libpick.h"
#include "libman/libpicktarget.h"
#include "libman/tests/formtest.h"
#include "libman/tests/libmantest.h"
#include "platform/tests/scratch.h"

namespace {

using NAMES = std::vector<std::string>;

TEST(LIBPICK, SuffixesAreTheTextsAfterTheFirstDotAfterNormal) {
    const std::string path = new_library("suffixes.lib", 0, 20);
    LIBRARY library;
    ASSERT_EQ(library.open(path.c_str(), package_type, 0, 0), 1);
    for (const char* n : {"R0805.hv", "R0805", "C1.AXIAL", "C2.axial", "[PIN.X]", "$MKR.Z", "Q.a.b"})
        library.add(n, make_block(n, "").data());
    EXPECT_EQ(library_suffixes(library, ""), (NAMES{"Normal", "a.b", "AXIAL", "hv", "Z"}));
    EXPECT_EQ(library_suffixes(library, "$MKR"), (NAMES{"Normal", "Z"}));
    struct CASE {
        const char* name;
        const char* suffix;
    } cases[] = {{"R0805", "Normal"}, {"R0805.HV", "HV"}, {"[PIN.X]", "X"}, {"Q.a.b", "a.b"}};
    for (const CASE& c : cases)
        EXPECT_EQ(name_suffix(c.name), c.suffix) << c.name;
}

class PANE : public LIBPICKTARGET {
public:
    void set_pick(const char* name, int32_t, LIBRARY* library, HWND) override {
        picks.emplace_back(name);
        libraries.push_back(library);
    }
    void notify_pick() override { ++ended; }
    NAMES picks;
    std::vector<LIBRARY*> libraries;
    int ended = 0;
};

class PICKFORM : public TWOLIBRARIES {
protected:
    PICKFORM() : TWOLIBRARIES("pickform") {}
    void SetUp() override {
        TWOLIBRARIES::SetUp();
        ASSERT_TRUE(start_forms_toolkit());
        register_libman_forms();
        left->add("R0805.HV", block("high voltage").data());
        left->add("R0603.LV", block("low voltage").data());
        steps.install();
    }
    void run_form() {
        LIBPICKTARGET* target = &pane;
        LIBCACHE* part_cache = &cache;
        const FORMARG items[] = {FORMARG(target), FORMARG(part_cache), FORMARG(""),
                                 FORMARG("Pick Test Settings"), FORMARG("")};
        FORM form(nullptr, "LIB_PICK", 0, nullptr, FORMARGLIST{});
        ASSERT_NE(form.hwnd, nullptr);
        form.run(FORMARGLIST{items, 5});
    }
    static HWND list(FORM& form, const char* name) { return form.control_by_name(name)->hwnd; }
    static void select(FORM& form, const char* name, int row) {
        SendMessage(list(form, name), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessage(form.hwnd, DM_LBSELCHANGE, static_cast<WPARAM>(GetDlgCtrlID(list(form, name))), 0);
    }
    static int row_of(FORM& form, const char* name, const std::string& text) {
        const NAMES rows = list_rows(list(form, name));
        for (size_t i = 0; i < rows.size(); ++i)
            if (strcasecmp(rows[i].c_str(), text.c_str()) == 0) return static_cast<int>(i);
        return -1;
    }

    FORMSTEPS steps;
    PANE pane;
    LIBCACHE cache{10, PACKAGE::create, &set};
};

} // namespace

TEST_F(PICKFORM, TheLibrariesSuffixesAndPartsAreListedAndEachPickGoesToThePane) {
    NAMES libraries, suffixes, parts, filtered, right_parts;
    bool suffixes_shown = false, suffixes_shown_right = true;
    steps.on("LIB_PICK", [&](FORM& form) {
        libraries = list_rows(list(form, "LIBLIST"));
        select(form, "LIBLIST", row_of(form, "LIBLIST", "left"));
        suffixes = list_rows(list(form, "EXTLIST"));
        suffixes_shown = IsWindowVisible(list(form, "EXTLIST")) != FALSE;
        parts = list_rows(list(form, "OBJLIST"));
        // Without "HV" its part is not listed.
        HWND ext = list(form, "EXTLIST");
        SendMessage(ext, LB_SETSEL, FALSE, row_of(form, "EXTLIST", "HV"));
        SendMessage(form.hwnd, DM_LBSELCHANGE, static_cast<WPARAM>(GetDlgCtrlID(ext)), -1);
        filtered = list_rows(list(form, "OBJLIST"));
        const int objlist = GetDlgCtrlID(list(form, "OBJLIST"));
        select(form, "OBJLIST", row_of(form, "OBJLIST", "DIP14"));
        SendMessage(form.hwnd, DM_LBDBLCLK, static_cast<WPARAM>(objlist), 0);
        select(form, "OBJLIST", row_of(form, "OBJLIST", "C0603"));
        SendMessage(form.hwnd, DM_LBKEYUP, MAKEWPARAM(objlist, VK_RETURN), 0);
        platform_test::pump_messages();
        EXPECT_TRUE(platform_test::save_window_image(form.hwnd, libman_artifact("lib_pick.png")));
        select(form, "LIBLIST", row_of(form, "LIBLIST", "right"));
        suffixes_shown_right = IsWindowVisible(list(form, "EXTLIST")) != FALSE;
        right_parts = list_rows(list(form, "OBJLIST"));
        PostMessage(form.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    run_form();
    EXPECT_EQ(libraries.size(), 2u);
    EXPECT_EQ(suffixes, (NAMES{"Normal", "HV", "LV"}));
    EXPECT_TRUE(suffixes_shown);
    EXPECT_NE(std::find(parts.begin(), parts.end(), "R0805.HV"), parts.end());
    EXPECT_EQ(std::find(filtered.begin(), filtered.end(), "R0805.HV"), filtered.end());
    EXPECT_NE(std::find(filtered.begin(), filtered.end(), "R0603.LV"), filtered.end());
    EXPECT_FALSE(suffixes_shown_right) << "a library whose names have no '.' shows no suffix list";
    EXPECT_EQ(right_parts, (NAMES{"R0805"}));
    EXPECT_EQ(pane.picks, (NAMES{"DIP14", "C0603"}));
    ASSERT_EQ(pane.libraries.size(), 2u);
    EXPECT_EQ(pane.libraries[0], left);
    EXPECT_EQ(pane.ended, 1) << "closing ends picking";
    char first[64] = "";
    settings_get_string("Pick Test Settings", "First Library", first, sizeof first);
    EXPECT_STREQ(first, "right") << "remembered for the next opening";
    EXPECT_EQ(settings_get_int("Pick Test Settings", "HV", 1), 0);
}
