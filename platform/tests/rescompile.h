#pragma once
// Resources libraries for tests, compiled from resource source text by the project's resource
// compiler, run as the build tool it is (bin/quorrc): the source goes to a file beside the
// library, and the compiler's messages come back for the test to show.
#include <fstream>
#include <string>

#include "platform/tests/run_tool.h"

// Compiles the source into the library file at path: true when the library was written; the
// compiler's messages (one a line) in messages.
inline bool compile_resources(const std::string& source, const std::string& path,
                              std::string* messages = nullptr) {
    const std::string script = path + ".rcs";
    {
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        out << source;
        if (!out) {
            if (messages) *messages = script + ": cannot be written";
            return false;
        }
    }
    std::string output;
    const int rc = run_tool({QUOR_BIN_DIR "/quorrc", "-o", path, script}, &output);
    if (messages) *messages = output;
    return rc == 0;
}
