#pragma once
// The naming and classification form of a new package ("lb_mpf"): the name, the library, and
// the package's place in the library index (category, type, sub-category, description), kept as
// keys of the section "INDEX" of the package's property text. In simple mode each value is one
// existing or added value of a drop-down list; in advanced mode each is free text that may list
// several values separated by commas. The plain name form "df_getname" adds values to the lists.
#include <string>

#include "platform/winbase.h"

class FORM;

// The form's private messages: fill the category and type lists, fill the sub-category list,
// and whether a category or sub-category edit holds a comma (1) or not (2).
enum : UINT {
    CLASSIFY_FILL_LISTS = 0x901,
    CLASSIFY_FILL_SUBCATEGORIES = 0x902,
    CLASSIFY_HAS_COMMA = 0x903,
};

enum : int {
    MSG_NO_CATEGORY = 4113,
    MSG_NO_TYPE = 4114,
};

// The callback of "lb_mpf". Its arguments after the bound controls: the part cache whose library
// set gives the values in use (LIBCACHE*) and the property text being built (PROPERTYTEXT*).
int classify_part_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

// "df_getname" over the active form: the title, the prompt, the edit's label and the text
// (at most 255 characters, initially as given). True with the text when it closed with OK.
bool get_name(const char* title, const char* prompt, const char* label, std::string& text);
