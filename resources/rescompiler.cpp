/*
 * Compiles a small text language for Windows-style resources (string tables, raw data, dialogues,
 * menus, bitmaps, icons and cursors) into one binary library. compile_text runs a lexer over the
 * source and hands each block to its parser, which encodes it into little-endian bytes; string
 * tables stay as entries until library() is called. Results, places of first definition and errors
 * gather in the object over successive calls, so several sources can feed one library and clashes
 * between them are found. Once the sources are compiled, library() lays out header, directory and
 * data, and write_library puts them on disk.
 */
#include "resources/rescompiler.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/printfsig.h"
#include "platform/cp1252.h"
#include "platform/lefield.h"
#include "platform/resfile.h"
#include "platform/winctl.h"
#include "platform/windlg.h"

namespace {
// Compares byte by byte after lowering both sides; when one text is a prefix of the other, the
// shorter comes first. "Menu" equals "MENU", and "ab" precedes "ABC". The casts to unsigned char
// matter because tolower is undefined for the negative values that a plain char of 0x80 or more
// can give.
int compare_nocase(const std::string& a, const std::string& b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x - y;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Writes the low 16 bits, low byte first: 0x1234 becomes 34 12. Higher bits are dropped without
// notice, so a range check has to come before the call.
void put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The low half goes first, so 0x12345678 becomes 78 56 34 12.
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One UTF-8 character as Windows-1252; false when it has no such form.
bool to_cp1252(uint32_t u, char& out) {
    // ASCII and U+00A0 to U+00FF have the same value in both sets. U+0080 to U+009F must not pass
    // here, because Windows-1252 uses those bytes for other characters; they go through the table
    // search.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        out = static_cast<char>(u);
        return true;
    }
    // The table covers bytes 0x80 to 0x9F, so a match at index i is byte 0x80 + i. Windows-1252
    // has the euro sign U+20AC at 0x80, which is index 0. A zero entry marks a byte without a
    // character and is passed over.
    for (int i = 0; i < 32; ++i)
        if (CP1252_HIGH[i] && CP1252_HIGH[i] == u) {
            out = static_cast<char>(0x80 + i);
            return true;
        }
    return false;
}
} // namespace

// Sorts by type, then number, then name without regard to case. parse_name leaves either a number
// with an empty name or a name with number 0, so within a type the named resources come before the
// numbered ones. Two names that differ just in case are the same key and clash. library() writes
// its directory in this order.
bool RESCOMPILER::KEY::operator<(const KEY& o) const {
    if (type != o.type) return type < o.type;
    if (id != o.id) return id < o.id;
    return compare_nocase(name, o.name) < 0;
}

// Splits the source into tokens with one token of lookahead: the constructor reads the first, and
// advance() replaces the current one. The parsers test the current token and move on once they
// have used it. Trouble in the source does not throw; it shows as a BAD token whose problem()
// holds the message.
class RESCOMPILER::LEXER {
public:
    // TEXT is a quoted text and IDENT a bare word, which keeps a quoted "end" from closing a
    // block. At the end of the source the kind stays END however often advance() is called, so
    // loops that test for END stop there.
    enum KIND { END, IDENT, NUMBER, TEXT, BAR, BAD };

    // The text is held by reference and must outlive the lexer; the file name is copied.
    LEXER(const std::string& text, const std::string& file) : text_(text), file_(file) { advance(); }

    KIND kind() const { return kind_; }
    const std::string& word() const { return word_; }
    int64_t number() const { return number_; }
    // The line where the current token began, not where reading stopped. A text joined from pieces
    // on several lines reports the line of its first piece.
    int line() const { return token_line_; }
    const std::string& file() const { return file_; }
    const std::string& problem() const { return problem_; }
    // Case counts here: "END" or "End" does not close a block.
    bool is_word(const char* w) const { return kind_ == IDENT && word_ == w; }

    // Clears what the last token left before reading the next, so word(), number() and problem()
    // describe the current token alone. A parser that needs the word later has to copy it before
    // advancing.
    void advance() {
        skip_blank();
        token_line_ = line_;
        word_.clear();
        number_ = 0;
        problem_.clear();
        if (pos_ >= text_.size()) {
            kind_ = END;
            return;
        }
        char c = text_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            // A dot may stand inside a word but not begin one, so a name such as main.menu needs
            // no quotes.
            while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                           text_[pos_] == '_' || text_[pos_] == '.'))
                word_.push_back(text_[pos_++]);
            kind_ = IDENT;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            read_number();
        } else if (c == '"') {
            kind_ = TEXT;
            // Adjacent texts join into one.
            while (pos_ < text_.size() && text_[pos_] == '"' && kind_ == TEXT) {
                read_text();
                if (kind_ == TEXT) skip_blank();
            }
        } else if (c == '|') {
            kind_ = BAR;
            ++pos_;
        } else {
            kind_ = BAD;
            problem_ = std::string("unexpected character '") + c + "'";
            ++pos_;
        }
    }

