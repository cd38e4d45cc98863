#pragma once
// The library browser ("lb_pick"): a part name or pattern searched over all libraries of the
// packages or the symbols, up to 100 matches listed with a preview of the selected one; the part
// picked goes to the picker pane of its kind and the editor then places parts of that kind.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/winbase.h"

class FORM;
class LIBCACHE;
class LIBRARY;
class LIBPICKTARGET;

constexpr int BROWSER_MATCHES_MAX = 100;

// What a pick goes to: the pane of each kind (0 packages, 1 symbols; null: none) and the
// switch of the editor to the placement mode of the kind (1 packages, 38 symbols).
struct BROWSERTARGETS {
    LIBPICKTARGET* panes[2] = {nullptr, nullptr};
    std::function<void(int32_t mode)> set_mode;
};

// How a search text compares with part names.
struct BROWSERSEARCH {
    std::string text;
    int mode = 0;         // 0 equal, 1 begins with, 2 contains, 3 ends with (no wildcards)
    bool numeric = false; // names compared by their decimal digits only
};
// Whether the text is digits and wildcards only (empty counts), and whether it holds a wildcard.
bool browser_numeric_capable(const std::string& text);
bool browser_has_wildcards(const std::string& text);
// Whether a library entry name matches (names beginning with '[' never do; the text must be at
// least two characters long).
bool browser_name_matches(const BROWSERSEARCH& search, const char* name);
// The caption of the matches for a count ("Matches (None):", "&Matches (%d):",
// "&Matches (First %d of %d):").
std::string browser_matches_caption(int32_t count);

// The callback of "lb_pick"; its argument is the BROWSERTARGETS.
int library_browser_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
// Runs "lb_pick" modally over the active window: 1 when it closed with OK.
int library_browser(BROWSERTARGETS& targets);

// Draws the cache's preview of the part into a window through a screen device of 2,540,000
// units per inch, no pixel standing for less than fit_limit units; with no part (or one that
// cannot be read) the window is cleared, and the preview's information text is written at 5,5.
void draw_part_preview(HWND window, LIBCACHE* cache, const char* name, LIBRARY* library, int32_t fit_limit);
