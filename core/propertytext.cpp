#include "core/propertytext.h"

#include <cstring>
#include <vector>

#include "core/namevaluelist.h"
#include "core/scanner.h"
#include "core/strfuncs.h"
#include "core/textchar.h"
#include "core/textcursor.h"

namespace {

bool same_name(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && equal_nocase_n(a.data(), b, a.size());
}

// One logical line of the text: its raw extent (with the line feeds of all its physical
// lines) and what reading it in brace mode gives.
struct LINE {
    size_t begin = 0, end = 0;
    std::string decoded;
    bool header = false;  // a section line
    std::string name;     // the section's name, or the key
    bool key = false;     // a key line (comments included)
    bool comment = false; // a key beginning ";"
    size_t value_at = 0;  // where the value starts in decoded
    int section = -1;     // index of the header line the line belongs to, -1 the unnamed part
};

std::vector<LINE> parse(const std::string& text) {
    std::vector<LINE> lines;
    const char* base = text.c_str();
    const char* end = base + text.size();
    const char* p = base;
    int section = -1;
    while (p < end) {
        LINE line;
        line.begin = static_cast<size_t>(p - base);
        for (;;) {
            const char* physical = p;
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            const char* stop = lf ? lf : end;
            size_t at = line.decoded.size();
            for (const char* q = p; q < stop;) {
                BRACEUNIT u = brace_unit(q, stop, true);
                if (!u.markup) line.decoded.push_back(*q);
                q += u.length;
            }
            p = lf ? lf + 1 : end;
            if (line.decoded.size() > at && line.decoded.back() == '\r') line.decoded.pop_back();
            if (lf && p < end && line_continues(physical, lf)) {
                line.decoded.back() = ' ';
                continue;
            }
            break;
        }
        line.end = static_cast<size_t>(p - base);
        const char* d = line.decoded.c_str();
        if (*d == '*') {
            line.header = true;
            ++d;
            char name[PROPERTYTEXT::SECTION_NAME_MAX + 1] = "";
            scan_identifier(d, name);
            line.name = name;
            section = static_cast<int>(lines.size());
        } else {
            char key[SCAN_NAME_MAX + 1];
            if (scan_name_to(d, key, sizeof key, '=')) {
                line.key = true;
                line.name = key;
                line.comment = key[0] == ';';
                line.value_at = static_cast<size_t>(d - line.decoded.c_str());
            }
        }
        line.section = line.header ? -2 : section;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Line ends (CR LF, LF or CR) written as single spaces.
std::string one_line(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r' && p[1] == '\n') ++p;
        out.push_back(*p == '\r' || *p == '\n' ? ' ' : *p);
    }
    return out;
}

} // namespace

PROPERTYTEXT::PROPERTYTEXT(const char* text) : STRINGOBJ(text) {}

void PROPERTYTEXT::assign(const PROPERTYTEXT& other) {
    if (this == &other) return;
    set(other.text());
    std::memcpy(current_section_, other.current_section_, sizeof current_section_);
}

void PROPERTYTEXT::set_current_section(const char* name) {
    str_copy_limited(current_section_, name, SECTION_NAME_MAX);
}

namespace {

// The lines a key is looked up in: the sections of the name, and the unnamed part for
// the current section (a null name).
struct SCOPE {
    const char* name; // null: the unnamed part only
    bool unnamed;

