#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/errortrap.h"
#include "core/filestream.h"
#include "core/memstream.h"
#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "core/uihooks.h"
#include "layout/designdoc.h"
#include "layout/designfile.h"
#include "layout/layoutfile.h"
#include "layout/layouthooks.h"
#include "layout/layoutwriter.h"
#include "layout/tests/sample_board.h"
#include "layout/undosnapshot.h"
#include "platform/tests/failinglink.h"
#include "platform/tests/scratch.h"
#include "platform/tests/specialfiles.h"

namespace {
// While set, the first rename whose destination is this path fails (as on a full or failing
// disk); the renames before and after it are the system's.
std::string failing_rename_to;
// While set, called after every rename the program makes.
std::function<void()> after_rename;

bool fail_this_rename(const char* to) {
    if (failing_rename_to.empty() || to == nullptr || failing_rename_to != to) return false;
    failing_rename_to.clear();
    errno = EIO;
    return true;
}
} // namespace

// The program's renames pass through here in this test program, so that a test can
// make one fail or look at the files after each.
extern "C" int rename(const char* from, const char* to) noexcept {
    using RENAME = int (*)(const char*, const char*);
    static const auto system_rename = reinterpret_cast<RENAME>(dlsym(RTLD_NEXT, "rename"));
    if (fail_this_rename(to)) return -1;
    const int result = system_rename(from, to);
    if (after_rename) after_rename();
    return result;
}

extern "C" int renameat(int from_dir, const char* from, int to_dir, const char* to) noexcept {
    using RENAMEAT = int (*)(int, const char*, int, const char*);
    static const auto system_renameat = reinterpret_cast<RENAMEAT>(dlsym(RTLD_NEXT, "renameat"));
    if (to_dir == AT_FDCWD && fail_this_rename(to)) return -1;
    const int result = system_renameat(from_dir, from, to_dir, to);
    if (after_rename) after_rename();
    return result;
}

