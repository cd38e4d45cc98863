#pragma once
// Progress reports of long operations on the status line. The text's "100%" marks where the
// running percentage goes; with a total and no mark the percentage follows the text. Without
// a total the text is followed by a cycling bar of "[]" pairs. Used from the user-interface
// thread only.
#include <cstdint>

// Starts a report (the text is at most 255 characters) and shows it with 0 percent.
void progress_begin(int32_t total, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One step: 1 when something new was shown. With a total the percentage is shown when it
// reaches a new multiple of 5; without one the bar moves.
int progress_step();
// Clears the status line and forgets the report.
void progress_end();
