/*
 * Reads comma-separated parameter text from left to right: the field readers move the caller's
 * cursor, and the converters turn one field into a number or a text. A field of exactly * draws on
 * the form's argument cursor, so fields have to be converted in template order. The last two
 * functions clean up window texts.
 */
#include "forms/ctlparams.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "forms/dlgcontrol.h"
#include "forms/form.h"

std::string param_field(const char*& cursor) {
    std::string out;
    if (cursor == nullptr) return out;
    // For a,,b the calls give a, an empty field and b; after that the cursor stays on the
    // terminator and further calls give empty fields.
    while (*cursor != '\0' && *cursor != ',')
        out.push_back(*cursor++);
    if (*cursor == ',') ++cursor;
    return out;
}

std::string param_field_trimmed(const char*& cursor) {
    std::string f = param_field(cursor);
    size_t a = f.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = f.find_last_not_of(" \t");
    return f.substr(a, b - a + 1);
}

bool param_number(const std::string& field, int64_t& out) {
    const char* p = field.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    // strtoull would itself skip blanks and accept a second sign, so a digit is required here
    // first.
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(p, &end, base);
    // The limit is on the magnitude: results run from -4294967295 to 4294967295, so a caller
    // storing 32 bits has to check the range.
    if (errno != 0 || end == p || v > 0xFFFFFFFFull) return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0') return false;
    out = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
}

bool param_int(const std::string& field, FORM* form, const char* what, int64_t& out) {
    if (param_is_argument(field)) {
        int64_t v = 0;
        if (form == nullptr || !form->args.take_int(v, what)) return false;
        out = v;
        return true;
    }
    return param_number(field, out);
}

std::string param_text(const std::string& field, FORM* form, const char* what) {
    if (!param_is_argument(field)) return field;
    const char* t = nullptr;
    if (form == nullptr || !form->args.take_text(t, what) || t == nullptr) return "";
    return t;
}

std::string run_item_text(const char* window_text, uint8_t kind) {
    const char* p = window_text != nullptr ? window_text : "";
    if (static_cast<uint8_t>(*p) == kind && kind != 0) ++p;
    if (*p == '=') {
        // A scratch control reads the head; what is left is the text.
        DLGCONTROL scratch(nullptr, nullptr);
        // With no window the scratch control has nothing to hide or disable, and rest points into
        // window_text until the return copies it.
        const char* rest = scratch.parse_caption(p, 1);
        return rest != nullptr ? rest : "";
    }
    if (*p == '<') {
        const char* q = p + 1;
        while (std::isxdigit(static_cast<unsigned char>(*q)))
            ++q;
        if (q > p + 1 && *q == '>') p = q + 1;
    }
    return p;
}

std::string without_mnemonics(const char* text) {
    std::string out;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == '&') {
            // &Save && E&xit becomes Save & Exit; a lone mark at the end is dropped.
            if (p[1] != '&') continue;
            ++p;
        }
        out.push_back(*p);
    }
    return out;
}
