// DDE over per-user local sockets: string and data handles, the server's socket and its
// conversations, transactions handed to the callback from the message queue, and the client.
//
// On the socket every message is a frame: a 32-bit little-endian length of what follows, a kind
// byte, then the kind's fields (texts as a 16-bit length and the bytes, numbers little-endian).
#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "platform/ddeml.h"
#include "platform/peercheck.h"
#include "platform/platform_test.h"
#include "platform/winobj.h"

namespace {

// Carries DDE transactions between programs as request and answer frames on local sockets. On the
// server side the socket signals only cut bytes into frames, queue them and post WM_DDE_WORK; work
// then hands each frame to serve, which runs the program's callback and writes the answer. A
// server must therefore keep its message loop running to answer at all. On the client side a
// transaction sends one frame and await blocks for the reply, dispatching messages meanwhile.
// String, data and client conversation handles are plain addresses, looked up in sets of live
// objects before they are used.
enum : uint8_t {
    F_CONNECT = 1,      // topic
    F_EXECUTE = 2,      // bytes
    F_POKE = 3,         // item, fmt, bytes
    F_REQUEST = 4,      // item, fmt
    F_CONNECTED = 0x81, // u8 accepted
    F_ACK = 0x82,       // u32 flags
    F_DATA = 0x84,      // u8 has data, u32 fmt, bytes
    F_GONE = 0xFF,      // (not on the wire) the peer closed the socket
};
// The highest value of the length field, kind byte included: 1,048,576.
constexpr int MAX_FRAME = 1 << 20;
// In bytes. put_text cuts longer texts, READER::text refuses them and DdeCreateStringHandle does
// not accept them.
constexpr int MAX_NAME = 255;

struct FRAME {
    uint8_t kind = 0;
    QByteArray body;
};

// ---- Frames ----
void put_u32(QByteArray& b, uint32_t v) {
    // Lowest byte first whatever the machine's own order: 0x01020304 is sent as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
void put_text(QByteArray& b, const std::string& s) {
    size_t n = std::min<size_t>(s.size(), MAX_NAME);
    b.append(char(n & 0xFF));
    b.append(char(n >> 8));
    b.append(s.data(), qsizetype(n));
}
// The length counts the kind byte and the body but not itself: a body of 3 bytes gives length 4
// and 8 bytes on the socket.
QByteArray frame(uint8_t kind, const QByteArray& body) {
    QByteArray f;
    put_u32(f, uint32_t(body.size() + 1));
    f.append(char(kind));
    f.append(body);
    return f;
}

// Reads the fields of a body in order. A read that does not fit gives 0 or an empty text and
// clears ok, which nothing sets again, so a caller can read several fields and test ok once. The
// body is held by reference and must outlive the reader.
struct READER {
    const QByteArray& b;
    int at = 0;
    bool ok = true;
    uint32_t u32() {
        if (at + 4 > b.size()) return ok = false, 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
        at += 4;
        return v;
    }
    uint8_t u8() {
        if (at + 1 > b.size()) return ok = false, 0;
        return static_cast<unsigned char>(b[at++]);
    }
    std::string text() {
        if (at + 2 > b.size()) return ok = false, std::string();
        int n = static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
        at += 2;
        if (n > MAX_NAME || at + n > b.size()) return ok = false, std::string();
        std::string s(b.constData() + at, size_t(n));
        at += n;
        return s;
    }
    // Cannot fail: with nothing left it gives an empty array, which is a valid empty payload.
    QByteArray rest() {
        QByteArray r = b.mid(at);
        at = int(b.size());
        return r;
    }
};

// Takes the complete frames off a buffer; false when the peer sent something that is no frame.
bool take_frames(QByteArray& buf, std::deque<FRAME>& out) {
    // Five bytes are the least a frame can have: the length and the kind.
    while (buf.size() >= 5) {
        READER r{buf};
        uint32_t len = r.u32();
        // Tested before waiting for the rest, so an impossible length is refused at once instead
        // of gathering bytes for it.
        if (len == 0 || len > uint32_t(MAX_FRAME)) return false;
        // An incomplete frame stays in the buffer until a later call finds the rest appended.
        if (uint32_t(buf.size() - 4) < len) break;
        FRAME f;
        f.kind = static_cast<unsigned char>(buf[4]);
        // With length 4, the body is the 3 bytes from offset 5, and 8 bytes leave the buffer.
        f.body = buf.mid(5, qsizetype(len - 1));
        buf.remove(0, qsizetype(len + 4));
        out.push_back(std::move(f));
    }
    return true;
}

// ---- String and data handles ----
struct HSZOBJ {
    // Spelled as whoever created it first wrote it; later users of the name in another case see
    // this spelling.
    std::string text;
    int refs = 1;
};
struct DATAOBJ {
    std::vector<BYTE> bytes;
    UINT fmt = 0;
    std::string item;
};

std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// byName finds a string to share, while the two sets tell whether a handle is live. A string
// enters and leaves byName and strings together, or a lookup would hand out a deleted object.
struct HANDLES {
    std::map<std::string, HSZOBJ*> byName; // lower case
    std::set<HSZOBJ*> strings;
    std::set<DATAOBJ*> data;
};
HANDLES& handles() {
    static HANDLES h;
    return h;
}
// Only compares the address with the set before anything reads through it, so a null, freed or
// foreign handle gives null. data_of does the same.
HSZOBJ* hsz_of(HSZ h) {
    auto* o = reinterpret_cast<HSZOBJ*>(h);
    return handles().strings.count(o) ? o : nullptr;
}
DATAOBJ* data_of(HDDEDATA h) {
    auto* o = reinterpret_cast<DATAOBJ*>(h);
    return handles().data.count(o) ? o : nullptr;
}
// Adds one reference per call, each needing its own release. Interning "System" and then "SYSTEM"
// gives the same handle twice, with refs at 2 and the text "System".
HSZ intern(const std::string& text) {
    HANDLES& hs = handles();
    auto it = hs.byName.find(lower(text));
    if (it != hs.byName.end()) {
        ++it->second->refs;
        return reinterpret_cast<HSZ>(it->second);
    }
    auto* o = new HSZOBJ{text};
    hs.byName[lower(text)] = o;
    hs.strings.insert(o);
    return reinterpret_cast<HSZ>(o);
}
void release(HSZ h) {
    HSZOBJ* o = hsz_of(h);
    if (!o || --o->refs > 0) return;
    // The name key is made from the object's text, so this has to come before the delete.
    handles().byName.erase(lower(o->text));
    handles().strings.erase(o);
    delete o;
}
// Copies the bytes. The object lives until free_data, whoever holds the handle.
HDDEDATA make_data(const QByteArray& bytes, UINT fmt, const std::string& item) {
    auto* d = new DATAOBJ{std::vector<BYTE>(bytes.begin(), bytes.end()), fmt, item};
    handles().data.insert(d);
    return reinterpret_cast<HDDEDATA>(d);
}
void free_data(HDDEDATA h) {
    DATAOBJ* d = data_of(h);
    if (!d) return;
    handles().data.erase(d);
    delete d;
}

// ---- Instances, servers and conversations ----
struct INSTANCE;

// One client's conversation with a server of this program.
struct SERVERCONV {
    INSTANCE* inst = nullptr;
    QLocalSocket* sock = nullptr;
    QByteArray buf;
    std::deque<FRAME> pending;
    // Set once the callback has accepted the topic; from then on an XTYP_DISCONNECT is owed.
    bool connected = false;
    bool busy = false; // its callback is running (and may run a message loop)
    // Nothing more is taken from the socket. Frames queued before may still be served.
    bool gone = false;
    // Holds one reference, given back by close_conv.
    HSZ topic = nullptr;
};

// A conversation this program started as a client.
struct CLIENTCONV {
    INSTANCE* inst = nullptr;
    QLocalSocket* sock = nullptr;
    QByteArray buf;
    std::deque<FRAME> replies;
};

struct INSTANCE {
    DWORD id = 0;
    PFNCALLBACK callback = nullptr;
    DWORD flags = 0;
    UINT error = DMLERR_NO_ERROR;
    // Receives WM_DDE_WORK and is what ties the sockets to the message queue.
    HWND window = nullptr;
    QLocalServer* server = nullptr;
    HSZ service = nullptr;
    // Held by pointer so that a conversation keeps its address when the vector changes; that
    // address is its HCONV in callbacks.
    std::vector<std::unique_ptr<SERVERCONV>> convs;
    // Not owned through this set: DdeDisconnect deletes them.
    std::set<CLIENTCONV*> clients;
};

std::map<DWORD, std::unique_ptr<INSTANCE>>& instances() {
    static std::map<DWORD, std::unique_ptr<INSTANCE>> m;
    return m;
}
INSTANCE* instance(DWORD id) {
    auto it = instances().find(id);
    return it == instances().end() ? nullptr : it->second.get();
}
// The live client conversations of all instances, against which an HCONV is checked before it is
// used.
std::set<CLIENTCONV*>& client_convs() {
    static std::set<CLIENTCONV*> s;
    return s;
}

long accepted_uid = -1; // tests: the only peer accepted; -1: this user

constexpr UINT WM_DDE_WORK = WM_APP + 0x3DE;
constexpr char WINDOW_CLASS[] = "QuorDdeServer";

// Client and server both derive the path here, so they meet if they agree on the name. "My App"
// becomes my_app. An empty path means no folder, no name, or a name over 64 bytes.
QString socket_path(const std::string& service) {
    QString folder = winimpl::private_socket_folder("quor-dde");
    if (folder.isEmpty() || service.empty() || service.size() > 64) return QString();
    std::string name;
    for (char c : lower(service))
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
    return folder + "/" + QString::fromLatin1(name.c_str());
}

// Drops the frame silently when the socket is not connected; a client notices through await, a
// server through the disconnected signal.
void send_frame(QLocalSocket* s, uint8_t kind, const QByteArray& body) {
    if (!s || s->state() != QLocalSocket::ConnectedState) return;
    s->write(frame(kind, body));
    s->flush();
}

HDDEDATA call(INSTANCE* inst, UINT type, UINT fmt, SERVERCONV* c, HSZ a, HSZ b, HDDEDATA d);

// Ends a conversation. One the server accepted gets its XTYP_DISCONNECT whichever way it ends (the
// client left, or was dropped for a frame it should not have sent), so the server's own count of
// its clients stays right.
void close_conv(INSTANCE* inst, SERVERCONV* c) {
    if (c->connected) {
        // Cleared before the callback runs, so closing again from inside it does not send a second
        // XTYP_DISCONNECT.
        c->connected = false;
        c->gone = true;
        c->busy = true; // nothing more of it is served while the server hears of its end
        c->pending.clear();
        call(inst, XTYP_DISCONNECT, 0, c, nullptr, nullptr, nullptr);
        if (std::none_of(inst->convs.begin(), inst->convs.end(), [c](const auto& p) { return p.get() == c; }))
            return; // ended meanwhile
    }
    if (c->sock) {
        // Signals are cut before abort, which would otherwise emit disconnected and queue work for
        // a conversation about to be freed.
        QObject::disconnect(c->sock, nullptr, nullptr, nullptr);
        c->sock->abort();
        winimpl::dispose(c->sock);
        c->sock = nullptr;
    }
    if (c->topic) release(c->topic);
    c->topic = nullptr;
    auto& v = inst->convs;
    // This frees c, so callers must not touch it after close_conv returns.
    v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
}

// Without a callback the answer is null, which serve takes as a refused connection, as flags of 0
// or as no data, depending on the transaction.
HDDEDATA call(INSTANCE* inst, UINT type, UINT fmt, SERVERCONV* c, HSZ a, HSZ b, HDDEDATA d) {
    if (!inst->callback) return nullptr;
    return inst->callback(type, fmt, reinterpret_cast<HCONV>(c), a, b, d, 0, 0);
}

// One frame of a conversation, answered; false when the conversation ends.
bool serve(INSTANCE* inst, SERVERCONV* c, const FRAME& f) {
    READER r{f.body};
    if (f.kind == F_GONE) return false; // close_conv tells the server
    if (!c->connected) {
        // Only F_CONNECT may open a conversation; anything else ends it. The cases below can thus
        // rely on c->topic being set.
        if (f.kind != F_CONNECT) return false;
        std::string topic = r.text();
        if (!r.ok || (inst->flags & APPCMD_CLIENTONLY)) return false;
        HSZ t = intern(topic);
        // The conversation is passed as null because it is not established yet. Any answer but
        // null accepts it.
        bool ok = call(inst, XTYP_CONNECT, 0, nullptr, t, inst->service, nullptr) != nullptr;
        QByteArray body(1, char(ok ? 1 : 0));
        // Sent for a refusal too, so the client learns of it at once instead of waiting for its
        // time-out.
        send_frame(c->sock, F_CONNECTED, body);
        if (!ok) {
            release(t);
            return false;
        }
        // Takes over the reference that intern added above.
        c->topic = t;
        c->connected = true;
        return true;
    }
    switch (f.kind) {
    case F_EXECUTE: {
        // The handle lives only for the length of the callback; a server that needs the bytes
        // later must copy them.
        HDDEDATA d = make_data(r.rest(), CF_TEXT, "");
        uintptr_t flags = reinterpret_cast<uintptr_t>(call(inst, XTYP_EXECUTE, 0, c, c->topic, nullptr, d));
        free_data(d);
        QByteArray body;
        put_u32(body, uint32_t(flags));
        send_frame(c->sock, F_ACK, body);
        return true;
    }
    case F_POKE: {
        std::string item = r.text();
        UINT fmt = r.u32();
        if (!r.ok) return false;
        uintptr_t flags = 0;
        // With CBF_FAIL_POKES the callback is not asked, and the flags of 0 reach the client as
        // DMLERR_NOTPROCESSED.
        if (!(inst->flags & CBF_FAIL_POKES)) {
            HSZ i = intern(item);
            HDDEDATA d = make_data(r.rest(), fmt, item);
            flags = reinterpret_cast<uintptr_t>(call(inst, XTYP_POKE, fmt, c, c->topic, i, d));
            free_data(d);
            release(i);
        }
        QByteArray body;
        put_u32(body, uint32_t(flags));
        send_frame(c->sock, F_ACK, body);
        return true;
    }
    case F_REQUEST: {
        std::string item = r.text();
        UINT fmt = r.u32();
        if (!r.ok) return false;
        HSZ i = intern(item);
        HDDEDATA d = call(inst, XTYP_REQUEST, fmt, c, c->topic, i, nullptr);
        release(i);
        QByteArray body;
        // Checks what the callback returned: null or an unknown handle is answered as "no data", a
        // body of five zero bytes.
        DATAOBJ* o = data_of(d);
        body.append(char(o ? 1 : 0));
        put_u32(body, o ? o->fmt : 0);
        if (o) body.append(reinterpret_cast<const char*>(o->bytes.data()), qsizetype(o->bytes.size()));
        free_data(d); // the answer belongs to the system once it is returned
        send_frame(c->sock, F_DATA, body);
        return true;
    }
    default:
        return false; // a peer that speaks otherwise is dropped
    }
}

// busy keeps one conversation's frames in order: if a callback runs a message loop, the nested
// work passes over that conversation but still serves the others. The outer loop then goes on with
// whatever was queued meanwhile.
void work(INSTANCE* inst) {
    // Conversations may end (and the vector change) while a callback runs: walk copies.
    std::vector<SERVERCONV*> convs;
    for (auto& c : inst->convs)
        convs.push_back(c.get());
    for (SERVERCONV* c : convs) {
        auto alive = [&] {
            return std::any_of(inst->convs.begin(), inst->convs.end(),
                               [c](const auto& p) { return p.get() == c; });
        };
        // alive has to be asked first, as c may be dangling; it only compares addresses.
        while (alive() && !c->busy && !c->pending.empty()) {
            // Moved out of the queue because the callback may change the queue or end the
            // conversation while serve still reads the frame.
            FRAME f = std::move(c->pending.front());
            c->pending.pop_front();
            c->busy = true;
            bool keep = serve(inst, c, f);
            if (!alive()) break;
            c->busy = false;
            if (!keep) {
                close_conv(inst, c);
                break;
            }
        }
    }
}

LRESULT window_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DDE_WORK) {
        // The message carries the id, not a pointer, so one that arrives after the instance has
        // ended finds nothing and is ignored.
        if (INSTANCE* inst = instance(DWORD(wp))) work(inst);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Takes all waiting connections. A peer whose user cannot be told, or is not the wanted one, is
// cut off before anything is read from it.
void accept(INSTANCE* inst) {
    while (QLocalSocket* s = inst->server->nextPendingConnection()) {
        uid_t uid;
        uid_t want = accepted_uid >= 0 ? uid_t(accepted_uid) : getuid();
        if (!winimpl::peer_uid(s->socketDescriptor(), uid) || uid != want) {
            s->abort();
            winimpl::dispose(s);
            continue;
        }
        auto c = std::make_unique<SERVERCONV>();
        c->inst = inst;
        c->sock = s;
        // The signal handlers keep this address. It stays good for them because close_conv
        // disconnects the signals before it frees the conversation.
        SERVERCONV* raw = c.get();
        inst->convs.push_back(std::move(c));
        DWORD id = inst->id;
        auto readable = [raw, id] {
            INSTANCE* in = instance(id);
            if (!in || !raw->sock || raw->gone) return;
            raw->buf += raw->sock->readAll();
            if (!take_frames(raw->buf, raw->pending)) {
                // Set before abort, so that the disconnected handler it triggers returns at once.
                raw->gone = true;
                raw->pending.clear();
                // The end goes through the queue like any frame, so XTYP_DISCONNECT is sent from
                // work and not from inside a socket signal. Here the frames still waiting are
                // dropped.
                raw->pending.push_back(FRAME{F_GONE, {}});
                raw->sock->abort();
            }
            PostMessage(in->window, WM_DDE_WORK, WPARAM(id), 0);
        };
        QObject::connect(s, &QLocalSocket::readyRead, s, readable);
        QObject::connect(s, &QLocalSocket::disconnected, s, [raw, id] {
            INSTANCE* in = instance(id);
            if (!in || raw->gone) return;
            raw->gone = true;
            // Appended behind the waiting frames, so what a client sent before it left is still
            // served.
            raw->pending.push_back(FRAME{F_GONE, {}});
            PostMessage(in->window, WM_DDE_WORK, WPARAM(id), 0);
        });
        if (s->bytesAvailable() > 0) readable(); // what came before the connection was taken
    }
}

// ---- Client ----
// The next frame from the server, handling the program's messages meanwhile (a server in this
// program answers from them); false on time-out or a closed socket.
bool await(CLIENTCONV* c, FRAME& out, DWORD timeoutMs) {
    DWORD start = winimpl::now_ms();
    bool quit = false;
    for (;;) {
        // Looked at first, since one read may have brought in more than one frame.
        if (!c->replies.empty()) {
            out = std::move(c->replies.front());
            c->replies.pop_front();
            return true;
        }
        if (!c->sock || c->sock->state() != QLocalSocket::ConnectedState) {
            // A closed socket with unread bytes does not end the wait, as the answer may have come
            // just before the close.
            if (c->sock && c->sock->bytesAvailable() == 0) return false;
        }
        if (winimpl::now_ms() - start > timeoutMs) return false;
        MSG m;
        while (!quit && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // Put back for the program's own message loop. quit then stops the peeking here,
                // or the same WM_QUIT would be taken out again on every round.
                PostQuitMessage(int(m.wParam));
                quit = true;
                break;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        // Waits 5 ms at most, then returns to the messages; a server in this same program could
        // not answer otherwise.
        if (c->sock->bytesAvailable() > 0 || c->sock->waitForReadyRead(5)) {
            c->buf += c->sock->readAll();
            if (!take_frames(c->buf, c->replies)) return false;
        }
    }
}

} // namespace

// ---- Instances ----
UINT DdeInitialize(DWORD* inst, PFNCALLBACK callback, DWORD flags, DWORD) {
    if (!inst) return DMLERR_INVALIDPARAMETER;
    // A live id succeeds and changes nothing: the callback and flags passed with it are ignored.
    if (*inst != 0) return instance(*inst) ? DMLERR_NO_ERROR : DMLERR_INVALIDPARAMETER;
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = window_proc;
        wc.lpszClassName = WINDOW_CLASS;
        registered = RegisterClass(&wc) != 0;
        if (!registered) return DMLERR_SYS_ERROR;
    }
    // Starts at 1, because 0 in *inst means that no instance exists yet.
    static DWORD next = 1;
    auto in = std::make_unique<INSTANCE>();
    in->id = next++;
    in->callback = callback;
    in->flags = flags;
    // Never shown; it exists only to receive WM_DDE_WORK.
    in->window =
        CreateWindowEx(0, WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!in->window) return DMLERR_SYS_ERROR;
    *inst = in->id;
    instances()[in->id] = std::move(in);
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD id) {
    INSTANCE* inst = instance(id);
    if (!inst) return FALSE;
    // Comes first so that no new client can connect while the conversations are being closed.
    DdeNameService(id, nullptr, nullptr, DNS_UNREGISTER);
    while (!inst->convs.empty()) {
        inst->convs.back()->connected = false; // the server itself is going: it is not told
        close_conv(inst, inst->convs.back().get());
    }
    // Walks a copy, because DdeDisconnect removes each conversation from inst->clients.
    for (CLIENTCONV* c : std::set<CLIENTCONV*>(inst->clients))
        DdeDisconnect(reinterpret_cast<HCONV>(c));
    if (inst->window) DestroyWindow(inst->window);
    // Last, since the calls above still look the instance up by its id.
    instances().erase(id);
    return TRUE;
}

UINT DdeGetLastError(DWORD id) {
    INSTANCE* inst = instance(id);
    if (!inst) return DMLERR_DLL_NOT_INITIALIZED;
    UINT e = inst->error;
    // Reading clears the error: a second call in a row gives DMLERR_NO_ERROR.
    inst->error = DMLERR_NO_ERROR;
    return e;
}

// ---- Strings ----
HSZ DdeCreateStringHandle(DWORD id, LPCSTR text, int) {
    INSTANCE* inst = instance(id);
    if (!inst || !text || std::strlen(text) > MAX_NAME) {
        if (inst) inst->error = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    return intern(text);
}

BOOL DdeFreeStringHandle(DWORD, HSZ hsz) {
    if (!hsz_of(hsz)) return FALSE;
    // Gives up one reference only; the handle stays valid while others remain.
    release(hsz);
    return TRUE;
}

BOOL DdeKeepStringHandle(DWORD, HSZ hsz) {
    HSZOBJ* o = hsz_of(hsz);
    if (!o) return FALSE;
    ++o->refs;
    return TRUE;
}

DWORD DdeQueryString(DWORD, HSZ hsz, LPSTR out, DWORD size, int) {
    HSZOBJ* o = hsz_of(hsz);
    if (!o) return 0;
    // A null buffer asks for the length, without the terminator. With "System" and a size of 4 the
    // buffer gets "Sys" and the answer is 3.
    if (!out) return DWORD(o->text.size());
    if (size == 0) return 0;
    size_t n = std::min<size_t>(o->text.size(), size - 1);
    std::memcpy(out, o->text.data(), n);
    out[n] = 0;
    return DWORD(n);
}

int DdeCmpStringHandles(HSZ a, HSZ b) {
    HSZOBJ* x = hsz_of(a);
    HSZOBJ* y = hsz_of(b);
    // Names equal but for case share one object, so this settles equality and the comparison below
    // only gives the order. A handle that is not live sorts before a live one, and two such count
    // as equal.
    if (x == y) return 0;
    if (!x || !y) return x ? 1 : -1;
    int c = lower(x->text).compare(lower(y->text));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// ---- Server ----
HDDEDATA DdeNameService(DWORD id, HSZ service, HSZ, UINT command) {
    INSTANCE* inst = instance(id);
    if (!inst) return nullptr;
    if (command & DNS_UNREGISTER) {
        if (!inst->server) return nullptr;
        // Read before close, after which the server no longer knows its path.
        QString path = inst->server->fullServerName();
        inst->server->close();
        delete inst->server;
        inst->server = nullptr;
        QLocalServer::removeServer(path);
        if (inst->service) release(inst->service);
        inst->service = nullptr;
        // Just a value that is not null, to say it worked; it is no data handle.
        return reinterpret_cast<HDDEDATA>(uintptr_t(1));
    }
    HSZOBJ* s = hsz_of(service);
    // An instance serves one name at a time: a second registration fails until the first is
    // undone.
    if (!(command & DNS_REGISTER) || !s || inst->server || (inst->flags & APPCMD_CLIENTONLY)) {
        inst->error = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    QString path = socket_path(s->text);
    if (path.isEmpty()) {
        inst->error = DMLERR_SYS_ERROR;
        return nullptr;
    }
    {
        // Another running program of this user serves the name already.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) {
            probe.abort();
            inst->error = DMLERR_DLL_USAGE;
            return nullptr;
        }
    }
    // Must follow the probe: removing the path of a server that is still running would cut it off
    // from new clients.
    QLocalServer::removeServer(path); // a socket left by a program that ended
    auto* server = new QLocalServer();
    // Takes effect in listen, so it has to be set before. It restricts the socket to this user,
    // besides the check in accept.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        delete server;
        inst->error = DMLERR_SYS_ERROR;
        return nullptr;
    }
    inst->server = server;
    inst->service = intern(s->text);
    // Captures the id and looks the instance up again on each connection.
    QObject::connect(server, &QLocalServer::newConnection, server, [id] {
        if (INSTANCE* in = instance(id); in && in->server) accept(in);
    });
    return reinterpret_cast<HDDEDATA>(uintptr_t(1));
}

// ---- Data ----
HDDEDATA DdeCreateDataHandle(DWORD id, const BYTE* data, DWORD size, DWORD offset, HSZ item, UINT fmt, UINT) {
    if (!instance(id) || size > DWORD(MAX_FRAME)) return nullptr;
    QByteArray bytes(qsizetype(offset + size), '\0');
    if (data) std::memcpy(bytes.data() + offset, data, size);
    HSZOBJ* i = hsz_of(item);
    return make_data(bytes, fmt, i ? i->text : "");
}

DWORD DdeGetData(HDDEDATA h, BYTE* out, DWORD size, DWORD offset) {
    DATAOBJ* d = data_of(h);
    // An offset equal to the size is allowed and gives 0. With 10 bytes, offset 4 and room for
    // 100, 6 bytes are copied and 6 is returned.
    if (!d || offset > d->bytes.size()) return 0;
    DWORD avail = DWORD(d->bytes.size() - offset);
    if (!out) return avail;
    DWORD n = std::min(avail, size);
    std::memcpy(out, d->bytes.data() + offset, n);
    return n;
}

BYTE* DdeAccessData(HDDEDATA h, DWORD* size) {
    DATAOBJ* d = data_of(h);
    if (!d) return nullptr;
    if (size) *size = DWORD(d->bytes.size());
    // Points into the object itself, so it is good only until the handle is freed.
    return d->bytes.data();
}

BOOL DdeUnaccessData(HDDEDATA h) {
    // Access takes no lock, so there is nothing to undo and only the handle is checked.
    return data_of(h) ? TRUE : FALSE;
}

BOOL DdeFreeDataHandle(HDDEDATA h) {
    if (!data_of(h)) return FALSE;
    free_data(h);
    return TRUE;
}

// ---- Client ----
HCONV DdeConnect(DWORD id, HSZ service, HSZ topic, const void*) {
    INSTANCE* inst = instance(id);
    if (!inst) return nullptr;
    HSZOBJ* s = hsz_of(service);
    HSZOBJ* t = hsz_of(topic);
    QString path = s ? socket_path(s->text) : QString();
    if (!t || path.isEmpty()) {
        inst->error = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    auto c = std::make_unique<CLIENTCONV>();
    c->inst = inst;
    c->sock = new QLocalSocket();
    c->sock->connectToServer(path);
    if (!c->sock->waitForConnected(2000)) {
        delete c->sock;
        inst->error = DMLERR_NO_CONV_ESTABLISHED;
        return nullptr;
    }
    QByteArray body;
    put_text(body, t->text);
    send_frame(c->sock, F_CONNECT, body);
    FRAME f;
    // A time-out, a closed socket, a wrong kind and a refusal all end as the same error. Messages
    // are dispatched during the wait, which lets a server in this program accept.
    if (!await(c.get(), f, 5000) || f.kind != F_CONNECTED || f.body.size() < 1 || f.body[0] != 1) {
        c->sock->abort();
        delete c->sock;
        inst->error = DMLERR_NO_CONV_ESTABLISHED;
        return nullptr;
    }
    CLIENTCONV* raw = c.release();
    // Entered in both sets only once accepted, so a failed attempt leaves nothing to take out.
    inst->clients.insert(raw);
    client_convs().insert(raw);
    return reinterpret_cast<HCONV>(raw);
}

BOOL DdeDisconnect(HCONV conv) {
    auto* c = reinterpret_cast<CLIENTCONV*>(conv);
    // The handle is compared with the live set before c is read, so disconnecting twice gives
    // FALSE.
    if (!client_convs().count(c)) return FALSE;
    client_convs().erase(c);
    if (instance(c->inst->id)) c->inst->clients.erase(c);
    c->sock->disconnectFromServer();
    c->sock->abort();
    delete c->sock;
    delete c;
    return TRUE;
}

HDDEDATA DdeClientTransaction(const BYTE* data, DWORD size, HCONV conv, HSZ item, UINT fmt, UINT type,
                              DWORD timeoutMs, DWORD* result) {
    if (result) *result = 0;
    auto* c = reinterpret_cast<CLIENTCONV*>(conv);
    if (!client_convs().count(c)) return nullptr;
    INSTANCE* inst = c->inst;
    // Asynchronous transactions are refused. The 1024 bytes leave room for the other fields: a
    // poke needs at most 1 for the kind, 257 for the item and 4 for the format, 262 in all.
    if (timeoutMs == TIMEOUT_ASYNC || size > DWORD(MAX_FRAME - 1024)) {
        inst->error = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    HSZOBJ* i = hsz_of(item);
    QByteArray body;
    uint8_t kind;
    // Each type has its own time-out code, reported only if the socket is still connected when
    // await gives up.
    UINT timeoutError;
    switch (type) {
    case XTYP_EXECUTE:
        kind = F_EXECUTE;
        timeoutError = DMLERR_EXECACKTIMEOUT;
        if (data) body.append(reinterpret_cast<const char*>(data), qsizetype(size));
        break;
    case XTYP_POKE:
        if (!i) return inst->error = DMLERR_INVALIDPARAMETER, nullptr;
        kind = F_POKE;
        timeoutError = DMLERR_POKEACKTIMEOUT;
        put_text(body, i->text);
        put_u32(body, fmt);
        if (data) body.append(reinterpret_cast<const char*>(data), qsizetype(size));
        break;
    case XTYP_REQUEST:
        if (!i) return inst->error = DMLERR_INVALIDPARAMETER, nullptr;
        kind = F_REQUEST;
        timeoutError = DMLERR_DATAACKTIMEOUT;
        put_text(body, i->text);
        put_u32(body, fmt);
        break;
    default:
        inst->error = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    send_frame(c->sock, kind, body);
    FRAME f;
    // A time-out of 0 becomes 1 ms.
    if (!await(c, f, timeoutMs ? timeoutMs : 1)) {
        inst->error = c->sock->state() == QLocalSocket::ConnectedState ? timeoutError : DMLERR_SERVER_DIED;
        return nullptr;
    }
    READER r{f.body};
    if (type == XTYP_REQUEST) {
        bool has = r.u8() == 1;
        UINT got = r.u32();
        // The fields may be read before the kind is tested, because a body too short only clears
        // ok.
        if (f.kind != F_DATA || !r.ok || !has) {
            inst->error = DMLERR_NOTPROCESSED;
            return nullptr;
        }
        if (result) *result = uint32_t(uintptr_t(DDE_FACK));
        // The caller owns this handle and frees it with DdeFreeDataHandle.
        return make_data(r.rest(), got, i->text);
    }
    DWORD flags = r.u32();
    // Stored before the check, so the caller sees the server's flags even when the transaction
    // counts as not processed.
    if (result) *result = flags;
    if (f.kind != F_ACK || !r.ok || !(flags & uint32_t(uintptr_t(DDE_FACK)))) {
        inst->error = DMLERR_NOTPROCESSED;
        return nullptr;
    }
    return reinterpret_cast<HDDEDATA>(uintptr_t(1));
}

namespace platform_test {
// A negative uid goes back to accepting this user only.
void dde_accept_only_uid(long uid) {
    accepted_uid = uid;
}
} // namespace platform_test
