// The DDE server: the typed arguments of its commands, a session of the real program driven by the
// small client from another process (requests, malformed commands, save and load), the rule that a
// session nobody has seen ends with its last client, and the flags of QUIT and NEW.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "core/strtable.h"
#include "editor/dde.h"
#include "editor/pcbeditor.h"
#include "editorfixture.h"
#include "layout/objectlist.h"
#include "platform/tests/scratch.h"
#include "platform/winres.h"

extern char** environ;

namespace {

void load_messages() {
    if (strtable_module() == nullptr) strtable_set_module(LoadLibrary(QUOR_BIN_DIR "/quor.DLL"));
}

// Starts a program with standard input from a file (or nothing) and its output into a file.
pid_t spawn(const std::vector<std::string>& args, const std::string& in, const std::string& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.empty() ? "/dev/null" : in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code, -1 when it had not ended within the time (it is then killed) or was killed.
int wait_exit(pid_t pid, int seconds) {
    int status = 0;
    for (int i = 0; i < seconds * 50; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::string service_for(const char* what) {
    return std::string(what) + std::to_string(getpid() % 100000);
}

// Runs a session of the client against the service, again while the server is not up yet (no
// conversation: nothing was run). Its exit code; the lines it wrote.
int client_session(const std::string& service, const std::string& script, const std::string& dir,
                   std::vector<std::string>& lines) {
    write_file(dir + "/script.txt", script);
    int rc = 2;
    for (int attempt = 0; attempt < 100 && rc == 2; ++attempt) {
        if (attempt > 0) usleep(100000);
        pid_t pid = spawn({QUOR_BIN_DIR "/quor_ddeclient", service, "session"}, dir + "/script.txt",
                          dir + "/client.txt");
        rc = wait_exit(pid, 60);
    }
    lines.clear();
    std::istringstream in(read_file(dir + "/client.txt"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return rc;
}

} // namespace

TEST(DdeArguments, EachLetterReadsItsKindAndAMissingRequiredOneNamesItsNumber) {
    load_messages();
    struct CASE {
        const char* format;
        const char* text;
        const char* error; // empty when it parses
    } cases[] = {
        {"SCCII", "TOP, 100, 2mm, $1F, -900", ""},
        {"B", "on", ""},
        {"B", "maybe", "argument 1: a flag was expected (TRUE, FALSE, ON, OFF, 1 or 0)"},
        {"SI", "abc,12x", "argument 2: an integer was expected"},
        {"CC", "1in", "argument 2: a coordinate was expected"},
        {"H", "zz", "argument 1: a hexadecimal number was expected"},
        {"S", "", "argument 1: a text was expected"},
        {"S", "\"open", "argument 1: a text was expected"},
        {"s", "", ""},
        {"bS", "maybe,name", ""},
    };
    for (const CASE& c : cases) {
        ARGPARSER args;
        const char* cursor = c.text;
        EXPECT_EQ(args.parse(c.format, cursor), c.error[0] == '\0' ? 1 : 0) << c.format << " " << c.text;
        EXPECT_EQ(args.error(), c.error) << c.format << " " << c.text;
    }
    ARGPARSER args;
    const char* cursor = "TOP, 100, 2mm, $1F, -900";
    ASSERT_EQ(args.parse("SCCII", cursor), 1);
    EXPECT_STREQ(args.text(0), "TOP");
    EXPECT_EQ(args.number(1), 100 * 2540);
    EXPECT_EQ(args.number(2), 2 * 100000);
    EXPECT_EQ(args.number(3), 0x1F);
    EXPECT_EQ(args.number(4), -900);
    EXPECT_EQ(args.text(1), nullptr) << "a number is no text";
    // A quoted text keeps its commas; an optional argument left out is empty.
    cursor = "\"a, b\" , ";
    ASSERT_EQ(args.parse("Sb", cursor), 1);
    EXPECT_STREQ(args.text(0), "a, b");
    EXPECT_FALSE(args.given(1));
    // A text of 1023 characters is taken, one more is not.
    const std::string longest(1023, 'x'), longer(1024, 'x');
    cursor = longest.c_str();
    EXPECT_EQ(args.parse("S", cursor), 1);
    cursor = longer.c_str();
    EXPECT_EQ(args.parse("S", cursor), 0);
}

TEST(DdeProgram, ASessionOfTheRealProgramAnswersRequestsRefusesBadCommandsSavesAndLoads) {
    const std::string dir = scratch_subdir("ddesession");
    const std::string board = dir + "/board.lyt";
    write_file(board, read_file(std::string(QUOR_SOURCE_DIR) + "/examples/cadcam_sample.LYT"));
    const std::string service = service_for("QDDE");
    // Never shown: the program ends when the session's client goes.
    pid_t quor = spawn({QUOR_BIN_DIR "/quor", "/Q", "/D", "/S=" + service, board}, "", dir + "/quor.txt");
    ASSERT_GT(quor, 0);
    struct ROW {
        std::string line, answer;
    };
    const std::vector<ROW> rows = {
        {"request release", "QUOR Version 6.06"},
        {"request FILENAME", board},
        {"execute load x", "refused"},
        {"request LASTERROR", "Unknown command: 'load'"},
        {"execute SETAREA 1in", "refused"},
        {"request LASTERROR", "Syntax error: argument 2: a coordinate was expected"},
        {"execute LOAD", "refused"},
        {"request LASTERROR", "Syntax error: argument 1: a text was expected"},
        {"execute CONNECT x", "refused"},
        {"request LASTERROR", "Syntax error: argument 1: an integer was expected"},
        {"execute PICKPKG zz", "refused"},
        {"request LASTERROR", "Syntax error: argument 1: a hexadecimal number was expected"},
        {"execute TAGALLPINS maybe", "refused"},
        {"request LASTERROR", "Syntax error: argument 1: a flag was expected (TRUE, FALSE, ON, OFF, 1 or 0)"},
        {"execute LOAD " + std::string(1024, 'x'), "refused"},
        {"request LASTERROR", "Syntax error: argument 1: a text was expected"},
        {"poke ITEM x", "refused"},
        {"request LASTERROR", "Unknown POKE item: 'ITEM'"},
        {"execute LOAD " + dir + "/missing.lyt", "refused"},
        {"request LASTERROR", "File not found!"},
        {"execute SAVE " + dir + "/no/such/folder.lyt", "refused"},
        {"request LASTERROR", "Cannot write file '" + dir + "/no/such/folder.lyt'!"},
        {"execute SAVE " + dir + "/saved.lyt", "ok"},
        {"request LASTERROR", ""},
        {"request FILENAME", dir + "/saved.lyt"},
        {"execute NEW", "ok"},
        {"request FILENAME", "UNTITLED.LYT"},
        {"execute LOAD " + dir + "/saved.lyt", "ok"},
        {"request FILENAME", dir + "/saved.lyt"},
        {"request PKGEXISTS", "refused"},
        {"request PKGEXISTS NOSUCHPACKAGE", "FALSE"},
    };
    std::string script;
    for (const ROW& r : rows)
        script += r.line + "\n";
    script += "request HELP\n";
    std::vector<std::string> lines;
    EXPECT_EQ(client_session(service, script, dir, lines), 1) << "some were refused";
    ASSERT_GE(lines.size(), rows.size() + 2);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(lines[i], rows[i].answer) << rows[i].line.substr(0, 60);
    EXPECT_EQ(lines[rows.size()], "EXECUTE COMMANDS");
    EXPECT_EQ(lines[rows.size() + 2].substr(0, 27), "CONNECT             Client ");
    // The saved design is a whole layout file beside which nothing was left.
    EXPECT_GT(std::filesystem::file_size(dir + "/saved.lyt"), 100u);
    EXPECT_FALSE(std::filesystem::exists(dir + "/no"));
    // The last client gone, the session nobody saw ends by itself.
    EXPECT_EQ(wait_exit(quor, 30), 0) << read_file(dir + "/quor.txt");
}

TEST(DdeProgram, SavingToAFileThatCannotBeWrittenLeavesItAsItWas) {
    if (geteuid() == 0) GTEST_SKIP() << "the super-user may write any file";
    const std::string dir = scratch_subdir("ddereadonly");
    const std::string target = dir + "/kept.lyt";
    write_file(target, "kept");
    std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    const std::string service = service_for("QDDR");
    pid_t quor = spawn({QUOR_BIN_DIR "/quor", "/Q", "/D", "/S=" + service}, "", dir + "/quor.txt");
    std::vector<std::string> lines;
    EXPECT_EQ(client_session(service, "execute SAVE " + target + "\nrequest LASTERROR\n", dir, lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"refused", "Cannot write file '" + target + "'!"}));
    EXPECT_EQ(read_file(target), "kept");
    EXPECT_EQ(wait_exit(quor, 30), 0);
}

TEST_F(EditorRun, QuitAndNewFollowTheirFlagAndAShownFrameOutlivesItsLastClient) {
    // A client leaving a frame that was shown does not end the session.
    // The questions asked (a new design also warns when the default styles file is missing).
    auto questions = [&] {
        size_t n = 0;
        for (const std::string& a : alerts)
            n += a.find("DEFAULT.STY") == std::string::npos;
        return n;
    };
    size_t before = 0;
    step([&] {
        before = questions();
        EXPECT_EQ(dde_execute(pcb_editor, "DISCONNECT 0"), 1);
        EXPECT_EQ(pcb_editor.quit, 0);
        EXPECT_EQ(dde_connection_count(), 0);
    });
    // Busy while a command runs.
    step([&] {
        pcb_editor.command_in_progress = 1;
        EXPECT_EQ(dde_execute(pcb_editor, "NEW"), 0);
        EXPECT_STREQ(dde_last_error(), "QUOR is busy!");
        EXPECT_EQ(dde_poke(pcb_editor, "X"), 0);
        EXPECT_STREQ(dde_last_error(), "QUOR is busy!");
        pcb_editor.command_in_progress = 0;
    });
    // NEW without its flag drops the changes without asking, and runs once.
    step([&] {
        pcb_editor.modified = 1;
        EXPECT_EQ(dde_execute(pcb_editor, "NEW"), 1);
        EXPECT_EQ(pcb_editor.modified, 0);
        EXPECT_EQ(pcb_editor.command, 0) << "the loop does not run New again";
        EXPECT_EQ(questions(), before);
    });
    // NEW TRUE asks (Cancel keeps the design); QUIT TRUE asks (Cancel goes on).
    step([&] {
        pcb_editor.modified = 1;
        answer_alerts({2, 2});
        EXPECT_EQ(dde_execute(pcb_editor, "NEW TRUE"), 1);
        EXPECT_EQ(pcb_editor.modified, 1);
        EXPECT_EQ(questions(), before + 1);
        EXPECT_EQ(dde_execute(pcb_editor, "QUIT T"), 1);
        EXPECT_EQ(pcb_editor.quit, 0);
        EXPECT_EQ(questions(), before + 2);
    });
    // QUIT without a flag ends the changed session at once.
    step([&] { EXPECT_EQ(dde_execute(pcb_editor, "QUIT"), 1); });
    EXPECT_EQ(run("/Q /S=" + service_for("QDDF")), 0);
    EXPECT_EQ(questions(), before + 2) << "no question when quitting without the flag";
    EXPECT_EQ(steps_run, 5);
}

TEST_F(EditorRun, DrawingCommandsPlaceGraphicsOnTheSilkLayersAndTagBoxTagsThem) {
    int32_t tagged = 0, total = 0, before = 0;
    step([&] {
        EXPECT_EQ(dde_execute(pcb_editor, "NEW"), 1);
        object_list.count(tagged, before);
        const char* placed[] = {
            "LINE TOP, 0, 0, 100, 100",
            "BOX BOT, 10, 10, 50, 80",
            "CIRCLE TOP, 200, 200, 25",
            "ARC TOP, 0, 0, 100, 0, 0, 100, 100, 100",
            "BEZIER BOT, 0, 0, 10, 40, 40, 40, 50, 0",
        };
        for (const char* command : placed)
            EXPECT_EQ(dde_execute(pcb_editor, command), 1) << command << ": " << dde_last_error();
        object_list.count(tagged, total);
        EXPECT_EQ(total, before + 5);
        EXPECT_EQ(pcb_editor.modified, 1);
        // A layer word that is not a silk side's (or not in upper case) places nothing.
        for (const char* bad : {"LINE MID, 0, 0, 1, 1", "CIRCLE top, 0, 0, 5"}) {
            EXPECT_EQ(dde_execute(pcb_editor, bad), 0) << bad;
            EXPECT_EQ(std::string(dde_last_error()).rfind("Bad layer name: '", 0), 0u) << dde_last_error();
        }
        object_list.count(tagged, total);
        EXPECT_EQ(total, before + 5);
        // A box round the origin tags all but the circle beyond it.
        EXPECT_EQ(dde_execute(pcb_editor, "TAGBOX -1, -1, 101, 101"), 1);
        object_list.count(tagged, total);
        EXPECT_EQ(tagged, 4) << "line, box, quarter arc and Bezier curve lie inside";
        EXPECT_EQ(pcb_editor.tag_box, BOX::from_corners(POINT{-2540, -2540}, POINT{101 * 2540, 101 * 2540}));
        // DELETE leaves block delete to the editing loop.
        EXPECT_EQ(dde_execute(pcb_editor, "DELETE"), 1);
        EXPECT_EQ(pcb_editor.command, 0x107);
        pcb_editor.command = 0;
        pcb_editor.modified = 0;
    });
    step([&] { EXPECT_EQ(dde_execute(pcb_editor, "QUIT"), 1); });
    EXPECT_EQ(run("/Q /S=" + service_for("QDDG")), 0);
    EXPECT_EQ(steps_run, 2);
}

TEST(DdeProgram, ADesignDrawnByAClientIsSavedLoadedBackAndSavedAgainUnchanged) {
    const std::string dir = scratch_subdir("dderoundtrip");
    const std::string service = service_for("QDDT");
    pid_t quor = spawn({QUOR_BIN_DIR "/quor", "/Q", "/D", "/S=" + service}, "", dir + "/quor.txt");
    ASSERT_GT(quor, 0);
    const std::string script = "execute NEW\n"
                               "execute SAVE " +
                               dir +
                               "/empty.lyt\n"
                               "execute LINE TOP, 0, 0, 100, 100\n"
                               "execute BOX BOT, 10, 10, 50, 80\n"
                               "execute CIRCLE TOP, 200, 200, 25\n"
                               "execute ARC TOP, 0, 0, 100, 0, 0, 100, 100, 100\n"
                               "execute BEZIER BOT, 0, 0, 10, 40, 40, 40, 50, 0\n"
                               "execute SAVE " +
                               dir +
                               "/drawn.lyt\n"
                               "execute NEW\n"
                               "execute LOAD " +
                               dir +
                               "/drawn.lyt\n"
                               "execute SAVE " +
                               dir + "/again.lyt\n";
    std::vector<std::string> lines;
    EXPECT_EQ(client_session(service, script, dir, lines), 0);
    EXPECT_EQ(lines, std::vector<std::string>(11, "ok"));
    EXPECT_EQ(wait_exit(quor, 30), 0) << read_file(dir + "/quor.txt");
    const std::string drawn = read_file(dir + "/drawn.lyt");
    EXPECT_GT(drawn.size(), read_file(dir + "/empty.lyt").size()) << "the drawings were saved";
    EXPECT_EQ(read_file(dir + "/again.lyt"), drawn) << "and read back whole";
}