namespace {

namespace fs = std::filesystem;

// A document whose editor's questions and dialogues answer as the test says, and which
// remembers what it was asked.
class TESTDOC : public DESIGNDOC, public LAYOUTHOOKS {
public:
    TESTDOC() : old_(set_layout_hooks(this)) {}
    ~TESTDOC() override { set_layout_hooks(old_); }
    int ask_save_changes() override {
        asked.push_back("save?");
        return save_answer;
    }
    bool ask_question(int id, const std::string&) override {
        asked.push_back(std::to_string(id));
        return yes;
    }
    bool choose_file(int save, const char* title, const char*, char* path, int size, int* ro) override {
        asked.push_back(title);
        if (chosen.empty()) return false;
        std::snprintf(path, static_cast<size_t>(size), "%s", chosen.c_str());
        if (ro) *ro = 0;
        (void)save;
        return true;
    }
    const char* recent_file(int n) override { return n == 3 ? recent.c_str() : nullptr; }
    std::vector<std::string> asked;
    std::string recent;
    int save_answer = ANSWER_CANCEL;
    bool yes = false;
    std::string chosen;

private:
    LAYOUTHOOKS* old_;
};

// Warning boxes and status-bar messages, with the program's texts.
class SHOWN : public UIHOOKS {
public:
    SHOWN() : old_(set_ui_hooks(this)) { strtable_set_module(program_library()); }
    ~SHOWN() override {
        set_ui_hooks(old_);
        strtable_set_module(nullptr);
    }
    bool has_main_window() override { return true; }
    int show_status(char kind, const char* text, int, int, COLORREF, COLORREF, int) override {
        if (text != nullptr && (kind == 'E' || kind == 'I'))
            messages.push_back(std::string(1, kind) + ":" + text);
        return 1;
    }
    void alert_warning(const char* text) override { messages.push_back(std::string("W:") + text); }
    bool any(const std::string& piece) const {
        for (const std::string& m : messages)
            if (m.find(piece) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> messages;

private:
    UIHOOKS* old_;
};

std::string bytes_of_file(const std::string& path) {
    return read_file(path);
}

int32_t object_count() {
    int32_t n = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        ++n;
    return n;
}

class DOCUMENTS : public SAMPLEDESIGN {
protected:
    void SetUp() override {
        SAMPLEDESIGN::SetUp();
        // Seven objects (the zone is routing's kind, not on the board here).
        board = build_sample_board(cached(dil4(true)), false);
        dir = scratch_subdir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        char here[4096];
        cwd = getcwd(here, sizeof here) != nullptr ? here : "/";
    }
    void TearDown() override {
        (void)!chdir(cwd.c_str());
        SAMPLEDESIGN::TearDown();
    }
    std::string at(const char* name) const { return dir + "/" + name; }
    // Saves the design under the name; the document then carries it.
    void save_as(const std::string& path) { layout_save_file(doc, path.c_str()); }

    TESTDOC doc;
    SAMPLEBOARD board;
    std::string dir, cwd;
};

} // namespace

TEST_F(DOCUMENTS, SavingKeepsThePreviousFileAsTheBackupOnceTheNewOneIsWhole) {
    const std::string a = at("A.LYT");
    save_as(a);
    ASSERT_TRUE(fs::exists(a));
    EXPECT_STREQ(doc.file_name, a.c_str());
    EXPECT_EQ(doc.modified, 0);
    EXPECT_EQ(doc.file_flags, FILE_FLAG_CURRENT);
    const std::string first = bytes_of_file(a);

    layout_open_file(doc, a.c_str(), 0);
    ASSERT_EQ(doc.loaded_from_file, 1);
    EXPECT_EQ(object_count(), 7);
    board.loose = nullptr;
    object_list.add(new PADOBJECT(LAYERSET(LAYERSET_ALL_COPPER), 0, 0, 0, 0));
    save_as(a);
    // The design was loaded from A.LYT: the file it was loaded from is kept apart.
    EXPECT_EQ(bytes_of_file(at("Last Loaded A.LBK")), first);
    const std::string second = bytes_of_file(a);
    EXPECT_NE(second, first);
    save_as(a);
    EXPECT_EQ(bytes_of_file(at("Backup Of A.LBK")), second);
    EXPECT_EQ(bytes_of_file(at("Last Loaded A.LBK")), first);
    // Nothing else is left in the folder (no temporary files).
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir))
        files += e.is_regular_file();
    EXPECT_EQ(files, 3);
}

TEST_F(DOCUMENTS, AFailedSaveLeavesTheOldFileTheNameAndTheChangedFlag) {
    SHOWN shown;
    const std::string a = at("A.LYT");
    save_as(a);
    const std::string old = bytes_of_file(a);
    doc.modified = 1;
    const std::string nowhere = at("missing/B.LYT");
    save_as(nowhere);
    EXPECT_TRUE(shown.any("B.LYT could not be created")) << (shown.messages.empty() ? "" : shown.messages[0]);
    EXPECT_STREQ(doc.file_name, a.c_str());
    EXPECT_EQ(doc.modified, 1);
    EXPECT_EQ(bytes_of_file(a), old);
    EXPECT_FALSE(fs::exists(at("Backup Of A.LBK")));
}

