#include "libman/libcompile.h"

#include "core/usermsg.h"

int32_t compile_packages_to_library(DESIGNDOC&, LIBRARY&) {
    status_message("%s", "Compiling packages into a library is not available yet.");
    return 0;
}
