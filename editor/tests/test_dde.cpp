// The DDE server: the typed arguments of its commands, a session of the real program driven by the
// small client from another process (requests, malformed commands, save and load), the rule that a
// session nobody has seen ends with its last client, and the flags of QUIT and NEW.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include "core/memstream.h"
#include "core/strtable.h"
#include "editor/dde.h"
#include "editor/framewindow.h"
#include "editor/packageview.h"
#include "editor/pcbeditor.h"
#include "editor/toolbars.h"
#include "editorfixture.h"
#include "layout/component.h"
#include "layout/gline.h"
#include "layout/graphicobject.h"
#include "layout/gsymbol.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padobject.h"
#include "layout/symbol.h"
#include "layout/tests/libfixture.h"
#include "platform/platform_test.h"
#include "platform/tests/scratch.h"
#include "platform/winres.h"

// POSIX leaves this declaration to the program. spawn hands the list on, so a started program runs
// with the environment of the test itself.
extern char** environ;

namespace {

// The last error of a command that was refused, "" for one that ran.
std::string refusal(PCBEDITOR& editor, const std::string& command) {
    // The text is copied at once, so a later command that sets another error cannot change what is
    // compared. A command that ran gives "" whatever the last error holds.
    return dde_execute(editor, command.c_str()) ? std::string() : std::string(dde_last_error());
}

// The answer of a REQUEST item, "(none)" when there is none.
std::string answer(PCBEDITOR& editor, const std::string& item) {
    // "(none)" keeps a refused request apart from one that was answered with an empty text.
    // VIEWPKGHITTEST gives both: "5" alone is refused, while a point with no pin under it answers
    // "".
    std::string reply;
    return dde_request(editor, item.c_str(), reply) ? reply : std::string("(none)");
}

void load_messages() {
    // A module already set stays in use, so the call can be repeated within one process.
    if (strtable_module() == nullptr) strtable_set_module(LoadLibrary(QUOR_BIN_DIR "/quor.DLL"));
}

// Starts a program with standard input from a file (or nothing) and its output into a file, in
// the folder given (else in this one).
pid_t spawn(const std::vector<std::string>& args, const std::string& in, const std::string& out,
            const std::string& folder = "") {
    // The child carries out these actions in the order they were added, before the program starts,
    // and that order matters below.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Since the folder is changed before the files are opened, a relative input, output or program
    // path would be looked up in the new folder. The callers pass paths built from the scratch
    // folder.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // With no input the child reads end of file at once instead of sharing the terminal or pipe of
    // the test.
    posix_spawn_file_actions_addopen(&actions, 0, in.empty() ? "/dev/null" : in.c_str(), O_RDONLY, 0);
    // Truncating matters when client_session tries again: the output of the attempt before must
    // not stay in front of the new one.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // This has to follow the opening of descriptor 1. Done earlier, the error output would go to
    // the standard output of the test and not into the file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The pointers refer to the strings in args, which outlive the call. posix_spawn wants char*
    // but does not write through them, so the cast is harmless.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The null pointer ends the list; without it the reading of the arguments would run past the
    // vector.
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number, not -1, and leaves pid unspecified on failure, so it is
    // set to -1 again. It does not search PATH, so args[0] must be a path.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code, -1 when it had not ended within the time (it is then killed) or was killed.
int wait_exit(pid_t pid, int seconds) {
    int status = 0;
    // Fifty polls of 20 ms make a second: for 30 seconds there are 1500 polls. The real wait is a
    // little longer by the time the calls take.
    for (int i = 0; i < seconds * 50; ++i) {
        // WNOHANG makes waitpid return 0 while the child is still running. A child ended by a
        // signal has no exit code and counts as -1, the same as a timeout.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(20000);
    }
    // SIGKILL cannot be caught, so the blocking waitpid after it returns soon. It collects the
    // child, which would otherwise stay behind as a zombie.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::string service_for(const char* what) {
    // The process number keeps test programs running side by side from talking to each other's
    // server. At most five digits are added: process 1234567 with "QDDE" gives "QDDE34567".
    return std::string(what) + std::to_string(getpid() % 100000);
}

// Runs a session of the client against the service, again while the server is not up yet (no
// conversation: nothing was run). Its exit code; the lines it wrote.
int client_session(const std::string& service, const std::string& script, const std::string& dir,
                   std::vector<std::string>& lines) {
    // The client gets its script as standard input, so each attempt reads it again from the start.
    write_file(dir + "/script.txt", script);
    // Exit code 2 means no conversation came about. Starting with it lets the loop run a first
    // time; the other codes, 0 (all ran), 1 (some refused) and -1 (timeout or killed), end the
    // loop.
    int rc = 2;
    for (int attempt = 0; attempt < 100 && rc == 2; ++attempt) {
        // There is no pause before the first attempt, then 100 ms before each of the others. That
        // gives a starting server about ten seconds, after which the caller gets 2.
        if (attempt > 0) usleep(100000);
        pid_t pid = spawn({QUOR_BIN_DIR "/quor_ddeclient", service, "session"}, dir + "/script.txt",
                          dir + "/client.txt");
        rc = wait_exit(pid, 60);
    }
    lines.clear();
    // spawn sends error output into the same file, so a message of the client would show up here
    // as a line of its own and break the comparisons of the callers.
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
    // A new parser for each case, so that the error of one case cannot be taken for that of the
    // next.
    for (const CASE& c : cases) {
        ARGPARSER args;
        const char* cursor = c.text;
        EXPECT_EQ(args.parse(c.format, cursor), c.error[0] == '\0' ? 1 : 0) << c.format << " " << c.text;
        EXPECT_EQ(args.error(), c.error) << c.format << " " << c.text;
    }
    ARGPARSER args;
    const char* cursor = "TOP, 100, 2mm, $1F, -900";
    // This one is an ASSERT because the accessors below have something to read only after a
    // successful parse.
    ASSERT_EQ(args.parse("SCCII", cursor), 1);
    EXPECT_STREQ(args.text(0), "TOP");
    // A coordinate without a unit is in thousandths of an inch, 2540 units each, so 100 becomes
    // 254000. A millimetre is 100000 units, which makes 2mm 200000.
    EXPECT_EQ(args.number(1), 100 * 2540);
    EXPECT_EQ(args.number(2), 2 * 100000);
    // An integer argument also takes the hexadecimal form with a dollar sign, here 31, and a minus
    // sign.
    EXPECT_EQ(args.number(3), 0x1F);
    EXPECT_EQ(args.number(4), -900);
    EXPECT_EQ(args.text(1), nullptr) << "a number is no text";
    // A quoted text keeps its commas; an optional argument left out is empty.
    cursor = "\"a, b\" , ";
    // The parser is used a second time on purpose: argument 1 held a number after the first parse,
    // so given(1) is false only if parse forgets the earlier results.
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

// The test and the program share nothing but the service name and the files in the scratch folder.
// The whole session is one script, written in advance, whose answers are checked once the client
// has ended.
TEST(DdeProgram, ASessionOfTheRealProgramAnswersRequestsRefusesBadCommandsSavesAndLoads) {
    const std::string dir = scratch_subdir("ddesession");
    // The program works on a copy of the example, so the file in the source folder is not touched
    // by the saves.
    const std::string board = dir + "/board.lyt";
    write_file(board, read_file(std::string(QUOR_SOURCE_DIR) + "/examples/cadcam_sample.LYT"));
    const std::string service = service_for("QDDE");
    // Never shown: the program ends when the session's client goes.
    pid_t quor = spawn({QUOR_BIN_DIR "/quor", "/Q", "/D", "/S=" + service, board}, "", dir + "/quor.txt");
    ASSERT_GT(quor, 0);
    struct ROW {
        std::string line, answer;
    };
    // The order of the rows carries the test. LASTERROR reports on the command just before it, a
    // successful SAVE empties it, and FILENAME follows SAVE, NEW and LOAD. Names of commands must
    // be in upper case ("load" is unknown), while names of items need not be ("release" is
    // answered).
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
    // HELP answers with many lines, so it has to come last: anywhere earlier it would shift the
    // answers that follow against their rows.
    script += "request HELP\n";
    std::vector<std::string> lines;
    // The client ends with 1 as soon as any line was refused, even though the lines after it still
    // ran.
    EXPECT_EQ(client_session(service, script, dir, lines), 1) << "some were refused";
    ASSERT_GE(lines.size(), rows.size() + 2);
    // One line of script gives one line of output, so answer i belongs to row i. The row is cut to
    // 60 characters in the message because one LOAD row holds a name of 1024.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(lines[i], rows[i].answer) << rows[i].line.substr(0, 60);
    EXPECT_EQ(lines[rows.size()], "EXECUTE COMMANDS");
    // The name fills a column of 20 characters: 7 letters of CONNECT and 13 spaces. The 7
    // characters of "Client " make it 27.
    EXPECT_EQ(lines[rows.size() + 2].substr(0, 27), "CONNECT             Client ");
    // The saved design is a whole layout file beside which nothing was left.
    EXPECT_GT(std::filesystem::file_size(dir + "/saved.lyt"), 100u);
    // The refused SAVE must not have created the folder it was missing.
    EXPECT_FALSE(std::filesystem::exists(dir + "/no"));
    // The last client gone, the session nobody saw ends by itself.
    EXPECT_EQ(wait_exit(quor, 30), 0) << read_file(dir + "/quor.txt");
}

TEST(DdeProgram, SavingToAFileThatCannotBeWrittenLeavesItAsItWas) {
    // Permission bits do not hold back the super-user: the save would succeed and the expectations
    // below would fail for no fault of the program.
    if (geteuid() == 0) GTEST_SKIP() << "the super-user may write any file";
    const std::string dir = scratch_subdir("ddereadonly");
    const std::string target = dir + "/kept.lyt";
    write_file(target, "kept");
    // Without a further option the permissions are replaced, not added to, so only reading by the
    // owner is left. That is enough for the test to read the file back below.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    const std::string service = service_for("QDDR");
    pid_t quor = spawn({QUOR_BIN_DIR "/quor", "/Q", "/D", "/S=" + service}, "", dir + "/quor.txt");
    std::vector<std::string> lines;
    EXPECT_EQ(client_session(service, "execute SAVE " + target + "\nrequest LASTERROR\n", dir, lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"refused", "Cannot write file '" + target + "'!"}));
    // The old content shows that the file was not emptied before the write was found to be
    // impossible.
    EXPECT_EQ(read_file(target), "kept");
    EXPECT_EQ(wait_exit(quor, 30), 0);
}

// step only puts a function in the queue; run starts the editor and carries the steps out in
// order. What the steps capture by reference must therefore live until run has returned.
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
        // The count is taken inside the step because questions may already have been asked while
        // the editor was starting.
        before = questions();
        // The client leaves, the number of connections is 0, and yet quit stays 0. In the tests
        // with a separate program that was never shown, the same event ends the session.
        EXPECT_EQ(dde_execute(pcb_editor, "DISCONNECT 0"), 1);
        EXPECT_EQ(pcb_editor.quit, 0);
        EXPECT_EQ(dde_connection_count(), 0);
    });
    // Busy while a command runs.
    step([&] {
        // The running command is imitated by setting the flag by hand. It has to be cleared at the
        // end of the step, or the later steps, QUIT among them, would be refused as well.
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
        // Two answers are laid ready, one for NEW TRUE and one for QUIT T; 2 is Cancel. Both
        // commands still return 1: a cancelled question is not a refused command.
        answer_alerts({2, 2});
        EXPECT_EQ(dde_execute(pcb_editor, "NEW TRUE"), 1);
        // The design stays changed, so the plain QUIT of the next step does have changes to lose,
        // and asking nothing about them means something.
        EXPECT_EQ(pcb_editor.modified, 1);
        EXPECT_EQ(questions(), before + 1);
        // "T" alone is taken for TRUE.
        EXPECT_EQ(dde_execute(pcb_editor, "QUIT T"), 1);
        EXPECT_EQ(pcb_editor.quit, 0);
        EXPECT_EQ(questions(), before + 2);
    });
    // QUIT without a flag ends the changed session at once.
    step([&] { EXPECT_EQ(dde_execute(pcb_editor, "QUIT"), 1); });
    EXPECT_EQ(run("/Q /S=" + service_for("QDDF")), 0);
    EXPECT_EQ(questions(), before + 2) << "no question when quitting without the flag";
    // The expectations stand inside the steps. If the session ended early, those left over would
    // not be checked and nothing would fail, so the number of steps run is checked too.
    EXPECT_EQ(steps_run, 5);
}

