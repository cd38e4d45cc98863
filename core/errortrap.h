#pragma once
// The error mechanism. Work that fails deep down raises an error with a code and a message;
// it unwinds as a C++ exception to the innermost trap frame of the same thread, whose block
// gets the code back. With no frame the program reports "Fatal Error" and exits with the code.
//
//   int code = trap_run([&] { read_library(...); });
//   if (code != 0) report(ERRORTRAP::message());
//
// Each thread has its own frames and its own last code and message, so a worker thread
// runs its work inside a trap_run of its own. Out of memory raises 100 like any error.
// Operating-system faults (memory faults, division by zero) are not resumed: once handlers
// are installed they are reported in the same words and end the program with their code.
#include <cstdarg>
#include <cstdint>
#include <new>

#include "core/traperror.h"
#include "core/trapframe.h"

class ERRORTRAP {
public:
    enum : int {
        OUT_OF_MEMORY = 100,
        DIVIDE_BY_ZERO = 102,
        ACCESS_VIOLATION = 103, // also stack overflow
        OTHER_FAULT = 105,
    };

    // Stores the code and the message (cut to 255 characters; a null format gives an empty
    // one), then unwinds to the innermost frame, or with none ends the program.
    [[noreturn]] static void raise(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
    [[noreturn]] static void vraise(int code, const char* format, va_list args);
    // Unwinds again with the stored message; -1 keeps the stored code, another replaces it.
    [[noreturn]] static void resume(int code);
    [[noreturn]] static void raise_out_of_memory();

    // Chooses the message and code for an operating-system exception code (the Win32
    // numbering) at a fault address, naming the module that holds the address; 1.
    static int translate_seh(uint32_t exception_code, const void* fault_address);

    // The last error of this thread.
    static int code();
    static const char* message();
    static const void* fault_address();
    static const char* module_name();

    static TRAPFRAME* innermost();
    static int depth();

    // The report with no frame: standard error always; then the user interface's
    // UIHOOKS::fatal_error, for a dialogue. It returns and the program exits with the code.
    [[noreturn]] static void fatal_exit(int code, const char* message);

    // Installs the allocation-failure handler (also done at start-up).
    static void install();
    // Signal handlers for memory faults, division by zero and illegal instructions, for the
    // whole process, and this thread's alternate signal stack (so that a stack overflow
    // can still be reported). A file-size limit no longer ends the process: writes beyond it
    // fail with EFBIG. The program entry calls this at start-up.
    static void install_fault_handlers();
    // The alternate signal stack of a further thread; call at the start of the thread.
    static void prepare_thread();
    // What the fault handler does for a signal: report and _exit with the code.
    [[noreturn]] static void fault_exit(int signal, int signal_code, const void* data_address,
                                        const void* instruction_address);

    // Called by trap_run when a std::bad_alloc reaches a frame; stores error 100.
    static int note_out_of_memory();
    // Frame linking, for TRAPFRAME.
    static void link_frame(TRAPFRAME* frame);
    static void unlink_frame(TRAPFRAME* frame);
};

// Runs work inside a trap frame: 0 when it ends normally, else the code of the error that
// was raised to this frame (the message stays in ERRORTRAP::message()).
template <class WORK> int trap_run(WORK&& work) {
    try {
        TRAPFRAME frame;
        work();
        return 0;
    } catch (const TRAPERROR& error) {
        return error.code();
    } catch (const std::bad_alloc&) {
        return ERRORTRAP::note_out_of_memory();
    }
}

// The name of the module (file-backed mapping) that holds an address, upper-cased, from a
// process map text in the form of /proc/self/maps; "<Unknown>" when none does.
void module_name_from_maps(const char* maps, uintptr_t address, char* out, int size);
// The same for the running process. Safe to call from a signal handler.
void module_name_of(uintptr_t address, char* out, int size);
