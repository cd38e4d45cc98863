#pragma once
// The mark-up of rich text (the PTEXT control): lines of runs, each run with its own font, size,
// weight, colours, underline, flashing colour, tab position and link target, and per line a
// justification, indent and tab width. The parser builds the records the control lays out and
// paints; it needs no window, so the language is tested on its own.
//
// A line is read as runs. Before a run: tab characters (each adds 1 to the run's tab position)
// and property blocks "{PROP,PROP,...}". The run's text runs up to a line feed, a tab or a
// single "{"; "{{" stays in the text as it is (the control shows it as one brace). Properties
// (letters case-sensitive):
//   !face[#size][,BOLD][,ITALIC]  font of the next run (a face beginning "." keeps the control's)
//   B=hex  background of the control     C=hex  text colour          F=c   frame style character
//   H      half height when empty        HR     a horizontal rule    I=n   indent (characters)
//   J=c    justification L R C J X       LL=n   line leading (px)    L=target  link, to the "}"
//   L      ends the link                 T[=n]  tab position of the next run; t[=n] negative
//   U      toggles underline             U=hex  underline colour     W=n   tab width (characters)
//   X=n    x margin (px)                 Y=n    y margin (px)        f=hex flash colour; f ends it
// Colours are hexadecimal 0x00BBGGRR (an optional "0x" is allowed). Colours, underline, flashing
// and the link stay until changed (the link ends with the line); the font and the tab position
// apply to the next run only. Justification, indent and tab width carry to the following lines.
//
// Bad input: the first problem in a block is reported to the internal-error log with what
// follows it ("Had '...'") and the rest of that line is skipped; the runs made before it stay and
// the next line is read normally.
#include <cstdint>
#include <string>
#include <vector>

// "Not set" values of the colour fields.
constexpr int32_t PTEXT_DEFAULT_COLOUR = -1; // the control's colour; for flashing: none
constexpr int32_t PTEXT_NO_UNDERLINE = -2;
// A cached run position not yet placed.
constexpr int PTEXT_NOT_PLACED = 999999;

struct PTEXTRUN {
    std::string face; // empty: the control's font
    bool italic = false;
    bool bold = false;
    int size = 100; // percent of the control's font height
    int32_t colour = PTEXT_DEFAULT_COLOUR;
    int32_t underline = PTEXT_NO_UNDERLINE;
    int32_t flash = PTEXT_DEFAULT_COLOUR;
    int tab = 0; // tab count; negative from `t`
    std::string text;
    std::string link; // empty: none
    int width = 0, height = 0;
    int x = PTEXT_NOT_PLACED, y = PTEXT_NOT_PLACED;
};

struct PTEXTLINE {
    char justification = 'L'; // L, R, C, J or X (not shown)
    bool half_height = false;
    bool rule = false;
    int tab_width = 8; // characters
    int width = 0, height = 0;
    int indent = 0; // characters
    int blanks = 0;
    std::vector<PTEXTRUN> runs;
};

class PTEXTMARKUP {
public:
    virtual ~PTEXTMARKUP() = default;

    // Parses lines until the end of the text, appending them.
    void parse_text(const char* text, bool markup);
    // Parses one line up to and including its line feed (a CR before it belongs to the line
    // end); the position after it, or after the rest of the line when an error was reported.
    const char* parse_line(const char* text, bool markup);
    // Frees all lines and runs and resets the state below to its defaults.
    virtual void clear();

    // The state the mark-up sets.
    int32_t background = PTEXT_DEFAULT_COLOUR; // the face colour
    int32_t text_colour = PTEXT_DEFAULT_COLOUR;
    int32_t underline = PTEXT_NO_UNDERLINE;
    int32_t link_colour = 0x000080;
    int32_t flash = PTEXT_DEFAULT_COLOUR;
    int leading = 2; // pixels between lines
    int x_margin = 0, y_margin = 0;
    char frame = 0;   // 0: none
    std::string link; // the current link target (at most 199 characters), empty: none
    std::vector<PTEXTLINE> lines;

    // Limits of the language.
    static constexpr size_t MAX_FACE = 32, MAX_LINK = 199;

private:
    struct PENDING;
    // Reads one property block at p (on its "{"); false after reporting a problem.
    bool parse_block(const char*& p, PTEXTLINE& line, PENDING& next);
    void report(const char* problem, const char* at, const char* had_from);
};

// A run's text as shown: "{{" as one brace.
std::string ptext_shown_text(const std::string& text);
// Text made safe to be shown through the mark-up as it stands: every "{" doubled, so that nothing
// in it can set properties or plant links.
std::string ptext_escape(const char* text);
