// DDE: a server's transactions from a client of this process and from the small client in another
// process, the topic a server refuses, a peer of another user, and what no frame is.
#include <QLocalSocket>
#include <QProcess>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/ddeml.h"
#include "platform/platform_test.h"
#include "platform/tests/scratch.h"

namespace {

// Runs a DDE server and its clients against each other and compares what the client calls return
// with what the server was told. The server's callback logs each transaction in the list seen
// before it answers, so refused ones show there too. The fixture registers one service name per
// process and clears the log before each test. Messages arrive only while the program handles its
// queue, hence the pumping before a check on something no call waits for. The last two tests go
// beneath the DDE calls and write raw bytes to the service's local socket.
struct SEEN {
    UINT type;
    std::string a, b, data;
};
std::vector<SEEN> seen;
DWORD server_inst = 0;

// A null handle gives an empty string, because buf starts zeroed and is then left alone.
std::string text_of(DWORD inst, HSZ h) {
    char buf[256] = {};
    if (h) DdeQueryString(inst, h, buf, sizeof buf, CP_WINANSI);
    return buf;
}

// For a connect, a is the topic and b the service; for a request or a poke, b is the item. The
// callback is given no instance, so it reads strings and makes data through the global
// server_inst.
HDDEDATA server_callback(UINT type, UINT, HCONV, HSZ a, HSZ b, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
    SEEN s{type, text_of(server_inst, a), text_of(server_inst, b), {}};
    if (data) {
        // The call with a null buffer only asks for the size; the next one copies that many bytes.
        std::string d(DdeGetData(data, nullptr, 0, 0), '\0');
        DdeGetData(data, reinterpret_cast<BYTE*>(d.data()), DWORD(d.size()), 0);
        // Cuts at the first zero byte. Senders count the terminator, so the poke of "1" arrives as
        // two bytes, and a two-byte string would not equal the literal "1".
        d.resize(std::strlen(d.c_str()));
        s.data = d;
    }
    seen.push_back(s);
    switch (type) {
    case XTYP_CONNECT:
        // A connect is answered yes or no, so a value that is not null accepts and null refuses.
        return strcasecmp(s.a.c_str(), "System") == 0 ? reinterpret_cast<HDDEDATA>(uintptr_t(1)) : nullptr;
    case XTYP_EXECUTE:
        // A search held to position 0 is a test for the prefix. Case counts here, so "load x" is
        // not processed.
        return s.data.rfind("LOAD ", 0) == 0 ? DDE_FACK : DDE_FNOTPROCESSED;
    case XTYP_REQUEST:
        if (s.b == "RELEASE") {
            static const char reply[] = "QUOR Version 6.06";
            // sizeof counts the terminator: 17 characters and a zero make the 18 bytes the client
            // checks. The handle is given away with the return and is not freed here.
            return DdeCreateDataHandle(server_inst, reinterpret_cast<const BYTE*>(reply), sizeof reply, 0, b,
                                       CF_TEXT, 0);
        }
        return nullptr;
    // Pokes and disconnects end here. For a poke null means not processed; for a disconnect the
    // answer carries nothing.
    default:
        return nullptr;
    }
}

class Dde : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_dir(); // the per-user folders point into the scratch folder
        seen.clear();
        service_name_ = "QuorTest" + std::to_string(getpid());
        // The id must be 0 going in, or the call would be taken as a change to an existing
        // instance.
        ASSERT_EQ(DdeInitialize(&server_inst, server_callback, APPCLASS_STANDARD, 0), UINT(DMLERR_NO_ERROR));
        service_ = DdeCreateStringHandle(server_inst, service_name_.c_str(), CP_WINANSI);
        ASSERT_NE(DdeNameService(server_inst, service_, nullptr, DNS_REGISTER), nullptr);
        ASSERT_EQ(DdeInitialize(&client_, nullptr, APPCMD_CLIENTONLY, 0), UINT(DMLERR_NO_ERROR));
    }
    void TearDown() override {
        // The check on the peer's user id is kept outside the fixture, so it is put back here
        // however the test ended.
        platform_test::dde_accept_only_uid(-1);
        DdeFreeStringHandle(server_inst, service_);
        DdeUninitialize(server_inst);
        DdeUninitialize(client_);
        // The global outlives the fixture and must be 0 for the next DdeInitialize; client_ starts
        // at 0 in each new fixture object.
        server_inst = 0;
        platform_test::pump_messages(); // the windows and sockets let go are deleted
    }
    // Returns null when the service is not found or the topic is refused. The string handles serve
    // only the call and are freed in either case; a conversation that is returned belongs to the
    // caller.
    HCONV connect(const char* topic) {
        HSZ s = DdeCreateStringHandle(client_, service_name_.c_str(), CP_WINANSI);
        HSZ t = DdeCreateStringHandle(client_, topic, CP_WINANSI);
        HCONV c = DdeConnect(client_, s, t, nullptr);
        DdeFreeStringHandle(client_, s);
        DdeFreeStringHandle(client_, t);
        return c;
    }
    // Twenty rounds with 2 ms between them give the sockets at least 40 ms to deliver. One round
    // could run before a disconnect has arrived, or pass a check that nothing came simply because
    // it was too early.
    static void pump() {
        for (int i = 0; i < 20; ++i) {
            platform_test::pump_messages();
            usleep(2000);
        }
    }
    std::vector<UINT> types() const {
        std::vector<UINT> t;
        for (const SEEN& s : seen)
            t.push_back(s.type);
        return t;
    }
    std::string service_name_;
    HSZ service_ = nullptr;
    DWORD client_ = 0;
};

