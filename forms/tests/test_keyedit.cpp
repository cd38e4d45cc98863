// The key edit as a user presses keys into it: the code of a key with the modifiers held, by
// side as each mode asks (the platform keeps left and right modifier state), its name shown,
// the form told, and Esc pressed twice.
#include "forms/keyedit.h"
#include "forms/tests/controlfixture.h"
#include "platform/winctl.h"

namespace {

constexpr int KEY_F2 = VK_F1 + 1;

class Keys : public ControlTest {
protected:
    uint32_t k1 = 0, k2 = 0, k3 = 0;
    std::unique_ptr<FORM> open_keys() { return open("TC_KEYS", {&k1, &k2, &k3}); }
    // Presses the key with the modifiers held around it, into the focused key edit.
    static void chord(std::initializer_list<int> modifiers, int vk, bool extended = false) {
        for (int m : modifiers)
            platform_test::inject_key(m, true);
        platform_test::inject_keystroke(vk, extended);
        for (int m : modifiers)
            platform_test::inject_key(m, false);
        pump();
    }
};

} // namespace

TEST_F(Keys, TheCodeOfAKeyCarriesTheModifiersByTheMode) {
    auto f = open_keys();
    struct CASE {
        const char* what;
        std::initializer_list<int> modifiers;
        int vk;
        bool extended;
        uint32_t mode1, mode2, mode3;
    };
    const CASE cases[] = {
        {"Shift+F2", {VK_LSHIFT}, KEY_F2, false, 0x11071, 0x11071, 0x01071},
        {"right Shift+F2", {VK_RSHIFT}, KEY_F2, false, 0x11071, 0x11071, 0x10071},
        {"right Alt+F2", {VK_RMENU}, KEY_F2, false, 0x44071, 0x40071, 0x40071},
        {"left Alt+F2", {VK_LMENU}, KEY_F2, false, 0x44071, 0x04071, 0x04071},
        {"Shift+right Alt+F2", {VK_LSHIFT, VK_RMENU}, KEY_F2, false, 0x55071, 0x51071, 0x41071},
        {"right Ctrl+A", {VK_RCONTROL}, 'A', false, 0x22041, 0x22041, 0x20041},
        {"Home of the keypad", {}, VK_HOME, false, 0x124, 0x124, 0x124},
        {"Enter of the keypad", {}, VK_RETURN, true, 0x0D, 0x0D, 0x0D},
        {"an extended Insert", {}, VK_INSERT, true, 0x12D, 0x12D, 0x12D},
    };
    uint32_t* vars[] = {&k1, &k2, &k3};
    for (const CASE& c : cases) {
        for (int mode = 1; mode <= 3; ++mode) {
            HWND edit = item(*f, 256 + mode);
            SetFocus(edit);
            RECORDINGCALLBACK::heard().clear();
            chord(c.modifiers, c.vk, c.extended);
            const uint32_t want = mode == 1 ? c.mode1 : mode == 2 ? c.mode2 : c.mode3;
            auto assigned = heard(DM_KEYASSIGNED);
            ASSERT_EQ(assigned.size(), 1u) << c.what << " mode " << mode;
            EXPECT_EQ(assigned[0].first, static_cast<WPARAM>(256 + mode));
            EXPECT_EQ(static_cast<uint32_t>(assigned[0].second), want) << c.what << " mode " << mode;
            f->transfer_all(0);
            EXPECT_EQ(*vars[mode - 1], want) << c.what << " mode " << mode;
        }
    }
    // The name shown: modifiers in the order Windows, Ctrl, Alt, Shift, then the key.
    SetFocus(item(*f, 257));
    chord({VK_LSHIFT}, KEY_F2);
    EXPECT_EQ(text_of(item(*f, 257)), "Shift+F2");
    SetFocus(item(*f, 259));
    chord({VK_LSHIFT, VK_RCONTROL}, KEY_F2);
    EXPECT_EQ(text_of(item(*f, 259)), "RCtrl+LShift+F2");
}

