/*
 * Checks that an error raised inside trap_run unwinds to that block and comes back as its return
 * value, while code and message stay readable afterwards. Frames nest, and each thread has its own
 * chain of them and its own last error, so the same raise either returns to the nearest block of
 * its thread or ends the process with the error code. System faults take a separate path: they are
 * translated to a code and a text naming the module, and they end the process even inside a block.
 * Tests that end the process run in a child and match its exit code and stderr.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/errortrap.h"
#include "core/uihooks.h"
#include "platform/tests/scratch.h"
#include "platform/tests/specialfiles.h"

namespace {

// The format argument lets a test tell from the message alone which call failed: code 7 gives
// "failure 7". The function's address also serves below as an address known to lie in this
// program's code.
void fail_with(int code) {
    ERRORTRAP::raise(code, "failure %d", code);
}

// The user interface's report of a fatal error.
class FATALNOTE : public UIHOOKS {
public:
    // Writes to stderr because the exit tests match only that stream. The angle brackets show
    // where the message starts and ends.
    void fatal_error(int code, const char* message) override {
        std::fprintf(stderr, "hook saw %d <%s>\n", code, message);
    }
};

// Calls itself through a pointer the compiler cannot see through, so it cannot be turned
// into a loop.
int recurse(int depth) {
    // Makes each call use over 1024 bytes, so a stack of 8 MB is gone after about 8000 calls, long
    // before depth could overflow.
    volatile char pad[1024];
    pad[depth % 1024] = 1;
    int (*volatile self)(int) = recurse;
    // The addition after the call keeps this frame in use until the call returns.
    return self(depth + 1) + pad[0];
}

} // namespace

TEST(ErrorTrap, RaiseReturnsTheCodeToTheBlockAndPopsItsFrame) {
    // Tests share one thread, so a frame left linked by an earlier test would falsify the counts
    // below.
    ASSERT_EQ(ERRORTRAP::depth(), 0);
    int depth_inside = -1;
    int code = trap_run([&] {
        depth_inside = ERRORTRAP::depth();
        fail_with(7);
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(depth_inside, 1);
    EXPECT_EQ(ERRORTRAP::depth(), 0);
    // The last error outlives the frame that caught it.
    EXPECT_EQ(ERRORTRAP::code(), 7);
    EXPECT_STREQ(ERRORTRAP::message(), "failure 7");
    EXPECT_EQ(trap_run([] {}), 0);
}

TEST(ErrorTrap, NestedBlocksCatchTheirOwnErrors) {
    int inner = -1, after_inner_depth = -1;
    int outer = trap_run([&] {
        inner = trap_run([] { fail_with(5); });
        after_inner_depth = ERRORTRAP::depth(); // the outer frame is still linked
        fail_with(6);                           // and catches the next error
    });
    EXPECT_EQ(inner, 5);
    EXPECT_EQ(after_inner_depth, 1);
    EXPECT_EQ(outer, 6);
    EXPECT_EQ(ERRORTRAP::depth(), 0);
}

TEST(ErrorTrap, UnwindingRunsDestructorsAndReleasesLocks) {
    std::mutex lock;
    // The block is left by the raise, never by its closing brace, so only the unwinding can run
    // the guard's destructor.
    int code = trap_run([&] {
        std::lock_guard<std::mutex> held(lock);
        fail_with(42);
    });
    EXPECT_EQ(code, 42);
    // Must stop the test on failure, since unlocking a mutex that is not held is undefined.
    ASSERT_TRUE(lock.try_lock());
    lock.unlock();
}

TEST(ErrorTrap, MessagesAreCutTo255) {
    std::string long_text(400, 'm');
    trap_run([&] { ERRORTRAP::raise(1, "%s", long_text.c_str()); });
    EXPECT_EQ(std::string(ERRORTRAP::message()), std::string(255, 'm'));
    // A null format still stores the code and replaces the previous message with an empty one.
    trap_run([] { ERRORTRAP::raise(2, nullptr); });
    EXPECT_STREQ(ERRORTRAP::message(), "");
    EXPECT_EQ(ERRORTRAP::code(), 2);
}

TEST(ErrorTrap, ResumeKeepsOrReplacesTheStoredCode) {
    // Stores code 3 and its message, which both resumes below build on: -1 passes on the stored 3,
    // while 11 replaces the code and leaves the text alone.
    trap_run([] { fail_with(3); });
    EXPECT_EQ(trap_run([] { ERRORTRAP::resume(-1); }), 3);
    EXPECT_EQ(trap_run([] { ERRORTRAP::resume(11); }), 11);
    EXPECT_STREQ(ERRORTRAP::message(), "failure 3");
}

TEST(ErrorTrap, OutOfMemoryIsError100) {
    // The test installs no handler itself, so one must already be in place when it starts.
    std::new_handler handler = std::get_new_handler();
    ASSERT_NE(handler, nullptr);
    // Calling the handler directly takes the path of a failed allocation without using up memory.
    EXPECT_EQ(trap_run([&] { handler(); }), 100);
    EXPECT_STREQ(ERRORTRAP::message(), "Internal exception: out of memory.");
    EXPECT_EQ(trap_run([] { ERRORTRAP::raise_out_of_memory(); }), 100);
    // A plain C++ exception also ends in a code here, not only an error raised through ERRORTRAP.
    EXPECT_EQ(trap_run([] { throw std::bad_alloc(); }), 100);
}

TEST(ErrorTrap, EachThreadHasItsOwnFramesAndLastError) {
    // Gives this thread a last error of its own, to be compared after the worker has failed.
    trap_run([] { fail_with(1); });
    int worker_code = -1;
    int worker_depth_before = -1;
    std::string worker_message;
    int main_code = trap_run([&] {
        std::thread worker([&] {
            worker_depth_before = ERRORTRAP::depth(); // the main thread's frame is not here
            worker_code = trap_run([] { fail_with(8); });
            // Has to be read on the worker, because the main thread would see its own message
            // instead.
            worker_message = ERRORTRAP::message();
        });
        // Joining inside the block makes the worker's results readable without a race, and a
        // std::thread destroyed unjoined would terminate the program.
        worker.join();
    });
    EXPECT_EQ(main_code, 0);
    EXPECT_EQ(worker_depth_before, 0);
    EXPECT_EQ(worker_code, 8);
    EXPECT_EQ(worker_message, "failure 8");
    EXPECT_EQ(ERRORTRAP::code(), 1); // the worker's error did not touch this thread's
    EXPECT_STREQ(ERRORTRAP::message(), "failure 1");
}

TEST(ErrorTrapDeath, NoFrameMeansFatalExitWithTheCode) {
    EXPECT_EXIT(fail_with(9), testing::ExitedWithCode(9), "Fatal Error: failure 9");
    // The hook is set in the child process only, so it does not leak into other tests, and static
    // storage keeps it alive until the child exits. The pattern spans two lines: the error line
    // must come out before the hook is called.
    EXPECT_EXIT(
        {
            static FATALNOTE note;
            set_ui_hooks(&note);
            fail_with(4);
        },
        testing::ExitedWithCode(4), "Fatal Error: failure 4\nhook saw 4 <failure 4>");
    EXPECT_EXIT(std::get_new_handler()(), testing::ExitedWithCode(100),
                "Fatal Error: Internal exception: out of memory.");
}

// An error on a thread without a frame must not land in another thread's frame.
TEST(ErrorTrapDeath, AWorkerWithoutAFrameEndsTheProgram) {
    // The main thread does have a frame here. If the worker's error reached it, trap_run would
    // return and the child would not exit with 12.
    EXPECT_EXIT(trap_run([] {
                    std::thread worker([] { fail_with(12); });
                    worker.join();
                }),
                testing::ExitedWithCode(12), "Fatal Error: failure 12");
}

TEST(ErrorTrap, TranslatesExceptionCodes) {
    struct CASE {
        uint32_t exception;
        int code;
        const char* text;
    };
    // Different exceptions can share a code: 0xC0000005 and 0xC00000FD both give 103 and differ
    // only in text. 0xC000001D has no wording of its own, so its number is printed and the code is
    // 105.
    const CASE cases[] = {
        {0xC0000005, 103, "Internal Exception: access violation in module '<Unknown>'."},
        {0xC000008E, 102, "Internal Exception: divide by zero in module '<Unknown>'."},
        {0xC0000094, 102, "Internal Exception: divide by zero in module '<Unknown>'."},
        {0xC00000FD, 103, "Internal Exception: stack overflow in module '<Unknown>'."},
        {0xC000001D, 105, "Internal Exception: SEH trap C000001D in module '<Unknown>'."},
    };
    // Address 16 belongs to no loaded module, which gives '<Unknown>'.
    const void* nowhere = reinterpret_cast<const void*>(uintptr_t{16});
    for (const CASE& c : cases) {
        EXPECT_EQ(ERRORTRAP::translate_seh(c.exception, nowhere), 1);
        EXPECT_EQ(ERRORTRAP::code(), c.code);
        EXPECT_STREQ(ERRORTRAP::message(), c.text);
        EXPECT_EQ(ERRORTRAP::fault_address(), nowhere);
    }
    // An address in this program's code names the program.
    ERRORTRAP::translate_seh(0xC0000005, reinterpret_cast<const void*>(&fail_with));
    // The expected name is that of the test program itself, so a program built under another name
    // needs another text here and in the fault_exit test.
    EXPECT_STREQ(ERRORTRAP::module_name(), "CORE_TESTS");
}

TEST(ErrorTrap, ModuleNamesFromTheProcessMap) {
    const char* maps =
        "00400000-00452000 r-xp 00000000 08:02 173521      /usr/bin/quor\n"
        "00651000-00652000 rw-p 00051000 08:02 173521      /usr/bin/quor\n"
        "00652000-00673000 rw-p 00000000 00:00 0           [heap]\n"
        "7f0000000000-7f0000100000 r-xp 00000000 08:02 1 /lib/x86_64-linux-gnu/libz.so.1.2.13\n"
        "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0\n";
    struct CASE {
        uintptr_t address;
        const char* module;
    };
    // The end of a range is exclusive: 0x451fff is still in quor, 0x452000 is not. Heap and
    // nameless mappings count as unknown although they are mapped. A module's name is the last
    // part of its path in capitals.
    const CASE cases[] = {
        {0x400000, "QUOR"},
        {0x451fff, "QUOR"},
        {0x452000, "<Unknown>"},
        {0x652100, "<Unknown>"},
        {0x7f0000000010, "LIBZ.SO.1.2.13"},
        {0x7ffd00000100, "<Unknown>"},
        {0x10, "<Unknown>"},
    };
    for (const CASE& c : cases) {
        char name[256];
        module_name_from_maps(maps, c.address, name, sizeof name);
        EXPECT_STREQ(name, c.module) << std::hex << c.address;
    }
    // Five bytes are exactly enough for "QUOR" and its terminator.
    char small[5];
    module_name_from_maps(maps, 0x400000, small, sizeof small);
    EXPECT_STREQ(small, "QUOR");
}

TEST(ErrorTrapDeath, OperatingSystemFaultsEndTheProgramWithTheirCode) {
    struct CASE {
        int signal;
        int code;
        const char* text;
    };
    // The module is matched loosely because a signal sent with std::raise is reported from
    // wherever that call runs, often a system library.
    const CASE cases[] = {
        {SIGSEGV, 103, "Fatal Error: Internal Exception: access violation in module '.+'\\."},
        {SIGBUS, 103, "Fatal Error: Internal Exception: access violation in module '.+'\\."},
        {SIGFPE, 102, "Fatal Error: Internal Exception: divide by zero in module '.+'\\."},
        {SIGILL, 105, "Fatal Error: Internal Exception: SEH trap C000001D in module '.+'\\."},
    };
    for (const CASE& c : cases) {
        EXPECT_EXIT(
            {
                ERRORTRAP::install_fault_handlers();
                // A frame does not change this: faults are never resumed.
                trap_run([&] { std::raise(c.signal); });
            },
            testing::ExitedWithCode(c.code), c.text);
    }
    // Calling fault_exit directly supplies a chosen detail code and address, which std::raise
    // cannot do. FPE_FLTDIV counts as a division by zero, while FPE_FLTINV falls to the general
    // code 105.
    EXPECT_EXIT(ERRORTRAP::fault_exit(SIGFPE, FPE_FLTDIV, nullptr, reinterpret_cast<const void*>(&fail_with)),
                testing::ExitedWithCode(102), "divide by zero in module 'CORE_TESTS'");
    EXPECT_EXIT(ERRORTRAP::fault_exit(SIGFPE, FPE_FLTINV, nullptr, nullptr), testing::ExitedWithCode(105),
                "SEH trap C0000090 in module '<Unknown>'");
}

TEST(ErrorTrap, AWriteBeyondTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    const std::string path = scratch_subdir("file_size_limit") + "/big";
    const int code = run_with_file_size_limit(1024, [&] {
        // By default a write beyond the limit brings SIGXFSZ, which ends the process.
        ERRORTRAP::install_fault_handlers();
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::string bytes(4096, 'x');
        // Of the 4096 bytes only 1024 fit, so this write is short but succeeds. The second one
        // starts at the limit and can write nothing.
        const ssize_t first = write(fd, bytes.data(), bytes.size()); // up to the limit
        const ssize_t second = write(fd, bytes.data(), bytes.size());
        close(fd);
        return first == 1024 && second < 0 && errno == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << (code < 0 ? "ended by a signal" : "the write did not fail with EFBIG");
}

#if !defined(__SANITIZE_ADDRESS__)
// The sanitizer build watches the stack itself; the plain build shows the report.
TEST(ErrorTrapDeath, StackOverflowIsReported) {
    // A handler cannot run on a stack that is used up, so this passes only if the handlers have a
    // stack of their own. The text matters because an access violation also exits with 103.
    EXPECT_EXIT(
        {
            ERRORTRAP::install_fault_handlers();
            recurse(0);
        },
        testing::ExitedWithCode(103), "Internal Exception: stack overflow in module");
}
#endif
