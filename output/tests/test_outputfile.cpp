// The output text file: line ends, lines of any length, the null path, reopening, the Escape
// abort, open and write failures, and the file put in place only when written whole.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/tests/comma_locale.h"
#include "output/outputfile.h"
#include "output/testdevices/filedevices.h"

namespace fs = std::filesystem;

namespace {

// Shared by the whole process, so a value set in one test would outlast it; SetUp puts it back to
// -1. A negative count means Escape is never answered.
int polls_before_escape = -1;

// Answers Escape once the count of polls runs out (never with -1).
int escape_poll() {
    if (polls_before_escape < 0) return 0;
    // The count stays at 0 once it gets there, so Escape is answered on each later poll too. From
    // 2 the answers run 0, 0, 1, 1.
    if (polls_before_escape == 0) return 1;
    --polls_before_escape;
    return 0;
}

// The reports taken, and the user's Escape as escape_poll answers it.
class ESCAPEREPORTS : public REPORTS {
public:
    int user_abort() override { return escape_poll(); }
};

class OutputFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so the file counts below see only what that test wrote.
        folder = scratch_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        polls_before_escape = -1;
    }
    void TearDown() override {
        // A failed ASSERT leaves the test body early, perhaps with a file still open; it is closed
        // here before the next test.
        output_file_close();
        output_file_open(nullptr);
    }
    std::string path(const char* name) const { return folder + "/" + name; }
    size_t files_in_folder() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    std::string folder;
    ESCAPEREPORTS reports;
};

} // namespace

TEST_F(OutputFile, LineFeedsBecomeCrLfAndLongLinesStayWhole) {
    ASSERT_TRUE(output_file_open(path("a.txt").c_str()));
    EXPECT_TRUE(output_file_is_open());
    // The result counts the characters after line feeds are expanded: three go in, and a, CR, LF,
    // b make 4.
    EXPECT_EQ(output_file_printf("a\nb"), 4);
    const std::string long_text(1000, 'x');
    // Three line feeds at 2 each, the digit 1 and 1000 letters: 6 + 1 + 1000 = 1007.
    EXPECT_EQ(output_file_printf("\n1\n%s\n", long_text.c_str()), 1007);
    // A CR already in the text is kept: the callers write bare LFs.
    output_file_printf("c\r\n");
    // The raw write leaves its line feed alone, unlike printf, so four bytes stay four.
    EXPECT_EQ(output_file_write("raw\n", 4), 4);
    output_file_close();
    EXPECT_FALSE(output_file_is_open());
    EXPECT_EQ(output_file_error(), 0);
    EXPECT_EQ(read_file(path("a.txt")), "a\r\nb\r\n1\r\n" + long_text + "\r\nc\r\r\nraw\n");
    EXPECT_TRUE(reports.texts().empty());
}

TEST_F(OutputFile, ANullPathOpensNothing) {
    // No path counts as success: later writes return 0 and the flush succeeds, with no error set.
    EXPECT_TRUE(output_file_open(nullptr));
    EXPECT_FALSE(output_file_is_open());
    EXPECT_EQ(output_file_printf("x\n"), 0);
    EXPECT_EQ(output_file_write("x", 1), 0);
    EXPECT_TRUE(output_file_flush());
    output_file_close();
    EXPECT_EQ(output_file_error(), 0);
    EXPECT_EQ(files_in_folder(), 0u);
}

TEST_F(OutputFile, OpeningAgainFinishesTheFirstFile) {
    ASSERT_TRUE(output_file_open(path("first.txt").c_str()));
    output_file_printf("one\n");
    ASSERT_TRUE(output_file_open(path("second.txt").c_str()));
    output_file_printf("two\n");
    // Read while the second file is still open, so it is the second open that completed the first
    // file.
    EXPECT_EQ(read_file(path("first.txt")), "one\r\n");
    output_file_close();
    EXPECT_EQ(read_file(path("second.txt")), "two\r\n");
    EXPECT_EQ(files_in_folder(), 2u) << "no file left behind";
}

