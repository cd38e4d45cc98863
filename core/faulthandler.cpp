// Operating-system faults: a memory fault, a division by zero or an illegal instruction is
// reported in the words of the error trap and ends the program with its code. Carrying on
// after such a fault could save a corrupted design, so nothing resumes.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

#include "core/errortrap.h"

namespace {

// The calling thread's stack, for telling a stack overflow from other memory faults.
thread_local uintptr_t stack_low;
// Allocated once per thread by prepare_thread; null means that this thread has no alternate signal
// stack from here yet.
thread_local void* alternate_stack;

// The distance in bytes (256 KiB) on either side of the lowest stack address within which a memory
// fault counts as a stack overflow.
constexpr uintptr_t overflow_reach = 256 * 1024;

// Appends up to n characters, stopping earlier at a terminator or when the buffer is full. The
// buffer must already hold a terminated string, since its length decides where writing starts. One
// byte stays reserved for the terminator: with size 4 and "ab" present, one more character fits.
void append(char* out, int size, const char* text, int n) {
    int used = static_cast<int>(std::strlen(out));
    for (int i = 0; i < n && text[i] != '\0' && used + 1 < size; ++i)
        out[used++] = text[i];
    out[used] = '\0';
}

// Leaves p on the first character that is not a hex digit, so the caller can check the separator:
// "7f-" gives 7 * 16 + 15 = 127 and stops at the dash. Without any digit the result is 0.
uintptr_t parse_hex(const char*& p) {
    uintptr_t v = 0;
    for (;; ++p) {
        char c = *p;
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return v;
        v = v * 16 + static_cast<uintptr_t>(d);
    }
}

// One line "start-end perms offset dev inode path": true and the module's name when the
// address lies in a file-backed mapping of that line.
bool module_of_line(const char* line, uintptr_t address, char* out, int size) {
    const char* p = line;
    uintptr_t start = parse_hex(p);
    if (*p != '-') return false;
    ++p;
    uintptr_t end = parse_hex(p);
    // The end address is exclusive: an address equal to it is not part of this mapping.
    if (address < start || address >= end) return false;
    for (int field = 0; field < 4; ++field) { // perms, offset, dev, inode
        while (*p == ' ')
            ++p;
        while (*p != ' ' && *p != '\0')
            ++p;
    }
    while (*p == ' ')
        ++p;
    // Anonymous mappings have no path and special ones such as "[stack]" do not begin with a
    // slash, so neither gives a module name.
    if (*p != '/') return false;
    const char* name = p;
    for (const char* q = p; *q != '\0'; ++q)
        if (*q == '/') name = q + 1;
    int n = 0;
    // Stopping at a space drops a trailing " (deleted)" mark. After the upper-casing below,
    // "/usr/lib/libm.so.6" gives "LIBM.SO.6".
    while (name[n] != '\0' && name[n] != '\n' && name[n] != ' ')
        ++n;
    out[0] = '\0';
    append(out, size, name, n);
    for (char* c = out; *c != '\0'; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    return true;
}

void set_unknown(char* out, int size) {
    out[0] = '\0';
    append(out, size, "<Unknown>", 9);
}

uint32_t exception_code_of(int signal, int signal_code, const void* data_address) {
    switch (signal) {
    case SIGSEGV: {
        auto a = reinterpret_cast<uintptr_t>(data_address);
        // The reach is added to the address, not subtracted from stack_low, so a low stack address
        // cannot wrap below zero. With stack_low 0x7000000, a fault at 0x6FFF000 is 4 KiB below it
        // and counts as an overflow. Where stack_low is still 0, a SIGSEGV gets the plain
        // memory-fault code.
        bool near_stack_end =
            stack_low != 0 && a + overflow_reach > stack_low && a < stack_low + overflow_reach;
        return near_stack_end ? 0xC00000FD : 0xC0000005;
    }
    case SIGBUS:
        return 0xC0000005;
    case SIGILL:
        return 0xC000001D;
    case SIGFPE:
        switch (signal_code) {
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTINV:
            return 0xC0000090;
        case FPE_FLTSUB:
            return 0xC000008C;
        default: // FPE_INTDIV, and a signal sent by hand
            return 0xC0000094;
        }
    default:
        return 0xE0000000u | static_cast<uint32_t>(signal);
    }
}

const void* instruction_pointer(void* context) {
    if (context == nullptr) return nullptr;
    auto* uc = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return nullptr;
#endif
}

// Does not return, because fault_exit ends the process; returning from a real fault would run the
// faulting instruction again.
void on_fault(int signal, siginfo_t* info, void* context) {
    ERRORTRAP::fault_exit(signal, info != nullptr ? info->si_code : 0,
                          info != nullptr ? info->si_addr : nullptr, instruction_pointer(context));
}

} // namespace

void module_name_from_maps(const char* maps, uintptr_t address, char* out, int size) {
    char line[1024];
    for (const char* p = maps; p != nullptr && *p != '\0';) {
        const char* eol = std::strchr(p, '\n');
        size_t n = eol != nullptr ? static_cast<size_t>(eol - p) : std::strlen(p);
        // A longer line is cut to 1023 characters. The address range stands at its front, so the
        // match still works and only the end of the path can be lost.
        size_t kept = std::min(n, sizeof line - 1);
        std::memcpy(line, p, kept);
        line[kept] = '\0';
        if (module_of_line(line, address, out, size)) return;
        p = eol != nullptr ? eol + 1 : nullptr;
    }
    set_unknown(out, size);
}

void module_name_of(uintptr_t address, char* out, int size) {
    // Only read() on a small buffer: this runs inside the fault handler.
    set_unknown(out, size);
    int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char chunk[4096];
    char line[1024];
    // The partial line and its length carry over from one read to the next, because a chunk may
    // end in the middle of a line.
    int used = 0;
    bool found = false;
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        // An interrupted read is repeated; end of file or another error ends the search with
        // "<Unknown>" still in the buffer.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got && !found; ++i) {
            if (chunk[i] != '\n') {
                if (used < static_cast<int>(sizeof line) - 1) line[used++] = chunk[i];
                continue;
            }
            line[used] = '\0';
            used = 0;
            found = module_of_line(line, address, out, size);
        }
        if (found) break;
    }
    close(fd);
}

