#pragma once
// Digit-aware string order, the default order of every sorted name list: runs of digits
// compare by their value (R2 before R10); equal values fall back to the plain comparison of
// the whole strings (x010 before x10). Digit runs of any length compare exactly.

// Case-sensitive; plain comparison is strcmp's (bytes as unsigned).
int natural_compare(const char* a, const char* b);
// Case-insensitive for A-Z; plain comparison folds A-Z to a-z.
int natural_compare_nocase(const char* a, const char* b);
