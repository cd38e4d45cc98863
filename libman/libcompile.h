#pragma once
// The library compile: one package into a package library for every named object of the
// design (a layout in which each component stands for a package definition becomes a package
// library in one step). The design itself is not changed.
#include <cstdint>

class DESIGNDOC;
class LIBRARY;

// Messages of the compile.
enum : int {
    MSG_COMPILED_PACKAGE = 4097, // one package written (%s its name)
    MSG_COMPILE_DONE = 4098,     // the end (%d packages, %s the library's name)
    MSG_NO_WRITABLE_PACKAGE_LIBRARY = 4099,
    MSG_COMPILING = 4100, // the start (%s the library)
};

// Writes a package into the library for every object with a name (its "REF" property, or its
// "PACKAGE" property when the reference is empty) that gives at least one pin; an entry of the
// same name takes the new package. Errors of the library (full, read-only, a failed write) are
// raised to the caller's trap; what was written before stays. The number of packages written.
int32_t compile_packages_to_library(DESIGNDOC& editor, LIBRARY& library);

// The compile as the user starts it: without a writable package library warning 4099 and 0;
// else the form "lb_lcf" chooses one of them (the choice is offered again for the rest of the
// run) and, unless cancelled, the design is compiled into it. 1 when the form was accepted.
int compile_library_by_form(DESIGNDOC& editor);
