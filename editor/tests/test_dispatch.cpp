// Command tables and dispatch: the mode's table before the global one, the last match within a
// table, the read-only refusal, the undo snapshot around a handler and the enabling rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/strtable.h"
#include "core/uihooks.h"
#include "editor/cmdtable.h"
#include "editor/commands.h"
#include "editor/pcbeditor.h"
#include "layout/designdoc.h"
#include "layout/undosnapshot.h"
#include "platform/winres.h"

namespace {

std::vector<std::string> heard;

int first(PCBEDITOR&) {
    heard.push_back("first");
    return 0;
}
int second(PCBEDITOR&) {
    heard.push_back("second");
    return 0;
}
// Changes the design (its work area, which a snapshot keeps) and says so.
int change(PCBEDITOR& editor) {
    heard.push_back("change");
    editor.work_area = BOX::raw(0, 0, 1000000, 1000000);
    return 1;
}
// Changes the design but reports no change.
int change_quietly(PCBEDITOR& editor) {
    heard.push_back("quiet");
    editor.work_area = BOX::raw(0, 0, 2000000, 2000000);
    return 0;
}
// Begins a snapshot of its own and then gives up.
int own_snapshot(PCBEDITOR& editor) {
    heard.push_back("own");
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    return 0;
}

// The status bar of a main window that is not there: what is shown is kept.
class STATUSLOG : public UIHOOKS {
public:
    STATUSLOG() : old_(set_ui_hooks(this)) {}
    ~STATUSLOG() override { set_ui_hooks(old_); }
    bool has_main_window() override { return true; }
    int show_status(char kind, const char* text, int, int, COLORREF, COLORREF, int) override {
        if (text != nullptr) shown.push_back(std::string(1, kind) + ":" + text);
        return 1;
    }
    std::vector<std::string> shown;

private:
    UIHOOKS* old_;
};

class Dispatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (strtable_module() == nullptr) strtable_set_module(LoadLibrary(QUOR_BIN_DIR "/quor.DLL"));
    }
    void SetUp() override {
        heard.clear();
        layout_clear(editor_);
        editor_.free_undo_lists();
        editor_.modified = 0;
        editor_.read_only = 0;
    }
    void TearDown() override { editor_.free_undo_lists(); }
    int run(uint32_t word) {
        editor_.command = static_cast<int32_t>(word);
        return command_dispatch(editor_);
    }
    PCBEDITOR editor_;
};

} // namespace

TEST_F(Dispatch, TheModeTableComesFirstAndTheLastMatchOfATableWins) {
    const CMDENTRY mode_table[] = {{0x30, first, 0}, {0x30, second, 0}, {0x999, first, 0}, {0, nullptr, 0}};
    const CMDENTRY empty_table[] = {{0, nullptr, 0}, {0x30, first, 0}};
    struct CASE {
        const CMDENTRY* table;
        uint32_t word;
        CMDHANDLER expected;
    };
    const CASE cases[] = {
        {mode_table, 0x30, second},       // in the mode table twice: the later one
        {mode_table, 0x3030, second},     // the parameter bits do not take part
        {mode_table, 0x31, cmd_recentre}, // not in the mode table: the global one
        {nullptr, 0x30, cmd_redraw},      // no mode table
        {empty_table, 0x30, cmd_redraw},  // a mode table ending at once counts as none
        {mode_table, 0x999, first},       // only in the mode table
        {nullptr, 0x999, nullptr},        // in no table: nothing
        {nullptr, 0x0, nullptr},
    };
    for (const CASE& c : cases) {
        editor_.mode_commands = c.table;
        const CMDENTRY* e = command_lookup(editor_, c.word);
        EXPECT_EQ(e != nullptr ? e->handler : nullptr, c.expected) << std::hex << c.word;
    }
    editor_.mode_commands = mode_table;
    run(0x30);
    EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
    editor_.mode_commands = nullptr;
}

