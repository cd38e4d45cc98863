#pragma once
// Date and time texts in the user's locale, DOS date packing and a file's DOS time stamp.
// A time value of 0 means now.
#include <cstdint>
#include <ctime>

// Format 1 the locale's short date, 2 its long date; null or "" a picture by the locale's date
// order ("MM'/'dd'/'yy", "yy'/'MM'/'dd" or "dd'/'MM'/'yy"); any other text is a picture.
// Local time. A static text of at most 99 characters.
const char* date_text(time_t t, const char* format);
inline const char* date_text(time_t t, int format) {
    return date_text(t, format == 1 ? "\x01" : format == 2 ? "\x02" : nullptr);
}
// The locale's time format; UTC instead of local time with the flag. Static, at most 63.
const char* time_text(time_t t, int utc);
// "%s, %s" of the two in at most 63 characters, into the buffer (or a static one when null).
char* date_time_text(time_t t, char* buffer, const char* date_format, int utc);
// DOS date in the high 16 bits, DOS time in the low 16. The year is a full year from 1980, a
// year since 1900 from 81 up, else a year since 1980; the field is at most 99 (2079).
// A full year before 1980 gives 1980.
uint32_t pack_dos_datetime(int day, int month, int year, int hour, int minute, int second);
// 1 when the file exists: the DOS date and time of its last write (0 when they cannot be
// converted) and the attribute bits read-only 0x01, hidden 0x02, system 0x04, directory 0x10,
// archive 0x20.
int file_time_attributes(const char* path, uint16_t* date, uint16_t* time, uint8_t* attributes);
