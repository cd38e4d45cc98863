/*
 * Reads the text's mark-up into lines of runs, with braces holding comma-separated properties.
 * parse_text calls parse_line until the text ends, and parse_line hands each block to parse_block.
 * A property can act on the whole text, on the current line and those after it, on all following
 * runs, or on the next run alone, depending on whether it is stored in a member, the line or the
 * pending record. A faulty block is reported and ends its line early, and parsing goes on with the
 * next one. The two functions at the end remove and add the doubling that stands for a literal
 * brace.
 */
#include "forms/ptextmarkup.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "core/usermsg.h"

namespace {

// Numbers of the language are sizes in characters or pixels: larger ones are cut here so that
// the layout's products stay far inside an int.
constexpr int MAX_NUMBER = 32767;

// A carriage return counts as a line end only with a line feed after it; alone it is ordinary
// text. Callers that step over a line end rely on this when they skip two characters for it.
bool line_end(const char* p) {
    return *p == '\0' || *p == '\n' || (*p == '\r' && p[1] == '\n');
}

// Decimal digits at p; false (p unchanged) when there are none.
bool read_number(const char*& p, int& out) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        // Once the limit is reached further digits are consumed but not added, so v cannot
        // overflow. For "99999" v stops growing at 99999 and the result is cut to 32767.
        if (v < MAX_NUMBER) v = v * 10 + (*p - '0');
        ++p;
    }
    out = static_cast<int>(v < MAX_NUMBER ? v : MAX_NUMBER);
    return true;
}

// "=" and a number.
bool read_assigned_number(const char*& p, int& out) {
    if (*p != '=') return false;
    // Works on a copy, so that p stays at the "=" when no number follows.
    const char* q = p + 1;
    if (!read_number(q, out)) return false;
    p = q;
    return true;
}

// A colour: an optional "0x", then hexadecimal digits (the last eight count), as 0x00BBGGRR.
bool read_hex(const char*& p, int32_t& out) {
    const char* q = p;
    // "0x" is skipped only when a hexadecimal digit follows. Otherwise the 0 itself is read as the
    // number and p stops at the x.
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && std::isxdigit(static_cast<unsigned char>(q[2])))
        q += 2;
    if (!std::isxdigit(static_cast<unsigned char>(*q))) return false;
    uint32_t v = 0;
    while (std::isxdigit(static_cast<unsigned char>(*q))) {
        const int c = std::toupper(static_cast<unsigned char>(*q));
        v = (v << 4) | static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
        ++q;
    }
    // The upper byte is dropped, so a colour from the text cannot be negative and be taken for no
    // colour. "12FF0080" gives 0x00FF0080: blue FF, green 00, red 80.
    out = static_cast<int32_t>(v & 0x00FFFFFF);
    p = q;
    return true;
}

bool read_assigned_hex(const char*& p, int32_t& out) {
    if (*p != '=') return false;
    const char* q = p + 1;
    if (!read_hex(q, out)) return false;
    p = q;
    return true;
}

// Up to 15 characters from p, not past the line's end.
std::string had_text(const char* p) {
    std::string s;
    while (s.size() < 15 && !line_end(p))
        s.push_back(*p++);
    return s;
}

// ",WORD" at p (the word compared without regard to case, and not followed by more letters).
bool follows_word(const char* p, const char* word) {
    const size_t n = std::strlen(word);
    return p[0] == ',' && strncasecmp(p + 1, word, n) == 0 &&
           !std::isalpha(static_cast<unsigned char>(p[1 + n]));
}

} // namespace

// What applies to the next run only.
struct PTEXTMARKUP::PENDING {
    std::string face;
    bool bold = false, italic = false;
    int size = 100;
    int tab = 0;
};

void PTEXTMARKUP::clear() {
    lines.clear();
    background = PTEXT_DEFAULT_COLOUR;
    text_colour = PTEXT_DEFAULT_COLOUR;
    underline = PTEXT_NO_UNDERLINE;
    link_colour = 0x000080;
    flash = PTEXT_DEFAULT_COLOUR;
    leading = 2;
    x_margin = y_margin = 0;
    frame = 0;
    link.clear();
}

// Adds to the lines already present, so a caller that wants to replace the text calls clear first.
// Each parse_line call consumes at least one character, so the loop ends. A line end at the very
// end adds no empty line: "a\n" gives one line and "a\n\n" two.
void PTEXTMARKUP::parse_text(const char* text, bool markup) {
    if (text == nullptr) return;
    while (*text != '\0')
        text = parse_line(text, markup);
}

void PTEXTMARKUP::report(const char* problem, const char* at, const char* had_from) {
    std::string text = problem;
    text += "Had '" + had_text(had_from != nullptr ? had_from : at) + "...'.\n";
    // The message goes through "%s" because it quotes the text, whose percent signs would
    // otherwise be taken as formats.
    internal_error("%s", text.c_str());
}

