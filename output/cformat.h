#pragma once
// printf formatting in the C locale whatever locale the program runs under, so that the
// numbers written into manufacturing and export files keep their decimal points. The text
// is as long as the format makes it.
#include <cstdarg>
#include <string>

std::string c_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string c_vformat(const char* format, va_list args);
