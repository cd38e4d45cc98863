#pragma once
// The pick forms of the library picker panes. The browse form ("LIB_PICK") shows one library at a
// time: the libraries of the pane's set, the suffixes of the chosen library's part names ("Normal"
// for names without one) to filter by, and its parts with a preview of the selected one. Every
// pick goes to the pane at once, so several parts can be picked before the form is closed.
#include <string>
#include <vector>

#include "platform/winbase.h"

class FORM;
class LIBRARY;

// The system-menu item that reorders the libraries.
constexpr UINT SC_LIBRARY_ORDER = 0xF810;

// The suffix set of a library: "Normal", then the distinct texts after the first '.' of every
// entry name that begins with the prefix and not with '[', sorted ignoring case.
std::vector<std::string> library_suffixes(const LIBRARY& library, const std::string& prefix);
// The suffix of an entry name: the text after its first '.', cut at a ']'; "Normal" for none.
std::string name_suffix(const char* name);

// The callback of "LIB_PICK", "LIB_DVCPICK" and "LIB_NUVOPICK". Arguments at DM_INITIALISE: the
// pane (LIBPICKTARGET*), the part cache (LIBCACHE*), the name prefix (text) and the settings key
// path of the form (text).
int library_pick_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

// The callback of "LIB_NEWDVCPICK" and "LIB_NEWPKGPICK": keywords (searched once typing pauses,
// at once on Enter) and filters over every library of the set. Arguments at DM_INITIALISE: the
// pane, the part cache, one not used, the settings key path and the initial keywords.
int keyword_pick_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

// The callbacks of library management's forms that others open by name (the picker panes' pick
// forms, the library browser, the package naming form).
void register_libman_forms();