// The new file is whole beside the old one, the old one has gone to the backup name, and then
// moving the new file into place fails: the old file is put back under its own name.
TEST_F(DOCUMENTS, AFailedFinalMoveGivesTheOldFileBackItsName) {
    SHOWN shown;
    const std::string a = at("A.LYT");
    save_as(a);
    const std::string old = bytes_of_file(a);
    object_list.add(new PADOBJECT(LAYERSET(LAYERSET_ALL_COPPER), 0, 0, 0, 0));
    doc.modified = 1;
    failing_rename_to = a;
    save_as(a);
    EXPECT_TRUE(failing_rename_to.empty()) << "the save never moved a file into place";
    failing_rename_to.clear();
    EXPECT_TRUE(shown.any("A.LYT could not be created")) << (shown.messages.empty() ? "" : shown.messages[0]);
    EXPECT_EQ(bytes_of_file(a), old);
    EXPECT_EQ(doc.modified, 1);
    EXPECT_STREQ(doc.file_name, a.c_str());
    // Nothing else is left in the folder: no temporary file, no backup holding the old file.
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"A.LYT"}));

    // A file that did not exist before: nothing is left under its name.
    const std::string b = at("B.LYT");
    failing_rename_to = b;
    save_as(b);
    failing_rename_to.clear();
    EXPECT_FALSE(fs::exists(b));
    EXPECT_STREQ(doc.file_name, a.c_str());
    // And the next save goes through.
    save_as(a);
    EXPECT_NE(bytes_of_file(a), old);
    EXPECT_EQ(bytes_of_file(at("Backup Of A.LBK")), old);
}

// While a design is saved over its file, the file's name names a whole file at every moment:
// the old one until the new one takes its place in one move. The backup is a second name for
// the old file, or a copy where the file system has no links.
TEST_F(DOCUMENTS, TheDesignsNameNamesAWholeFileThroughoutTheSave) {
    const std::string a = at("A.LYT");
    save_as(a);
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "backup copied" : "backup linked");
        const std::string old = bytes_of_file(a);
        object_list.add(new PADOBJECT(LAYERSET(LAYERSET_ALL_COPPER), 0, 0, 0, 0));
        doc.modified = 1;
        std::vector<std::string> seen;
        after_rename = [&] { seen.push_back(fs::exists(a) ? bytes_of_file(a) : std::string("(none)")); };
        links_refused = refused;
        save_as(a);
        links_refused = false;
        after_rename = nullptr;
        const std::string now = bytes_of_file(a);
        EXPECT_NE(now, old);
        ASSERT_FALSE(seen.empty());
        for (const std::string& state : seen)
            EXPECT_TRUE(state == old || state == now) << state.substr(0, 16);
        EXPECT_EQ(bytes_of_file(at("Backup Of A.LBK")), old);
        EXPECT_EQ(fs::hard_link_count(at("Backup Of A.LBK")), 1u) << "the old file has the backup name only";
        EXPECT_EQ(doc.modified, 0);
    }
}

// Opening or saving over what is no regular file: a pipe nobody writes to, an endless device, a
// folder. Each is refused at once with the usual message, and nothing is waited for.
TEST_F(DOCUMENTS, PipesDevicesAndFoldersAreRefusedWithoutWaiting) {
    WATCHDOG watchdog(30);
    for (const SPECIALFILE& f : special_files(dir, "X.LYT")) {
        SCOPED_TRACE(f.what);
        SHOWN shown;
        layout_open_file(doc, f.path.c_str(), 0);
        EXPECT_STREQ(doc.file_name, UNTITLED_NAME);
        EXPECT_TRUE(shown.any("X.LYT could not be opened"))
            << (shown.messages.empty() ? "" : shown.messages[0]);
        shown.messages.clear();
        board = build_sample_board(cached(dil4(true)), false);
        doc.modified = 1;
        save_as(f.path);
        EXPECT_TRUE(shown.any("X.LYT could not be created"))
            << (shown.messages.empty() ? "" : shown.messages[0]);
        EXPECT_EQ(doc.modified, 1);
        EXPECT_FALSE(fs::is_regular_file(f.path)) << "left as it was";
        EXPECT_EQ(
            std::distance(fs::directory_iterator(fs::path(f.path).parent_path()), fs::directory_iterator()),
            1)
            << "no temporary file, no backup";
    }
}