TEST_F(Dde, ARoundTripOfExecuteRequestAndPokeWithConnectAndDisconnect) {
    HCONV conv = connect("system"); // topics and services: letter case ignored
    ASSERT_NE(conv, nullptr);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].type, XTYP_CONNECT);
    EXPECT_EQ(strcasecmp(seen[0].a.c_str(), "System"), 0);
    EXPECT_EQ(seen[0].b, service_name_);

    const char load[] = "LOAD \"board one.pcb\"";
    DWORD flags = 0;
    EXPECT_NE(DdeClientTransaction(reinterpret_cast<const BYTE*>(load), sizeof load, conv, nullptr, 0,
                                   XTYP_EXECUTE, 5000, &flags),
              nullptr);
    // The flags hold the server's own answer to the execute, not just that it succeeded.
    EXPECT_EQ(flags, DWORD(uintptr_t(DDE_FACK)));
    EXPECT_EQ(seen.back().type, XTYP_EXECUTE);
    EXPECT_EQ(seen.back().data, load);
    const char bad[] = "load x";
    EXPECT_EQ(DdeClientTransaction(reinterpret_cast<const BYTE*>(bad), sizeof bad, conv, nullptr, 0,
                                   XTYP_EXECUTE, 5000, &flags),
              nullptr);
    // Tells a transaction the server declined from one that failed on the way. The error is kept
    // for each instance, so the client's is asked.
    EXPECT_EQ(DdeGetLastError(client_), UINT(DMLERR_NOTPROCESSED));

    HSZ release = DdeCreateStringHandle(client_, "RELEASE", CP_WINANSI);
    HDDEDATA d = DdeClientTransaction(nullptr, 0, conv, release, CF_TEXT, XTYP_REQUEST, 5000, &flags);
    ASSERT_NE(d, nullptr);
    DWORD n = 0;
    EXPECT_STREQ(reinterpret_cast<const char*>(DdeAccessData(d, &n)), "QUOR Version 6.06");
    EXPECT_EQ(n, 18u);
    // The data of a finished request is the client's to free, and the pointer from DdeAccessData
    // is good only until then.
    DdeFreeDataHandle(d);
    HSZ other = DdeCreateStringHandle(client_, "NOSUCHITEM", CP_WINANSI);
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, conv, other, CF_TEXT, XTYP_REQUEST, 5000, &flags), nullptr);
    const char value[] = "1";
    EXPECT_EQ(DdeClientTransaction(reinterpret_cast<const BYTE*>(value), sizeof value, conv, other, CF_TEXT,
                                   XTYP_POKE, 5000, &flags),
              nullptr)
        << "the server refuses pokes";
    EXPECT_EQ(seen.back().type, XTYP_POKE);
    EXPECT_EQ(seen.back().b, "NOSUCHITEM");
    EXPECT_EQ(seen.back().data, "1");
    DdeFreeStringHandle(client_, release);
    DdeFreeStringHandle(client_, other);

    EXPECT_TRUE(DdeDisconnect(conv));
    // The server hears of the end through its messages, after DdeDisconnect has returned.
    pump();
    EXPECT_EQ(seen.back().type, XTYP_DISCONNECT);
    EXPECT_EQ(types(), (std::vector<UINT>{XTYP_CONNECT, XTYP_EXECUTE, XTYP_EXECUTE, XTYP_REQUEST,
                                          XTYP_REQUEST, XTYP_POKE, XTYP_DISCONNECT}));

    // Another topic is refused by the server; no conversation, no disconnect to report.
    seen.clear();
    EXPECT_EQ(connect("Other"), nullptr);
    EXPECT_EQ(DdeGetLastError(client_), UINT(DMLERR_NO_CONV_ESTABLISHED));
    pump();
    EXPECT_EQ(types(), (std::vector<UINT>{XTYP_CONNECT}));
}

