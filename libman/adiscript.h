#pragma once
// ADI data-import scripts: line-based text that sets, hides or removes properties of library
// parts in bulk. A script is a list of blocks; an IF block holds a condition and property
// commands, a DATA block a table of rows keyed by property values:
//
//   BLOCK = INDEX                 ; later blocks work on the part's "INDEX" section
//   IF PACKAGE=DIP* AND NOT CAT
//     CAT = "IC", HIDEVAL
//   END
//   DATA NAME + (PINS) : MFR+, DESC-
//     74HC00 14 : "Maker", "Quad NAND <NAME>"
//   END
//
// Lines hold at most 1024 characters, names 64 and values 512: longer ones are error lines. A
// ';' outside double quotes starts a comment. Syntax errors never stop the reading: each goes to
// the report with its line and line number, the block it stands in is dropped, and the loader
// answers 0, so that a caller applies nothing of a script with errors.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/namevaluelist.h"
#include "core/propertytext.h"
#include "layout/library.h"

class STREAM;

// The properties of one part while a script is applied: its property text and the name/value
// list of its "COMPONENT" section, to which values for reading only are added (LIBRARY, NAME,
// DEVICE or PACKAGE) that are never written back unless a command sets them.
class PARTPROPERTIES {
public:
    // Display modes of set: how the key line shows the property.
    enum : int {
        SHOWN = 0,
        KEY_HIDDEN = 1,
        VALUE_HIDDEN = 2,
        HIDDEN = 3,    // key and value hidden
        UNCHANGED = 4, // no visibility given: a replaced line keeps what it had
    };

    explicit PARTPROPERTIES(const char* text = nullptr);

    // A value the conditions and commands read, which the text does not get.
    void add_reading_value(const char* name, const char* value);
    // The value of a name of the list ("COMPONENT" and the reading values), or null.
    const char* get(const char* name) const;
    // The value of a property of a section (null or empty: "COMPONENT", from the list).
    std::optional<std::string> get(const char* section, const char* name) const;
    // Sets (or with a null value removes) a property: in "COMPONENT" both the text and the
    // list, in another section the text only. 0 when the text cannot hold the name (empty,
    // beginning "*", holding "=", longer than 63 characters).
    int set(const char* section, const char* name, const char* value, int mode);
    int remove(const char* section, const char* name);

    const PROPERTYTEXT& text() const { return text_; }

    // Whether the section is the part's "COMPONENT" section (null and empty included).
    static bool is_component(const char* section);

private:
    PROPERTYTEXT text_;
    NAMEVALUELIST list_;
};

// Error numbers of the script parsers.
enum ADIERROR : int {
    ADI_NO_ERROR = 0,
    ADI_SYNTAX = 1,
    ADI_NAME_EXPECTED = 2,
    ADI_VALUE_EXPECTED = 3,
    ADI_REFERENCE_EXPECTED = 4,
    ADI_STRING_EXPECTED = 5,
    ADI_FIELD_EXPECTED = 6,
    ADI_UNEXPECTED_CLOSE = 7,
    ADI_OPERATOR_EXPECTED = 8,
    ADI_COMMAND_EXPECTED = 9,
    ADI_CLOSE_EXPECTED = 10,
    ADI_COLON_EXPECTED = 11,
    ADI_COMMA_EXPECTED = 12,
    ADI_ASSIGN_EXPECTED = 13,
    ADI_NUMBER_EXPECTED = 14,
    ADI_END_EXPECTED = 15,
    ADI_CANNOT_ACCESS = 16, // the property's name as argument
    ADI_VALUE_NOT_ALLOWED = 17,
    ADI_BAD_COMMAND = 18,
    ADI_BLOCK_NAME_EXPECTED = 19,
    ADI_LINE_TOO_LONG = 20,
    ADI_VALUE_TOO_LONG = 21,
    ADI_NAME_TOO_LONG = 22,
};
// The error's text ("Syntax Error.", ...), with the argument where it takes one.
std::string adi_error_text(int error, const char* argument = nullptr);

// One line of a script being parsed, and the reader of its words. The readers skip blanks
// first; a failure ends the line's parse with an error number (ADILINE::fail).
class ADILINE {
public:
    static constexpr size_t MAX_LINE = 1024;
    static constexpr size_t MAX_NAME = 64;
    static constexpr size_t MAX_VALUE = 512;

    explicit ADILINE(const std::string& text) : text_(text) {}

    // Blanks are spaces and tabs.
    void skip_blanks();
    bool at_end();
    // The next character after blanks (0 at the end), not taken.
    char peek();
    // Takes the character when it comes next.
    bool accept(char c);
    // Takes the word when it comes next as a whole identifier, case as given or ignored.
    bool accept_word(const char* word, bool ignore_case);
    // Takes the text when it comes next, ignoring case (no word boundary needed).
    bool accept_text(const char* text);
    // An identifier ([A-Za-z_][A-Za-z0-9_]*): empty when none comes next; ADI_NAME_TOO_LONG past
    // MAX_NAME characters.
    std::string identifier();
    // The characters up to a blank or one of the stop characters (a name); ADI_NAME_TOO_LONG.
    std::string name(const char* stops);
    // A value: a double-quoted text (a doubled quote stands for one; ADI_STRING_EXPECTED when
    // it is not closed), else the characters up to one of the stop characters (a blank too
    // when blank_stops), without blanks at its end; ADI_VALUE_TOO_LONG past MAX_VALUE. quoted
    // tells whether it was in quotes (an empty quoted value is a value).
    std::string value(const char* stops, bool blank_stops, bool* quoted = nullptr);