// Under a file-size limit the save fails with its message and takes its temporary file with it;
// the program goes on (it ignores the signal from start-up).
TEST_F(DOCUMENTS, AFileSizeLimitFailsTheSaveAndLeavesTheOldFile) {
    const std::string a = at("A.LYT");
    save_as(a);
    const std::string old = bytes_of_file(a);
    const int code = run_with_file_size_limit(static_cast<rlim_t>(old.size() / 2), [&] {
        ERRORTRAP::install_fault_handlers();
        SHOWN shown;
        doc.modified = 1;
        save_as(a);
        return shown.any("Writing " + a + " failed") && doc.modified == 1 ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << (code < 0 ? "ended by a signal" : "no failure reported");
    EXPECT_EQ(bytes_of_file(a), old);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"A.LYT"}));
}

TEST_F(DOCUMENTS, ExtensionsAreKnownWhateverTheirCaseAndKeepTheUsersSpelling) {
    const std::string lower = at("x.lyt");
    save_as(lower);
    EXPECT_TRUE(fs::exists(lower));
    EXPECT_FALSE(fs::exists(at("x.LYT")));
    save_as(at("y.txt"));
    EXPECT_TRUE(fs::exists(at("y.LYT")));

    // Opening b.sdf opens b.lyt and then imports the netlist b.sdf into it.
    save_as(at("b.lyt"));
    std::ofstream(at("b.sdf"), std::ios::binary) << "*PARTLIST 1\nU7,7400,74HC00,PACKAGE=DIL4\n*NETLIST 0\n";
    layout_open_file(doc, at("b.sdf").c_str(), 0);
    EXPECT_STREQ(doc.file_name, at("b.lyt").c_str());
    EXPECT_EQ(object_count(), 7);
    EXPECT_NE(netlist_parts.find_part("U7"), nullptr) << "the netlist was imported";
    // A region file opens whole as the design and gives it its name.
    for (const char* region : {"r.rgn", "S.REG"}) {
        std::ofstream(at(region), std::ios::binary)
            << "QUOR REGION FILE\n\n*HEADER\nVERSION 606 600\nUNITS 10nm\nAREA 0 0 10 10\n\n"
               "*VIAS\n\"V40\" ALL 5 5 0 0\n*END_VIAS\n";
        layout_open_file(doc, at(region).c_str(), 0);
        EXPECT_STREQ(doc.file_name, at(region).c_str());
        int vias = 0;
        copper_store.for_each_pad([&](PADREC*) { ++vias; });
        EXPECT_EQ(vias, 1) << region;
    }
    // One that cannot be read keeps nothing of its name.
    SHOWN shown;
    layout_open_file(doc, at("t.RGN").c_str(), 0);
    EXPECT_STREQ(doc.file_name, UNTITLED_NAME);
}

TEST_F(DOCUMENTS, ARefusedOpenLeavesAnEmptyUntitledDesign) {
    const std::string good = at("good.LYT");
    save_as(good);
    std::string bytes = bytes_of_file(good);
    struct CASE {
        const char* name;
        std::string content;
        const char* message;
    } cases[] = {
        {"cut.LYT", bytes.substr(0, bytes.size() / 2), "damaged"},
        {"foreign.LYT", "not a layout at all", "not a layout file"},
        {"absent.LYT", "", "could not be opened"},
    };
    for (const CASE& c : cases) {
        if (c.content.size() > 0) {
            std::FILE* f = std::fopen(at(c.name).c_str(), "wb");
            std::fwrite(c.content.data(), 1, c.content.size(), f);
            std::fclose(f);
        }
        layout_open_file(doc, good.c_str(), 0);
        SHOWN shown;
        layout_open_file(doc, at(c.name).c_str(), 0);
        EXPECT_TRUE(shown.any(c.message)) << c.name;
        EXPECT_STREQ(doc.file_name, UNTITLED_NAME) << c.name;
        EXPECT_EQ(object_count(), 0) << c.name;
        EXPECT_GT(pad_styles.count(), 0) << "the default styles: " << c.name;
        EXPECT_NE(strategy_table.find_strategy("SIGNAL"), nullptr);
        // The next save asks for a name instead of writing over the refused file.
        doc.chosen.clear();
        doc.asked.clear();
        cmd_save_layout(doc);
        ASSERT_EQ(doc.asked.size(), 1u);
        EXPECT_EQ(doc.asked[0], "Save Layout As");
    }
    EXPECT_EQ(bytes_of_file(at("cut.LYT")), bytes.substr(0, bytes.size() / 2));
}