TEST_F(EditorRun, ATagBoxGoesWithItsDesignWhenAnotherIsMadeOrOpened) {
    const std::string board = sample_copy("tagboxgoes");
    // Both entries must be of type std::string for the list type to be deduced, hence the explicit
    // conversion of "NEW".
    for (const std::string& command : {std::string("NEW"), "LOAD " + board}) {
        // The command is captured by value: the loop variable is gone by the time run carries out
        // the step.
        step([command] {
            // A box one inch square (2540000 units), set directly, so that the command has
            // something to clear.
            pcb_editor.tag_box = BOX(0, 0, 2540000, 2540000);
            EXPECT_EQ(dde_execute(pcb_editor, command.c_str()), 1) << command;
            EXPECT_TRUE(pcb_editor.tag_box.is_empty()) << command;
        });
    }
    EXPECT_EQ(run("/Q " + board), 0);
}

TEST_F(EditorRun, DrawingCommandsPlaceGraphicsOnTheSilkLayersAndTagBoxTagsThem) {
    int32_t tagged = 0, total = 0, before = 0;
    step([&] {
        EXPECT_EQ(dde_execute(pcb_editor, "NEW"), 1);
        // The count of the new design is taken as the starting point instead of assuming that it
        // is empty.
        object_list.count(tagged, before);
        // The numbers have no unit and so are thousandths of an inch. The BEZIER row gives four
        // points, (0,0), (10,40), (40,40) and (50,0). All but the circle stay between 0 and 100,
        // which the tag box further down relies on.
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
        // Each command adds exactly one object.
        EXPECT_EQ(total, before + 5);
        EXPECT_EQ(pcb_editor.modified, 1);
        // A layer word that is not a silk side's (or not in upper case) places nothing.
        for (const char* bad : {"LINE MID, 0, 0, 1, 1", "CIRCLE top, 0, 0, 5"}) {
            EXPECT_EQ(dde_execute(pcb_editor, bad), 0) << bad;
            // rfind with start position 0 tests only the beginning of the text, so the layer name
            // quoted after it does not matter.
            EXPECT_EQ(std::string(dde_last_error()).rfind("Bad layer name: '", 0), 0u) << dde_last_error();
        }
        object_list.count(tagged, total);
        EXPECT_EQ(total, before + 5);
        // A box round the origin tags all but the circle beyond it; new objects start unturned,
        // their mirroring kept.
        ASSERT_NE(orientation_toolbar, nullptr);
        // An angle and a mirroring other than zero are set first, so that one can be seen to be
        // reset and the other to be kept.
        orientation_toolbar->set_orientation(900, 1);
        EXPECT_EQ(dde_execute(pcb_editor, "TAGBOX -1, -1, 101, 101"), 1);
        EXPECT_EQ(orientation_toolbar->angle, 0);
        EXPECT_EQ(orientation_toolbar->mirror, 1);
        // The mirroring is taken back by hand because TAGBOX left it on, and later steps would
        // find it so.
        orientation_toolbar->set_orientation(0, 0);
        object_list.count(tagged, total);
        EXPECT_EQ(tagged, 4) << "line, box, quarter arc and Bezier curve lie inside";
        // The box is kept in units and not in the numbers of the command: -1 becomes -2540 and 101
        // becomes 256540.
        EXPECT_EQ(pcb_editor.tag_box, BOX::from_corners(POINT{-2540, -2540}, POINT{101 * 2540, 101 * 2540}));
        // DELETE leaves block delete to the editing loop.
        EXPECT_EQ(dde_execute(pcb_editor, "DELETE"), 1);
        EXPECT_EQ(pcb_editor.command, 0x107);
        // The command is taken back before the editing loop sees it, so the tagged objects are not
        // deleted after all.
        pcb_editor.command = 0;
        pcb_editor.modified = 0;
    });
    step([&] {
        // A new board area: each side taken only from 1 inch (2540000 units) to 1000000000 units
        // (about 394 inches), about the old centre.
        const BOX before = pcb_editor.work_area;
        // The two sides are judged separately, and a side that is not taken does not make the
        // command fail: it returns 1, the width stays and the height becomes 50800000 units.
        EXPECT_EQ(dde_execute(pcb_editor, "SETAREA 0.5in, 20in"), 1);
        const BOX& after = pcb_editor.work_area;
        EXPECT_EQ(after.x2 - after.x1, before.x2 - before.x1) << "half an inch is too narrow";
        EXPECT_EQ(after.y2 - after.y1, 20 * 2540000);
        EXPECT_EQ(after.centre().y, before.centre().y);
        // 500 inches are 1270000000 units, above the limit of 1000000000, so the height of 20
        // inches set just before stays, while the 12 inches of width are taken.
        EXPECT_EQ(dde_execute(pcb_editor, "SETAREA 12in, 500in"), 1);
        EXPECT_EQ(pcb_editor.work_area.x2 - pcb_editor.work_area.x1, 12 * 2540000);
        EXPECT_EQ(pcb_editor.work_area.y2 - pcb_editor.work_area.y1, 20 * 2540000) << "too high: kept";
    });
    step([&] { EXPECT_EQ(dde_execute(pcb_editor, "QUIT"), 1); });
    EXPECT_EQ(run("/Q /S=" + service_for("QDDG")), 0);
    EXPECT_EQ(steps_run, 3);
}