TEST_F(Dispatch, ARefusedCommandWhileReadOnlyShowsMessage3332AndChangesNothing) {
    STATUSLOG status;
    const CMDENTRY table[] = {{0x200, change, CMD_REFUSED_READ_ONLY | CMD_UNDO_SNAPSHOT},
                              {0x201, first, 0},
                              {0x202, change, CMD_UNDO_SNAPSHOT},
                              {0, nullptr, 0}};
    editor_.mode_commands = table;
    editor_.read_only = 1;
    const BOX before = editor_.work_area;
    EXPECT_EQ(run(0x200), 0);
    EXPECT_TRUE(heard.empty()) << "the handler does not run";
    EXPECT_EQ(editor_.work_area, before);
    EXPECT_TRUE(editor_.undo_list.empty()) << "no snapshot is left";
    ASSERT_EQ(status.shown.size(), 1u);
    EXPECT_EQ(status.shown[0], std::string("E:") + app_messages.text(3332));
    run(0x201);
    run(0x202);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "change"})) << "commands without the flag run";
    editor_.mode_commands = nullptr;
}

TEST_F(Dispatch, TheSnapshotIsCommittedOnlyWhenTheHandlerReportsAChange) {
    const CMDENTRY table[] = {{0x200, change, CMD_UNDO_SNAPSHOT},
                              {0x201, change_quietly, CMD_UNDO_SNAPSHOT},
                              {0x202, own_snapshot, 0},
                              {0, nullptr, 0}};
    editor_.mode_commands = table;
    const BOX original = editor_.work_area;
    run(0x201);
    EXPECT_TRUE(editor_.undo_list.empty()) << "reported no change: the history stays as it was";
    EXPECT_EQ(editor_.modified, 0);
    run(0x202);
    EXPECT_TRUE(editor_.undo_list.empty()) << "a snapshot the handler began is dropped too";
    editor_.work_area = original;
    run(0x200);
    EXPECT_EQ(editor_.undo_list.count(), 1);
    EXPECT_EQ(editor_.modified, 1);
    editor_.mode_commands = nullptr;
    run(0x41); // undo, through the global table
    EXPECT_EQ(editor_.work_area, original) << "undo takes the change back";
}

TEST_F(Dispatch, EnablingFollowsTheFlagsAndTheDesignsState) {
    const CMDENTRY table[] = {
        {0x300, first, CMD_GREY_WHILE_MODIFIED}, {0x301, first, CMD_OWN_ENABLING}, {0, nullptr, 0}};
    editor_.mode_commands = table;
    auto listed = [this](uint32_t code) {
        const std::vector<uint32_t> codes = enabled_commands(editor_);
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    struct CASE {
        uint32_t code;
        bool plain, read_only, modified;
    };
    const CASE cases[] = {
        {0x12, true, false, true},    // save: refused while read-only
        {0x13, true, false, true},    // save as, likewise
        {0x41, true, false, true},    // undo
        {0x52, true, false, true},    // redo
        {0x64, true, false, true},    // the automatic naming tool
        {0x105, true, false, true},   // flags 0x21: block copy
        {0x17, true, false, true},    // load a netlist
        {0x20, true, true, true},     // print
        {0x30, true, true, true},     // redraw
        {0x3D, true, true, true},     // zoom in
        {0xA0, true, true, true},     // help
        {0x300, true, true, false},   // grey while modified
        {0x301, false, false, false}, // its own rule
        {0x1C, false, false, false},  // mail: not by its entry (and not available here)
    };
    for (const CASE& c : cases) {
        editor_.read_only = 0;
        editor_.modified = 0;
        EXPECT_EQ(listed(c.code), c.plain) << std::hex << c.code;
        editor_.read_only = 1;
        EXPECT_EQ(listed(c.code), c.read_only) << "read-only " << std::hex << c.code;
        editor_.read_only = 0;
        editor_.modified = 1;
        EXPECT_EQ(listed(c.code), c.modified) << "modified " << std::hex << c.code;
    }
    editor_.mode_commands = nullptr;
}