TEST_F(DOCUMENTS, ConvertersThatAreNotInstalledAnswerAsMissing) {
    save_as(at("made.LYT"));
    SHOWN shown;
    std::FILE* f = std::fopen(at("old.PCB").c_str(), "wb");
    std::fputs("No.2 board", f);
    std::fclose(f);
    doc.yes = true;
    layout_open_file(doc, at("old.pcb").c_str(), 0);
    ASSERT_EQ(doc.asked.size(), 0u) << "old.pcb does not exist: no question";
    layout_open_file(doc, at("old.PCB").c_str(), 0);
    ASSERT_EQ(doc.asked.size(), 1u);
    EXPECT_EQ(doc.asked[0], "3608");
    EXPECT_TRUE(shown.any("alienbrd is not available"));
    EXPECT_STREQ(doc.file_name, UNTITLED_NAME);

    // A converter that is there is called in its order and its file read.
    static std::vector<std::string> calls;
    static std::string produced;
    produced = at("made.LYT");
    static const CONVERTERLIB lib = {
        [](int, int, STREAM*, void*) { calls.push_back("initialise"); },
        [](char* name, int size, const CONVERTARGS* args) {
            // A drawing opened as a design: all its layers onto Mechanical 1 at scale 1.
            calls.push_back(std::string("convert ") + name +
                            (args != nullptr && args->layers == nullptr && args->scale == 1.0
                                 ? std::string(" onto ") + args->layer_code
                                 : std::string(" with other arguments")));
            std::snprintf(name, static_cast<size_t>(size), "%s", produced.c_str());
            return 1;
        },
        [] {
            calls.push_back("endmsg");
            return "converted";
        },
        [] { calls.push_back("terminate"); },
        nullptr,
    };
    register_converter("vectorimp", &lib);
    layout_open_file(doc, at("drawing.dxf").c_str(), 0);
    register_converter("vectorimp", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"initialise", "convert " + at("drawing.dxf") + " onto M1",
                                               "endmsg", "terminate"}));
    // The design is named after the drawing, not after the converter's scratch file; with a
    // layout of that name beside the drawing it stays untitled, so that a save asks first.
    EXPECT_EQ(std::string(doc.file_name), at("drawing.lyt"));
    EXPECT_EQ(object_count(), 7);
    save_as(at("drawing.lyt"));
    register_converter("vectorimp", &lib);
    layout_open_file(doc, at("drawing.dxf").c_str(), 0);
    register_converter("vectorimp", nullptr);
    EXPECT_STREQ(doc.file_name, UNTITLED_NAME);
    EXPECT_EQ(object_count(), 7);
}