TEST(DdeProgram, ADesignDrawnByAClientIsSavedLoadedBackAndSavedAgainUnchanged) {
    const std::string dir = scratch_subdir("dderoundtrip");
    const std::string service = service_for("QDDT");
    pid_t quor = spawn({QUOR_BIN_DIR "/quor", "/Q", "/D", "/S=" + service}, "", dir + "/quor.txt");
    ASSERT_GT(quor, 0);
    // The new design is saved empty first, as a measure for the size of the drawn one. The second
    // NEW clears the drawings from memory, so what again.lyt holds can come only from the file
    // that was loaded.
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
    // Eleven lines of script, none of them refused, hence also the exit code 0 above.
    EXPECT_EQ(lines, std::vector<std::string>(11, "ok"));
    EXPECT_EQ(wait_exit(quor, 30), 0) << read_file(dir + "/quor.txt");
    const std::string drawn = read_file(dir + "/drawn.lyt");
    EXPECT_GT(drawn.size(), read_file(dir + "/empty.lyt").size()) << "the drawings were saved";
    // The files are compared byte for byte. They have different names, so this also requires that
    // a layout does not record the name it was saved under.
    EXPECT_EQ(read_file(dir + "/again.lyt"), drawn) << "and read back whole";
}

// Several rows hold two mistakes at once, and the error shows which check comes first: with NOSUCH
// and MID together the library item is reported, and the layer only once the item is found.
TEST_F(EditorRun, PackagePadAndSymbolCommandsFindTheirLibraryItemFirstThenTheirLayer) {
    const std::string board = sample_copy("ddeplace");
    step([&] {
        // A symbol the design knows.
        auto* logo = new SYMBOL("LOGO");
        logo->append(new GLINE(SEGMENT{{0, 0}, {100000, 0}}, ""));
        // The cache keeps the very object it is given: the definition found through the placed
        // symbol below is the same pointer. It must not be deleted here.
        ASSERT_GE(symbol_cache.add(logo), 0);
        int32_t tagged = 0, before = 0, total = 0;
        object_list.count(tagged, before);
        struct CASE {
            const char* command;
            const char* error; // "" when it places its object
        } cases[] = {
            {"PACKAGE U9, VAL9, NOSUCH, MID, 0, 0, 0, 0", "Package 'NOSUCH' not found"},
            {"PACKAGE U9, VAL9, DIL4, MID, 0, 0, 0, 0", "Bad layer name: 'MID'"},
            {"PACKAGE U9, VAL9, DIL4, top, 0, 0, 0, 0", "Bad layer name: 'top'"},
            {"PAD NOSUCH, 1, MID, 0, 0, 0, 0", "Pad style not found: 'NOSUCH'"},
            {"PAD C60, 1, MID, 0, 0, 0, 0", "Bad layer name: 'MID'"},
            {"PAD C60, 123456, TOP, 0, 0, 0, 0", "Pin name too long: '123456'"},
            {"PAD SMD, 1, BOT, 0, 0", "Syntax error: argument 6: an integer was expected"},
            {"SYMBOL NOSUCH, ALL, 0, 0, 0, 0", "Symbol 'NOSUCH' not found"},
            {"SYMBOL LOGO, ALL, 0, 0, 0, 0", "Bad layer name: 'ALL'"},
            {"PACKAGE U9, VAL9, DIL4, BOT, 1000, 500, 900, 1", ""},
            {"PAD C60, 12345, ALL, 2000, 0, 450, 0", ""},
            {"PAD SMD, P2, BOT, 3000, 0, 0, 0", ""},
            {"SYMBOL LOGO, TOP, 100, 200, 1800, 0", ""},
        };
        for (const CASE& c : cases)
            EXPECT_EQ(refusal(pcb_editor, c.command), c.error) << c.command;
        object_list.count(tagged, total);
        // The checks below find the new objects by their place in the list, so there is no point
        // in going on when the number is wrong.
        ASSERT_EQ(total, before + 4) << "only the last four placed anything";

        // Three refused rows also named U9. They placed nothing, so this can be only the component
        // of the good row.
        auto* component = dynamic_cast<COMPONENT*>(object_list.find_by_reference("U9"));
        ASSERT_NE(component, nullptr);
        EXPECT_STREQ(component->value_label.text, "VAL9");
        EXPECT_STREQ(component->package_text(), "DIL4");
        EXPECT_TRUE(component->on_bottom());
        // The position is converted to units (1000 becomes 2540000), while the angle and the
        // mirroring are kept as given.
        EXPECT_EQ(component->placement, (TRANSFORM{1000 * 2540, 500 * 2540, 900, 1}));
        EXPECT_EQ(component->pin_count, component->package->pin_count);

        std::vector<PADOBJECT*> pads;
        GRAPHICOBJECT* placed_symbol = nullptr;
        // The sample may hold pads and graphics of its own. New objects stand behind them in the
        // list, so the last two pads and the last graphic object are those just placed.
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
            if (auto* pad = dynamic_cast<PADOBJECT*>(o)) pads.push_back(pad);
            if (auto* g = dynamic_cast<GRAPHICOBJECT*>(o)) placed_symbol = g;
        }
        // Guards the index size() - 2 below, which would wrap round to a huge number with fewer
        // than two pads.
        ASSERT_GE(pads.size(), 2u);
        const PADOBJECT& drilled = *pads[pads.size() - 2];
        const PADOBJECT& smd = *pads.back();
        EXPECT_STREQ(drilled.name, "12345");
        EXPECT_EQ(drilled.pad->x, 2000 * 2540);
        EXPECT_EQ(drilled.pad->rotation, 450);
        EXPECT_EQ(drilled.pad->layers, LAYERSET(LAYERSET_ALL_COPPER))
            << "a drilled pad is on every copper layer";
        EXPECT_STREQ(smd.name, "P2");
        EXPECT_EQ(smd.pad->layers, LAYERSET(LAYER_BOTTOM_COPPER)) << "a surface pad on the side asked for";

        ASSERT_NE(placed_symbol, nullptr);
        EXPECT_EQ(placed_symbol->layers, LAYERSET(LAYER_TOP_SILK));
        SYMBOL* definition = nullptr;
        // The placed object refers to the definition by way of its primitive; is_symbol compares
        // the name and hands back the definition.
        ASSERT_EQ(placed_symbol->primitive->is_symbol("LOGO", nullptr, &definition), 1);
        EXPECT_EQ(definition, logo);
        EXPECT_EQ(placed_symbol->placement, (TRANSFORM{100 * 2540, 200 * 2540, 1800, 0}));
        pcb_editor.modified = 0;
    });
    step([&] { EXPECT_EQ(dde_execute(pcb_editor, "QUIT"), 1); });
    EXPECT_EQ(run("/Q /S=" + service_for("QDDP") + " " + board), 0);
    EXPECT_EQ(steps_run, 2);
}

