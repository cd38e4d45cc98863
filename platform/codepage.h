#pragma once
// Stored texts are Windows-1252 bytes; Qt shows Unicode. These convert between the two.
#include <QString>
#include <string>

QString cp1252_to_unicode(const char* text, qsizetype n = -1);
// Characters that have no Windows-1252 form become '?'.
std::string unicode_to_cp1252(const QString& text);
