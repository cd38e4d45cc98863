#pragma once
// What the output devices ask of the floors above them. The editor installs its own OUTPUTHOOKS
// at start-up; until then (and in batch runs and tests) each call answers as stated, as a
// program without views.
#include <cstdint>

#include "platform/wintypes.h"

class DVC;

class OUTPUTHOOKS {
public:
    virtual ~OUTPUTHOOKS();

    // The background colour of the screen views, which a screen device's off-screen pictures
    // start from: black (0) by default.
    virtual COLORREF screen_background();
    // How the output text file's open and close failures are reported (and a device's missing
    // prologue): the core's warning alert by default.
    virtual void output_file_error(const char* text);
    // The input poll of each write to the output text file: nonzero when the last key the user
    // pressed was Escape. The default answers 0: a run cannot be interrupted.
    virtual int user_abort();
    // A screen device drawing into the window through the context, with `divisor` length units
    // per inch (the samples of the style and text forms), or null (nothing is drawn): a program
    // without screen views has none. The caller deletes it before releasing the context.
    virtual DVC* window_device(HWND window, HDC dc, int32_t divisor);
};

// The hooks in use (never null). set_output_hooks(null) returns to the default; the caller
// keeps ownership of what it installs. Returns the hooks replaced.
OUTPUTHOOKS* output_hooks();
OUTPUTHOOKS* set_output_hooks(OUTPUTHOOKS* hooks);