TEST_F(EditorRun, ThePackageViewDrawsALibraryPackageIntoAClientWindowAndFindsItsPins) {
    const std::string board = sample_copy("ddeview");
    const std::string library = scratch_subdir("ddeviewlib") + "/viewparts.lib";
    // Set within the step, so it lives out here where the lambda can refer to it.
    HWND window = nullptr;
    // Window handles travel in commands as hexadecimal text without a prefix. Sixteen digits and
    // the closing zero fit into the 20 characters.
    auto hex = [](HWND w) {
        char text[20];
        std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(w)));
        return std::string(text);
    };
    step([&] {
        // A library holding the sample's DIL4 package.
        auto* dil4 = static_cast<PACKAGE*>(package_cache.get("DIL4", nullptr, 0));
        ASSERT_NE(dil4, nullptr);
        MEMSTREAM block;
        dil4->write(block);
        write_new_library(library, package_type, 0, 10);
        {
            LIBRARY lib;
            ASSERT_EQ(lib.open(library.c_str(), package_type, 1, 0), 1);
            // The entry gets a name the design does not know, so that finding VIEWDIL proves that
            // the library was searched.
            lib.add("VIEWDIL", block.data());
            // Closed before add_library takes up the file, so that the new entry is on disk by
            // then.
            lib.close();
        }
        ASSERT_NE(package_libraries.add_library(library.c_str()), nullptr);

        WNDCLASS wc{};
        // The window procedure draws nothing itself, so the picture grabbed later comes from
        // VIEWPKG.
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "DDECLIENTVIEW";
        RegisterClass(&wc);
        window = CreateWindow("DDECLIENTVIEW", "client view", WS_POPUP | WS_VISIBLE, 0, 0, 240, 160, nullptr,
                              nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);

        // The picker's choice: a package of the design, one taken from the libraries, none found.
        EXPECT_EQ(refusal(pcb_editor, "PICKPKG 0, SMT2"), "");
        EXPECT_EQ(answer(pcb_editor, "PICKPKGNAME"), "SMT2");
        // Checked before the choice, so that the index found after it shows that PICKPKG itself
        // brought the package from the library into the cache.
        EXPECT_EQ(package_cache.index_of("VIEWDIL"), -1);
        EXPECT_EQ(refusal(pcb_editor, "PICKPKG 7FFFFFF0, VIEWDIL"), "")
            << "another program's window: unowned";
        EXPECT_EQ(answer(pcb_editor, "pickpkgname"), "VIEWDIL");
        EXPECT_GE(package_cache.index_of("VIEWDIL"), 0);
        EXPECT_EQ(refusal(pcb_editor, "PICKPKG 0, NOSUCH"), "Package 'NOSUCH' not found");
        // A choice that fails leaves the last good one in place.
        EXPECT_EQ(answer(pcb_editor, "PICKPKGNAME"), "VIEWDIL");
        EXPECT_EQ(refusal(pcb_editor, "PICKPKG 0"), "") << "the library browser, cancelled";

        // PICKPKG accepted the same foreign handle. VIEWPKG has to draw into the window and so
        // refuses one that does not belong to this process.
        EXPECT_EQ(refusal(pcb_editor, "VIEWPKG 7FFFFFF0, VIEWDIL"),
                  "Window 7FFFFFF0 is not a window of QUOR");
        // This message ends with a full stop and that of PICKPKG does not; the texts are compared
        // exactly.
        EXPECT_EQ(refusal(pcb_editor, "LOADPKG NOSUCH"), "Package 'NOSUCH' not found.");
        EXPECT_EQ(answer(pcb_editor, "VIEWPKGPINEXISTS 1"), "FALSE") << "no package is loaded";
        EXPECT_EQ(refusal(pcb_editor, "LOADPKG VIEWDIL"), "");
        const PACKAGE* shown = dde_package_view().package();
        ASSERT_NE(shown, nullptr);
        // With a single pin, tagging the first could not be told apart from tagging them all.
        ASSERT_GT(shown->pin_count, 1);
        const std::string first = shown->pins[0].name;
        EXPECT_EQ(answer(pcb_editor, "viewpkgpinexists " + first), "TRUE");
        EXPECT_EQ(answer(pcb_editor, "VIEWPKGPINEXISTS ZZ"), "FALSE");
        EXPECT_EQ(answer(pcb_editor, "VIEWPKGHITTEST 5"), "(none)");
        EXPECT_EQ(dde_last_error(), std::string("Syntax error: argument 2: an integer was expected"));
        // Loading a package is not enough for a hit: the places of the pins in the window are
        // known only once VIEWPKG has drawn them. The empty answer is a valid one, unlike "(none)"
        // above.
        EXPECT_EQ(answer(pcb_editor, "VIEWPKGHITTEST 1, 1"), "") << "nothing drawn yet";

        // Without a name, VIEWPKG draws the package that LOADPKG left in the view.
        EXPECT_EQ(refusal(pcb_editor, "VIEWPKG " + hex(window)), "");
        // All grabs are brought to the same format, so that whole pictures can be compared with
        // each other later.
        const QImage drawn = platform_test::grab_window(window).convertToFormat(QImage::Format_RGB32);
        drawn.save(QString::fromStdString(artifact("dde_viewpkg.png")));
        // Every pin is found under pixels that show it, and only pins are found.
        std::map<std::string, int> hits;
        int lit = 0, hit = 0;
        // Every second pixel in both directions is enough here: 240 by 160 pixels make 9600
        // requests.
        for (int y = 0; y < drawn.height(); y += 2)
            for (int x = 0; x < drawn.width(); x += 2) {
                const std::string pin =
                    answer(pcb_editor, "VIEWPKGHITTEST " + std::to_string(x) + ", " + std::to_string(y));
                if (pin.empty()) continue;
                ++hits[pin];
                ++hit;
                // The mask drops the top byte, which carries no colour; what remains is zero for
                // black.
                lit += (drawn.pixel(x, y) & 0xFFFFFF) != 0;
            }
        // The map holds each pin name once, so its size equals the number of pins only when every
        // pin was hit somewhere.
        EXPECT_EQ(static_cast<int>(hits.size()), shown->pin_count);
        // More than 80 in 100 hits must lie on a pixel that is not black; the rest is allowance.
        EXPECT_GT(lit, hit * 8 / 10) << "pins are found where they are drawn";

        // A tagged pin is drawn in another colour: only its own pixels change.
        EXPECT_EQ(refusal(pcb_editor, "TAGPIN ZZ, T"), "Pin 'ZZ' not found");
        EXPECT_EQ(refusal(pcb_editor, "TAGPIN " + first + ", TRUE"), "");
        // The tag is looked at after the package has been drawn again, as before the first grab.
        EXPECT_EQ(refusal(pcb_editor, "VIEWPKG " + hex(window)), "");
        const QImage tagged = platform_test::grab_window(window).convertToFormat(QImage::Format_RGB32);
        tagged.save(QString::fromStdString(artifact("dde_viewpkg_tagged.png")));
        int changed = 0, on_first = 0;
        // Every pixel is visited this time, since a change could fall between the points of the
        // coarser grid. The hit test is asked only where the two pictures differ.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != tagged.pixel(x, y)) {
                    ++changed;
                    // The comparison adds 1 when the changed pixel belongs to the tagged pin and 0
                    // otherwise.
                    on_first += answer(pcb_editor, "VIEWPKGHITTEST " + std::to_string(x) + "," +
                                                       std::to_string(y)) == first;
                }
        EXPECT_GT(changed, 0);
        EXPECT_GT(on_first, changed * 8 / 10);
        EXPECT_EQ(refusal(pcb_editor, "TAGALLPINS OFF"), "");
        EXPECT_EQ(refusal(pcb_editor, "VIEWPKG " + hex(window)), "");
        EXPECT_EQ(platform_test::grab_window(window).convertToFormat(QImage::Format_RGB32), drawn)
            << "untagged as before";

        // A package not found fills the window black with a word in yellow; "[NONE]" draws nothing.
        EXPECT_EQ(refusal(pcb_editor, "VIEWPKG " + hex(window) + ", NOSUCH"), "Package 'NOSUCH' not found.");
        const QImage missing = platform_test::grab_window(window).convertToFormat(QImage::Format_RGB32);
        missing.save(QString::fromStdString(artifact("dde_viewpkg_missing.png")));
        int yellow = 0, other = 0;
        for (int y = 0; y < missing.height(); ++y)
            for (int x = 0; x < missing.width(); ++x) {
                const QRgb p = missing.pixel(x, y);
                // Clear yellow needs much red and green and little blue. Paler pixels, such as
                // smoothed edges of the letters, fall under other, which therefore need not be
                // zero.
                if (qRed(p) > 128 && qGreen(p) > 128 && qBlue(p) < 64)
                    ++yellow;
                else if ((p & 0xFFFFFF) != 0)
                    ++other;
            }
        EXPECT_GT(yellow, 20) << "the text";
        EXPECT_LT(other, yellow) << "on black";
        // The failed name has also removed the package shown before, so the pointer shown must not
        // be used from here on.
        EXPECT_EQ(dde_package_view().package(), nullptr);
        EXPECT_EQ(refusal(pcb_editor, "VIEWPKG " + hex(window) + ", [NONE]"), "");
        EXPECT_EQ(platform_test::grab_window(window).convertToFormat(QImage::Format_RGB32), missing)
            << "left as it was";

        DestroyWindow(window);
        // The library is known by its file name without folder and extension. The set of libraries
        // is shared by the whole process, so it is taken out again for the tests that follow.
        package_libraries.remove_library("viewparts");
        pcb_editor.modified = 0;
    });
    step([&] { EXPECT_EQ(dde_execute(pcb_editor, "QUIT"), 1); });
    EXPECT_EQ(run("/Q /S=" + service_for("QDDV") + " " + board), 0);
    EXPECT_EQ(steps_run, 2);
}

