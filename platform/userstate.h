#pragma once
// Inside the windowing layer: the state of the user-interface thread's queue and input. One instance
// for the program; only platform/ sources include this.
#include <QPoint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/winobj.h"

// One pointer or key event as the display gave it, turned into a window message only when the
// program takes it from the queue (as Win32 does), so capture and focus set by earlier messages apply.
struct RAWEVENT {
    enum Kind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp };
    Kind kind = MouseMove;
    int button = 0; // 0 left, 1 right, 2 middle
    QPoint screen;
    int wheelDelta = 0;
    int vk = 0;
    int scan = 0;
    bool extended = false;
    bool right = false; // right-hand Shift, Ctrl or Alt
    bool repeat = false;
    std::string text; // typed characters of a key press (Windows-1252), empty when unknown
    WORD keys = 0;    // MK_ flags at the event
    bool alt = false, ctrl = false;
    DWORD time = 0;
    // Conversion, done once.
    bool converted = false;
    MSG msg{};
    LRESULT hit = HTCLIENT;
    HWND cursorWindow = nullptr; // WM_SETCURSOR goes here (null: none, e.g. captured)
    bool setCursorOnly = false;  // over a disabled window: only WM_SETCURSOR
    bool dropped = false;        // nobody takes it
};

struct POSTEDMSG {
    MSG msg{};
    std::shared_ptr<std::vector<uint8_t>> data; // PostMessageWithData copy
};

struct TIMERREC {
    HWND hwnd;
    UINT_PTR id;
    TIMERPROC proc;
    class QTimer* timer;
    bool due;
};

struct USERSTATE {
    std::mutex queueMutex; // posted queue (worker threads post)
    std::deque<POSTEDMSG> posted;
    bool quitPosted = false;
    int quitCode = 0;

    std::deque<RAWEVENT> raw; // user-interface thread only
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    bool appActive = false;
    HWND lastPressTarget[3] = {nullptr, nullptr, nullptr};
    // Double-click detection.
    DWORD lastDownTime = 0;
    int lastDownButton = -1;
    QPoint lastDownPos;
    HWND lastDownWindow = nullptr;

    BYTE keySync[256] = {};  // GetKeyState: as of the last message taken
    BYTE keyAsync[256] = {}; // GetAsyncKeyState: as the display reports now
    QPoint cursorPos;
    bool cursorPosKnown = false;
    DWORD messageTime = 0;
    QPoint messagePos;

    // Typed text of key messages, looked up by TranslateMessage through MSG::lPrivate.
    std::map<DWORD, std::string> keyTexts;
    DWORD nextTextRef = 1;
    // Data of PostMessageWithData messages taken but not yet dispatched, by reference.
    std::map<DWORD, std::pair<std::shared_ptr<std::vector<uint8_t>>, int>> liveData; // ref -> (data, depth)
    DWORD nextDataRef = 1;
    int dispatchDepth = 0;

    std::vector<TIMERREC> timers;
    UINT_PTR nextTimerId = 0x7FFF0000;

    bool hasClip = false;
    RECT clipCursor{};
};

namespace winimpl {
USERSTATE& state();

// The character a key gives on a US keyboard (0 for none), for key messages that carry no
// typed text and for MapVirtualKey.
int us_char(int vk, bool shift, bool ctrl);
} // namespace winimpl
