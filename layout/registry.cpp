/*
 * Keeps program-wide tables of object makers and two single hooks, through which lower code calls
 * what was registered without naming it. The make, check and run functions look up the current
 * entry at each call, so a later registration takes effect at once and an empty entry gives the
 * neutral answer.
 */
#include "layout/registry.h"

#include <cctype>
#include <map>

namespace {

struct KINDS {
    std::map<int, OBJECTMAKER> by_type;
    std::map<char, OBJECTMAKER> by_letter;
};

KINDS& kinds() {
    // Built on the first call, so a registration made from another file's static initialiser finds
    // the maps ready.
    static KINDS k;
    return k;
}

CLEARANCECHECK registered_check = nullptr;
BEFORECLEAR registered_stop = nullptr;

} // namespace

void register_object_kind(int file_type, char region_letter, OBJECTMAKER make) {
    KINDS& k = kinds();
    // Letters are kept in upper case, so 'z' and 'Z' reach the same maker; the cast to unsigned
    // char keeps toupper defined for negative char values.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(region_letter)));
    if (make == nullptr) {
        k.by_type.erase(file_type);
        if (letter != 0) k.by_letter.erase(letter);
        return;
    }
    k.by_type[file_type] = make;
    if (letter != 0) k.by_letter[letter] = make;
}

LAYOUTOBJECT* make_registered_object(int file_type) {
    const KINDS& k = kinds();
    const auto it = k.by_type.find(file_type);
    return it != k.by_type.end() ? it->second() : nullptr;
}

LAYOUTOBJECT* make_registered_region_object(char region_letter) {
    const KINDS& k = kinds();
    const auto it =
        k.by_letter.find(static_cast<char>(std::toupper(static_cast<unsigned char>(region_letter))));
    return it != k.by_letter.end() ? it->second() : nullptr;
}

void register_clearance_check(CLEARANCECHECK check) {
    registered_check = check;
}

int check_clearance(const CLEARSHAPE& shape, NET net, SHAPELIST* offenders) {
    return registered_check != nullptr ? registered_check(shape, net, offenders) : 0;
}

void register_before_clear(BEFORECLEAR stop) {
    registered_stop = stop;
}

void run_before_clear() {
    if (registered_stop != nullptr) registered_stop();
}