private:
    // Newlines are counted here, before advance() notes the token's line. A '#' starts a comment
    // just between tokens; inside a quoted text it is an ordinary character, since read_text does
    // not call this.
    void skip_blank() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else
                break;
        }
    }

    // Reads an optional minus, then decimal or 0x digits. The magnitude may reach 0xFFFFFFFF with
    // either sign, so the result needs 64 bits, and callers narrow it to their own range.
    void read_number() {
        bool negative = false;
        if (text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int base = 10;
        if (pos_ + 1 < text_.size() && text_[pos_] == '0' &&
            (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X')) {
            base = 16;
            pos_ += 2;
        }
        size_t start = pos_;
        int64_t v = 0;
        while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
            char c = text_[pos_];
            int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
            // The loop accepts hexadecimal digits in either base, so a decimal number has to stop
            // at a letter here. For 12a it stops at a with v at 12, and the check after the loop
            // then calls the number malformed.
            if (d >= base) break;
            v = v * base + d;
            // Testing after each digit keeps v far below the 64-bit limit, however long the number
            // is. The rest of the digits and letters are skipped so that they do not come back as
            // further tokens.
            if (v > 0xFFFFFFFFLL) {
                kind_ = BAD;
                problem_ = "number too large";
                while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_])))
                    ++pos_;
                return;
            }
            ++pos_;
        }
        // No digits at all, as in a lone "-" or "0x", or a letter or underscore joined to the
        // number.
        if (pos_ == start || (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                                      text_[pos_] == '_'))) {
            kind_ = BAD;
            problem_ = "malformed number";
            while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            return;
        }
        kind_ = NUMBER;
        number_ = negative ? -v : v;
    }

    // Reads one quoted piece from its opening quote through its closing one and appends it to
    // word_ as Windows-1252 bytes. kind_ is left alone on success and set to BAD on failure, which
    // is how advance() learns the result.
    void read_text() {
        ++pos_; // the opening quote
        while (true) {
            if (pos_ >= text_.size() || text_[pos_] == '\n') {
                kind_ = BAD;
                problem_ = "text not closed on its line";
                return;
            }
            auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return;
            }
            if (c == '\\') {
                // A backslash as the last character of the source gives e the value 0, which falls
                // to the default case. pos_ may then stand one past the end, so the tests on pos_
                // use >= rather than equality.
                char e = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
                pos_ += 2;
                switch (e) {
                case 'n':
                    word_.push_back('\n');
                    break;
                case 'r':
                    word_.push_back('\r');
                    break;
                case 't':
                    word_.push_back('\t');
                    break;
                case '\\':
                    word_.push_back('\\');
                    break;
                case '"':
                    word_.push_back('"');
                    break;
                // Takes one or two digits and stores the byte as it is, with no conversion from
                // UTF-8. "\x414" is the byte 0x41 followed by the character 4. "\x0" yields a zero
                // byte, which is why parsers whose output ends in a zero test their texts for one.
                case 'x': {
                    int v = 0, n = 0;
                    while (n < 2 && pos_ < text_.size() &&
                           std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
                        char h = text_[pos_++];
                        v = v * 16 + (std::isdigit(static_cast<unsigned char>(h))
                                          ? h - '0'
                                          : std::tolower(h) - 'a' + 10);
                        ++n;
                    }
                    if (n == 0) {
                        kind_ = BAD;
                        problem_ = "\\x needs hexadecimal digits";
                        return;
                    }
                    word_.push_back(static_cast<char>(v));
                    break;
                }
                default:
                    kind_ = BAD;
                    problem_ = std::string("unknown escape \\") + e;
                    return;
                }
                continue;
            }
            // UTF-8 to Windows-1252.
            uint32_t u = c;
            int extra = 0;
            if (c >= 0xF0 && c < 0xF8) {
                u = c & 0x07;
                extra = 3;
            } else if (c >= 0xE0) {
                u = c & 0x0F;
                extra = 2;
            } else if (c >= 0xC0) {
                u = c & 0x1F;
                extra = 1;
            } else if (c >= 0x80) {
                // A byte from 0x80 to 0xBF can only continue a character, so one standing first
                // shows that the source is in some other encoding.
                kind_ = BAD;
                problem_ = "the source is not UTF-8";
                return;
            }
            ++pos_;
            for (int i = 0; i < extra; ++i) {
                if (pos_ >= text_.size() || (static_cast<unsigned char>(text_[pos_]) & 0xC0) != 0x80) {
                    kind_ = BAD;
                    problem_ = "the source is not UTF-8";
                    return;
                }
                u = (u << 6) | (static_cast<unsigned char>(text_[pos_++]) & 0x3F);
            }
            char out;
            if (!to_cp1252(u, out)) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "character U+%04X has no Windows-1252 form", u);
                kind_ = BAD;
                problem_ = buf;
                return;
            }
            word_.push_back(out);
        }
    }

    const std::string& text_;
    std::string file_;
    size_t pos_ = 0;
    int line_ = 1;
    int token_line_ = 1;
    KIND kind_ = END;
    std::string word_;
    int64_t number_ = 0;
    std::string problem_;
};

// Records the message with the line of the current token, so call it before advancing past the
// token at fault. Parsing may go on afterwards; the recorded error is what makes compile_text
// return false.
void RESCOMPILER::error(const LEXER& lx, const std::string& message) {
    errors_.push_back(lx.file() + ":" + std::to_string(lx.line()) + ": " + message);
}

// Reads a resource's number or name into key and moves past it. On failure the token stays current
// and the caller gives up its block, so compile_text goes on from that token. A bare word and a
// quoted text serve equally as names.
bool RESCOMPILER::parse_name(LEXER& lx, KEY& key, uint16_t type) {
    key.type = type;
    key.id = 0;
    key.name.clear();
    if (lx.kind() == LEXER::NUMBER) {
        if (lx.number() < 1 || lx.number() > 0xFFFF) {
            error(lx, "a resource number is 1 to 65535");
            return false;
        }
        key.id = static_cast<uint16_t>(lx.number());
    } else if (lx.kind() == LEXER::IDENT || lx.kind() == LEXER::TEXT) {
        key.name = lx.word();
        // The length must fit the one byte that library() writes for it.
        if (key.name.empty() || key.name.size() > RESFILE_MAX_NAME || key.name[0] == '#' ||
            key.name.find('\0') != std::string::npos) {
            error(lx, "a resource name is 1 to 255 characters, not beginning with '#'");
            return false;
        }
    } else {
        error(lx, "a resource name is expected");
        return false;
    }
    lx.advance();
    return true;
}

// Records where a resource was first defined and reports a second definition along with that
// place. The record is made before the body is parsed, so a block with errors still counts as the
// first definition.
bool RESCOMPILER::define(const KEY& key, const std::string& where) {
    auto it = defined_at_.find(key);
    if (it != defined_at_.end()) {
        errors_.push_back(where + ": resource defined again (first at " + it->second + ")");
        return false;
    }
    defined_at_[key] = where;
    return true;
}