    [[noreturn]] static void fail(int error, const char* argument = nullptr);

private:
    const std::string& text_;
    size_t at_ = 0;
};

// One block of a script. Parsing fills it line by line; applying changes one part's properties.
class ADIBLOCK {
public:
    virtual ~ADIBLOCK();
    // The rest of the block's first line (after its keyword).
    virtual void parse_header(ADILINE& line) = 0;
    // One line of the block's body.
    virtual void parse_line(ADILINE& line) = 0;
    // Applies the block: whether it changed anything.
    virtual bool apply(PARTPROPERTIES& part) = 0;

    std::string section;    // the target section; empty: the part's "COMPONENT" section
    std::string last_error; // the text of the block's last error
    bool failed = false;    // a line of the block had an error: the block is dropped
};

// A condition and property commands.
class ADIIFBLOCK : public ADIBLOCK {
public:
    enum COMMAND : int { NONE, REMOVE, SHOW, HIDE, HIDEKWD, HIDEVAL };
    // One term of a condition, or a bracketed group of terms.
    struct TERM {
        bool or_joined = false; // joined to what stands before it by OR (else AND)
        bool negate = false;
        std::string name;
        bool has_value = false;
        std::string value; // a case-sensitive wildcard pattern
        std::vector<TERM> group;
        bool is_group = false;
    };
    struct ACTION {
        std::string name; // "SECTION:NAME" or a name of the block's section
        bool has_value = false;
        std::string value;
        COMMAND command = NONE;
    };

    void parse_header(ADILINE& line) override;
    void parse_line(ADILINE& line) override;
    bool apply(PARTPROPERTIES& part) override;

    bool always = false;     // the condition "TRUE"
    std::vector<TERM> terms; // the condition, evaluated from left to right
    std::vector<ACTION> actions;

private:
    void parse_expression(ADILINE& line, std::vector<TERM>& terms, int depth);
    TERM parse_term(ADILINE& line, int depth);
};

// A table keyed by property values.
class ADIDATABLOCK : public ADIBLOCK {
public:
    struct KEY {
        std::string name; // empty: skipped
        bool numeric = false;
    };
    struct TARGET {
        std::string name; // empty: skipped
        int mode = PARTPROPERTIES::UNCHANGED;
    };
    struct ROW {
        std::vector<std::string> keys; // numeric keys in "%e" form
        std::vector<std::string> values;
    };

    void parse_header(ADILINE& line) override;
    void parse_line(ADILINE& line) override;
    bool apply(PARTPROPERTIES& part) override;

    std::vector<KEY> keys;
    std::vector<TARGET> targets;
    std::vector<ROW> rows;

private:
    bool row_matches(const ROW& row, const PARTPROPERTIES& part) const;
};

using ADISCRIPT = std::vector<std::unique_ptr<ADIBLOCK>>;
// Makes a block for a keyword other than IF and DATA (upper-cased), or null for none.
using ADIBLOCKFACTORY = std::unique_ptr<ADIBLOCK> (*)(const std::string& keyword);

// Reads a script from the input into the block list (appending), writing every error and then
// "Done: n Errors." to the report: 1 when there was no error.
int parse_adi(STREAM& input, STREAM& report, ADISCRIPT& blocks, ADIBLOCKFACTORY factory = nullptr);
// The file found as named or along the ';'-separated search path (any case of its name):
// "Loading ADI file..." to the report, then parse_adi. A file that cannot be opened for
// reading gives "Unable to open file [name]." and 0.
int load_adi_file(const char* search_path, const char* file_name, STREAM& report, ADISCRIPT& blocks,
                  ADIBLOCKFACTORY factory = nullptr);

// The property text of a version-300 block (its second int32 is where the text starts, 0 for
// none; the text ends at its NUL or at the block's end) and the length of the part before it.
std::string block_properties(const LIBRARY::BLOCK& block, size_t* leading = nullptr);
// The block with a new property text after its leading part, the offset and length updated.
LIBRARY::BLOCK block_with_properties(const LIBRARY::BLOCK& block, size_t leading, const std::string& text);

// Applies the script to one part of the library (library_name is what LIBRARY reads): pinout
// scripts (names beginning '[') are left alone. When any block changed the property text, the
// part's block is written back with the new text (LIBRARY::replace, so under all its names).
// 1 when the part could be read; a part that cannot be read is named in warning 61459 and
// gives 0. Errors of the library (read-only, full, write failed) are raised.
int apply_adi_to_part(const ADISCRIPT& blocks, LIBRARY& library, const char* library_name,
                      const char* part_name);
