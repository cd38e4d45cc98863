#pragma once
// The one output text file of a rendering run, through which the plotter, DXF and PostScript
// devices write. The board renderer opens it before a run and closes it after; the devices
// only write. Every LF that output_file_printf writes becomes CR LF. The first failure is
// latched: a failed write or flush latches OUTPUT_FILE_WRITE_ERROR, the user's Escape
// OUTPUT_FILE_ABORTED, and every later write does nothing until the next open.
//
// The file is written beside its target and put in its place when it is closed, so a failed
// write leaves an existing file as it was; a target that is a device or a pipe (a plotter's
// port) is written directly, and one that nobody reads fails at once instead of waiting. Used
// on the user-interface thread only.
#include <cstddef>
#include <cstdint>

enum : int32_t {
    OUTPUT_FILE_ABORTED = -1,
    OUTPUT_FILE_WRITE_ERROR = 302,
};

// Open and close failures are reported through OUTPUTHOOKS::output_file_error (the warning
// alert by default), and each write polls OUTPUTHOOKS::user_abort for the user's Escape.
// Passes a text to that report (the devices report a missing prologue this way).
void output_file_report(const char* text);

bool output_file_is_open();
// Closes an open file first and clears the latch. A null path opens nothing and answers true
// (the run draws to a device that needs no file). A failure is reported as
// "Cannot open file:\n%s" and answers false.
bool output_file_open(const char* path);
// True while no error is latched.
bool output_file_flush();
// Formats in the C locale, writes every LF as CR LF. 0 when an error is latched, else the
// result of output_file_write.
int output_file_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The bytes as they are. 0 when an error is latched or no file is open; OUTPUT_FILE_ABORTED
// when the user pressed Escape; else the count written.
int output_file_write(const void* bytes, size_t n);
// Flushes and closes; a failure is reported as "Error writing file:\n%s". The latch keeps its
// value for the caller.
void output_file_close();
// The latch: 0, OUTPUT_FILE_WRITE_ERROR or OUTPUT_FILE_ABORTED.
int32_t output_file_error();