TEST_F(Dde, TheSmallClientTalksToTheServerFromAnotherProcess) {
    // Runs the client program and returns its exit code: below, 0 is success, 1 a transaction
    // refused and 2 no conversation. Waiting goes in slices of 5 ms, at most 2000 of them or about
    // 10 seconds, with messages handled between slices.
    auto run = [&](const QStringList& args, std::string* out) {
        QProcess p;
        p.start(QString(QUOR_BIN_DIR) + "/quor_ddeclient", args);
        EXPECT_TRUE(p.waitForStarted(5000));
        // The server answers from this program's messages, so they are handled while waiting.
        for (int i = 0; i < 2000 && !p.waitForFinished(5); ++i)
            platform_test::pump_messages();
        if (out) *out = p.readAllStandardOutput().toStdString();
        return p.exitCode();
    };
    QString service = QString::fromStdString(service_name_);
    EXPECT_EQ(run({service, "execute", "LOAD C:\\boards\\a.pcb"}, nullptr), 0);
    std::string reply;
    // The upper-case service name must reach the same server, as service names ignore case.
    EXPECT_EQ(run({service.toUpper(), "request", "RELEASE"}, &reply), 0);
    EXPECT_EQ(reply, "QUOR Version 6.06");
    EXPECT_EQ(run({service, "poke", "ITEM", "x"}, nullptr), 1);
    // The last argument is a topic. The server refuses "Other", so the execute is never sent and
    // does not appear in the list checked below.
    EXPECT_EQ(run({service, "execute", "LOAD x", "Other"}, nullptr), 2);
    EXPECT_EQ(run({"NoSuchService", "execute", "LOAD x"}, nullptr), 2);
    pump();
    std::vector<std::string> executed;
    for (const SEEN& s : seen)
        if (s.type == XTYP_EXECUTE) executed.push_back(s.data);
    EXPECT_EQ(executed, (std::vector<std::string>{"LOAD C:\\boards\\a.pcb"}));
    int connects = 0, disconnects = 0;
    for (const SEEN& s : seen) {
        connects += s.type == XTYP_CONNECT;
        disconnects += s.type == XTYP_DISCONNECT;
    }
    // The execute, the request, the poke and the refused topic each ask to connect; the unknown
    // service never reaches this server. Taking away the refused topic leaves three conversations
    // to end.
    EXPECT_EQ(connects, 4);
    EXPECT_EQ(disconnects, 3) << "each accepted conversation ends once";
}

