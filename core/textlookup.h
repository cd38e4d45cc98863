#pragma once
// Looking words up in lists and splitting one comma-separated line into fields.
#include <cstddef>

// The index of the first entry equal to the text ignoring case in a null-terminated array
// of strings, or -1 (also for a null text).
int find_string(const char* text, const char* const* strings);
// The same over the strings given.
template <class... S> int find_string_of(const char* text, S... strings) {
    const char* list[] = {strings..., nullptr};
    return find_string(text, list);
}

// One caller buffer of split_csv and its size in bytes.
struct CSVFIELD {
    char* buffer;
    size_t size;
};

// Fills the buffers with the fields of one comma-separated line: a field that starts with a
// double quote runs to the next double quote, any other to the next ","; every field also
// stops at a line feed or the end. Each buffer is NUL-terminated and a field longer than its
// buffer is cut (the rest of the field is passed over); missing fields give empty buffers.
void split_csv(const char* line, const CSVFIELD* fields, size_t count);
template <size_t... N> void split_csv(const char* line, char (&... buffers)[N]) {
    const CSVFIELD fields[] = {{buffers, N}...};
    split_csv(line, fields, sizeof...(N));
}
