/*
 * Writes archives with ZIPARCHIVE, reads them back with UNZIPARCHIVE, and lets unzip, zipinfo and
 * minizip judge the result independently. Writing goes open, begin_entry, then write, printf or
 * write_text (add_file takes a whole file from disk), and close; reading goes open, first and next
 * or find, then extract or extract_all. Both classes latch their first error, so a failed step
 * still shows in later results. The tests share a fixture that sets the module for the error texts
 * and a scratch folder named after the running test.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <minizip/zip.h>
#include <sys/resource.h>

#include "core/printfsig.h"
#include "core/tests/reslib.h"
#include "core/unziparchive.h"
#include "core/ziparchive.h"
#include "platform/msgbox.h"
#include "platform/tests/run_tool.h"
#include "platform/winbase.h"

namespace fs = std::filesystem;

namespace {
class Zip : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(program_library(), nullptr);
        strtable_set_module(program_library());
        dir_ = scratch_subdir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // An archive of entries given by name and content (names kept whole).
    std::string make_archive(const std::string& name,
                             const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string path = dir_ + "/" + name;
        ZIPARCHIVE zip(1, 0, 1);
        EXPECT_EQ(zip.open(path.c_str(), 0), 1);
        for (const auto& [entry, content] : entries) {
            // These results go unchecked because a failure stays latched and makes close return 0.
            // The checks here are EXPECT since ASSERT returns no value and would not compile in
            // this function.
            zip.begin_entry(entry.c_str(), 0, 0);
            zip.write(content.data(), content.size());
        }
        EXPECT_EQ(zip.close(nullptr), 1) << zip.error_text();
        return path;
    }
    std::string dir_;
};
} // namespace

TEST_F(Zip, ArchiveRoundTripPassesUnzipAndZipinfo) {
    std::string drill = dir_ + "/Board - CADCAM Drill.TXT";
    write_file(drill, std::string(40000, 'd') + "M30\r\n"); // more than one copy buffer
    std::string path = dir_ + "/Board - CADCAM.ZIP";
    ZIPARCHIVE zip(1, 0, 0);
    ASSERT_EQ(zip.open(path.c_str(), 0), 1);
    // The low half of the stamp is the DOS time, hours << 11, minutes << 5, seconds / 2: 0x7A21
    // gives 15, 17 and 1, hence the 15:17 zipinfo must print.
    ASSERT_EQ(zip.begin_entry("gerber\\Board - CADCAM Top Copper.TXT", 0x5C6A7A21u, 0x20), 1);
    // printf and write_text turn \n into \r\n, as the extracted text below shows; write leaves the
    // bytes alone.
    ASSERT_EQ(zip.printf("G04 %s*\n%%FSLAX24Y24*%%\n", "Top"), 1);
    ASSERT_EQ(zip.write_text("M02*\n"), 1);
    ASSERT_EQ(zip.add_file(drill.c_str()), 1);
    // A comment of blanks counts as none. A ZIP file ends with a two-byte comment length and the
    // comment itself, so the last two bytes must then be zero.
    ASSERT_EQ(zip.close("  \t "), 1) << zip.error_text();
    fs::copy_file(path, QUOR_ARTIFACTS_DIR "/core-cadcam.zip", fs::copy_options::overwrite_existing);

    std::string out;
    ASSERT_EQ(run_tool({"unzip", "-t", path}, &out), 0) << out;
    EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
    ASSERT_EQ(run_tool({"zipinfo", path}, &out), 0) << out;
    // Deflated at level 9, marked as text, stamped with the DOS date given, folders dropped.
    EXPECT_NE(out.find("t- defX 26-Mar-10 15:17 Board - CADCAM Top Copper.TXT"), std::string::npos) << out;
    EXPECT_NE(out.find(" Board - CADCAM Drill.TXT"), std::string::npos) << out;
    EXPECT_NE(out.find("2 files"), std::string::npos) << out;
    std::string bytes = read_file(path);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\0\0", 2)); // no comment

    UNZIPARCHIVE unzip;
    ASSERT_EQ(unzip.open(path.c_str()), 1);
    std::vector<std::string> names;
    for (int ok = unzip.first(); ok; ok = unzip.next())
        names.push_back(unzip.current_name());
    EXPECT_EQ(names, (std::vector<std::string>{"Board - CADCAM Top Copper.TXT", "Board - CADCAM Drill.TXT"}));
    // The end of the walk answers 0 without an error, as does a find that matches nothing; error()
    // is what tells this from damage.
    EXPECT_EQ(unzip.next(), 0);
    EXPECT_EQ(unzip.error(), 0);
    EXPECT_STREQ(unzip.find("*top*.txt"), "Board - CADCAM Top Copper.TXT");
    EXPECT_EQ(unzip.find("*.GBR"), nullptr);
    EXPECT_EQ(unzip.error(), 0);

    char folder[MAX_PATH] = "";
    // The buffer goes both ways: the folder made is written back into it. With both flags 1 that
    // is a new ~UNZ folder under the temp path.
    ASSERT_EQ(unzip.extract_all(folder, 1, 1), 1) << unzip.error_text();
    char temp[MAX_PATH];
    GetTempPath(sizeof temp, temp);
    EXPECT_EQ(std::string(folder).rfind(std::string(temp) + "~UNZ", 0), 0u) << folder;
    EXPECT_EQ(read_file(std::string(folder) + "/Board - CADCAM Top Copper.TXT"),
              "G04 Top*\r\n%FSLAX24Y24*%\r\nM02*\r\n");
    EXPECT_EQ(read_file(std::string(folder) + "/Board - CADCAM Drill.TXT"), read_file(drill));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(unzip.remove_folder(), 1);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(unzip.remove_folder(), 0);
}

namespace {
// Entries of every kind a set holds: empty, a line, long runs of one text, noise, and one
// larger than the deflate's window and its buffers; written a few bytes at a time.
std::vector<std::pair<std::string, std::string>> varied_entries() {
    // The fixed seed repeats the same noise in each run. Noise does not deflate, so this entry
    // stays near 300000 bytes, which the file size limit test relies on.
    std::mt19937 rng(11);
    std::string noise(300000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    std::string gerber;
    // The coordinates wrap, so lines keep changing but stay short: i = 788 gives 100076, wrapped
    // to X+85Y-788.
    for (int i = 0; gerber.size() < 1500000; ++i)
        gerber += "X+" + std::to_string(i * 127 % 99991) + "Y-" + std::to_string(i % 977) + "D01*\r\n";
    return {{"empty.txt", ""},    {"line.txt", "M30\r\n"}, {"runs.txt", std::string(40000, 'd') + "M30\r\n"},
            {"noise.bin", noise}, {"copper.txt", gerber},  {"last.txt", "end"}};
}
} // namespace

// The archive's entries are deflated aside and put in afterwards: the file is, byte for byte,
// the one minizip writes when it deflates each entry itself as it is written.
TEST_F(Zip, EntriesDeflatedAsideGiveTheBytesMinizipWrites) {
    const auto entries = varied_entries();
    const uint32_t when = 0x5C6A7A21u;
    const std::string ours = dir_ + "/ours.zip", theirs = dir_ + "/theirs.zip";
    {
        ZIPARCHIVE zip(1, 0, 0);
        ASSERT_EQ(zip.open(ours.c_str(), 0), 1);
        for (const auto& [name, content] : entries) {
            ASSERT_EQ(zip.begin_entry(name.c_str(), when, 0x20), 1);
            // Pieces of 23 bytes here and 4096 below: equal files also show that piece size leaves
            // no trace. The 40005 bytes of runs.txt end in a piece of 8; for empty.txt the loop
            // does not run.
            for (size_t at = 0; at < content.size(); at += 23)
                ASSERT_EQ(zip.write(content.data() + at, std::min<size_t>(23, content.size() - at)), 1);
        }
        ASSERT_EQ(zip.close("comment"), 1) << zip.error_text();
    }
    zipFile z = zipOpen(theirs.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, content] : entries) {
        // These fields and level 9 must match what ZIPARCHIVE writes, or the headers differ.
        // minizip uses dosDate when it is not zero, so the zeroed tmz_date does not matter.
        zip_fileinfo info{};
        info.dosDate = when;
        info.internal_fa = 1;
        info.external_fa = 0x20;
        ASSERT_EQ(zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9),
                  ZIP_OK);
        for (size_t at = 0; at < content.size(); at += 4096)
            ASSERT_EQ(zipWriteInFileInZip(z, content.data() + at,
                                          static_cast<unsigned>(std::min<size_t>(4096, content.size() - at))),
                      ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
    }
    ASSERT_EQ(zipClose(z, "comment"), ZIP_OK);
    EXPECT_TRUE(read_file(ours) == read_file(theirs)) << "the archives differ";

    UNZIPARCHIVE unzip;
    ASSERT_EQ(unzip.open(ours.c_str()), 1);
    std::vector<std::string> names;
    for (int ok = unzip.first(); ok; ok = unzip.next())
        names.push_back(unzip.current_name());
    std::vector<std::string> expected;
    for (const auto& e : entries)
        expected.push_back(e.first);
    EXPECT_EQ(names, expected);
}

// A write the file system refuses while entries wait to go in: the error is latched and the
// close answers it, for the archive and for loose files alike.
TEST_F(Zip, AnEntryThatCannotBeWrittenLatchesItsError) {
    const auto entries = varied_entries();
    rlimit old_limit;
    getrlimit(RLIMIT_FSIZE, &old_limit);
    // Lowering just the soft limit lets an unprivileged process raise it again. noise.bin is
    // larger than this both deflated and loose, so each pass hits the limit.
    const rlimit small{100000, old_limit.rlim_max};
    // Passing the limit raises SIGXFSZ, which by default ends the process; when it is ignored, the
    // write fails with an error instead.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Results are kept and checked after the limit is restored, since an assertion leaving the
    // loop would keep the limit on for later tests. The starting values mean success, so an
    // unfilled slot fails the checks.
    int closed[2] = {1, 1}, error[2] = {0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int loose = 0; loose < 2; ++loose) {
        ZIPARCHIVE zip(!loose, loose, 0);
        zip.open((dir_ + (loose ? "/loose/set.zip" : "/full.zip")).c_str(), 0);
        // Made after open, which therefore must not need the folder: an error latched there would
        // hide the one from writing.
        if (loose) fs::create_directories(dir_ + "/loose");
        for (const auto& [name, content] : entries) {
            zip.begin_entry(name.c_str(), 0, 0);
            zip.write(content.data(), content.size());
        }
        closed[loose] = zip.close(nullptr);
        error[loose] = zip.error();
    }
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(closed[0], 0);
    EXPECT_TRUE(error[0] == 2 || error[0] == 3 || error[0] == 9 || error[0] == 13) << error[0];
    EXPECT_EQ(closed[1], 0);
    EXPECT_TRUE(error[1] == 5 || error[1] == 12) << error[1];
}

TEST_F(Zip, AppendAddsEntriesAndACommentIsKept) {
    std::string path = make_archive("a.zip", {{"one.txt", "1"}});
    ZIPARCHIVE zip(1, 0, 0);
    ASSERT_EQ(zip.open(path.c_str(), 1), 1) << zip.error_text();
    zip.begin_entry("two.txt", 0, 0);
    zip.write("2", 1);
    ASSERT_EQ(zip.close("CADCAM output"), 1);
    std::string out;
    ASSERT_EQ(run_tool({"unzip", "-t", path}, &out), 0) << out;
    ASSERT_EQ(run_tool({"zipinfo", "-1", path}, &out), 0);
    EXPECT_EQ(out, "one.txt\ntwo.txt\n");
    EXPECT_EQ(read_file(path).substr(read_file(path).size() - 13), "CADCAM output");
}

TEST_F(Zip, LooseFilesWithoutAnArchive) {
    std::string other = scratch_subdir("elsewhere");
    ZIPARCHIVE zip(0, 1, 0);
    // With loose files alone, the path serves to name the folder; the ZIP itself is not made.
    ASSERT_EQ(zip.open((other + "/Board - CADCAM.ZIP").c_str(), 0), 1);
    ASSERT_EQ(zip.begin_entry("A.GBR", 0, 0), 1);
    ASSERT_EQ(zip.printf("x\n"), 1);
    ASSERT_EQ(zip.close(nullptr), 1);
    EXPECT_EQ(read_file(other + "/A.GBR"), "x\r\n");
    EXPECT_FALSE(fs::exists(other + "/Board - CADCAM.ZIP"));
}

TEST_F(Zip, TheFirstErrorStays) {
    ZIPARCHIVE zip(1, 1, 0);
    EXPECT_EQ(zip.open((dir_ + "/missing/out.zip").c_str(), 0), 0);
    EXPECT_EQ(zip.error(), 7);
    std::string first = zip.error_text();
    EXPECT_NE(first.find("missing/out.zip"), std::string::npos) << first;
    EXPECT_EQ(zip.begin_entry("A.GBR", 0, 0), 0); // would fail too (error 8): nothing happens
    EXPECT_EQ(zip.add_file("/nonexistent"), 0);
    EXPECT_EQ(zip.error(), 7);
    EXPECT_EQ(zip.error_text(), first);
    // Clearing removes the error but not its cause: the archive is still not open, so begin_entry
    // now fails with its own number.
    zip.clear_error();
    EXPECT_EQ(zip.begin_entry("A.GBR", 0, 0), 0);
    EXPECT_EQ(zip.error(), 8);

    UNZIPARCHIVE unzip;
    EXPECT_EQ(unzip.open((dir_ + "/none.zip").c_str()), 0);
    EXPECT_EQ(unzip.error(), 1);
    EXPECT_EQ(unzip.first(), 0);
    EXPECT_EQ(unzip.error(), 1);
}

TEST_F(Zip, FreshExtractionFolderSkipsTakenNames) {
    std::string path = make_archive("n.zip", {{"x.txt", "x"}});
    // The first free number is taken: with 0000 and 0001 present it is 0002. The buffer goes in
    // with the parent folder and comes back with the new one.
    fs::create_directory(dir_ + "/~UNZ0000");
    fs::create_directory(dir_ + "/~UNZ0001");
    UNZIPARCHIVE unzip;
    ASSERT_EQ(unzip.open(path.c_str()), 1);
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s", dir_.c_str());
    ASSERT_EQ(unzip.extract_all(folder, 0, 1), 1) << unzip.error_text();
    EXPECT_EQ(std::string(folder), dir_ + "/~UNZ0002");
    EXPECT_EQ(read_file(dir_ + "/~UNZ0002/x.txt"), "x");
}

TEST_F(Zip, EntryNamesNeverLeaveTheFolder) {
    // Extraction keeps what follows the last slash, backslash or colon: a/b/ok.txt becomes ok.txt,
    // C:evil3.txt becomes evil3.txt. Nothing remains of folder/, which is passed over without an
    // error; sub/.. leaves .., which is refused with error 9. make_archive has to keep names
    // whole, or these forms would not get this far.
    std::string path = make_archive("hostile.zip", {{"../../evil.txt", "1"},
                                                    {"..\\..\\evil2.txt", "2"},
                                                    {"C:evil3.txt", "3"},
                                                    {"folder/", ""},
                                                    {"a/b/ok.txt", "4"},
                                                    {"sub/..", "5"}});
    // Two levels down, so a name climbing by ../../ would land in dir_ and show up in the listing
    // below.
    std::string target = dir_ + "/x/y";
    fs::create_directories(target);
    UNZIPARCHIVE unzip;
    ASSERT_EQ(unzip.open(path.c_str()), 1);
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s", target.c_str());
    // One refused entry fails the whole call, yet the files written before it stay.
    EXPECT_EQ(unzip.extract_all(folder, 0, 0), 0);
    EXPECT_EQ(unzip.error(), 9);
    EXPECT_NE(std::string(unzip.error_text()).find("sub/.."), std::string::npos) << unzip.error_text();
    std::vector<std::string> made;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
        made.push_back(fs::relative(e.path(), dir_).string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"hostile.zip", "x", "x/y", "x/y/evil.txt", "x/y/evil2.txt",
                                              "x/y/evil3.txt", "x/y/ok.txt"}));
}

TEST_F(Zip, FailuresAreReportedNotPassedOver) {
    std::string path = make_archive("d.zip", {{"first.txt", std::string(5000, 'a')}, {"second.txt", "b"}});
    // An extraction folder that does not exist: the entry cannot be written.
    UNZIPARCHIVE unzip;
    ASSERT_EQ(unzip.open(path.c_str()), 1);
    ASSERT_EQ(unzip.first(), 1);
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s/none", dir_.c_str());
    EXPECT_EQ(unzip.extract(folder, 0), 0);
    EXPECT_EQ(unzip.error(), 7);
    unzip.close();

    // A damaged central directory: walking finds nothing, and says why.
    std::string bytes = read_file(path);
    // Each central directory record starts with PK\x01\x02; the second search begins 4 bytes on to
    // get past the first one. Spoiling the second record alone leaves the archive able to open, so
    // the failure comes while walking. find returns null as for no match, but with error 3.
    size_t second = bytes.find("PK\x01\x02", bytes.find("PK\x01\x02") + 4);
    ASSERT_NE(second, std::string::npos);
    bytes[second + 3] = 9;
    std::string broken = dir_ + "/broken.zip";
    write_file(broken, bytes);
    UNZIPARCHIVE damaged;
    ASSERT_EQ(damaged.open(broken.c_str()), 1);
    EXPECT_EQ(damaged.find("second.txt"), nullptr);
    EXPECT_EQ(damaged.error(), 3);

    // Damaged entry data: the check at the end of the entry fails.
    bytes = read_file(path);
    // The first hit is the name in the local header. It is 9 bytes long, so offset 20 lies beyond
    // it in the deflated data. The central directory is untouched, which is why open and first
    // still succeed.
    bytes[bytes.find("first.txt") + 20] ^= 0x55;
    write_file(broken, bytes);
    UNZIPARCHIVE corrupt;
    ASSERT_EQ(corrupt.open(broken.c_str()), 1);
    ASSERT_EQ(corrupt.first(), 1);
    std::snprintf(folder, sizeof folder, "%s", dir_.c_str());
    EXPECT_EQ(corrupt.extract(folder, 0), 0);
    EXPECT_TRUE(corrupt.error() == 5 || corrupt.error() == 6) << corrupt.error_text();

    // Not an archive at all.
    write_file(broken, "PK\x03\x04 but nothing more");
    UNZIPARCHIVE notzip;
    EXPECT_EQ(notzip.open(broken.c_str()), 0);
    EXPECT_EQ(notzip.error(), 1);
}

TEST_F(Zip, ErrorTextsTakeTheArgumentsTheCodePasses) {
    struct TABLE {
        STRTABLE* table;
        const char* (*arguments)(int);
        int last;
    };
    // The arguments functions give the kinds of argument passed with each error number. A text
    // whose conversions differ would make the formatting read arguments of the wrong type, or ones
    // that were not passed.
    const TABLE tables[] = {{&ZIPARCHIVE::error_table(), ZIPARCHIVE::error_arguments, 13},
                            {&UNZIPARCHIVE::error_table(), UNZIPARCHIVE::error_arguments, 9}};
    for (const TABLE& t : tables)
        for (int n = 1; n <= t.last; ++n) {
            std::string kinds;
            ASSERT_STRNE(t.table->text(n), "") << t.table->names() << " " << n;
            ASSERT_TRUE(printf_signature(t.table->text(n), &kinds)) << t.table->names() << " " << n;
            EXPECT_EQ(kinds, t.arguments(n)) << t.table->names() << " " << n << ": " << t.table->text(n);
        }
    // A number without text.
    va_list none{};
    EXPECT_EQ(ZIPARCHIVE::format_error(ZIPARCHIVE::error_table(), 99, "", none),
              "Unknown ZIPARCHIVE error 99.\n(There is no string for this error code.)");
}