// The active window alone shows the effect of ACTIVATE, so each case first gives the activation to
// a window that must lose it.
TEST_F(EditorRun, ActivateBringsUpTheFrameOrTheModelessWindowThatKeepsItDisabled) {
    step([&] {
        HWND frame = main_window();
        ASSERT_NE(frame, nullptr);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "DDEMODELESS";
        RegisterClass(&wc);
        // This window has no owner and stands for something the user has turned to instead of the
        // frame.
        HWND other = CreateWindow("DDEMODELESS", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                  nullptr, nullptr, nullptr);
        SetActiveWindow(other);
        EXPECT_EQ(dde_execute(pcb_editor, "ACTIVATE"), 1);
        EXPECT_EQ(GetActiveWindow(), frame);

        // The frame is passed as the parent, which for a popup window makes it the owner. That
        // sets this window apart from the other one.
        HWND form = CreateWindow("DDEMODELESS", "form", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, frame, nullptr,
                                 nullptr, nullptr);
        SetActiveWindow(form);
        EnableWindow(frame, FALSE);
        // Without this the form would still be active from before, and the check would pass even
        // if ACTIVATE did nothing.
        SetActiveWindow(other);
        EXPECT_EQ(dde_execute(pcb_editor, "ACTIVATE"), 1);
        EXPECT_EQ(GetActiveWindow(), form) << "the window the user works in";
        EXPECT_TRUE(IsWindowVisible(frame));
        // Enabled before the form is destroyed, because a disabled owner cannot take over the
        // activation, and the next step needs a working frame.
        EnableWindow(frame, TRUE);
        DestroyWindow(form);
        DestroyWindow(other);
    });
    step([&] { EXPECT_EQ(dde_execute(pcb_editor, "QUIT"), 1); });
    EXPECT_EQ(run("/Q /S=" + service_for("QDDA")), 0);
    EXPECT_EQ(steps_run, 2);
}