TEST_F(OutputFile, EscapeStopsTheFileWhichIsStillClosed) {
    ASSERT_TRUE(output_file_open(path("plot.hgl").c_str()));
    // Each printf polls once: two pass and the third is aborted.
    polls_before_escape = 2;
    EXPECT_EQ(output_file_printf("IN;"), 3);
    EXPECT_EQ(output_file_printf("PU 0,0;"), 7);
    EXPECT_EQ(output_file_printf("PD 1,1;"), OUTPUT_FILE_ABORTED);
    EXPECT_EQ(output_file_error(), OUTPUT_FILE_ABORTED);
    // Only the call that meets the Escape returns the abort code; later ones write nothing and
    // return 0.
    EXPECT_EQ(output_file_printf("SP 0;"), 0);
    EXPECT_FALSE(output_file_flush());
    output_file_close();
    EXPECT_EQ(output_file_error(), OUTPUT_FILE_ABORTED) << "kept for the renderer";
    // Unlike a failed write, an abort still puts the file in place, with the text accepted before
    // it.
    EXPECT_EQ(read_file(path("plot.hgl")), "IN;PU 0,0;");
    EXPECT_TRUE(reports.texts().empty());
    polls_before_escape = -1;
    ASSERT_TRUE(output_file_open(path("again.hgl").c_str()));
    EXPECT_EQ(output_file_error(), 0) << "cleared by the next open";
}

TEST_F(OutputFile, AFileThatCannotBeOpenedIsReported) {
    const std::string missing = folder + "/no such folder/out.dxf";
    EXPECT_FALSE(output_file_open(missing.c_str()));
    EXPECT_FALSE(output_file_is_open());
    ASSERT_EQ(reports.texts().size(), 1u);
    EXPECT_EQ(reports.texts()[0], "Cannot open file:\n" + missing);
    EXPECT_EQ(output_file_printf("0\nEOF\n"), 0);
    output_file_close();
    // A failed open shows in its return value and the one report, not in the error code.
    EXPECT_EQ(output_file_error(), 0);
    EXPECT_EQ(reports.texts().size(), 1u);
}

TEST_F(OutputFile, AFailedWriteIsLatchedAndKeepsTheOldFile) {
    write_file(path("board.eps"), "old contents");
    chmod(path("board.eps").c_str(), 0640);
    // Files may grow to 4096 bytes: the rest of a longer write fails.
    rlimit old_limit;
    getrlimit(RLIMIT_FSIZE, &old_limit);
    // Only the soft limit is lowered; with the hard limit kept, the old value can be restored
    // afterwards.
    const rlimit small{4096, old_limit.rlim_max};
    // By default this signal ends the process when a write passes the limit; ignored, the write
    // just fails.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ASSERT_TRUE(output_file_open(path("board.eps").c_str()));
    const std::string block(1000, 'p');
    // Ten lines of 1002 bytes make 10020, well past 4096.
    for (int i = 0; i < 10; ++i)
        output_file_printf("%s\n", block.c_str());
    // Kept in a variable and checked later, once the process-wide limit is lifted again.
    const bool flushed = output_file_flush();
    output_file_printf("more\n");
    output_file_close();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(output_file_error(), OUTPUT_FILE_WRITE_ERROR);
    EXPECT_EQ(read_file(path("board.eps")), "old contents");
    EXPECT_EQ(files_in_folder(), 1u) << "the partial file is removed";
    struct stat st;
    ASSERT_EQ(stat(path("board.eps").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(OutputFile, AReplacedFileKeepsItsPermissions) {
    write_file(path("board.dxf"), "old");
    // An unusual mode, which a newly created file would hardly get by default, so a match means it
    // was carried over.
    chmod(path("board.dxf").c_str(), 0604);
    ASSERT_TRUE(output_file_open(path("board.dxf").c_str()));
    EXPECT_EQ(read_file(path("board.dxf")), "old") << "replaced only when closed";
    output_file_printf("new\n");
    output_file_close();
    EXPECT_EQ(read_file(path("board.dxf")), "new\r\n");
    struct stat st;
    ASSERT_EQ(stat(path("board.dxf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

TEST_F(OutputFile, NumbersKeepTheirPointUnderACommaLocale) {
    COMMALOCALE comma;
    // Without a comma locale in force the test would pass while proving nothing.
    ASSERT_TRUE(comma.active());
    ASSERT_TRUE(output_file_open(path("n.txt").c_str()));
    output_file_printf("%2.6f %.4f\n", 1.5, -0.25);
    output_file_close();
    EXPECT_EQ(read_file(path("n.txt")), "1.500000 -0.2500\r\n");
}