void ERRORTRAP::fault_exit(int signal, int signal_code, const void* data_address,
                           const void* instruction_address) {
    // The translation comes before message() and code() are read below. Without an instruction
    // address the data address is reported in its place.
    translate_seh(exception_code_of(signal, signal_code, data_address),
                  instruction_address != nullptr ? instruction_address : data_address);
    // The buffer starts empty because append measures the text already there. At most 13 + 256 + 1
    // = 270 characters are added, so the newline fits.
    char line[300] = "";
    append(line, sizeof line, "Fatal Error: ", 13);
    append(line, sizeof line, message(), 256);
    append(line, sizeof line, "\n", 1);
    // A write may accept only part of the text, so the loop goes on from the bytes done. An error
    // other than an interruption leaves the loop, so that the exit is still reached.
    for (size_t done = 0, n = std::strlen(line); done < n;) {
        ssize_t w = write(STDERR_FILENO, line + done, n - done);
        if (w <= 0 && errno != EINTR) break;
        if (w > 0) done += static_cast<size_t>(w);
    }
    // Unlike exit, _exit runs no exit handlers and flushes no C streams, which could touch damaged
    // memory.
    _exit(code());
}

// Both the alternate stack and stack_low belong to the calling thread, so each thread that needs
// overflow reports must call this itself. A repeated call keeps an existing alternate stack and
// only looks up the stack limit again.
void ERRORTRAP::prepare_thread() {
    if (alternate_stack == nullptr) {
        size_t size = std::max<size_t>(SIGSTKSZ, 64 * 1024);
        alternate_stack = std::malloc(size);
        if (alternate_stack != nullptr) {
            stack_t ss{};
            ss.ss_sp = alternate_stack;
            ss.ss_size = size;
            sigaltstack(&ss, nullptr);
        }
    }
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* low = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &low, &size) == 0) stack_low = reinterpret_cast<uintptr_t>(low);
        pthread_attr_destroy(&attr);
    }
}

void ERRORTRAP::install_fault_handlers() {
    prepare_thread();
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    // SA_ONSTACK moves the handler to the alternate stack; after a stack overflow it would have no
    // room to start on the normal one. SA_SIGINFO supplies the fault details that on_fault passes
    // on.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
    // A write beyond the file-size limit then fails with its error (EFBIG), which the save
    // reports and cleans up after, instead of ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
}
