#pragma once
// Input filters: a 256-entry character table built from a short specification, read up to a
// delimiter. Each letter names a class of characters, set to their own code in include mode
// and to 0 in exclude mode ("!" toggles the mode):
//   0 digits   7 codes 32-127   8 codes 128-255   A A-Z   a a-z   C comma   D the delimiter
//   E !   O backslash   Q double quote   q single quote   S space   _ underscore
//   N codes 33-127 but the double quote and the comma (excluding: those two are allowed)
//   W, w  A-Z, a-z, 0-9 and underscore (W also "(", ")" and "-")
//   \     every following character up to the delimiter stands for itself
// "78!Q\*?<>|" allows every character from 32 to 255 but the double quote, *, ?, <, > and |.
#include <array>
#include <cstdint>
#include <memory>

using CHARTABLE = std::array<uint8_t, 256>;

// Parses the specification at the cursor up to the delimiter (stepped over) or the end. An
// empty specification frees the table; any other fills a new one. A specification that names
// characters gets the control codes 1-31 allowed when asked. 1 when it named any character.
int charset_from_spec(const char*& cursor, std::unique_ptr<CHARTABLE>& table, char delimiter,
                      int with_controls);