TEST_F(DOCUMENTS, QuestionsAboutChangesKeepTheDesignUnlessAnswered) {
    doc.modified = 1;
    doc.save_answer = ANSWER_CANCEL;
    EXPECT_EQ(cmd_new_layout(doc), 0);
    EXPECT_EQ(object_count(), 7);
    EXPECT_EQ(request_quit(doc), 0);
    doc.save_answer = ANSWER_DISCARD;
    EXPECT_EQ(cmd_new_layout(doc), 1);
    EXPECT_EQ(object_count(), 0);
    EXPECT_STREQ(doc.file_name, UNTITLED_NAME);
    // Saving an untitled design asks for the name.
    doc.modified = 1;
    doc.save_answer = ANSWER_SAVE;
    doc.chosen = at("named");
    EXPECT_EQ(request_quit(doc), 1);
    EXPECT_TRUE(fs::exists(at("named.LYT")));
    EXPECT_EQ(doc.modified, 0);
    // A file opened read-only is saved under a name asked for.
    layout_open_file(doc, at("named.LYT").c_str(), 1);
    EXPECT_EQ(doc.read_only, 1);
    doc.asked.clear();
    doc.chosen = at("copy.LYT");
    cmd_save_layout(doc);
    EXPECT_EQ(doc.asked, std::vector<std::string>{"Save Layout As"});
    EXPECT_TRUE(fs::exists(at("copy.LYT")));
    EXPECT_EQ(doc.read_only, 0);

    // The load command takes its name from a recent-file entry, a handed-over name or the
    // open dialogue.
    doc.recent = at("named.LYT");
    struct CASE {
        int32_t command;
        const char* handed_over;
        const char* dialogue; // null: cancelled
        int opened;
        std::string name;
    } cases[] = {
        {CMD_LOAD_RECENT | 3 << 12, "", nullptr, 1, at("named.LYT")},
        {CMD_LOAD_RECENT | 4 << 12, "", nullptr, 0, ""},
        {CMD_LOAD_HANDED_OVER, "copy.LYT", nullptr, 1, at("copy.LYT")},
        {CMD_LOAD_LAYOUT, "", "named.LYT", 1, at("named.LYT")},
        {CMD_LOAD_LAYOUT, "", nullptr, 0, ""},
    };
    ASSERT_EQ(chdir(dir.c_str()), 0);
    for (const CASE& c : cases) {
        doc.modified = 0;
        cmd_new_layout(doc);
        doc.command = c.command;
        std::snprintf(doc.handed_over_name, sizeof doc.handed_over_name, "%s", c.handed_over);
        doc.chosen = c.dialogue != nullptr ? c.dialogue : "";
        EXPECT_EQ(cmd_load_layout(doc), c.opened) << c.command;
        EXPECT_EQ(std::string(doc.file_name), c.opened ? c.name : std::string(UNTITLED_NAME)) << c.command;
    }
}

TEST_F(DOCUMENTS, TheAutosaveImageKeepsALongName) {
    std::string long_name = dir + "/" + std::string(300, 'n') + ".LYT";
    doc.set_name(long_name.c_str());
    MEMSTREAM unchanged;
    layout_autosave_write(doc, unchanged);
    EXPECT_EQ(unchanged.size(), 0) << "nothing to keep for an unchanged design";
    doc.modified = 1;
    MEMSTREAM image;
    image.set_flags(STREAM_PORTABLE);
    layout_autosave_write(doc, image);
    TESTDOC other;
    image.rewind();
    ASSERT_EQ(layout_autosave_read(other, "autosave", image), 1);
    EXPECT_EQ(std::string(other.file_name), long_name);
    EXPECT_EQ(other.modified, 1);
    EXPECT_EQ(object_count(), 7);
}

namespace {
std::string file_bytes(DESIGNDOC& doc) {
    MEMSTREAM s;
    s.set_flags(STREAM_PORTABLE);
    layout_write(doc, s);
    return std::string(reinterpret_cast<const char*>(s.data()), static_cast<size_t>(s.size()));
}

LAYOUTOBJECT* graphic() {
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (dynamic_cast<GRAPHICOBJECT*>(o) != nullptr) return o;
    return nullptr;
}
} // namespace

