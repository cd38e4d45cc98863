// quorrc: the resource compiler. quorrc -o LIBRARY SOURCE...
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resources/rescompiler.h"

// Compiles the named sources one after another with a single RESCOMPILER, writes one library if
// they all succeed, and prints the collected errors either way.
int main(int argc, char** argv) {
    std::string output;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            output = argv[++i];
        else
            sources.emplace_back(argv[i]);
    }
    if (output.empty() || sources.empty()) {
        std::fprintf(stderr, "usage: quorrc -o LIBRARY SOURCE...\n");
        return 2;
    }
    RESCOMPILER rc;
    bool ok = true;
    // The call stands left of && so that a failed source does not keep the later ones from being
    // compiled.
    for (const std::string& s : sources)
        ok = rc.compile_file(s) && ok;
    if (ok) ok = rc.write_library(output);
    for (const std::string& e : rc.errors())
        std::fprintf(stderr, "%s\n", e.c_str());
    return ok ? 0 : 1;
}