TEST(DdeProgram, PackagesAndPadsPlacedByAClientAreSavedAndLoadedBackWhole) {
    const std::string dir = scratch_subdir("ddeparts");
    const std::string board = dir + "/board.lyt";
    write_file(board, read_file(std::string(QUOR_SOURCE_DIR) + "/examples/cadcam_sample.LYT"));
    const std::string service = service_for("QDDK");
    pid_t quor = spawn({QUOR_BIN_DIR "/quor", "/Q", "/D", "/S=" + service, board}, "", dir + "/quor.txt");
    ASSERT_GT(quor, 0);
    // The fifth line names a bad layer in the midst of good ones: it must neither place its pad
    // nor keep the lines after it from running.
    const std::string script = "execute PACKAGE U9, VAL9, DIL4, TOP, 1000, 1000, 900, 0\n"
                               "execute PACKAGE U10, VAL10, SMT2, BOT, 1500, 1000, 0, 1\n"
                               "execute PAD C60, PQ7, ALL, 2000, 0, 0, 0\n"
                               "execute PAD SMD, PQ8, BOT, 2100, 0, 900, 0\n"
                               "execute PAD C60, QX9, MID, 2200, 0, 0, 0\n"
                               "execute LINE TOP, 0, 0, 100, 100\n"
                               "execute SAVE " +
                               dir +
                               "/placed.lyt\n"
                               "execute LOAD " +
                               dir +
                               "/placed.lyt\n"
                               "execute SAVE " +
                               dir + "/again.lyt\n";
    std::vector<std::string> lines;
    EXPECT_EQ(client_session(service, script, dir, lines), 1);
    // Nine answers for nine lines. The single refusal also accounts for the exit code 1 above.
    EXPECT_EQ(lines, (std::vector<std::string>{"ok", "ok", "ok", "ok", "refused", "ok", "ok", "ok", "ok"}));
    EXPECT_EQ(wait_exit(quor, 30), 0) << read_file(dir + "/quor.txt");
    const std::string placed = read_file(dir + "/placed.lyt");
    // References, values and pin names stand in the file as plain text, so a search finds them.
    // The pin names are unusual ones, so that they are not met by chance.
    for (const char* text : {"U9", "VAL9", "U10", "VAL10", "PQ7", "PQ8"})
        EXPECT_NE(placed.find(text), std::string::npos) << text;
    EXPECT_EQ(placed.find("QX9"), std::string::npos) << "the refused pad";
    EXPECT_EQ(read_file(dir + "/again.lyt"), placed) << "read back whole";
}

