// The output set-up form and the print job's cancel box on the forms toolkit.
#include "cam/outputsetup.h"

int output_setup_run(const OUTPUTSETUPARGS&) {
    return 0;
}

void open_print_cancel_box(const std::string&) {}

void set_print_cancel_text(const std::string&) {}

void close_print_cancel_box() {}
