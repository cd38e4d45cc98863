/*
 * Holds what the styles have in common: the cut name, the mapping between keywords and type codes,
 * and registration in a table. The reference hooks do nothing here, so a style without references
 * need not override them.
 */
#include "layout/style.h"

#include <cstring>

#include "core/strfuncs.h"
#include "core/textlookup.h"
#include "layout/styletable.h"

// The order must match the STYLE_ codes, which index this array directly.
const char* const style_keywords[] = {"CPAD",   "SPAD",  "DPAD", "ECPAD", "CSMPAD", "RSMPAD",
                                      "PSMPAD", "STACK", "CVIA", "SVIA",  "TRACE",  nullptr};

int32_t style_keyword_code(const char* keyword) {
    if (keyword == nullptr) return -1;
    // Plain "SMPAD" is not in the keyword table, so it is handled before the lookup.
    if (find_string_of(keyword, "SMPAD") == 0) return STYLE_RSMPAD;
    return find_string(keyword, style_keywords);
}

STYLE::STYLE(const char* name) {
    set_name(name);
}

STYLE::~STYLE() = default;

void STYLE::set_name(const char* name) {
    str_copy_limited(name_, name, STYLE_NAME_MAX);
}

const char* STYLE::keyword() const {
    return type_code_ >= 0 && type_code_ < STYLE_KEYWORD_COUNT ? style_keywords[type_code_] : "";
}

void STYLE::resolve_references(STYLETABLE&) {}

int32_t STYLE::register_in(STYLETABLE& table) {
    // A style already in the table keeps its index.
    int32_t index = table.index_of(this, -1);
    if (index >= 0) return index;
    return table.add_or_replace(this);
}

void STYLE::replace_reference(const STYLE*, STYLE*) {}