TEST_F(EditorRun, MakePackageStoresTheTaggedObjectsInTheNamedWritableLibrary) {
    const std::string board = sample_copy("ddemake");
    const std::string library = scratch_subdir("ddemakelib") + "/USERPKG.lib";
    step([&] {
        // The library is called USERPKG because that is where MAKEPKG puts a package when no
        // library is named.
        write_new_library(library, package_type, 0, 10);
        ASSERT_NE(package_libraries.add_library(library.c_str()), nullptr);
        // Two pads 100 thousandths apart and a line below them. The tag box from -60 to 160 and
        // from -60 to 60 holds all three.
        const char* placed[] = {"PAD C60, 1, ALL, 0, 0, 0, 0", "PAD C60, 2, ALL, 100, 0, 0, 0",
                                "LINE TOP, -50, -50, 150, -50"};
        for (const char* command : placed)
            EXPECT_EQ(refusal(pcb_editor, command), "") << command;
        struct CASE {
            const char* command;
            const char* error; // "" when a package was made
        } cases[] = {
            {"MAKEPKG", "Syntax error: argument 1: a text was expected"},
            {"MAKEPKG DDEPKG, NOSUCH", "Library 'NOSUCH' not found or read only"},
            {"MAKEPKG DDEPKG, userpkg", "Library 'userpkg' not found or read only"},
        };
        for (const CASE& c : cases)
            EXPECT_EQ(refusal(pcb_editor, c.command), c.error) << c.command;
        // Nothing tagged: no pins, and the last error says so.
        EXPECT_EQ(refusal(pcb_editor, "MAKEPKG DDEPKG"),
                  "Tag at least one pad or component to make the package of.");
        EXPECT_EQ(answer(pcb_editor, "PKGEXISTS DDEPKG"), "FALSE");

        EXPECT_EQ(refusal(pcb_editor, "TAGBOX -60, -60, 160, 60"), "");
        EXPECT_EQ(refusal(pcb_editor, "MAKEPKG DDEPKG"), "") << "into USERPKG";
        // The objects are still tagged after the first package was made, so a second one can be
        // made of them at once.
        EXPECT_EQ(refusal(pcb_editor, "MAKEPKG DDEPKG2, USERPKG"), "");
        EXPECT_EQ(answer(pcb_editor, "PKGEXISTS DDEPKG"), "TRUE");
        EXPECT_EQ(answer(pcb_editor, "PKGEXISTS DDEPKG2"), "TRUE");
        auto* made = static_cast<PACKAGE*>(package_cache.get("DDEPKG", nullptr, 0));
        ASSERT_NE(made, nullptr);
        // One pin for each of the two pads: the box has caught no pad of the sample board.
        EXPECT_EQ(made->pin_count, 2);
        EXPECT_NE(made->layers[PACKAGE_TOP_SILK], nullptr) << "the line is its silk";
        package_libraries.remove_library("USERPKG");
        pcb_editor.modified = 0;
    });
    step([&] { EXPECT_EQ(dde_execute(pcb_editor, "QUIT"), 1); });
    EXPECT_EQ(run("/Q /S=" + service_for("QDDM") + " " + board), 0);
    EXPECT_EQ(steps_run, 2);
}