TEST_F(Keys, ModifiersAloneAndLockKeysAreNoKeys) {
    auto f = open_keys();
    SetFocus(item(*f, 257));
    for (int vk : {VK_LSHIFT, VK_RCONTROL, VK_RWIN, VK_CAPITAL}) {
        RECORDINGCALLBACK::heard().clear();
        chord({}, vk);
        EXPECT_TRUE(heard(DM_KEYASSIGNED).empty()) << vk;
    }
    EXPECT_EQ(text_of(item(*f, 257)), "<NONE>") << "code 0 shows the none text";
    // Typed characters never reach the window.
    chord({}, 'X');
    EXPECT_NE(text_of(item(*f, 257)), "x");
}

TEST_F(Keys, AModifierLetGoBeforeTheKeyStillCounts) {
    auto f = open_keys();
    SetFocus(item(*f, 257));
    struct CASE {
        const char* what;
        int modifier, vk;
        uint32_t code;
        const char* shown;
    };
    // Fast typing lets the modifier go first: down Ctrl, down Q, up Ctrl, up Q.
    const CASE cases[] = {
        {"Ctrl+Q", VK_LCONTROL, 'Q', 0x22051, "Ctrl+Q"},
        {"Shift+F5", VK_LSHIFT, VK_F1 + 4, 0x11074, "Shift+F5"},
        {"Alt+F", VK_LMENU, 'F', 0x44046, "Alt+F"},
    };
    for (const CASE& c : cases) {
        RECORDINGCALLBACK::heard().clear();
        platform_test::inject_key(c.modifier, true);
        platform_test::inject_key(c.vk, true);
        platform_test::inject_key(c.modifier, false);
        platform_test::inject_key(c.vk, false);
        pump();
        auto assigned = heard(DM_KEYASSIGNED);
        ASSERT_EQ(assigned.size(), 1u) << c.what;
        EXPECT_EQ(static_cast<uint32_t>(assigned[0].second), c.code) << c.what;
        EXPECT_EQ(text_of(item(*f, 257)), c.shown);
    }
    // The next key alone carries none of them, and Alt alone is Alt without itself as modifier.
    for (int vk : {static_cast<int>('Q'), static_cast<int>(VK_MENU)}) {
        RECORDINGCALLBACK::heard().clear();
        chord({}, vk);
        auto assigned = heard(DM_KEYASSIGNED);
        ASSERT_EQ(assigned.size(), 1u) << vk;
        EXPECT_EQ(static_cast<uint32_t>(assigned[0].second), static_cast<uint32_t>(vk)) << vk;
    }
}

TEST_F(Keys, TabMovesOnWithTAndIsTakenOtherwise) {
    auto f = open_keys();
    EXPECT_EQ(text_of(item(*f, 260)), "(none)");
    EXPECT_NE(recorded().errors.find("Uknown flag 'Q' in KEYEDIT control 0104\n"), std::string::npos)
        << recorded().errors;
    SetFocus(item(*f, 260));
    chord({}, VK_TAB);
    EXPECT_EQ(GetFocus(), item(*f, 1)) << "T: Tab moves the focus";
    SetFocus(item(*f, 257));
    chord({}, VK_TAB);
    EXPECT_EQ(GetFocus(), item(*f, 257)) << "taken as the key";
    EXPECT_EQ(k1, 0u);
    f->transfer_all(0);
    EXPECT_EQ(k1, 0x09u);
}

TEST_F(Keys, EscTwiceAsksWhetherToLeave) {
    for (int leave = 0; leave < 2; ++leave) {
        auto f = open_keys();
        int asked = 0;
        drive([&](FORM& alert) {
            ++asked;
            // Yes keeps Esc as the key; No closes the key form.
            click_item(alert.hwnd, leave ? IDCANCEL : IDOK);
            key(leave ? VK_ESCAPE : VK_RETURN);
        });
        SetFocus(item(*f, 257));
        chord({}, VK_ESCAPE);
        EXPECT_EQ(asked, 0) << "once is a key";
        EXPECT_EQ(f->state, FORM_RUNNING);
        chord({}, VK_ESCAPE);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(f->state, leave ? FORM_SUSPENDED : FORM_RUNNING) << leave;
        if (leave) {
            EXPECT_EQ(f->result, IDCANCEL);
        }
        set_form_test_driver(nullptr);
    }
}