// Reads one line, appends it to the lines and returns the start of the next. Without markup,
// braces are plain characters and just tabs and line ends have a meaning.
const char* PTEXTMARKUP::parse_line(const char* p, bool markup) {
    PTEXTLINE line;
    if (!lines.empty()) {
        // Justification, tab width and indent carry over from the line before. The rule, the half
        // height and the count of blanks start afresh.
        line.justification = lines.back().justification;
        line.tab_width = lines.back().tab_width;
        line.indent = lines.back().indent;
    }
    // A link ends with its line, while text colour, underline and flash colour stay in force until
    // a property changes them.
    link.clear();
    PENDING next;
    for (;;) {
        // Tabs and property blocks before a run.
        for (;;) {
            if (*p == '\t') {
                // Each tab character adds one, so two tabs before a word put it two stops further
                // on.
                ++next.tab;
                ++p;
            } else if (markup && *p == '{' && p[1] != '{') {
                if (!parse_block(p, line, next)) {
                    // After a bad block the rest of the line is dropped. The runs read so far are
                    // kept, and so are the properties set before the error.
                    while (!line_end(p))
                        ++p;
                    p += *p == '\r' ? 2 : *p == '\n' ? 1 : 0;
                    lines.push_back(std::move(line));
                    return p;
                }
            } else {
                break;
            }
        }
        // The run's text.
        std::string text;
        while (!line_end(p) && *p != '\t') {
            if (markup && *p == '{') {
                if (p[1] != '{') break;
                // The brace stays doubled in the run; ptext_shown_text makes it single when the
                // run is measured, painted or copied.
                text += "{{";
                p += 2;
                continue;
            }
            // Counted for the whole line, because justified painting divides the spare room by
            // this number.
            if (*p == ' ') ++line.blanks;
            text.push_back(*p++);
        }
        // Without text no run is made and the pending properties stay, so several blocks in a row
        // add up for the next run. Those still pending at the line's end are lost.
        if (!text.empty()) {
            PTEXTRUN run;
            run.face = next.face;
            run.bold = next.bold;
            run.italic = next.italic;
            run.size = next.size;
            run.tab = next.tab;
            run.colour = text_colour;
            run.underline = underline;
            run.flash = flash;
            run.link = link;
            run.text = std::move(text);
            if (!run.link.empty()) {
                // The link colour fills in only where the mark-up chose no text colour or no
                // underline.
                if (run.colour == PTEXT_DEFAULT_COLOUR) run.colour = link_colour;
                if (run.underline == PTEXT_NO_UNDERLINE) run.underline = link_colour;
            }
            line.runs.push_back(std::move(run));
            next = PENDING{};
        }
        if (line_end(p)) {
            p += *p == '\r' ? 2 : *p == '\n' ? 1 : 0;
            break;
        }
    }
    lines.push_back(std::move(line));
    return p;
}