TEST(DdeProgram, AClientBuildsADesignFromItsOwnLibrariesAndItIsSavedAndLoadedBackWhole) {
    const std::string dir = scratch_subdir("ddefull");
    // The libraries of the folder the program starts in: an empty package library and a symbol
    // library with one symbol.
    write_new_library(dir + "/USERPKG.LIB", LIBRARY::kind_text(LIBRARY::PACKAGE), 0, 10);
    write_new_library(dir + "/USERSYM.LIB", LIBRARY::kind_text(LIBRARY::SYMBOL), 0, 10);
    {
        SYMBOL logo("DDELOGO");
        logo.append(new GLINE(SEGMENT{{0, 0}, {254000, 0}}, ""));
        MEMSTREAM block;
        logo.write(block);
        LIBRARY symbols;
        ASSERT_EQ(symbols.open((dir + "/USERSYM.LIB").c_str(), LIBRARY::kind_text(LIBRARY::SYMBOL), 1, 0), 1);
        symbols.add("DDELOGO", block.data());
        // Closed here so that the symbol is in the file when the program opens it.
        symbols.close();
    }
    const std::string service = service_for("QDDL");
    const std::string board = dir + "/board.lyt";
    write_file(board, read_file(std::string(QUOR_SOURCE_DIR) + "/examples/cadcam_sample.LYT"));
    pid_t quor =
        spawn({QUOR_BIN_DIR "/quor", "/Q", "/D", "/S=" + service, board}, "", dir + "/quor.txt", dir);
    ASSERT_GT(quor, 0);
    struct ROW {
        std::string line, answer;
    };
    // The steps build on each other. DDEMADE is made before NEW drops its pads, and must still be
    // found afterwards. The circle lies at 2000, 2000, away from everything else, so that the box
    // from 1900 to 2100 tags it alone and DELETE takes nothing else.
    const std::vector<ROW> rows = {
        // A package made from two pads far off the sample's objects.
        {"execute PAD C60, 1, ALL, 50000, 50000, 0, 0", "ok"},
        {"execute PAD C60, 2, ALL, 50100, 50000, 0, 0", "ok"},
        {"execute TAGBOX 49900, 49900, 50200, 50100", "ok"},
        {"execute MAKEPKG DDEMADE", "ok"},
        {"request PKGEXISTS DDEMADE", "TRUE"},
        // A new design of that package, a free pad, the five graphics and the symbol.
        {"execute NEW", "ok"},
        {"execute PACKAGE U1, VAL1, DDEMADE, TOP, 100, 100, 0, 0", "ok"},
        {"execute PAD C60, PQ1, ALL, 300, 0, 0, 0", "ok"},
        {"execute LINE TOP, 0, 0, 100, 100", "ok"},
        {"execute BOX BOT, 10, 10, 50, 80", "ok"},
        {"execute CIRCLE TOP, 2000, 2000, 25", "ok"},
        {"execute ARC TOP, 0, 0, 100, 0, 0, 100, 100, 100", "ok"},
        {"execute BEZIER BOT, 0, 0, 10, 40, 40, 40, 50, 0", "ok"},
        {"execute SYMBOL DDELOGO, TOP, 0, 500, 0, 0", "ok"},
        // The circle tagged and deleted.
        {"execute TAGBOX 1900, 1900, 2100, 2100", "ok"},
        {"execute DELETE", "ok"},
        {"execute SAVE " + dir + "/full.lyt", "ok"},
        {"execute NEW", "ok"},
        {"execute LOAD " + dir + "/full.lyt", "ok"},
        {"execute SAVE " + dir + "/again.lyt", "ok"},
    };
    std::string script;
    for (const ROW& r : rows)
        script += r.line + "\n";
    std::vector<std::string> lines;
    EXPECT_EQ(client_session(service, script, dir, lines), 0);
    // The number must match exactly before the answers are read by the index of their row.
    ASSERT_EQ(lines.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(lines[i], rows[i].answer) << rows[i].line;
    EXPECT_EQ(wait_exit(quor, 30), 0) << read_file(dir + "/quor.txt");
    const std::string full = read_file(dir + "/full.lyt");
    for (const char* text : {"U1", "VAL1", "DDEMADE", "PQ1", "DDELOGO"})
        EXPECT_NE(full.find(text), std::string::npos) << text;
    // Only NEW and LOAD stand between the two saves, so a difference would mean that something is
    // lost or altered when a package, a pad, a graphic or a symbol is read back.
    EXPECT_EQ(read_file(dir + "/again.lyt"), full) << "read back whole";
}
