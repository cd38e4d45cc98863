#pragma once
// One aperture of a photoplot run (its D-code) or one tool of a drill run (its tool number).
// The description is the record's identity and the text the tool information file lists.
// A run keeps its apertures in one list shared by all its files; the list owns the records.
#include <cstdint>

#include "core/ptrarray.h"

struct APERTURE {
    static constexpr int DESCRIPTION_SIZE = 100; // 99 characters and the NUL
    char description[DESCRIPTION_SIZE] = {};
    int32_t code = 0;
    int32_t defined = 0; // the "%ADD" statement was written into the current file
};

using APERTURELIST = PTRARRAYOF<APERTURE>;
