/*
 * Converts between Windows-1252 bytes and UTF-16 one unit at a time: byte values outside 0x80 to
 * 0x9F map to themselves, and that range goes through a table where 0 marks a byte without a
 * character.
 */
#include "platform/codepage.h"

#include <cstring>

#include "platform/cp1252.h"

namespace {
constexpr const char16_t* high_block = CP1252_HIGH;
} // namespace

QString cp1252_to_unicode(const char* text, qsizetype n) {
    QString out;
    if (!text) return out;
    if (n < 0) n = static_cast<qsizetype>(std::strlen(text));
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        char16_t u = c;
        if (c >= 0x80 && c < 0xA0 && high_block[c - 0x80]) u = high_block[c - 0x80];
        out.append(QChar(u));
    }
    return out;
}

std::string unicode_to_cp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar qc : text) {
        char16_t u = qc.unicode();
        // Bytes the table leaves at 0 pass as their own value here and in the other direction, so
        // they survive a round trip.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u < 0xA0 && !high_block[u - 0x80])) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char c = '?';
        for (int i = 0; i < 32; ++i)
            if (high_block[i] == u) {
                c = static_cast<char>(0x80 + i);
                break;
            }
        out.push_back(c);
    }
    return out;
}
