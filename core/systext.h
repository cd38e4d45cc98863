#pragma once
// Text services of the system layer: numbers with thousands separators, word capitals, the
// names of modifier keys and of keys.
#include <cstddef>
#include <cstdint>

// Decimal text with "," between groups of three digits, sign kept; into the buffer (at least
// 16 bytes) or a static one when null.
char* format_thousands(int32_t value, char* buffer);
// Lower-cases the text and upper-cases each letter that starts a run of letters; with the flag
// only a text that holds no lower-case letter is changed.
char* capitalise_words(char* text, int only_if_upper);
// For each letter of the order text (E, S, C, A, W) whose modifier is in the mask, its name from
// app_strings and then the separator, appended to out (size bytes in all). Upper-cased whole when
// the setting "Uppercase Shift Names" is on. Answers the end of the text.
char* modifier_names_text(uint32_t mask, char* out, size_t size, const char* separator, const char* order);
// 1 with a name, 0 with a code: key 0 gives ""; else the system's name of the virtual key (low
// byte; 0x100 marks an extended key), else the key name table, else the character (33-126),
// else "(0x%02X)" and 0. out holds at least 32 bytes.
int key_name_text(uint32_t key, char* out);
// The name the table gives a virtual key, or null.
const char* key_table_name(unsigned code);
// The extended-key bit (0x100) of a key code for a virtual key and the extended flag of its
// key message: the keypad's navigation keys (Page Up/Down, End, Home, the arrows, Insert,
// Delete) always have it, as the separate keys do, and Enter never has it.
uint32_t key_extended_bit(unsigned vk, bool extended);
