#pragma once
// Readers of a control class's own parameters: the fields after NAME,FLAGS, separated by
// commas and read in order. A field "*" takes its value from the form's arguments (in template
// order, see formargs.h); a field that does not read as what was asked keeps the class's
// default.
#include <cstdint>
#include <string>

class FORM;

// The field at the cursor up to the next comma (stepped over), as written.
std::string param_field(const char*& cursor);
// The field without blanks around it.
std::string param_field_trimmed(const char*& cursor);
// A whole decimal number (sign allowed) or "0x" and hexadecimal digits, blanks around it
// allowed; false for anything else (an empty field among them).
bool param_number(const std::string& field, int64_t& out);
// A number, or "*" for an integer taken from the form's arguments for `what`; false (out kept)
// for an empty field, a field that is no number or an argument that cannot be taken.
bool param_int(const std::string& field, FORM* form, const char* what, int64_t& out);
// A text, or "*" for a text taken from the arguments.
std::string param_text(const std::string& field, FORM* form, const char* what);
// The field names a variable taken from the arguments ("*").
inline bool param_is_argument(const std::string& field) {
    return field == "*";
}

// The text of a button of a run whose template items the loader stepped over: the item's
// window text without its kind byte and the mark-up of its head (a help id, or a named head
// whose class parameters are the text).
std::string run_item_text(const char* window_text, uint8_t kind);

// The text without its mnemonic marks ("&&" stays one "&"), for text drawn without them.
std::string without_mnemonics(const char* text);
