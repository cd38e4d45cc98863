#pragma once
// The output set-up form that every output command runs, and the cancel box of print jobs.
#include <string>

#include "cam/outputjobs.h"

// What an output command gives its set-up form: the job (its settings and output name), the
// form's template, title (null: the template's) and file filter, the editor's render callback,
// and for the print and plot commands the holders of the printer's blocks.
struct OUTPUTSETUPARGS {
    OUTPUTEDITOR* editor = nullptr;
    OUTPUTJOB* job = nullptr;
    const char* template_name = nullptr;
    const char* title = nullptr;
    const char* filter = nullptr;
    RENDERCALLBACK render = nullptr;
    HGLOBAL* names = nullptr;
    HGLOBAL* mode = nullptr;
};

// Runs the form modally: 1 when accepted (the job's settings then hold the user's choices),
// anything else when cancelled. Without a display (and until the forms toolkit is there) every
// form answers as cancelled.
int output_setup_run(const OUTPUTSETUPARGS& args);

// The modeless cancel box of a print job with its text; its button sets print_cancelled.
// Without a display there is none, and a job can only end by itself.
void open_print_cancel_box(const std::string& text);
void set_print_cancel_text(const std::string& text);
void close_print_cancel_box();
