/*
 * Keeps one error record and one chain of trap frames for each thread. Raising an error formats
 * its text, stores it with the code and throws to the innermost frame, or ends the program when
 * the chain is empty. Allocation failures enter the same record through the new-handler.
 * Translating an operating-system fault only fills the record and leaves control with the caller.
 */
#include "core/errortrap.h"
#include "core/uihooks.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Plain data only, so that the fault handler may read it too.
struct TRAPSTATE {
    TRAPFRAME* innermost;
    int code;
    char message[256];
    const void* fault_address;
    char module[256];
};
// Thread storage starts zeroed, so a new thread has no frame, code 0 and empty texts.
thread_local TRAPSTATE state;

const char out_of_memory_text[] = "Internal exception: out of memory.";

void store(int code, const char* message) {
    state.code = code;
    if (message == nullptr) message = "";
    size_t n = strnlen(message, sizeof state.message - 1);
    // memmove allows the message to lie inside state.message itself.
    std::memmove(state.message, message, n);
    state.message[n] = '\0';
}

// The allocation-failure handler: error 100 to the innermost frame (as the bad_alloc that
// operator new may throw), or the fatal exit when there is none.
void on_out_of_memory() {
    // The record is filled before the throw, because a bad_alloc carries neither this code nor
    // this text.
    store(ERRORTRAP::OUT_OF_MEMORY, out_of_memory_text);
    if (state.innermost == nullptr) ERRORTRAP::fatal_exit(ERRORTRAP::OUT_OF_MEMORY, out_of_memory_text);
    throw std::bad_alloc();
}

// Initialising this constant runs install() during static initialisation; the comma expression
// merely supplies its value.
const bool installed_at_start = (ERRORTRAP::install(), true);

} // namespace

void ERRORTRAP::install() {
    (void)installed_at_start;
    std::set_new_handler(on_out_of_memory);
}

void ERRORTRAP::link_frame(TRAPFRAME* frame) {
    frame->next_ = state.innermost;
    state.innermost = frame;
}

void ERRORTRAP::unlink_frame(TRAPFRAME* frame) {
    // Frames end innermost first; should one end out of turn it is still taken out, so the
    // stack never keeps a frame that is gone.
    for (TRAPFRAME** link = &state.innermost; *link != nullptr; link = &(*link)->next_) {
        if (*link == frame) {
            *link = frame->next_;
            return;
        }
    }
}

TRAPFRAME* ERRORTRAP::innermost() {
    return state.innermost;
}

int ERRORTRAP::depth() {
    int n = 0;
    for (TRAPFRAME* f = state.innermost; f != nullptr; f = f->outer())
        ++n;
    return n;
}

int ERRORTRAP::code() {
    return state.code;
}

const char* ERRORTRAP::message() {
    return state.message;
}

const void* ERRORTRAP::fault_address() {
    return state.fault_address;
}

const char* ERRORTRAP::module_name() {
    return state.module;
}

namespace {

// Small string building without the C library's formatting, for the fault handler.
void append(char* out, size_t size, const char* text) {
    // The buffer must already hold a terminated string. Text that does not fit is cut, with one
    // byte kept for the terminator.
    size_t n = std::strlen(out);
    while (*text != '\0' && n + 1 < size)
        out[n++] = *text++;
    out[n] = '\0';
}

void append_hex8(char* out, size_t size, uint32_t value) {
    char digits[9];
    // Digits are filled from the right, lowest four bits first, so 0x1F becomes "0000001F".
    for (int i = 7; i >= 0; --i, value >>= 4)
        digits[i] = "0123456789ABCDEF"[value & 0xF];
    digits[8] = '\0';
    append(out, size, digits);
}

} // namespace

int ERRORTRAP::translate_seh(uint32_t exception_code, const void* fault_address) {
    state.fault_address = fault_address;
    // The module name has to be found first, as the message built below ends with it.
    module_name_of(reinterpret_cast<uintptr_t>(fault_address), state.module, sizeof state.module);
    char* text = state.message;
    const size_t size = sizeof state.message;
    text[0] = '\0';
    append(text, size, "Internal Exception: ");
    switch (exception_code) {
    case 0xC0000005:
        append(text, size, "access violation");
        state.code = ACCESS_VIOLATION;
        break;
    case 0xC000008E:
    case 0xC0000094:
        append(text, size, "divide by zero");
        state.code = DIVIDE_BY_ZERO;
        break;
    case 0xC00000FD:
        append(text, size, "stack overflow");
        state.code = ACCESS_VIOLATION;
        break;
    default:
        // An unlisted code is shown in hexadecimal: 0xC000001D gives "SEH trap C000001D" and error
        // 105.
        append(text, size, "SEH trap ");
        append_hex8(text, size, exception_code);
        state.code = OTHER_FAULT;
        break;
    }
    append(text, size, " in module '");
    append(text, size, state.module);
    append(text, size, "'.");
    return 1;
}

void ERRORTRAP::raise(int code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vraise(code, format, args);
}

void ERRORTRAP::vraise(int code, const char* format, va_list args) {
    // Formatting goes to a local buffer, so the arguments may include ERRORTRAP::message(), which
    // store() then overwrites.
    char text[256] = "";
    if (format != nullptr) std::vsnprintf(text, sizeof text, format, args);
    store(code, text);
    resume(-1);
}

void ERRORTRAP::resume(int code) {
    // A code of 0 should not be raised: trap_run returns 0 for work that ended normally, so its
    // caller could not tell the two apart.
    if (code != -1) state.code = code;
    if (state.innermost == nullptr) fatal_exit(state.code, state.message);
    throw TRAPERROR(state.code, state.message);
}

void ERRORTRAP::raise_out_of_memory() {
    raise(OUT_OF_MEMORY, "%s", out_of_memory_text);
}

int ERRORTRAP::note_out_of_memory() {
    // Storing again covers a bad_alloc thrown by something other than the new-handler, which would
    // otherwise leave an older error in the record.
    store(OUT_OF_MEMORY, out_of_memory_text);
    return OUT_OF_MEMORY;
}

void ERRORTRAP::fatal_exit(int code, const char* message) {
    std::fprintf(stderr, "Fatal Error: %s\n", message != nullptr ? message : "");
    // Flushing before the hook gets the report out even if the user interface never returns.
    std::fflush(stderr);
    ui_hooks()->fatal_error(code, message);
    std::exit(code);
}
