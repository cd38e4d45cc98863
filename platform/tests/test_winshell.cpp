/*
 * Checks the clipboard and the calls that open files and start programs. The clipboard helpers
 * each do a full open, use and close, because only one opener is allowed at a time. The shell
 * tests first put a hook in place of the desktop and look at what it receives, then start a real
 * script and read back the arguments it was given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/tests/scratch.h"
#include "platform/winbase.h"
#include "platform/winshell.h"

namespace {
bool put_text(UINT format, const char* text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // The block includes the NUL. Once SetClipboardData succeeds the clipboard owns it, so it is
    // not freed here.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(h), text, std::strlen(text) + 1);
    GlobalUnlock(h);
    bool ok = SetClipboardData(format, h) != nullptr;
    CloseClipboard();
    return ok;
}

std::string get_text(UINT format) {
    std::string out = "<none>";
    if (!OpenClipboard(nullptr)) return "<closed>";
    if (HANDLE h = GetClipboardData(format)) out = static_cast<const char*>(GlobalLock(h));
    CloseClipboard();
    return out;
}
} // namespace

TEST(Clipboard, TextRoundTripsAsWindows1252) {
    ASSERT_TRUE(put_text(CF_OEMTEXT, "Caf\xE9 \x80 5\xB5m"));
    // Stored as OEM text and read as plain text with the same bytes, so no code page conversion
    // takes place between the two formats.
    EXPECT_EQ(get_text(CF_TEXT), "Caf\xE9 \x80 5\xB5m");
    EXPECT_EQ(get_text(CF_OEMTEXT), "Caf\xE9 \x80 5\xB5m");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    HGLOBAL kept = GlobalAlloc(0, 1);
    EXPECT_EQ(SetClipboardData(CF_TEXT, kept), nullptr); // not opened: the block stays the caller's
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    GlobalFree(kept);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)); // one opener at a time
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(get_text(CF_TEXT), "<none>");
}

TEST(Shell, OpenRequestsReachTheDesktopHook) {
    std::string seen;
    set_shell_open_hook([&](const char* verb, const char* file, const char* params, const char* dir) {
        seen = std::string(verb) + "|" + file + "|" + params + "|" + dir;
        // A false answer must come back from ShellExecute as a value of 32 or less, its range for
        // errors.
        return std::strstr(file, "fail") == nullptr;
    });
    EXPECT_GT(reinterpret_cast<intptr_t>(
                  ShellExecute(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_SHOWNORMAL)),
              32);
    // The null parameters and directory reach the hook as empty text.
    EXPECT_EQ(seen, "open|https://example.org/||");
    EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecute(nullptr, nullptr, "fail.txt", "", "/tmp", SW_SHOW)),
              32);
    // The hook refers to the local string, so it must be gone before this test returns.
    set_shell_open_hook(nullptr);
    // Without a hook a missing file is reported, never handed on.
    EXPECT_EQ(reinterpret_cast<intptr_t>(
                  ShellExecute(nullptr, "open", "/nonexistent/file.txt", nullptr, nullptr, SW_SHOW)),
              ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(WinHelp(nullptr, "QUOR.HLP", HELP_CONTENTS, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(Shell, ProgramsStartWithArgumentsNotThroughAShell) {
    std::string d = scratch_subdir("shell");
    std::string script = d + "/prog.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";
    chmod(script.c_str(), 0755);
    std::string out = d + "/args.txt";
    // The quotes group words and are then removed, giving three arguments. The working directory
    // is the scratch one, so a touch that did run would leave its file x there.
    ASSERT_GT(reinterpret_cast<intptr_t>(ShellExecute(nullptr, "open", script.c_str(),
                                                      "one \"two words\" \";touch x\"", d.c_str(), SW_SHOW)),
              32);
    std::string got;
    // The script runs on its own, so its output is awaited for up to 200 rounds of 10 ms, about
    // two seconds. A file not yet there reads as empty.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        usleep(10000);
        std::ifstream in(out);
        got.assign((std::istreambuf_iterator<char>(in)), {});
    }
    EXPECT_EQ(got, "one\ntwo words\n;touch x\n");
    EXPECT_EQ(GetFileAttributes((d + "/x").c_str()), INVALID_FILE_ATTRIBUTES);
}
