#pragma once
// The DDE server: other programs of the user connect to the editor's service (topic "System")
// and drive it. EXECUTE runs one command of the table below ("NAME arguments", the name in
// upper case, the arguments separated by commas); REQUEST answers "HELP", "LASTERROR",
// "FILENAME", "RELEASE" and "PKGEXISTS name"; POKE is never accepted. Every failure only sets the
// last-error text (REQUEST "LASTERROR") and answers that the transaction was not processed;
// nothing is shown to the user. Transactions arrive on the user-interface thread inside the
// input step; while a command runs (one of the editing loop's or another client's) they are
// refused with "QUOR is busy!".
//
// A session started only for clients (the frame never shown) ends when its last client leaves.
#include <array>
#include <cstdint>
#include <string>
#include <variant>

class PCBEDITOR;

// 1 when started under the editor's service name (pcb_editor.dde_service).
int dde_start(PCBEDITOR& editor);
void dde_stop();
// The name the server runs under (empty while stopped).
const char* dde_service_name();
// The frame has been shown (a client leaving then no longer ends the session).
void dde_frame_shown();
// The connected clients.
int dde_connection_count();

// One EXECUTE command text: 1 when it ran without error.
int dde_execute(PCBEDITOR& editor, const char* text);
// A POKE item: always 0 (the last error says why).
int dde_poke(PCBEDITOR& editor, const char* item);
// A REQUEST item: 1 with the answer in reply, 0 when there is none.
int dde_request(PCBEDITOR& editor, const char* item, std::string& reply);
// The last-error text (empty after a command that succeeded).
const char* dde_last_error();

// The typed arguments of one command. The format has one letter per argument: B a flag ("TRUE",
// "T", "ON", "1" / "FALSE", "F", "OFF", "0" in any case), C a coordinate (a number with an
// optional unit, thou when none, in board units), H a hexadecimal number, I an integer (decimal
// or "$" and hexadecimal), S a text up to the next comma (at most 1023 characters; in double
// quotes it may hold commas). An upper-case letter must be given; a lower-case letter's slot
// stays empty when its value is missing or unreadable.
class ARGPARSER {
public:
    static constexpr int SLOTS = 10;
    static constexpr size_t TEXT_MAX = 1023;

    // 1 when every argument the format asks for was read; the cursor ends behind the last one.
    int parse(const char* format, const char*& cursor);
    // The slot's number (0 when it holds none), its text (null when it holds none).
    int32_t number(int slot) const;
    const char* text(int slot) const;
    bool given(int slot) const;
    // "argument N: what was expected", empty when parsing succeeded.
    const std::string& error() const { return error_; }

private:
    std::array<std::variant<std::monostate, int32_t, std::string>, SLOTS> slots_;
    int index_ = 0;
    std::string error_;
};