// Parses entries of the form: id or "name" NAME, optional "value" N, optional "args" KINDS, then
// the text. An error in one entry does not end the block, so one run can report several.
void RESCOMPILER::parse_strings(LEXER& lx) {
    KEY key;
    std::string where = lx.file() + ":" + std::to_string(lx.line());
    if (!parse_name(lx, key, RT_RCDATA)) return;
    // Tables share the RT_RCDATA type with raw data, so the two may not use the same name. Raw
    // data is already in resources_ when it came first; the other order is caught by parse_rcdata,
    // because the place is recorded here for a new table.
    bool raw_clash = resources_.count(key) > 0;
    if (raw_clash)
        define(key, where); // reports the clash with the rcdata block
    else if (!tables_.count(key))
        defined_at_[key] = where;
    // A second strings block under the same name is no clash: its entries are added to the same
    // table, and the duplicate check below covers both blocks.
    TABLE& table = tables_[key];
    while (lx.kind() != LEXER::END && !lx.is_word("end")) {
        TABLEENTRY e{false, 0, {}, 0, {}};
        if (lx.kind() == LEXER::NUMBER) {
            if (lx.number() < 0 || lx.number() > 0xFFFF) {
                error(lx, "an entry id is 0 to 65535");
                lx.advance();
                continue;
            }
            e.id = static_cast<uint16_t>(lx.number());
        } else if (lx.is_word("name")) {
            lx.advance();
            if (lx.kind() != LEXER::IDENT && lx.kind() != LEXER::TEXT) {
                error(lx, "an entry name is expected after 'name'");
                lx.advance();
                continue;
            }
            e.named = true;
            e.name = lx.word();
            // The zero byte is refused because the name is stored with a zero at its end.
            if (e.name.empty() || e.name.size() > 31 || e.name.find('\0') != std::string::npos) {
                error(lx, "an entry name is 1 to 31 characters");
                lx.advance();
                continue;
            }
        } else {
            error(lx, lx.kind() == LEXER::BAD ? lx.problem() : "an entry id or 'name' is expected");
            lx.advance();
            continue;
        }
        lx.advance();
        if (lx.is_word("value")) {
            lx.advance();
            // Signed and unsigned spellings are both accepted, from -2147483648 to 4294967295.
            // They share their bits, so 0xFFFFFFFF and -1 are stored alike.
            if (lx.kind() != LEXER::NUMBER || lx.number() < INT32_MIN || lx.number() > 0xFFFFFFFFLL) {
                error(lx, "a 32-bit value is expected after 'value'");
                // The token is left in place and read again as the start of an entry. The loop
                // still makes progress, since the entry's id and the word "value" are already
                // consumed.
                continue;
            }
            e.value = static_cast<int32_t>(static_cast<uint32_t>(lx.number() & 0xFFFFFFFF));
            lx.advance();
        }
        std::string args;
        bool has_args = false;
        if (lx.is_word("args")) {
            lx.advance();
            if (lx.kind() != LEXER::IDENT) {
                error(lx, "the argument kinds are expected after 'args' (letters such as si, or none)");
                continue;
            }
            // has_args keeps "args none" apart from no args at all. "none" demands a text without
            // arguments, while leaving args out skips the comparison and checks just that the
            // format is well formed.
            has_args = true;
            args = lx.word() == "none" ? std::string() : lx.word();
            lx.advance();
        }
        if (lx.kind() != LEXER::TEXT) {
            error(lx, lx.kind() == LEXER::BAD ? lx.problem() : "the entry's text is expected");
            // Another kind of token may be the start of the next entry or the block's 'end', so it
            // is kept for the loop to look at.
            if (lx.kind() == LEXER::BAD) lx.advance();
            continue;
        }
        e.text = lx.word();
        // The zero test has to come first, because printf_signature gets a C string and would see
        // just the part before the zero. The tests are chained, so a text gets at most one of
        // these messages.
        if (e.text.find('\0') != std::string::npos)
            error(lx, "a text may not hold the byte 0");
        else if (std::string kinds; !printf_signature(e.text.c_str(), &kinds))
            error(lx, "the text is not a well-formed printf format (write %% for a percent sign)");
        else if (has_args && kinds != args)
            error(lx, "the text takes the arguments " + (kinds.empty() ? std::string("none") : kinds) +
                          ", not " + (args.empty() ? std::string("none") : args) + " as its callers pass");
        // Numbers and names are separate sets: entry 5 and an entry named "5" do not clash. Names
        // are compared without regard to case.
        for (const TABLEENTRY& other : table.entries) {
            if (!e.named && !other.named && other.id == e.id) {
                error(lx, "entry " + std::to_string(e.id) + " defined twice");
                break;
            }
            if (e.named && other.named && compare_nocase(other.name, e.name) == 0) {
                error(lx, "entry '" + e.name + "' defined twice");
                break;
            }
        }
        // The entry is kept even after an error in its text, so later entries are still checked
        // against it for duplicates.
        table.entries.push_back(std::move(e));
        lx.advance();
    }
    if (!lx.is_word("end"))
        error(lx, "'end' is missing");
    else
        lx.advance();
}

// Appends values to the block's bytes in source order, with no padding between them: "byte 1 word
// 2" gives 01 02 00. Errors are recorded and parsing continues to 'end'.
void RESCOMPILER::parse_rcdata(LEXER& lx) {
    KEY key;
    std::string where = lx.file() + ":" + std::to_string(lx.line());
    if (!parse_name(lx, key, RT_RCDATA)) return;
    define(key, where);
    // This creates the entry even for an empty block, which is a valid resource of length 0 and
    // also what parse_strings looks for when it tests for a clash.
    std::string& data = resources_[key];
    while (lx.kind() != LEXER::END && !lx.is_word("end")) {
        if (lx.is_word("byte") || lx.is_word("word") || lx.is_word("dword")) {
            int size = lx.word() == "byte" ? 1 : (lx.word() == "word" ? 2 : 4);
            lx.advance();
            if (lx.kind() != LEXER::NUMBER) error(lx, "a number is expected");
            // Each size accepts its signed and unsigned ranges together: a byte takes -128 to 255
            // and a word -32768 to 65535. So -1 and 255 both store the byte FF.
            int64_t lo = size == 4 ? INT32_MIN : -(int64_t(1) << (8 * size - 1));
            int64_t hi = size == 4 ? 0xFFFFFFFFLL : (int64_t(1) << (8 * size)) - 1;
            while (lx.kind() == LEXER::NUMBER) {
                int64_t v = lx.number();
                if (v < lo || v > hi) error(lx, "the number does not fit its size");
                auto u = static_cast<uint32_t>(v & 0xFFFFFFFF);
                for (int i = 0; i < size; ++i)
                    data.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
                lx.advance();
            }
        } else if (lx.is_word("string") || lx.is_word("chars")) {
            // The difference between the two words: "string" ends its text with a zero byte, while
            // "chars" stores just the characters.
            bool nul = lx.word() == "string";
            lx.advance();
            if (lx.kind() != LEXER::TEXT) {
                error(lx, lx.kind() == LEXER::BAD ? lx.problem() : "a text is expected");
                lx.advance();
                continue;
            }
            data += lx.word();
            if (nul) data.push_back('\0');
            lx.advance();
        } else {
            error(lx,
                  lx.kind() == LEXER::BAD ? lx.problem() : "byte, word, dword, string or chars is expected");
            lx.advance();
        }
    }
    if (!lx.is_word("end"))
        error(lx, "'end' is missing");
    else
        lx.advance();
}

