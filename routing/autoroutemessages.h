#pragma once
// The autorouter's numbered messages (texts in resources/autoroutemessages.rcs) and the texts
// it raises its errors with.

enum : int {
    MSG_AUTOROUTE_BUSY = 769,     // long operation: routing has begun
    MSG_AUTOROUTE_STOPPED = 770,  // warning: the run ended (%s why)
    MSG_AUTOROUTE_FAILED = 771,   // warning: the run failed (%s why, %d the attempt)
    MSG_AUTOROUTE_RESTORE = 772,  // question: go back to the best routing found?
    MSG_AUTOROUTE_RETRY = 773,    // status: another cycle begins
    MSG_AUTOROUTE_TIDY = 774,     // status: tidying
    MSG_AUTOROUTE_NOTHING = 775,  // error: no connections were routed
    MSG_AUTOROUTE_PROGRESS = 777, // status: pass, strategy, total, routed, failed, best, percent
};

// Error codes of a run: a stalemate (another cycle may follow), an ending the user is warned of.
enum : int {
    AUTOROUTE_STALEMATE = 1,
    AUTOROUTE_ENDED = 2,
};

constexpr const char* AUTOROUTE_NO_MEMORY = "Insufficient memory for autorouting!";
constexpr const char* AUTOROUTE_STACK_EMPTY = "Connection Stack Empty!";
constexpr const char* AUTOROUTE_RIPUP_OFF = "Rip-up mode disabled!";
constexpr const char* AUTOROUTE_NOT_MOVEABLE = "Non-moveable obstacles encountered!";
constexpr const char* AUTOROUTE_USER_BREAK = "User break";
constexpr const char* AUTOROUTE_STALEMATE_TEXT = "Stalemate condition detected!";
constexpr const char* AUTOROUTE_NO_CONNECTIVITY = "Router reports success but no connectivity!\nNet=%s,rc=%d";
