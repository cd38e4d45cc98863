// KELPMOOR: the BASIC Stamp 1 compiler's command line program.
#include "bs1/compiler.h"
#include "bs1/diskhost.h"

#include <clocale>
#include <csignal>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    // Beyond a file-size limit a write fails and the output is reported as not written,
    // instead of the program ending without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    bs1::DISKHOST host;
    return bs1::compile_run(host, args, argc > 0 ? argv[0] : "kelpmoor");
}