    SCOPE(const char* section, const char* current) {
        if (!section) section = current;
        name = *section ? section : nullptr;
        unnamed = !name || same_name(current, name);
    }
    bool holds(const std::vector<LINE>& lines, const LINE& line) const {
        if (line.header) return false;
        if (line.section < 0) return unnamed;
        return name && same_name(lines[static_cast<size_t>(line.section)].name, name);
    }
};

const LINE* find_key(const std::vector<LINE>& lines, const SCOPE& scope, const char* key) {
    for (const LINE& line : lines)
        if (line.key && !line.comment && scope.holds(lines, line) && same_name(line.name, key)) return &line;
    return nullptr;
}

// The first header line of the section, or -1.
int find_header(const std::vector<LINE>& lines, const char* name) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].header && same_name(lines[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Where the lines after index i stop belonging to its section: the raw offset of the next
// header line, or the end of the text.
size_t section_end(const std::vector<LINE>& lines, size_t i, size_t text_size) {
    for (size_t j = i; j < lines.size(); ++j)
        if (lines[j].header) return lines[j].begin;
    return text_size;
}

// Inserts a line (or lines) at a line boundary of the text, adding the line feed that a
// last line without one lacks.
void insert_lines(std::string& text, size_t at, const std::string& lines) {
    std::string piece;
    if (at == text.size() && !text.empty() && text.back() != '\n') piece.push_back('\n');
    piece += lines;
    if (!piece.empty() && piece.back() != '\n') piece.push_back('\n');
    text.insert(at, piece);
}

} // namespace

std::optional<std::string> PROPERTYTEXT::get(const char* section, const char* key) const {
    if (!key) return std::nullopt;
    std::vector<LINE> lines = parse(text());
    const LINE* line = find_key(lines, SCOPE(section, current_section_), key);
    if (!line) return std::nullopt;
    return line->decoded.substr(line->value_at);
}

int PROPERTYTEXT::set(const char* section, const char* key, const char* value, int options) {
    if (!value) return remove(section, key);
    if (!key || !*key || *key == '*' || std::strpbrk(key, "=\r\n") || std::strlen(key) > SCAN_NAME_MAX)
        return 0;
    std::string text = this->text();
    std::vector<LINE> lines = parse(text);
    SCOPE scope(section, current_section_);
    const LINE* old = find_key(lines, scope, key);

    if (old && (options & KEEP_WRAPPING)) {
        options &= ~(WRAP_KEY | WRAP_VALUE);
        size_t last = old->end;
        while (last > old->begin && (text[last - 1] == '\n' || text[last - 1] == '\r'))
            --last;
        if (text[old->begin] == '{') options |= WRAP_KEY;
        if (last > old->begin && text[last - 1] == '}') options |= WRAP_VALUE;
    }
    std::string v = one_line(value);
    // A trailing "\" would join the next line to this one.
    if (!v.empty() && v.back() == '\\') options |= WRAP_VALUE;
    std::string line;
    switch (options & (WRAP_KEY | WRAP_VALUE)) {
    case WRAP_KEY:
        line = "{" + std::string(key) + "=}" + v;
        break;
    case WRAP_KEY | WRAP_VALUE:
        line = "{" + std::string(key) + "=" + v + "}";
        break;
    case WRAP_VALUE:
        line = std::string(key) + "={" + v + "}";
        break;
    default:
        line = std::string(key) + "=" + v;
        break;
    }

    if (old) {
        std::string ending;
        if (old->end > old->begin && text[old->end - 1] == '\n')
            ending = old->end - old->begin >= 2 && text[old->end - 2] == '\r' ? "\r\n" : "\n";
        text.replace(old->begin, old->end - old->begin, line + ending);
    } else if (!scope.name || (scope.unnamed && find_header(lines, scope.name) < 0)) {
        // The unnamed part: up to the first section line.
        insert_lines(text, section_end(lines, 0, text.size()), line);
    } else if (int h = find_header(lines, scope.name); h >= 0) {
        insert_lines(text, section_end(lines, static_cast<size_t>(h) + 1, text.size()), line);
    } else {
        insert_lines(text, text.size(), "{*" + one_line(scope.name) + "}\n" + line);
    }
    STRINGOBJ::set(text.c_str());
    return 1;
}

int PROPERTYTEXT::remove(const char* section, const char* key) {
    if (!key) return 0;
    std::string text = this->text();
    std::vector<LINE> lines = parse(text);
    const LINE* line = find_key(lines, SCOPE(section, current_section_), key);
    if (!line) return 0;
    text.erase(line->begin, line->end - line->begin);
    STRINGOBJ::set(text.c_str());
    return 1;
}

int PROPERTYTEXT::load_section(const char* section, NAMEVALUELIST& list, int keep, int pin) const {
    if (!keep) {
        list.delete_all();
        list.set_pinned(0);
    }
    std::vector<LINE> lines = parse(text());
    SCOPE scope(section, current_section_);
    int taken = 0;
    for (const LINE& line : lines) {
        if (!line.key || line.comment || !scope.holds(lines, line)) continue;
        const char* value = line.decoded.c_str() + line.value_at;
        scan_skip_white(value);
        if (!*value) continue;
        list.set(line.name.c_str(), value);
        if (pin) list.set_pinned(list.count());
        ++taken;
    }
    return taken;
}

namespace {

// The raw extent of a section's lines (after its header) and of its header, or false.
bool section_extent(const std::vector<LINE>& lines, const char* name, size_t text_size, size_t* header,
                    size_t* begin, size_t* end) {
    if (!*name) {
        *header = *begin = 0;
        *end = section_end(lines, 0, text_size);
        return true;
    }
    int h = find_header(lines, name);
    if (h < 0) return false;
    *header = lines[static_cast<size_t>(h)].begin;
    *begin = lines[static_cast<size_t>(h)].end;
    *end = section_end(lines, static_cast<size_t>(h) + 1, text_size);
    return true;
}

} // namespace

std::string PROPERTYTEXT::section_text(const char* section, int header) const {
    std::string text = this->text();
    std::vector<LINE> lines = parse(text);
    size_t h, begin, end;
    if (!section_extent(lines, section ? section : current_section_, text.size(), &h, &begin, &end))
        return {};
    return text.substr(header ? h : begin, end - (header ? h : begin));
}

void PROPERTYTEXT::replace_section(const char* section, const char* new_lines) {
    const char* name = section ? section : current_section_;
    std::string text = this->text();
    std::vector<LINE> lines = parse(text);
    std::string body = new_lines ? new_lines : "";
    if (!body.empty() && body.back() != '\n') body.push_back('\n');
    if (*name) body = "{*" + one_line(name) + "}\n" + body;
    size_t h, begin, end;
    if (section_extent(lines, name, text.size(), &h, &begin, &end)) {
        text.replace(h, end - h, body);
    } else {
        insert_lines(text, text.size(), body);
    }
    STRINGOBJ::set(text.c_str());
}