TEST_F(DOCUMENTS, UndoAndRedoRestoreTheDesignFromSharedSnapshots) {
    // Start from a design as read from its file, whose records are in their stored form.
    save_as(at("start.LYT"));
    layout_open_file(doc, at("start.LYT").c_str(), 0);
    SHOWN shown;
    doc.command = CMD_REDO;
    layout_undo_redo(doc);
    EXPECT_TRUE(shown.any("nothing to undo"));

    // Two steps that each move a graphic; two begins without a commit are one step.
    std::vector<std::string> states{file_bytes(doc)};
    for (int step = 0; step < 2; ++step) {
        layout_undo_checkpoint(doc, UNDO_BEGIN);
        layout_undo_checkpoint(doc, UNDO_BEGIN);
        graphic()->move_by(TRANSFORM{254000, 0, 0, 0});
        doc.change_draw = BOX(0, 0, 10, 10);
        layout_undo_checkpoint(doc, UNDO_COMMIT);
        states.push_back(file_bytes(doc));
    }
    ASSERT_EQ(length_of(doc.undo_list), 2);
    EXPECT_EQ(doc.modified, 1);
    // The second snapshot keeps only the object part of its own; the others share the first's.
    auto* first = static_cast<UNDOSNAPSHOT*>(doc.undo_list.head());
    auto* second = static_cast<UNDOSNAPSHOT*>(first->next);
    EXPECT_TRUE(second->shares(*first, 0));
    EXPECT_FALSE(second->shares(*first, 1));
    EXPECT_TRUE(second->shares(*first, 2));
    EXPECT_TRUE(second->shares(*first, 3));
    // Its own bytes: the object part (one block on a board this small) and its list of blocks.
    EXPECT_GE(second->size, second->part_size(1));
    EXPECT_LT(second->size, second->part_size(1) + second->part_size(0));

    doc.command = CMD_UNDO;
    layout_undo_redo(doc);
    EXPECT_TRUE(file_bytes(doc) == states[1]);
    layout_undo_redo(doc);
    EXPECT_TRUE(file_bytes(doc) == states[0]);
    EXPECT_EQ(length_of(doc.undo_list), 0);
    // Net names came back from their texts, not from pointers into the cleared net table.
    NET sig = net_table.find_net("SIG1");
    ASSERT_NE(sig, nullptr);
    int on_sig = 0;
    copper_store.for_each_pad([&](PADREC* p) { on_sig += p->net == sig; });
    EXPECT_GT(on_sig, 0);

    doc.command = CMD_REDO;
    layout_undo_redo(doc);
    EXPECT_TRUE(file_bytes(doc) == states[1]);
    layout_undo_redo(doc);
    EXPECT_TRUE(file_bytes(doc) == states[2]);
    shown.messages.clear();
    layout_undo_redo(doc);
    EXPECT_TRUE(shown.any("nothing to undo"));

    // A committed step after an undo empties the redo list.
    doc.command = CMD_UNDO;
    layout_undo_redo(doc);
    ASSERT_EQ(length_of(doc.redo_list), 1);
    layout_undo_checkpoint(doc, UNDO_BEGIN);
    layout_undo_checkpoint(doc, UNDO_COMMIT);
    EXPECT_EQ(length_of(doc.redo_list), 0);
    // An abandoned step leaves no snapshot.
    const int32_t kept = length_of(doc.undo_list);
    layout_undo_checkpoint(doc, UNDO_BEGIN);
    layout_undo_checkpoint(doc, UNDO_ABANDON);
    EXPECT_EQ(length_of(doc.undo_list), kept);
}

namespace {
// The design as a snapshot of the old kind held it whole: the four parts, written with the
// selection flag, one after the other.
std::string full_snapshot(DESIGNDOC& doc) {
    MEMSTREAM parts[UNDO_PARTS];
    for (MEMSTREAM& part : parts)
        part.set_flags(STREAM_SELECTION);
    LAYOUTWRITER writer(doc);
    EXPECT_TRUE(writer.write_settings(parts[0]) && writer.write_strategies(parts[0]) &&
                writer.write_objects(parts[1]) && writer.write_copper(parts[2]) &&
                writer.write_connections(parts[3]));
    std::string all;
    for (MEMSTREAM& part : parts)
        all.append(reinterpret_cast<const char*>(part.data()), static_cast<size_t>(part.size()));
    return all;
}

std::vector<COMPONENT*> components() {
    std::vector<COMPONENT*> out;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* c = dynamic_cast<COMPONENT*>(o)) out.push_back(c);
    return out;
}
} // namespace

