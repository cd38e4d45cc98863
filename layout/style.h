#pragma once
// A named pad, via or trace style. Pads, vias and tracks of the copper store hold 16-bit
// indexes into the two style tables (STYLETABLE); the style says their shape and sizes. Each
// style reads and writes its own line of a style section (the text form shared by the style
// file, layout files, region files and packages).
#include <cstddef>
#include <cstdint>

class STREAM;
class STYLETABLE;

// Type codes: positions in the keyword table.
enum : int32_t {
    STYLE_CPAD = 0,
    STYLE_SPAD = 1,
    STYLE_DPAD = 2,
    STYLE_ECPAD = 3,
    STYLE_CSMPAD = 4,
    STYLE_RSMPAD = 5,
    STYLE_PSMPAD = 6,
    STYLE_STACK = 7,
    STYLE_CVIA = 8,
    STYLE_SVIA = 9,
    STYLE_TRACE = 10,
    STYLE_KEYWORD_COUNT = 11,
};

// "CPAD" ... "TRACE", null-terminated.
extern const char* const style_keywords[];
// The type code of a keyword (any case; "SMPAD" of older files reads as RSMPAD), or -1.
int32_t style_keyword_code(const char* keyword);

// Longest style name (a 12-byte field).
constexpr size_t STYLE_NAME_MAX = 11;
// Line buffer of the style section writer and reader.
constexpr int STYLE_LINE_SIZE = 8192;

// What the edit forms bind and the save into the style file needs: the switch that asks for
// saving, and the style file's name.
struct STYLEEDITCONTEXT {
    int32_t save_to_file = 0;
    char file_name[520] = "DEFAULT.STY";
};

class STYLE {
public:
    // The name is cut to STYLE_NAME_MAX characters.
    explicit STYLE(const char* name);
    STYLE(const STYLE&) = default;
    STYLE& operator=(const STYLE&) = default;

    // ---- Virtual operations, in slot order ----
    virtual ~STYLE();
    // Runs the class's edit form; whether the user accepted it.
    virtual int edit(STYLEEDITCONTEXT& context) = 0;
    // Sets the fields from a style line and, for polygonal pads and pad stacks, from the
    // continuation lines, which it reads from the stream.
    virtual void read_fields(const char* line, STREAM& stream) = 0;
    // Writes the style's line (formatted in the buffer) and its continuation lines.
    virtual void write_fields(char* buffer, size_t size, STREAM& stream) const = 0;
    // After a whole section has been read (pad stacks find their layer styles).
    virtual void resolve_references(STYLETABLE& table);
    // The style's index in the table, added (add_or_replace) when no style of its name is
    // there; -1 when the table does not take this kind of style.
    virtual int32_t register_in(STYLETABLE& table);
    // Pad stacks point their layers at the new style instead of the old one.
    virtual void replace_reference(const STYLE* old_style, STYLE* new_style);

    // Edits the style and, when accepted, named and asked for, merges it into the style file.
    int edit_and_save(STYLEEDITCONTEXT& context);

    const char* name() const { return name_; }
    void set_name(const char* name);
    int32_t type_code() const { return type_code_; }
    void set_type_code(int32_t code) { type_code_ = code; }
    const char* keyword() const;
    bool is_pad_style() const { return type_code_ >= STYLE_CPAD && type_code_ <= STYLE_SVIA; }
    bool is_trace_style() const { return type_code_ == STYLE_TRACE; }

    // The name given in an edit form: when the style has a name and another style of the table
    // has the new one, error 7171 and the old name stays; else a non-empty name replaces it.
    void take_edited_name(const char* edited, const STYLETABLE& table);

protected:
    char name_[STYLE_NAME_MAX + 1];
    int32_t type_code_ = -1;
};
