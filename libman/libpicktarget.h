#pragma once
// What the library pick forms hand their picks to: the picker pane that opened them (the
// editor's library picker panes derive from it). A pick form gets the pane as its first
// argument; every pick goes to set_pick at once (the name with its library prefix, the index of
// the alternative package chosen or -1, the library it came from, the form's window), and the
// form tells notify_pick when picking has ended.
#include <cstdint>

#include "platform/wintypes.h"

class LIBRARY;

class LIBPICKTARGET {
public:
    virtual ~LIBPICKTARGET() = default;
    virtual void set_pick(const char* name, int32_t alternative, LIBRARY* library, HWND window) = 0;
    virtual void notify_pick() = 0;
};