// Steps of every kind on a board large enough for its parts to be many blocks; each undo and
// redo gives back the design exactly as a whole snapshot of it held it, and the steps keep
// about what they changed.
TEST_F(DOCUMENTS, ManyStepsUndoneAndRedoneGiveBackWhatWholeSnapshotsHeld) {
    NET nets[] = {net_table.intern("N1"), net_table.intern("N2"), net_table.intern("SIG1")};
    for (int i = 0; i < 90; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "C%d", i + 1);
        auto* c =
            new COMPONENT(name, "1k", board.loose->package, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                          {(i % 10) * 500000, (i / 10) * 300000, 0, 0});
        object_list.add(c);
        c->pins[0].set_net(nets[i % 3]);
        if (i > 0)
            track(LAYER_TOP_COPPER, {c->pins[1].centre(), {c->pins[1].x + 25400, c->pins[1].y + 50800}});
    }
    connection_list.rebuild_all();
    doc.undo_depth = 100;
    std::mt19937 rng(7);
    auto pick = [&](size_t n) {
        return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng));
    };

    std::vector<std::string> states{full_snapshot(doc)};
    for (int step = 0; step < 60; ++step) {
        layout_undo_checkpoint(doc, UNDO_BEGIN);
        std::vector<COMPONENT*> all = components();
        COMPONENT* c = all[pick(all.size())];
        switch (pick(5)) {
        case 0:
            c->move_by(TRANSFORM{2540 * static_cast<int32_t>(1 + pick(5)), 0, 0, 0});
            break;
        case 1:
            c->detach();
            break;
        case 2:
            free_pad(static_cast<int32_t>(pick(40)) * 50800, -254000, 2, LAYERSET(LAYERSET_ALL_COPPER),
                     nets[pick(3)]);
            break;
        case 3:
            c->pins[0].set_net(nets[pick(3)]);
            connection_list.rebuild_net(c->pins[0].net, nullptr, nullptr);
            break;
        default:
            c->tagged = !c->tagged;
            break;
        }
        doc.change_draw = BOX(0, 0, 10, 10);
        layout_undo_checkpoint(doc, UNDO_COMMIT);
        states.push_back(full_snapshot(doc));
    }
    ASSERT_EQ(length_of(doc.undo_list), 60);
    int64_t kept = 0;
    for (DLISTLINK* n = doc.undo_list.head(); n != nullptr; n = n->next)
        kept += static_cast<UNDOSNAPSHOT*>(n)->size;
    EXPECT_LT(kept, static_cast<int64_t>(states[0].size()) * 60 / 4)
        << "the steps share what they did not change: a quarter of what whole snapshots keep at most";

    doc.command = CMD_UNDO;
    for (size_t k = states.size() - 1; k-- > 0;) {
        layout_undo_redo(doc);
        ASSERT_TRUE(full_snapshot(doc) == states[k]) << "undone to step " << k;
    }
    doc.command = CMD_REDO;
    for (size_t k = 1; k < states.size(); ++k) {
        layout_undo_redo(doc);
        ASSERT_TRUE(full_snapshot(doc) == states[k]) << "redone to step " << k;
    }
}

TEST_F(DOCUMENTS, TheUndoListKeepsTheUndoDepth) {
    for (int step = 0; step < 21; ++step) {
        layout_undo_checkpoint(doc, UNDO_BEGIN);
        graphic()->move_by(TRANSFORM{2540, 0, 0, 0});
        layout_undo_checkpoint(doc, UNDO_COMMIT);
    }
    EXPECT_EQ(length_of(doc.undo_list), 20);
    // The oldest left is the state after the first step.
    doc.command = CMD_UNDO;
    for (int step = 0; step < 20; ++step)
        layout_undo_redo(doc);
    BOX b;
    EXPECT_EQ(graphic()->get_bounds(b, BOUNDS_BODY).x1, -300000 + 2540);
    // Opening a file or starting a new design forgets both lists.
    doc.save_answer = ANSWER_DISCARD;
    cmd_new_layout(doc);
    EXPECT_EQ(length_of(doc.undo_list), 0);
    EXPECT_EQ(length_of(doc.redo_list), 0);
}
