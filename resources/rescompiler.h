#pragma once
// The resource compiler: turns resource sources (text) into the resources library file that the
// program loads at start-up (layout in platform/resfile.h). Standard C++ only: it is built and
// run on the build host.
//
// Source syntax (UTF-8; '#' starts a comment to the end of the line; layout is free):
//   strings NAME              a string or message table (an RT_RCDATA resource of records)
//     1030 "text"             a numbered entry: id 0-65535, then its text
//     1031 value 5 "text"     ... with a 32-bit value (default 0)
//     1032 args si "%s: %d"   ... with the kinds of the arguments its callers pass (letters as
//                             printf_signature gives them: i int, l long, q 64-bit, f double,
//                             s text, p pointer; "none" for none); a text that takes others
//                             is an error
//     name KEY "text"         a named entry (KEY an identifier or a quoted text of <= 31 chars)
//   end
//   rcdata NAME               raw bytes, little-endian
//     byte 1 2  word 0xABCD  dword -1  string "with NUL"  chars "without NUL"
//   end
//   dialog NAME               a dialogue template (RT_DIALOG) in the classic DLGTEMPLATE layout
//     style WS_POPUP | WS_CAPTION | 0x40     the window style: names and numbers joined by '|';
//                             "not NAME" removes bits (default WS_POPUP | WS_CAPTION | WS_SYSMENU)
//     exstyle 0               the extended style (default 0)
//     rect 0 0 200 120        x y cx cy in dialogue units
//     caption "10,A,Layers"   the title (default empty)
//     font 8 "MS Sans Serif"  point size and face; adds DS_SETFONT
//     menu NAME               a menu resource by name or number (optional)
//     class "NAME"            the window class (optional; default the dialogue class)
//     control 200 EDIT "\x87=NAME,D" 10 10 100 12 style WS_TABSTOP exstyle 0 data 1 2
//                             id, class (BUTTON EDIT STATIC LISTBOX SCROLLBAR COMBOBOX as their
//                             ordinals, or a quoted class name), title (a text, or a number for
//                             an ordinal), x y cx cy; the style always has WS_CHILD and, unless
//                             "not WS_VISIBLE", WS_VISIBLE; data gives creation-data bytes
//   end
//   menu NAME                 a menu (RT_MENU) in the classic menu template layout
//     popup "&File" [options]   a popup; its items follow up to its 'end' (at least one)
//       item "&Open..." 0x102 [options]    a command: text and id 0-65535
//       separator
//     end
//   end                       options: grayed disabled checked menubreak menubarbreak help
//                             ownerdraw
//   bitmap NAME file "x.bmp"  a bitmap (RT_BITMAP): the file's packed DIB (header, colour
//                             table, pixels) without the file header
//   icon NAME file "x.ico"    an icon group (RT_GROUP_ICON) naming one RT_ICON per image of
//                             the file, numbered from 1 in the order compiled
//   cursor NAME file "x.cur"  a cursor group (RT_GROUP_CURSOR) naming one RT_CURSOR per image
//                             (its hot spot, then its DIB), numbered likewise
// A file name is taken from the folder of the source that names it unless it is absolute.
// Every byte of a dialogue or menu text (caption, titles, class and face names, menu items)
// becomes one UTF-16 unit of that value, so the low byte of each unit is the byte as written
// (\xHH included).
// NAME is an identifier, a quoted text or a number. Texts are double-quoted with the escapes
// \n \r \t \\ \" \xHH; adjacent texts are joined, so a long text may continue on the next
// line. Texts are stored as Windows-1252; a character without a Windows-1252 form is an error,
// as is a malformed printf conversion in a table entry. Blocks of one string table may be spread
// over several blocks and files (each id and name once); every other resource is defined once.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class RESCOMPILER {
public:
    // Compiles one source text; file names the source in error messages. False on errors.
    bool compile_text(const std::string& text, const std::string& file);
    bool compile_file(const std::string& path);
    // The library file's bytes of everything compiled so far.
    std::string library() const;
    bool write_library(const std::string& path);
    const std::vector<std::string>& errors() const { return errors_; }

private:
    struct KEY {
        uint16_t type;
        uint16_t id;      // 0: named
        std::string name; // as written; compared without regard to case
        bool operator<(const KEY& o) const;
    };
    struct TABLEENTRY {
        bool named;
        uint16_t id;
        std::string name;
        int32_t value;
        std::string text;
    };
    struct TABLE {
        std::vector<TABLEENTRY> entries;
    };
    class LEXER;

    bool parse_name(LEXER& lx, KEY& key, uint16_t type);
    void parse_strings(LEXER& lx);
    void parse_rcdata(LEXER& lx);
    void parse_dialog(LEXER& lx);
    void parse_menu(LEXER& lx);
    bool parse_menu_items(LEXER& lx, std::string& out, int depth);
    void parse_image(LEXER& lx, uint16_t type);
    bool read_source_file(LEXER& lx, std::string& out);
    bool parse_style(LEXER& lx, uint32_t& style);
    bool parse_number(LEXER& lx, int64_t lo, int64_t hi, int64_t& out, const char* what);
    bool define(const KEY& key, const std::string& where);
    void error(const LEXER& lx, const std::string& message);

    std::map<KEY, std::string> resources_;  // raw data by resource
    std::map<KEY, TABLE> tables_;           // string tables, encoded when the library is made
    std::map<KEY, std::string> defined_at_; // where each resource was first defined
    std::vector<std::string> errors_;
    uint16_t next_icon_image_ = 1;   // RT_ICON numbers given so far
    uint16_t next_cursor_image_ = 1; // RT_CURSOR numbers given so far
};