TEST_F(Dde, PeersOfAnotherUserAndWhatIsNoFrameAreRefused) {
    // The socket and its folder are the user's alone.
    std::string dir = std::string(getenv("XDG_RUNTIME_DIR")) + "/quor-dde";
    struct stat st;
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    // The mask 077 picks the rights of group and others: mode 0700 leaves 0, while 0750 would
    // leave 050.
    EXPECT_EQ(st.st_mode & 077, 0u);
    // The socket file bears the service name in lower case, so clients find it however they write
    // the name.
    std::string lowerName = service_name_;
    for (char& c : lowerName)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(stat((dir + "/" + lowerName).c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);

    // A peer whose user id is not the one accepted is closed before it is heard.
    platform_test::dde_accept_only_uid(long(getuid()) + 1);
    // The accepted id is this user's plus one, which lets this very process play the foreign peer.
    EXPECT_EQ(connect("System"), nullptr);
    pump();
    EXPECT_TRUE(seen.empty());
    platform_test::dde_accept_only_uid(-1);

    // Bytes that are no frame end the connection, unheard.
    QLocalSocket raw;
    raw.connectToServer(QString::fromStdString(dir + "/" + lowerName));
    ASSERT_TRUE(raw.waitForConnected(2000));
    // By the layout that frame() in the next test writes, the first four bytes claim a length of
    // 2147483647. The explicit 13 counts those four, the eight characters after them and the
    // terminator.
    raw.write(QByteArray("\xff\xff\xff\x7f garbage", 13));
    raw.flush();
    // Pumping lets the server read and drop the peer; the short wait lets this socket notice. The
    // state is asked again in between, since pumping may already have shown the close.
    for (int i = 0; i < 200 && raw.state() == QLocalSocket::ConnectedState; ++i) {
        platform_test::pump_messages();
        if (raw.state() == QLocalSocket::ConnectedState) raw.waitForReadyRead(5);
    }
    EXPECT_NE(raw.state(), QLocalSocket::ConnectedState);
    EXPECT_TRUE(seen.empty());

    // A second server of the same name is refused while the first serves it.
    DWORD second = 0;
    ASSERT_EQ(DdeInitialize(&second, server_callback, APPCLASS_STANDARD, 0), UINT(DMLERR_NO_ERROR));
    HSZ name = DdeCreateStringHandle(second, service_name_.c_str(), CP_WINANSI);
    // Handles of the same text from two instances compare equal, so the refusal below concerns the
    // same name.
    EXPECT_EQ(DdeCmpStringHandles(name, service_), 0);
    EXPECT_EQ(DdeNameService(second, name, nullptr, DNS_REGISTER), nullptr);
    DdeFreeStringHandle(second, name);
    DdeUninitialize(second);
    // Once unregistered the name is served no more.
    EXPECT_NE(DdeNameService(server_inst, nullptr, nullptr, DNS_UNREGISTER), nullptr);
    EXPECT_EQ(connect("System"), nullptr);
}

TEST_F(Dde, APeerDroppedForAFrameItShouldNotSendIsReportedGone) {
    // An accepted peer that then sends a frame of no known kind (or a poke without its item) is
    // dropped, and the server hears of its end as of any other: its count of clients stays right.
    std::string dir = std::string(getenv("XDG_RUNTIME_DIR")) + "/quor-dde";
    std::string lowerName = service_name_;
    for (char& c : lowerName)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Writes the length in four bytes, lowest first, then the kind and the body. The length counts
    // the kind too: a body of "x" gives 2.
    auto frame = [](uint8_t kind, const QByteArray& body) {
        QByteArray f;
        uint32_t n = uint32_t(body.size() + 1);
        for (int i = 0; i < 4; ++i)
            f.append(char((n >> (8 * i)) & 0xFF));
        f.append(char(kind));
        f.append(body);
        return f;
    };
    // The explicit size keeps the zero byte, at which a QByteArray made from plain text would
    // stop.
    for (const QByteArray& bad : {frame(0x55, "x"), frame(3, QByteArray("\x09\x00", 2))}) {
        seen.clear();
        QLocalSocket raw;
        raw.connectToServer(QString::fromStdString(dir + "/" + lowerName));
        ASSERT_TRUE(raw.waitForConnected(2000));
        // The topic goes as a two-byte length, 6, and its six letters, hence 8. Both frames leave
        // in one write, so the bad one may already lie behind the connect when the server reads
        // it.
        raw.write(frame(1, QByteArray("\x06\x00System", 8)) + bad);
        raw.flush();
        for (int i = 0; i < 200 && raw.state() == QLocalSocket::ConnectedState; ++i) {
            platform_test::pump_messages();
            if (raw.state() == QLocalSocket::ConnectedState) raw.waitForReadyRead(5);
        }
        pump();
        EXPECT_NE(raw.state(), QLocalSocket::ConnectedState);
        // The peer never said goodbye, yet the server must be told once, and only once, that it
        // ended.
        EXPECT_EQ(types(), (std::vector<UINT>{XTYP_CONNECT, XTYP_DISCONNECT}));
    }
}

} // namespace
