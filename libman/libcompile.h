#pragma once
// The library compile: one package into a package library for every named object of the design.
// So far it writes nothing and says so: the packages come with making packages from the board,
// whose collection of an object's parts the compile uses.
#include <cstdint>

class DESIGNDOC;
class LIBRARY;

// The number of packages written into the library.
int32_t compile_packages_to_library(DESIGNDOC& editor, LIBRARY& library);
