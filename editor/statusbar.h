#pragma once
// The two panes at the bottom of the frame: the status bar, whose message pane shows the
// program's messages in five kinds (I information, S status, P long operation, H hint, E error)
// and otherwise the menu help line or its own text (the design's name), and the info pane with
// the coordinate readout of the pointer and an activity indicator for long runs.
//
// A message shown with a delay of 0 stays until replaced; with d > 0 it goes after d seconds;
// with d < 0 it is kept |d| seconds and then goes at the next pointer movement over the frame
// or the bar. Clicks on the bar send 0x520 (left), 0x521 (left double), 0x522 (right), 0x523
// (right double) to the main window; on the info pane 0x524-0x527.
#include <cstdint>
#include <string>

#include "editor/childwindow.h"
#include "platform/wingdi.h"

// Identifiers of the panes.
constexpr int STATUS_BAR_ID = 2, INFO_PANE_ID = 3;
// The messages the panes' clicks send to the main window (the status bar's first).
constexpr UINT STATUS_BAR_CLICK = 0x520, INFO_PANE_CLICK = 0x524;

class STATUSBAR : public CHILDWINDOW {
public:
    // Attribute bits of show_message: bold, and the alignment in bits 4-5 (0 left, 1 centre,
    // 2 right).
    enum : int { BOLD = 0x1, ALIGN_SHIFT = 4 };
    static constexpr int MAX_FIELDS = 10;

    explicit STATUSBAR(HWND parent);
    ~STATUSBAR() override;

    // The bar is 2048 pixels long; docked it gives way down to 400.
    int32_t length() override;

    // Ends the message shown, then shows the text (none: nothing) in its colours (-1: the
    // pane's default) for the delay in seconds. 1.
    int show_message(char kind, const char* text, COLORREF text_colour, int attributes, COLORREF background,
                     int delay);
    // The menu help line, shown while no message is; null forgets it.
    void set_help_text(const char* text);
    // The pointer moved over the frame or the bar: the help line goes, and a timed-out message.
    void pointer_over(int over);
    // The fields of the message pane: a mode letter, then one of L, C, R per field (at most 10),
    // with one width each.
    void set_layout(const char* layout, const int* widths, int count);
    // Repaints the bar's frame (long operations call it after drawing their progress).
    void paint_frame();
    // The bar's own text (the design's name).
    void set_own_text(const char* text);

    char kind() const { return message_set_ ? kind_ : 0; }
    const char* message() const { return message_set_ ? message_.c_str() : ""; }
    const char* help_text() const { return help_.c_str(); }
    const char* own_text() const { return own_.c_str(); }
    bool timed_out() const { return timed_out_; }
    bool timer_running() const { return timer_running_; }
    // The text each field showed last (the fields of a layout).
    const char* field_text(int i) const { return i >= 0 && i < MAX_FIELDS ? last_[i] : ""; }

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    void paint(HDC device, const RECT& client) override;

private:
    void clear_message();
    bool message_set_ = false;
    std::string message_;
    char kind_ = 0;
    COLORREF text_colour_ = 0;
    COLORREF background_ = static_cast<COLORREF>(-1);
    int attributes_ = 0;
    bool timer_running_ = false, timed_out_ = false;
    std::string help_, own_;
    int field_count_ = 0;
    char field_align_[MAX_FIELDS] = {};
    int field_width_[MAX_FIELDS] = {};
    char last_[MAX_FIELDS][32] = {};
    HFONT font_ = nullptr, heavy_font_ = nullptr;
};

class INFOPANE : public CHILDWINDOW {
public:
    static constexpr int32_t LENGTH = 126;
    static constexpr COLORREF UNIT_COLOUR = 0x800000;

    explicit INFOPANE(HWND parent);
    ~INFOPANE() override;

    // The readout: a null text keeps what is shown; colours -1 the pane's default. Only what
    // changed is drawn again.
    void set_readout(const char* x, const char* y, const char* unit, COLORREF x_colour, COLORREF y_colour);
    // Advances the activity indicator every step-th call; -1 clears it.
    void activity(int step);
    // The unit field's width in pixels: the wider of "(mm)" and "(th)" in the default font,
    // plus 4.
    void set_unit_width(int32_t pixels);

    const char* x_text() const { return x_; }
    const char* y_text() const { return y_; }
    const char* unit_text() const { return unit_; }
    // The indicator as drawn: 12 characters, 0xFE for a lit cell and a blank otherwise; empty
    // when cleared.
    std::string activity_text() const;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    void paint(HDC device, const RECT& client) override;

private:
    char x_[32] = "", y_[32] = "", unit_[32] = "";
    COLORREF x_colour_ = static_cast<COLORREF>(-1), y_colour_ = static_cast<COLORREF>(-1);
    int32_t unit_width_ = 40;
    int32_t counter_ = 0;
    uint32_t pattern_ = 1;
    bool active_ = false;
    HFONT font_ = nullptr, fixed_font_ = nullptr;
};
