#pragma once
// Resources libraries for tests, compiled from resource source text by the resource compiler.
#include <string>

#include "platform/tests/rescompile.h"
#include "platform/tests/scratch.h"
#include "platform/winres.h"

// Compiles the source into a library file of that name in the scratch folder and loads it.
inline HMODULE test_library(const std::string& name, const std::string& source) {
    std::string path = scratch_dir() + "/" + name;
    if (!compile_resources(source, path)) return nullptr;
    return LoadLibrary(path.c_str());
}

// The program's own resources library, built beside the programs.
inline HMODULE program_library() {
    static HMODULE m = LoadLibrary(QUOR_BIN_DIR "/quor.DLL");
    return m;
}