// Starts at the opening brace and, on success, leaves p after the closing one. For example,
// "{C=FF,J=C}" colours the following runs red and centres the line. On failure the error has
// already been reported and p is left where reading stopped.
bool PTEXTMARKUP::parse_block(const char*& p, PTEXTLINE& line, PENDING& next) {
    const char* block = p;
    ++p;
    if (*p == '}') {
        ++p;
        return true;
    }
    for (;;) {
        const char* property = p;
        // Null means the property was read, an empty string asks for the general message about an
        // unknown property, and other text is reported as it stands.
        const char* problem = nullptr;
        // Where the value was expected: after the letter and its "=".
        const char* at = *p != '\0' && p[1] == '=' ? p + 2 : p + 1;
        switch (*p) {
        case '!': {
            ++p;
            std::string face;
            while (!line_end(p) && *p != '#' && *p != ',' && *p != '}') {
                // A face name longer than MAX_FACE is cut, but read to its end, so that the
                // properties after it are still found.
                if (face.size() < MAX_FACE) face.push_back(*p);
                ++p;
            }
            next.face = face;
            if (*p == '#') {
                ++p;
                int size = 100;
                if (read_number(p, size)) next.size = size;
            }
            // BOLD and ITALIC are taken here, with their commas, because the outer loop would read
            // the B of BOLD as the background property. "{!Arial#150,BOLD}" gives Arial at 150
            // percent, bold.
            for (;;) {
                if (follows_word(p, "BOLD")) {
                    next.bold = true;
                    p += 5;
                } else if (follows_word(p, "ITALIC")) {
                    next.italic = true;
                    p += 7;
                } else {
                    break;
                }
            }
            break;
        }
        case 'B':
            ++p;
            if (!read_assigned_hex(p, background))
                problem = "Hex colour value expected for background colour in PTEXT text.\n";
            break;
        case 'C':
            ++p;
            if (!read_assigned_hex(p, text_colour)) problem = "Hex colour value expected in PTEXT text.\n";
            break;
        case 'F':
            if (p[1] == '=' && !line_end(p + 2)) {
                frame = p[2];
                p += 3;
            } else {
                problem = "";
            }
            break;
        case 'H':
            ++p;
            // "HR" asks for a rule and a plain "H" for a half-height line.
            if (*p == 'R') {
                line.rule = true;
                ++p;
            } else {
                line.half_height = true;
            }
            break;
        case 'I':
            ++p;
            if (!read_assigned_number(p, line.indent)) problem = "Bad indent property in PTEXT text.\n";
            break;
        case 'J':
            ++p;
            // The terminator is tested separately because strchr would find it in the list of
            // letters as well.
            if (p[0] == '=' && p[1] != '\0' && std::strchr("LRCJX", p[1]) != nullptr) {
                line.justification = p[1];
                p += 2;
            } else {
                problem = "Bad line justification property in PTEXT text.\n";
            }
            break;
        // The letter has three forms: "LL=3" sets the leading for the whole text, "L=target"
        // starts a link and a plain "L" ends it.
        case 'L':
            ++p;
            if (*p == 'L') {
                ++p;
                at = *p == '=' ? p + 1 : p;
                if (!read_assigned_number(p, leading))
                    problem = "Line leading integer expected after LL=' property in PTEXT text.\n";
            } else if (*p == '=') {
                ++p;
                at = p;
                std::string target;
                // The target runs to the closing brace, commas included, so a link has to be the
                // last property of its block. Characters past MAX_LINK are dropped.
                while (!line_end(p) && *p != '}') {
                    if (target.size() < MAX_LINK) target.push_back(*p);
                    ++p;
                }
                if (target.empty())
                    problem = "URL expected after 'L=' property in PTEXT text.\n";
                else
                    link = target;
            } else {
                link.clear();
            }
            break;
        case 'T':
        case 't': {
            // The sign selects the origin of the stops: "T=2" stores 2, counted from the text's
            // edge, and "t" stores -1, counted from the indent. It replaces tabs counted so far,
            // while tab characters after the block add to it.
            const int sign = *p == 'T' ? 1 : -1;
            ++p;
            int n = 1;
            if (*p == '=' && !read_assigned_number(p, n))
                problem = "";
            else
                next.tab = sign * n;
            break;
        }
        case 'U':
            ++p;
            if (*p == '=') {
                if (!read_assigned_hex(p, underline)) problem = "Underline colour expected in PTEXT text.\n";
            } else {
                // A plain "U" switches the underline on or off. It takes the text colour of this
                // moment, so a later "C" does not change the colour of the line; with no text
                // colour set, the underline follows the run.
                underline = underline == PTEXT_NO_UNDERLINE ? text_colour : PTEXT_NO_UNDERLINE;
            }
            break;
        case 'W':
            ++p;
            if (!read_assigned_number(p, line.tab_width)) problem = "Bad tab width property in PTEXT text.\n";
            break;
        case 'X':
            ++p;
            if (!read_assigned_number(p, x_margin)) problem = "Bad xmargin property in PTEXT text.\n";
            break;
        case 'Y':
            ++p;
            if (!read_assigned_number(p, y_margin)) problem = "Bad ymargin property in PTEXT text.\n";
            break;
        case 'f':
            ++p;
            if (*p == '=') {
                if (!read_assigned_hex(p, flash))
                    problem = "Hex colour value expected for flash colour in PTEXT text.\n";
            } else {
                // A plain "f" ends the flashing for the runs that follow.
                flash = PTEXT_DEFAULT_COLOUR;
            }
            break;
        default:
            problem = "";
            break;
        }
        if (problem != nullptr) {
            if (problem[0] == '\0') {
                // An unknown property (or a known letter in a form it does not take).
                std::string before(block, static_cast<size_t>(property - block));
                std::string text = "Substring property expected after '" + before + "' in PTEXT text (had '" +
                                   had_text(property) + "').\n";
                report(text.c_str(), property, property);
            } else {
                report(problem, at, at);
            }
            return false;
        }
        // After a comma another property must come, so "{C=FF,}" is reported as an error.
        if (*p == ',') {
            ++p;
            continue;
        }
        if (*p == '}') {
            ++p;
            return true;
        }
        report("Comma expected between properties in PTEXT text.\n", p, p);
        return false;
    }
}

std::string ptext_shown_text(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Each pair of braces becomes one, so four give two, and a single brace is kept.
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '{') ++i;
    }
    return out;
}

// Makes a text fit to stand inside mark-up: "a{b" becomes "a{{b", which is shown as "a{b". Tabs
// and line ends keep their meaning, and null gives an empty string.
std::string ptext_escape(const char* text) {
    std::string out;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        out.push_back(*p);
        if (*p == '{') out.push_back('{');
    }
    return out;
}
