// A small DDE client: connects to a service's "System" topic (or the one given) and runs one
// transaction. Used by the tests to talk to a server from another process.
//
//   quor_ddeclient SERVICE execute "COMMAND ARGS" [TOPIC]   exit 0 when acknowledged
//   quor_ddeclient SERVICE request ITEM [TOPIC]             prints the answer's text
//   quor_ddeclient SERVICE poke ITEM DATA [TOPIC]           exit 0 when acknowledged
// Exit codes: 0 done, 1 refused, 2 no conversation, 3 bad arguments.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ddeml.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SERVICE execute TEXT | request ITEM | poke ITEM DATA [TOPIC]\n",
                     argv[0]);
        return 3;
    }
    std::string verb = argv[2];
    bool poke = verb == "poke";
    if (!poke && verb != "execute" && verb != "request") return 3;
    if (poke && argc < 5) return 3;
    const char* topicName = argc > (poke ? 5 : 4) ? argv[poke ? 5 : 4] : "System";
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
    int rc = 1;
    DWORD flags = 0;
    if (verb == "execute") {
        const char* text = argv[3];
        rc = DdeClientTransaction(reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1), conv,
                                  nullptr, 0, XTYP_EXECUTE, 10000, &flags)
                 ? 0
                 : 1;
    } else {
        HSZ item = DdeCreateStringHandle(inst, argv[3], CP_WINANSI);
        if (poke) {
            const char* data = argv[4];
            rc = DdeClientTransaction(reinterpret_cast<const BYTE*>(data), DWORD(std::strlen(data) + 1), conv,
                                      item, CF_TEXT, XTYP_POKE, 10000, &flags)
                     ? 0
                     : 1;
        } else if (HDDEDATA d =
                       DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 10000, &flags)) {
            DWORD n = 0;
            const BYTE* p = DdeAccessData(d, &n);
            std::string text(reinterpret_cast<const char*>(p), n);
            text.resize(std::strlen(text.c_str()));
            std::fwrite(text.data(), 1, text.size(), stdout);
            DdeUnaccessData(d);
            DdeFreeDataHandle(d);
            rc = 0;
        }
        DdeFreeStringHandle(inst, item);
    }
    return finish(rc);
}
