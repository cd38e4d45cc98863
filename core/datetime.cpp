/*
 * Turns a time_t into locale text through Win32-style calls and packs dates into DOS fields. The
 * text functions get their broken-down time from system_time_of, and date_time_text joins the
 * output of date_text and time_text. Each text function has its own static buffer, so a result
 * kept there lasts until the next call of the same function.
 */
#include "core/datetime.h"

#include <cstdio>
#include <cstring>

#include "platform/winbase.h"

namespace {
SYSTEMTIME system_time_of(time_t t, bool utc) {
    if (t == 0) t = std::time(nullptr);
    struct tm tm;
    if (utc)
        gmtime_r(&t, &tm);
    else
        localtime_r(&t, &tm);
    SYSTEMTIME st{};
    // tm_year counts from 1900 and tm_mon from 0: 124 and 2 become March 2024.
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = 0;
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    return st;
}

int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

const char* date_text(time_t t, const char* format) {
    static char text[100];
    SYSTEMTIME st = system_time_of(t, false);
    DWORD flags = 0;
    const char* picture = format;
    // A lone character 1 or 2 selects a preset; the picture must then be null, as GetDateFormat
    // takes either a format flag or a picture.
    if (format && format[0] == '\x01' && !format[1]) {
        flags = DATE_SHORTDATE;
        picture = nullptr;
    } else if (format && format[0] == '\x02' && !format[1]) {
        flags = DATE_LONGDATE;
        picture = nullptr;
    } else if (!format || !*format) {
        // Month first stands if the query writes nothing.
        char order[4] = "0";
        GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IDATE, order, sizeof order);
        picture = order[0] == '0' ? "MM'/'dd'/'yy" : order[0] == '2' ? "yy'/'MM'/'dd" : "dd'/'MM'/'yy";
    }
    // On failure the text is emptied, so the previous call's result is not returned again.
    if (!GetDateFormat(LOCALE_USER_DEFAULT, flags, &st, picture, text, sizeof text)) text[0] = '\0';
    return text;
}

const char* time_text(time_t t, int utc) {
    static char text[64];
    SYSTEMTIME st = system_time_of(t, utc != 0);
    if (!GetTimeFormat(LOCALE_USER_DEFAULT, 0, &st, nullptr, text, sizeof text)) text[0] = '\0';
    return text;
}

char* date_time_text(time_t t, char* buffer, const char* date_format, int utc) {
    static char text[64];
    if (!buffer) buffer = text;
    if (t == 0) t = std::time(nullptr); // one moment for both halves
    char date[100];
    std::snprintf(date, sizeof date, "%s", date_text(t, date_format));
    if (std::snprintf(buffer, 64, "%s, %s", date, time_text(t, utc)) >= 64)
        buffer[63] = '\0'; // cut, as the 64-character field holds no more
    return buffer;
}

// A full year before 1980 counts as 1980: mapping 1900-1979 through "years since 1900" gave
// 2079 for 1979.
uint32_t pack_dos_datetime(int day, int month, int year, int hour, int minute, int second) {
    // 95 becomes 15 and means 1995; 24 stays 24 and means 2004.
    if (year >= 1900)
        year = year < 1980 ? 0 : year - 1980;
    else if (year > 80)
        year -= 80;
    year = clamp(year, 0, 99);
    day = clamp(day, 1, 31);
    month = clamp(month, 1, 12);
    hour = clamp(hour, 0, 23);
    minute = clamp(minute, 0, 59);
    second = clamp(second, 0, 59);
    // For 15 March 2024, 14:30:45, date is 44 << 9 | 3 << 5 | 15 = 0x586F and time is 0x73D6.
    // Seconds are stored halved, so 45 becomes 22 and reads back as 44.
    auto date = static_cast<uint32_t>((year << 9) | (month << 5) | day);
    auto time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
    return (date << 16) | time;
}

int file_time_attributes(const char* path, uint16_t* date, uint16_t* time, uint8_t* attributes) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!path || !GetFileAttributesEx(path, &data)) return 0;
    FILETIME local;
    WORD d = 0, t = 0;
    // A time that cannot be converted still counts as success, since the file exists.
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &d, &t))
        d = t = 0;
    if (date) *date = d;
    if (time) *time = t;
    if (attributes) *attributes = static_cast<uint8_t>(data.dwFileAttributes & 0x37);
    return 1;
}
