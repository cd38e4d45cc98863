// A small DDE client: connects to a service's "System" topic (or the one given) and runs one
// transaction. Used by the tests to talk to a server from another process.
//
//   quor_ddeclient SERVICE execute "COMMAND ARGS" [TOPIC]   exit 0 when acknowledged
//   quor_ddeclient SERVICE request ITEM [TOPIC]             prints the answer's text
//   quor_ddeclient SERVICE poke ITEM DATA [TOPIC]           exit 0 when acknowledged
//   quor_ddeclient SERVICE session [TOPIC]                  several transactions in one conversation
// A session reads lines from standard input, "execute TEXT", "request ITEM" or "poke ITEM DATA",
// and runs each in turn; it writes one line per transaction: "ok" or "refused" for execute and
// poke, the answer's text (followed by a line end) or "refused" for request. An empty line or a
// line of another verb is refused without a transaction.
// Exit codes: 0 done (a session: every transaction done), 1 refused, 2 no conversation, 3 bad
// arguments.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ddeml.h"

namespace {

// One transaction: execute TEXT, poke ITEM DATA or request ITEM (answer the reply's text).
bool run(DWORD inst, HCONV conv, const std::string& verb, const std::string& what, const std::string& data,
         std::string* answer) {
    DWORD flags = 0;
    if (verb == "execute")
        return DdeClientTransaction(reinterpret_cast<const BYTE*>(what.c_str()), DWORD(what.size() + 1), conv,
                                    nullptr, 0, XTYP_EXECUTE, 10000, &flags) != nullptr;
    HSZ item = DdeCreateStringHandle(inst, what.c_str(), CP_WINANSI);
    bool done = false;
    if (verb == "poke") {
        done = DdeClientTransaction(reinterpret_cast<const BYTE*>(data.c_str()), DWORD(data.size() + 1), conv,
                                    item, CF_TEXT, XTYP_POKE, 10000, &flags) != nullptr;
    } else if (HDDEDATA d =
                   DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 10000, &flags)) {
        DWORD n = 0;
        const BYTE* p = DdeAccessData(d, &n);
        std::string text(reinterpret_cast<const char*>(p), n);
        text.resize(std::strlen(text.c_str()));
        *answer = text;
        DdeUnaccessData(d);
        DdeFreeDataHandle(d);
        done = true;
    }
    DdeFreeStringHandle(inst, item);
    return done;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (argc < 4 && !(argc == 3 && std::strcmp(argv[2], "session") == 0)) {
        std::fprintf(stderr,
                     "usage: %s SERVICE execute TEXT | request ITEM | poke ITEM DATA | session [TOPIC]\n",
                     argv[0]);
        return 3;
    }
    std::string verb = argv[2];
    bool poke = verb == "poke";
    bool session = verb == "session";
    if (!poke && !session && verb != "execute" && verb != "request") return 3;
    if (poke && argc < 5) return 3;
    const int topicAt = session ? 3 : poke ? 5 : 4;
    const char* topicName = argc > topicAt ? argv[topicAt] : "System";
    DWORD inst = 0;
    if (DdeInitialize(&inst, nullptr, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return 2;
    HSZ service = DdeCreateStringHandle(inst, argv[1], CP_WINANSI);
    HSZ topic = DdeCreateStringHandle(inst, topicName, CP_WINANSI);
    HCONV conv = DdeConnect(inst, service, topic, nullptr);
    auto finish = [&](int rc) {
        if (conv) DdeDisconnect(conv);
        DdeFreeStringHandle(inst, service);
        DdeFreeStringHandle(inst, topic);
        DdeUninitialize(inst);
        MSG m;
        PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); // what was let go is deleted
        return rc;
    };
    if (!conv) {
        std::fprintf(stderr, "no conversation with %s (%s)\n", argv[1], topicName);
        return finish(2);
    }
    if (session) {
        int rc = 0;
        std::string line;
        for (int ch; (ch = std::getchar()) != EOF || !line.empty();) {
            if (ch != EOF && ch != '\n') {
                line += char(ch);
                continue;
            }
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t space = line.find(' ');
            const std::string word = line.substr(0, space);
            const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
            bool done = false;
            std::string answer;
            if (word == "execute") {
                done = run(inst, conv, "execute", rest, "", &answer);
            } else if (word == "request" || word == "poke") {
                const size_t gap = rest.find(' ');
                const std::string item = word == "poke" ? rest.substr(0, gap) : rest;
                const std::string data =
                    word == "poke" && gap != std::string::npos ? rest.substr(gap + 1) : std::string();
                done = !item.empty() && run(inst, conv, word, item, data, &answer);
            }
            if (done && word == "request")
                std::printf("%s\n", answer.c_str());
            else
                std::printf("%s\n", done ? "ok" : "refused");
            std::fflush(stdout);
            if (!done) rc = 1;
            line.clear();
            if (ch == EOF) break;
        }
        return finish(rc);
    }
    std::string answer;
    int rc = run(inst, conv, verb, argv[3], poke ? argv[4] : "", &answer) ? 0 : 1;
    if (rc == 0 && verb == "request") std::fwrite(answer.data(), 1, answer.size(), stdout);
    return finish(rc);
}
