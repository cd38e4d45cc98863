#pragma once
// The activity bar (kind 0x81): the progress of a long operation as a bar filled from the left
// in the done colour, with a percentage text ("%d%%" by default) centred over it. A window of
// the toolkit's own classes ("SBARCLNT" in templates) keeps the object in its first window
// long; any other window is subclassed.
//
// Parameters (after NAME,FLAGS): [H][,*]  H: the bar follows ACTIVITY_START and ACTIVITY_SET
// (else it ignores them); "*": the format from the arguments (a printf format of one integer).
#include <cstdint>
#include <string>

#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"

// To the bar's window: a new run (wParam the maximum, lParam a format text or null): minimum
// and position 0; the position (wParam). Both answer 0 on a bar without H.
constexpr UINT ACTIVITY_START = 0x50A, ACTIVITY_SET = 0x50B;

class ACTIVITYBAR : public DLGCONTROL {
public:
    explicit ACTIVITYBAR(const CONTROLSPEC& spec);
    ~ACTIVITYBAR() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // The text drawn over the bar ("" while the range is empty).
    std::string shown_text() const;
    // A format of one integer (a "%%" stands for a percent sign); another is refused (false).
    bool set_format(const char* text);
    void paint(HDC device);

    int32_t minimum = 0, maximum = 0, position = 0;
    COLORREF done = RGB(0, 0, 0x80), remaining, text_colour = RGB(255, 255, 255);
    std::string format = "%d%%";
    bool progress_messages = false;
};

DLGCONTROL* make_activity_bar(const CONTROLSPEC& spec);
