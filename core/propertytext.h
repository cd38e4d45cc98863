#pragma once
// The sectioned key-and-value text in which parts, packages and library items keep their
// properties. Lines are separated by line feeds (CR LF is read as well). A line beginning
// "*" and a name opens the section of that name; lines before the first section line form
// the unnamed part, which also stands for the current section. Other lines are key lines,
// a key (at most 63 characters, or a quoted string), "=" and the value; a key beginning ";"
// marks a comment. A line ending in "\" continues on the next one (read as one space). The
// text is read in brace mode, so "{*NAME}" is a section line and braces around a key or a
// value are markup. Section and key names compare ignoring case.
#include <optional>
#include <string>

#include "core/stringobj.h"

class NAMEVALUELIST;

class PROPERTYTEXT : public STRINGOBJ {
public:
    // How set writes a key line.
    enum : int {
        WRAP_KEY = 1,      // "{KEY=}VALUE"; with WRAP_VALUE as well "{KEY=VALUE}"
        WRAP_VALUE = 2,    // "KEY={VALUE}"
        KEEP_WRAPPING = 4, // a replaced line keeps the wrapping it had
    };
    static constexpr size_t SECTION_NAME_MAX = 51;

    explicit PROPERTYTEXT(const char* text = nullptr);
    // The whole text, as for any STRINGOBJ.
    using STRINGOBJ::set;
    // Copies the text and the current section.
    void assign(const PROPERTYTEXT& other);

    const char* current_section() const { return current_section_; }
    // At most SECTION_NAME_MAX characters are kept.
    void set_current_section(const char* name);

    // The value of the first matching key line (continuations joined, braces removed), or
    // none. A null section means the current section; the unnamed part is searched for the
    // current section too.
    std::optional<std::string> get(const char* section, const char* key) const;
    // Replaces the first line of the key in the section, or adds the key line at the end of
    // the section, or adds the section (with a header line unless it is the current
    // section, whose keys go into the unnamed part). A null value removes the key. Line ends
    // in the value are written as spaces, and a value ending in "\" is wrapped in braces, so
    // that a value can never add lines. 0, with the text unchanged, for a key the text
    // cannot hold (empty, beginning "*", holding "=" or a line end, longer than 63).
    int set(const char* section, const char* key, const char* value, int options = 0);
    // Removes the key's line with its continuation lines; 1 when there was one.
    int remove(const char* section, const char* key);
    // Puts every key line of the section with a value into the list (NAMEVALUELIST::set),
    // emptying it first unless keep is set; with pin the items keep the text's order.
    // Comment lines and lines with nothing after "=" are skipped. The number of lines taken.
    int load_section(const char* section, NAMEVALUELIST& list, int keep, int pin) const;
    // The raw lines of the section (continuation lines included), with its header line when
    // header is set; empty when there is no such section. A null section is the current
    // one; the unnamed part is the section "" (and the current one while none is set).
    std::string section_text(const char* section, int header = 0) const;
    // The section's lines replaced by the given lines (behind a header line "{*NAME}" for a
    // named section); a missing section is appended at the end.
    void replace_section(const char* section, const char* lines);

private:
    char current_section_[SECTION_NAME_MAX + 1] = {};
};
