#pragma once
// Search text of the part pickers split into keywords, and items of ","-separated index texts.
#include <cstddef>

#include "layout/library.h"

// Appends the keywords of the text to the slots from slots[count] on, until the text ends or
// count reaches max. A keyword is a run of word characters (any character outside the
// separator set, or without one letters, digits and "_"), or the text between two double
// quotes (an empty quoted text gives none); each is cut to 49 characters.
void split_keywords(const char* text, KEYWORD* slots, int& count, int max, const char* separators);

// The first item of the separated list that equals the item byte for byte, or null.
const char* find_list_item(const char* item, const char* list, char separator);