namespace {
// Pairs a name in the source with its bits. The search compares names exactly, and a name missing
// from the table is reported as unknown.
struct STYLENAME {
    const char* name;
    uint32_t value;
};
// The style names a dialogue source may use.
const STYLENAME style_names[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED},
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_MINIMIZE", WS_MINIMIZE},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_MAXIMIZE", WS_MAXIMIZE},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
    {"WS_EX_NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY},
    {"WS_EX_TOPMOST", WS_EX_TOPMOST},
    {"WS_EX_ACCEPTFILES", WS_EX_ACCEPTFILES},
    {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
    {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
    {"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE},
    {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
    {"WS_EX_CONTEXTHELP", WS_EX_CONTEXTHELP},
    {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
    {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
    {"DS_ABSALIGN", DS_ABSALIGN},
    {"DS_SYSMODAL", DS_SYSMODAL},
    {"DS_3DLOOK", DS_3DLOOK},
    {"DS_FIXEDSYS", DS_FIXEDSYS},
    {"DS_NOFAILCREATE", DS_NOFAILCREATE},
    {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_NOIDLEMSG", DS_NOIDLEMSG},
    {"DS_CONTROL", DS_CONTROL},
    {"DS_CENTER", DS_CENTER},
    {"DS_CONTEXTHELP", DS_CONTEXTHELP},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_RADIOBUTTON", BS_RADIOBUTTON},
    {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_OWNERDRAW", BS_OWNERDRAW},
    {"BS_LEFTTEXT", BS_LEFTTEXT},
    {"BS_MULTILINE", BS_MULTILINE},
    {"BS_NOTIFY", BS_NOTIFY},
    {"BS_FLAT", BS_FLAT},
    {"ES_LEFT", ES_LEFT},
    {"ES_CENTER", ES_CENTER},
    {"ES_RIGHT", ES_RIGHT},
    {"ES_MULTILINE", ES_MULTILINE},
    {"ES_UPPERCASE", ES_UPPERCASE},
    {"ES_LOWERCASE", ES_LOWERCASE},
    {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"ES_NOHIDESEL", ES_NOHIDESEL},
    {"ES_READONLY", ES_READONLY},
    {"ES_WANTRETURN", ES_WANTRETURN},
    {"ES_NUMBER", ES_NUMBER},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"SS_ICON", SS_ICON},
    {"SS_BLACKRECT", SS_BLACKRECT},
    {"SS_GRAYRECT", SS_GRAYRECT},
    {"SS_WHITERECT", SS_WHITERECT},
    {"SS_BLACKFRAME", SS_BLACKFRAME},
    {"SS_GRAYFRAME", SS_GRAYFRAME},
    {"SS_WHITEFRAME", SS_WHITEFRAME},
    {"SS_SIMPLE", SS_SIMPLE},
    {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
    {"SS_OWNERDRAW", SS_OWNERDRAW},
    {"SS_BITMAP", SS_BITMAP},
    {"SS_ETCHEDHORZ", SS_ETCHEDHORZ},
    {"SS_ETCHEDVERT", SS_ETCHEDVERT},
    {"SS_ETCHEDFRAME", SS_ETCHEDFRAME},
    {"SS_NOPREFIX", SS_NOPREFIX},
    {"SS_NOTIFY", SS_NOTIFY},
    {"SS_CENTERIMAGE", SS_CENTERIMAGE},
    {"SS_SUNKEN", SS_SUNKEN},
    {"SS_ENDELLIPSIS", SS_ENDELLIPSIS},
    {"SS_PATHELLIPSIS", SS_PATHELLIPSIS},
    {"LBS_NOTIFY", LBS_NOTIFY},
    {"LBS_SORT", LBS_SORT},
    {"LBS_NOREDRAW", LBS_NOREDRAW},
    {"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
    {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED},
    {"LBS_OWNERDRAWVARIABLE", LBS_OWNERDRAWVARIABLE},
    {"LBS_HASSTRINGS", LBS_HASSTRINGS},
    {"LBS_USETABSTOPS", LBS_USETABSTOPS},
    {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT},
    {"LBS_MULTICOLUMN", LBS_MULTICOLUMN},
    {"LBS_WANTKEYBOARDINPUT", LBS_WANTKEYBOARDINPUT},
    {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL},
    {"LBS_DISABLENOSCROLL", LBS_DISABLENOSCROLL},
    {"LBS_NOSEL", LBS_NOSEL},
    {"LBS_STANDARD", LBS_STANDARD},
    {"CBS_SIMPLE", CBS_SIMPLE},
    {"CBS_DROPDOWN", CBS_DROPDOWN},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED},
    {"CBS_OWNERDRAWVARIABLE", CBS_OWNERDRAWVARIABLE},
    {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
    {"CBS_SORT", CBS_SORT},
    {"CBS_HASSTRINGS", CBS_HASSTRINGS},
    {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT},
    {"CBS_DISABLENOSCROLL", CBS_DISABLENOSCROLL},
    {"CBS_UPPERCASE", CBS_UPPERCASE},
    {"CBS_LOWERCASE", CBS_LOWERCASE},
    {"SBS_HORZ", SBS_HORZ},
    {"SBS_VERT", SBS_VERT},
};

// A dialogue text: each byte one little-endian 16-bit unit of that value, then the 0 unit.
void put_wide(std::string& out, const std::string& text) {
    // Without the cast a char of 0xE9 could be sign-extended and go out as FFE9 instead of 00E9.
    for (char c : text)
        put16(out, static_cast<unsigned char>(c));
    put16(out, 0);
}

// An optional ordinal-or-text field of the template.
struct FIELD {
    bool present = false;
    bool ordinal = false;
    uint16_t id = 0;
    std::string text;
};
// Absent is the single unit 0, a number is the unit FFFF followed by its value, and a text is its
// units with a closing 0. An empty text therefore gives the same bytes as an absent field.
void put_field(std::string& out, const FIELD& f) {
    if (!f.present) {
        put16(out, 0);
    } else if (f.ordinal) {
        put16(out, 0xFFFF);
        put16(out, f.id);
    } else {
        put_wide(out, f.text);
    }
}
} // namespace

// Takes a number between lo and hi, both included, and moves past it. On failure out is unchanged
// and the token stays current, so the message carries its line.
bool RESCOMPILER::parse_number(LEXER& lx, int64_t lo, int64_t hi, int64_t& out, const char* what) {
    if (lx.kind() != LEXER::NUMBER || lx.number() < lo || lx.number() > hi) {
        error(lx,
              std::string(what) + " is expected (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        return false;
    }
    out = lx.number();
    lx.advance();
    return true;
}

// style: term { '|' term }, a term being a number, a style name, or "not" and a name or number.
bool RESCOMPILER::parse_style(LEXER& lx, uint32_t& style) {
    for (;;) {
        bool remove = false;
        if (lx.is_word("not")) {
            remove = true;
            lx.advance();
        }
        uint32_t v = 0;
        if (lx.kind() == LEXER::NUMBER) {
            if (lx.number() < INT32_MIN || lx.number() > 0xFFFFFFFFLL) {
                error(lx, "a style is a 32-bit number");
                return false;
            }
            v = static_cast<uint32_t>(lx.number() & 0xFFFFFFFF);
        } else if (lx.kind() == LEXER::IDENT) {
            bool found = false;
            for (const STYLENAME& n : style_names)
                if (lx.word() == n.name) {
                    v = n.value;
                    found = true;
                    break;
                }
            if (!found) {
                error(lx, "unknown style name '" + lx.word() + "'");
                return false;
            }
        } else {
            error(lx, "a style name or number is expected");
            return false;
        }
        style = remove ? (style & ~v) : (style | v);
        lx.advance();
        // A style ends at the first token that is not a bar, which is left for the caller to read
        // as its next word.
        if (lx.kind() != LEXER::BAR) return true;
        lx.advance();
    }
}

// Collects the block's settings, which may come in any order, and writes the template once 'end'
// is reached, because the header holds the control count and stands before the controls. Unlike
// the data blocks, it stops at the first error and stores nothing.
void RESCOMPILER::parse_dialog(LEXER& lx) {
    KEY key;
    std::string where = lx.file() + ":" + std::to_string(lx.line());
    if (!parse_name(lx, key, RT_DIALOG)) return;
    define(key, where);
    uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU, exstyle = 0;
    int64_t rect[4] = {0, 0, 0, 0};
    std::string caption, face;
    int64_t points = 0;
    bool font = false;
    FIELD menu, cls;
    std::vector<std::string> items;
    // Reads a menu or class field. A number from 1 to 65535 becomes an ordinal, while a quoted "5"
    // stays a name.
    auto textual = [&](FIELD& f, const char* what) {
        if (lx.kind() == LEXER::NUMBER && lx.number() >= 1 && lx.number() <= 0xFFFF) {
            f = FIELD{true, true, static_cast<uint16_t>(lx.number()), {}};
        } else if (lx.kind() == LEXER::TEXT || lx.kind() == LEXER::IDENT) {
            f = FIELD{true, false, 0, lx.word()};
        } else {
            error(lx, std::string(what) + " is expected");
            return false;
        }
        lx.advance();
        return true;
    };
    bool failed = false;
    while (!failed && lx.kind() != LEXER::END && !lx.is_word("end")) {
        if (lx.is_word("style") || lx.is_word("exstyle")) {
            bool ex = lx.word() == "exstyle";
            lx.advance();
            // Starting from 0 makes a style line replace the default style entirely: "style
            // WS_CHILD" keeps nothing of WS_POPUP, WS_CAPTION or WS_SYSMENU. With a repeated line
            // the last one counts.
            uint32_t v = 0;
            failed = !parse_style(lx, v);
            (ex ? exstyle : style) = v;
        } else if (lx.is_word("rect")) {
            lx.advance();
            // Position and size, in the order of the template. A failure stops further reading, so
            // one bad value gives one message.
            for (int64_t& r : rect)
                if (!failed && !parse_number(lx, -32768, 32767, r, "a coordinate in dialogue units"))
                    failed = true;
        } else if (lx.is_word("caption")) {
            lx.advance();
            if (lx.kind() != LEXER::TEXT) {
                error(lx, lx.kind() == LEXER::BAD ? lx.problem() : "the caption's text is expected");
                failed = true;
            } else {
                caption = lx.word();
                lx.advance();
            }
        } else if (lx.is_word("font")) {
            lx.advance();
            if (!parse_number(lx, 1, 0x7FFF, points, "a point size")) {
                failed = true;
            } else if (lx.kind() != LEXER::TEXT) {
                error(lx, "the font's face name is expected");
                failed = true;
            } else {
                face = lx.word();
                font = true;
                lx.advance();
            }
        } else if (lx.is_word("menu")) {
            lx.advance();
            failed = !textual(menu, "a menu name or number");
        } else if (lx.is_word("class")) {
            lx.advance();
            failed = !textual(cls, "a class name or number");
        } else if (lx.is_word("control")) {
            lx.advance();
            int64_t id = 0;
            if (!parse_number(lx, 0, 0xFFFF, id, "a control id")) {
                failed = true;
                // This leaves the loop over the whole block, not just this control; the code after
                // the loop then looks for the 'end'.
                break;
            }
            FIELD icls;
            static const char* const ordinals[] = {"BUTTON",  "EDIT",      "STATIC",
                                                   "LISTBOX", "SCROLLBAR", "COMBOBOX"};
            if (lx.kind() != LEXER::IDENT) {
                error(lx,
                      "a control class is expected (BUTTON, EDIT, STATIC, LISTBOX, SCROLLBAR, COMBOBOX or a "
                      "class name)");
                failed = true;
                break;
            }
            icls = FIELD{true, false, 0, lx.word()};
            // The six standard classes have the template numbers 0x80 to 0x85 in this order, so
            // the list must not be rearranged: LISTBOX at index 3 becomes 0x83. Another word, or
            // one of these in different case, stays a class name.
            for (int i = 0; i < 6; ++i)
                if (lx.word() == ordinals[i]) icls = FIELD{true, true, static_cast<uint16_t>(0x80 + i), {}};
            lx.advance();
            FIELD title;
            // A number as the title is stored as an ordinal, the form a static control uses to
            // name its icon or bitmap. The number 0 is allowed here, unlike in a menu or class
            // field.
            if (lx.kind() == LEXER::NUMBER && lx.number() >= 0 && lx.number() <= 0xFFFF) {
                title = FIELD{true, true, static_cast<uint16_t>(lx.number()), {}};
                lx.advance();
            } else if (lx.kind() == LEXER::TEXT) {
                title = FIELD{true, false, 0, lx.word()};
                lx.advance();
            } else {
                error(lx, lx.kind() == LEXER::BAD ? lx.problem() : "the control's title is expected");
                failed = true;
                break;
            }
            int64_t r[4];
            for (int64_t& v : r)
                if (!failed && !parse_number(lx, -32768, 32767, v, "a coordinate in dialogue units"))
                    failed = true;
            if (failed) break;
            uint32_t istyle = WS_CHILD | WS_VISIBLE, iex = 0;
            std::string extra;
            // Style, exstyle and data lines may follow in any order. The first other word ends the
            // control and is read by the outer loop.
            while (!failed && (lx.is_word("style") || lx.is_word("exstyle") || lx.is_word("data"))) {
                if (lx.is_word("data")) {
                    lx.advance();
                    if (lx.kind() != LEXER::NUMBER) {
                        error(lx, "creation-data bytes are expected after 'data'");
                        failed = true;
                    }
                    // The bytes run until a token that is not a number. Repeated data lines add to
                    // the same bytes.
                    while (lx.kind() == LEXER::NUMBER) {
                        int64_t b = 0;
                        if (!parse_number(lx, -128, 255, b, "a byte")) {
                            failed = true;
                            break;
                        }
                        extra.push_back(static_cast<char>(b & 0xFF));
                    }
                    continue;
                }
                bool ex = lx.word() == "exstyle";
                lx.advance();
                // A control's style adds to child and visible, so "style not WS_VISIBLE" gives a
                // hidden control and "style WS_TABSTOP" a visible one. An extended style starts
                // from nothing.
                uint32_t v = ex ? 0 : (WS_CHILD | WS_VISIBLE);
                failed = !parse_style(lx, v);
                if (ex)
                    iex = v;
                else
                    istyle = v | WS_CHILD;
            }
            if (failed) break;
            // The length is written in 16 bits. The control count below has the same limit.
            if (extra.size() > 0xFFFF) {
                error(lx, "too much creation data");
                failed = true;
                break;
            }
            if (items.size() >= 0xFFFF) {
                error(lx, "too many controls");
                failed = true;
                break;
            }
            // Each control is encoded on its own, without padding, because its place is not known
            // until the header is complete.
            std::string item;
            put32(item, istyle);
            put32(item, iex);
            for (int64_t v : r)
                put16(item, static_cast<uint32_t>(v) & 0xFFFF);
            put16(item, static_cast<uint32_t>(id));
            put_field(item, icls);
            put_field(item, title);
            put16(item, static_cast<uint32_t>(extra.size()));
            item += extra;
            items.push_back(std::move(item));
        } else {
            error(lx, lx.kind() == LEXER::BAD
                          ? lx.problem()
                          : "style, exstyle, rect, caption, font, menu, class, control or "
                            "'end' is expected");
            failed = true;
        }
    }
    // A dialogue's 'end' is not nested, so skipping to the next one finds the end of this block,
    // and compile_text can go on to check the resources after it.
    if (failed) {
        while (lx.kind() != LEXER::END && !lx.is_word("end"))
            lx.advance();
    }
    if (!lx.is_word("end")) {
        error(lx, "'end' is missing");
        return;
    }
    lx.advance();
    if (failed) return;
    // This bit tells the reader of the template that a point size and a face name follow the
    // caption, so it must be set whenever they are written.
    if (font) style |= DS_SETFONT;
    std::string out;
    // The fixed part takes 18 bytes: two 32-bit styles, the control count and four coordinates.
    // The order from here on is that of the Windows DLGTEMPLATE.
    put32(out, style);
    put32(out, exstyle);
    put16(out, static_cast<uint32_t>(items.size()));
    for (int64_t v : rect)
        put16(out, static_cast<uint32_t>(v) & 0xFFFF);
    put_field(out, menu);
    put_field(out, cls);
    put_wide(out, caption);
    if (font) {
        put16(out, static_cast<uint32_t>(points));
        put_wide(out, face);
    }
    // The items, each on a 4-byte boundary of the template.
    for (const std::string& item : items) {
        // Padding goes before a control, not after the last one. With no menu, class or font and
        // the caption "A", the header takes 18 + 2 + 2 + 4 = 26 bytes, so two zeros bring the
        // first control to 28.
        while (out.size() % 4)
            out.push_back('\0');
        out += item;
    }
    resources_[key] = out;
}

namespace {
// Pairs an option word with its flag in the menu template; an item may carry several.
struct MENUOPTION {
    const char* name;
    uint16_t flag;
};
const MENUOPTION menu_options[] = {
    {"grayed", MF_GRAYED},       {"disabled", MF_DISABLED},         {"checked", MF_CHECKED},
    {"menubreak", MF_MENUBREAK}, {"menubarbreak", MF_MENUBARBREAK}, {"help", MF_HELP},
    {"ownerdraw", MF_OWNERDRAW},
};

// Fields of a file's bytes (the caller has checked that they lie inside).
uint32_t get16(const std::string& b, size_t at) {
    return get_le16(b.data() + at);
}

uint32_t get32(const std::string& b, size_t at) {
    return get_le32_unsigned(b.data() + at);
}
} // namespace

// items: { item TEXT ID options | separator | popup TEXT options items end }, at least one; the
// last of each level carries MF_END.
bool RESCOMPILER::parse_menu_items(LEXER& lx, std::string& out, int depth) {
    // The menu itself is depth 0, so sixteen popups may stand inside one another and the
    // seventeenth is refused. The limit also bounds the recursion.
    if (depth > 16) {
        error(lx, "popups are nested more than 16 deep");
        return false;
    }
    size_t last = std::string::npos; // where the last item's option word stands
    while (lx.kind() != LEXER::END && !lx.is_word("end")) {
        bool popup = lx.is_word("popup");
        if (lx.is_word("separator")) {
            last = out.size();
            // A separator is an item with no options, id 0 and an empty text: three zero units.
            put16(out, 0);
            put16(out, 0);
            put16(out, 0);
            lx.advance();
            continue;
        }
        if (!popup && !lx.is_word("item")) {
            error(lx, lx.kind() == LEXER::BAD ? lx.problem() : "item, separator, popup or 'end' is expected");
            return false;
        }
        lx.advance();
        if (lx.kind() != LEXER::TEXT) {
            error(lx, lx.kind() == LEXER::BAD ? lx.problem() : "the menu item's text is expected");
            return false;
        }
        std::string text = lx.word();
        if (text.find('\0') != std::string::npos) {
            error(lx, "a text may not hold the byte 0");
            return false;
        }
        lx.advance();
        int64_t id = 0;
        if (!popup && !parse_number(lx, 0, 0xFFFF, id, "a menu item id")) return false;
        uint16_t flags = popup ? MF_POPUP : 0;
        // Reads option words until one is not in the table. That word stays current, so it can
        // begin the next item or be the 'end'; a misspelt option is thus reported by the outer
        // loop as an unexpected word.
        for (bool more = true; more && lx.kind() == LEXER::IDENT;) {
            more = false;
            for (const MENUOPTION& o : menu_options)
                if (lx.word() == o.name) {
                    flags |= o.flag;
                    more = true;
                    lx.advance();
                    break;
                }
        }
        // Noted before a popup's own items are added, so for a popup at the end of a level the
        // mark goes on the popup itself and not on its last child.
        last = out.size();
        put16(out, flags);
        // In the template a popup has no id; its text follows the option word directly.
        if (!popup) put16(out, static_cast<uint32_t>(id));
        put_wide(out, text);
        if (popup) {
            if (!parse_menu_items(lx, out, depth + 1)) return false;
            lx.advance(); // the popup's 'end'
        }
    }
    if (!lx.is_word("end")) {
        error(lx, "'end' is missing");
        return false;
    }
    if (last == std::string::npos) {
        error(lx, depth == 0 ? "a menu needs at least one item" : "a popup needs at least one item");
        return false;
    }
    // Which item is last is known just now, so its option word is changed in place, low byte first
    // as put16 wrote it.
    uint32_t flags = get16(out, last) | MF_END;
    out[last] = static_cast<char>(flags & 0xFF);
    out[last + 1] = static_cast<char>(flags >> 8);
    return true;
}

void RESCOMPILER::parse_menu(LEXER& lx) {
    KEY key;
    std::string where = lx.file() + ":" + std::to_string(lx.line());
    if (!parse_name(lx, key, RT_MENU)) return;
    define(key, where);
    std::string out;
    put16(out, 0); // version
    put16(out, 0); // header size
    bool ok = parse_menu_items(lx, out, 0);
    // Popups have an 'end' of their own, so the next 'end' may close an inner level and is no sure
    // place to resume. The rest of this source is skipped, and resources after a bad menu are not
    // checked in this run.
    if (!ok) {
        while (lx.kind() != LEXER::END)
            lx.advance();
        return;
    }
    // Passes the menu's own 'end', on which parse_menu_items stopped.
    lx.advance();
    resources_[key] = out;
}

// Reads the file named after the word "file" into out. The name token stays current while the file
// is opened, so a failure is reported on its line; it is passed either way.
bool RESCOMPILER::read_source_file(LEXER& lx, std::string& out) {
    if (!lx.is_word("file")) {
        error(lx, "'file' and the file's name are expected");
        return false;
    }
    lx.advance();
    if (lx.kind() != LEXER::TEXT || lx.word().empty()) {
        error(lx, lx.kind() == LEXER::BAD ? lx.problem() : "the file's name is expected");
        return false;
    }
    std::string path = lx.word();
    // A relative name is taken from the directory of the source, not from the working directory:
    // "icons/a.ico" in res/app.txt means res/icons/a.ico. A source path without a slash leaves the
    // name as it is.
    if (path[0] != '/') {
        size_t slash = lx.file().find_last_of('/');
        if (slash != std::string::npos) path = lx.file().substr(0, slash + 1) + path;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    // An empty file passes here, because copying nothing sets the fail bit of bytes and not of in.
    // The size checks in parse_image then refuse it.
    if (!in || in.bad()) {
        error(lx, path + ": cannot be read");
        lx.advance();
        return false;
    }
    out = bytes.str();
    lx.advance();
    return true;
}

// Turns an image file into resources. A bitmap becomes one resource; an icon or cursor file
// becomes one resource per image plus a directory, stored under the name from the source, that
// lists the images by number.
void RESCOMPILER::parse_image(LEXER& lx, uint16_t type) {
    KEY key;
    std::string where = lx.file() + ":" + std::to_string(lx.line());
    // The name belongs to the directory, which has a group type of its own. The images are stored
    // under RT_ICON or RT_CURSOR with numbers given out here.
    uint16_t group = type == RT_BITMAP ? RT_BITMAP : (type == RT_ICON ? RT_GROUP_ICON : RT_GROUP_CURSOR);
    if (!parse_name(lx, key, group)) return;
    define(key, where);
    std::string file;
    if (!read_source_file(lx, file)) return;
    // Reports at the line where the resource began, since the lexer has already moved past the
    // file's name.
    auto fail = [&](const std::string& what) { errors_.push_back(where + ": " + what); };
    if (type == RT_BITMAP) {
        // BITMAPFILEHEADER (14 bytes), then the packed DIB; the pixels must follow the colour table.
        if (file.size() < 14 + 16 || file[0] != 'B' || file[1] != 'M') return fail("not a bitmap file");
        uint32_t header = get32(file, 14);
        if (header < 12 || 14 + size_t(header) > file.size()) return fail("the bitmap's header is damaged");
        // A 12-byte header is the old core form: its bit count lies 10 bytes in instead of 14, and
        // its colours take 3 bytes instead of 4.
        uint32_t bits = header == 12 ? get16(file, 24) : get16(file, 28);
        uint32_t colours = header >= 40 ? get32(file, 46) : 0;
        uint32_t compression = header >= 40 ? get32(file, 30) : 0;
        // A colour count of 0 means the full table for the bit depth. Above 8 bits the table is
        // counted as empty.
        size_t table = bits <= 8 ? size_t(colours ? colours : 1u << bits) * (header == 12 ? 3 : 4) : 0;
        // With a 40-byte header the three masks follow it as extra data, while longer headers hold
        // them inside.
        if (header == 40 && compression == 3) table += 12; // BI_BITFIELDS masks
        // Removing the file header loses the pixel offset, so the pixels must start where a reader
        // would work it out. For 8 bits, a 40-byte header and a full table that is 14 + 40 + 1024
        // = 1078.
        if (size_t(get32(file, 10)) != 14 + size_t(header) + table || 14 + header + table > file.size())
            return fail("the bitmap's pixels do not follow its colour table");
        resources_[key] = file.substr(14);
        return;
    }
    // ICONDIR: reserved, type (1 icon, 2 cursor), count; then 16-byte entries.
    bool icon = type == RT_ICON;
    if (file.size() < 6 || get16(file, 0) != 0 || get16(file, 2) != (icon ? 1u : 2u))
        return fail(icon ? "not an icon file" : "not a cursor file");
    uint32_t count = get16(file, 4);
    if (count == 0 || 6 + size_t(count) * 16 > file.size()) return fail("the image directory is damaged");
    // Icons and cursors are numbered separately; their types differ, so equal numbers do not
    // clash. The counter carries over to the next file.
    uint16_t& next = icon ? next_icon_image_ : next_cursor_image_;
    if (size_t(next) + count > 0xFFFF) return fail("too many images");
    std::string dir;
    put16(dir, 0);
    put16(dir, icon ? 1 : 2);
    put16(dir, count);
    // Images are held back until the whole directory has been checked, so a damaged file adds no
    // resource and uses up no numbers.
    std::vector<std::pair<KEY, std::string>> images;
    for (uint32_t i = 0; i < count; ++i) {
        size_t e = 6 + size_t(i) * 16;
        uint32_t size = get32(file, e + 8), offset = get32(file, e + 12);
        // Testing the offset first keeps the subtraction from wrapping below zero. The minimum of
        // 40 bytes makes the reads of the DIB header at 12 and 14 valid.
        if (size < 40 || offset > file.size() || size > file.size() - offset)
            return fail("image " + std::to_string(i + 1) + " lies outside the file");
        std::string image = file.substr(offset, size);
        uint16_t id = static_cast<uint16_t>(next + i);
        if (icon) {
            // An icon's directory entry keeps the file's first 8 bytes and its size, but the
            // 4-byte offset gives way to a 2-byte number: 14 bytes instead of 16.
            dir += file.substr(e, 8); // width, height, colours, reserved, planes, bit count
            put32(dir, size);
        } else {
            uint32_t width = static_cast<unsigned char>(file[e]),
                     height = static_cast<unsigned char>(file[e + 1]);
            // In the file a size byte of 0 stands for 256. A cursor's entry has 16-bit fields, so
            // the real number is written out.
            put16(dir, width ? width : 256);
            put16(dir, 2 * (height ? height : 256)); // the image and its mask
            // In a cursor file the entry's words at 4 and 6 hold the hot spot, so planes and bit
            // count must come from the image. They are read before the hot spot is put in front,
            // which would shift them by 4.
            put16(dir, get16(image, 12));            // planes and bit count of the DIB
            put16(dir, get16(image, 14));
            // The hot spot is two 16-bit words ahead of the image, so the stored size grows by 4:
            // 308 bytes become 312.
            put32(dir, size + 4);
            std::string hot;
            put16(hot, get16(file, e + 4));
            put16(hot, get16(file, e + 6));
            image = hot + image;
        }
        put16(dir, id);
        images.emplace_back(KEY{type, id, {}}, std::move(image));
    }
    next = static_cast<uint16_t>(next + count);
    for (auto& [k, data] : images)
        resources_[k] = std::move(data);
    resources_[key] = dir;
}

// Compiles one source held in memory; file serves for messages and for finding image files. The
// return value speaks for this text alone, even if earlier ones had errors. Blocks that parsed
// well are kept even when it is false.
bool RESCOMPILER::compile_text(const std::string& text, const std::string& file) {
    size_t before = errors_.size();
    LEXER lx(text, file);
    while (lx.kind() != LEXER::END) {
        if (lx.is_word("strings")) {
            lx.advance();
            parse_strings(lx);
        } else if (lx.is_word("rcdata")) {
            lx.advance();
            parse_rcdata(lx);
        } else if (lx.is_word("dialog")) {
            lx.advance();
            parse_dialog(lx);
        } else if (lx.is_word("menu")) {
            lx.advance();
            parse_menu(lx);
        } else if (lx.is_word("bitmap") || lx.is_word("icon") || lx.is_word("cursor")) {
            uint16_t type = lx.word() == "bitmap" ? RT_BITMAP : (lx.word() == "icon" ? RT_ICON : RT_CURSOR);
            lx.advance();
            parse_image(lx, type);
        } else {
            error(lx,
                  lx.kind() == LEXER::BAD
                      ? lx.problem()
                      : "a resource kind (strings, rcdata, dialog, menu, bitmap, icon, cursor) is expected");
            // Passing the unexpected token is what keeps the loop moving; each such token gets a
            // message of its own.
            lx.advance();
        }
    }
    return errors_.size() == before;
}

bool RESCOMPILER::compile_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors_.push_back(path + ": cannot be read");
        return false;
    }
    // An empty file gives an empty text, which compiles without error and defines nothing.
    std::ostringstream text;
    text << in.rdbuf();
    return compile_text(text.str(), path);
}

// Builds the library's bytes in memory: a 24-byte header, one directory entry per resource in key
// order, then the data. The object is not changed, so more sources may be compiled afterwards and
// library() called again.
std::string RESCOMPILER::library() const {
    std::map<KEY, std::string> all = resources_;
    for (const auto& [key, table] : tables_) {
        // A table becomes an ordinary raw-data resource. Its entries keep the order of the source,
        // each with a leading byte that tells a name from a number, and one closing byte ends the
        // list, so an empty table is that byte alone.
        std::string& out = all[key];
        for (const TABLEENTRY& e : table.entries) {
            if (e.named) {
                out.push_back(static_cast<char>(STRTABLE_NAMED));
                out += e.name;
                out.push_back('\0');
            } else {
                out.push_back(static_cast<char>(STRTABLE_NUMBERED));
                put16(out, e.id);
            }
            put32(out, static_cast<uint32_t>(e.value));
            out += e.text;
            out.push_back('\0');
        }
        out.push_back(static_cast<char>(STRTABLE_END));
    }
    std::string dir;
    // Lays out blank entries first, because the data offsets depend on the size of the whole
    // directory. An entry takes 13 bytes plus its name.
    for (const auto& [key, data] : all) {
        dir.push_back(0);
        dir.push_back(0);
        dir.push_back(0);
        dir.push_back(0);
        dir.push_back(static_cast<char>(key.name.size()));
        dir += key.name;
        dir += std::string(8, '\0');
    }
    // Copies exactly 16 bytes, whether or not there are zeros among them.
    std::string out(RESFILE_MAGIC, 16);
    put32(out, RESFILE_VERSION);
    put32(out, static_cast<uint32_t>(all.size()));
    // Rounds up to a multiple of 4. With one resource named "MAIN" the header's 24 bytes and the
    // entry's 17 make 41, so the data begins at 44.
    size_t data_pos = (out.size() + dir.size() + 3) & ~size_t(3);
    std::string body;
    size_t d = 0;
    for (const auto& [key, data] : all) {
        // Offsets count from the start of the library. data_pos and the padded body are both
        // multiples of 4, so each resource begins on such a boundary.
        size_t offset = data_pos + body.size();
        std::string entry;
        put16(entry, key.type);
        put16(entry, key.id);
        entry.push_back(static_cast<char>(key.name.size()));
        entry += key.name;
        put32(entry, static_cast<uint32_t>(offset));
        // The size is that of the data without padding, so a reader gets the exact length.
        put32(entry, static_cast<uint32_t>(data.size()));
        // The real entry must be as long as its blank, or the entries after it would shift. A
        // field added here has to be added to the first pass as well.
        dir.replace(d, entry.size(), entry);
        d += entry.size();
        body += data;
        while (body.size() % 4)
            body.push_back('\0');
    }
    out += dir;
    out.resize(data_pos, '\0');
    return out + body;
}

// Writes to a temporary file beside the target and then renames it, so a failed write leaves an
// existing library as it was. It writes what has been compiled whether or not errors were
// recorded, so callers check the compile results first.
bool RESCOMPILER::write_library(const std::string& path) {
    std::string bytes = library();
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // One test covers opening, writing and flushing, since a stream that has failed stays
        // failed.
        if (!out.flush()) {
            errors_.push_back(path + ": cannot be written");
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        errors_.push_back(path + ": cannot be written");
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
