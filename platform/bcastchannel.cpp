/*
 * Carries registered window messages between running copies of the program through local sockets
 * in a shared folder. Each copy listens on a socket of its own, and send writes one packet to
 * every other socket it can reach there. A packet is the four MAGIC bytes, a length byte, the
 * message name and eight bytes of wParam, low byte first. On the receiving side accept checks the
 * peer's user, read reassembles packets and deliver posts the message to the top-level windows.
 */
#include "platform/bcastchannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/msgbox.h"
#include "platform/peercheck.h"
#include "platform/winobj.h"

namespace {

constexpr char MAGIC[4] = {'Q', 'B', 'C', '1'};
constexpr int MAX_BUFFER = 4096;

bool peer_is_same_user(qintptr fd) {
    uid_t uid;
    // A failed lookup counts as another user, and uid is then not read.
    return winimpl::peer_uid(fd, uid) && uid == getuid();
}

} // namespace

QString BCASTCHANNEL::user_folder() {
    return winimpl::private_socket_folder("quor-bcast");
}

BCASTCHANNEL::BCASTCHANNEL(const QString& folder, const QString& id) : folder_(folder), id_(id) {
    if (folder.isEmpty()) return;
    QString path = folder + "/" + id;
    // A socket file left under the same name would make listen fail.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // If listening fails, deliver stays unset, but send still works because it needs only the
    // folder and id.
    if (!server_->listen(path)) {
        delete server_;
        server_ = nullptr;
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &BCASTCHANNEL::accept);
    deliver = [](const QString& name, uint64_t wp) {
        std::string n = winimpl::to_ansi(name);
        // The message travels by name and is looked up here without being added; an unknown name
        // gives 0, which the range test rejects.
        ATOM a = GlobalFindAtom(n.c_str());
        if (a < 0xC000) return; // only messages this copy registered itself
        for (HWND h : winimpl::top_level_windows())
            PostMessage(h, a, WPARAM(wp), 0);
    };
}

BCASTCHANNEL::~BCASTCHANNEL() {
    if (server_) {
        // The path is taken first because close clears it.
        QString path = server_->fullServerName();
        server_->close();
        QFile::remove(path);
    }
}

bool BCASTCHANNEL::listening() const {
    return server_ && server_->isListening();
}

void BCASTCHANNEL::accept() {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        if (!peer_is_same_user(s->socketDescriptor())) {
            s->abort();
            // The disconnected handler is not connected yet, so a refused socket has to be
            // released here.
            s->deleteLater();
            continue;
        }
        connect(s, &QLocalSocket::readyRead, this, [this, s] { read(s); });
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    }
}

void BCASTCHANNEL::read(QLocalSocket* s) {
    // One read may bring part of a packet or several, so the unfinished tail is kept on the socket
    // between calls.
    QByteArray buf = s->property("buf").toByteArray() + s->readAll();
    for (;;) {
        if (buf.size() < 5) break;
        if (std::memcmp(buf.constData(), MAGIC, 4) != 0) {
            s->abort();
            return;
        }
        int n = static_cast<unsigned char>(buf[4]);
        if (n == 0) {
            s->abort();
            return;
        }
        // A three-letter name makes a packet of 5 + 3 + 8 = 16 bytes; with fewer, the loop waits
        // for more.
        if (buf.size() < 5 + n + 8) break;
        QString name = winimpl::from_ansi(buf.constData() + 5, n);
        uint64_t wp = 0;
        for (int i = 0; i < 8; ++i)
            wp |= uint64_t(static_cast<unsigned char>(buf[5 + n + i])) << (8 * i);
        buf.remove(0, 5 + n + 8);
        if (deliver) deliver(name, wp);
    }
    if (buf.size() > MAX_BUFFER) {
        s->abort();
        return;
    }
    s->setProperty("buf", buf);
}

int BCASTCHANNEL::send(const QString& name, uint64_t wParam) {
    std::string n = winimpl::to_ansi(name);
    // The converted name's length must fit the single length byte, and read drops a connection
    // that sends 0.
    if (folder_.isEmpty() || n.empty() || n.size() > 255) return 0;
    QByteArray packet(MAGIC, 4);
    packet.append(char(n.size()));
    packet.append(n.data(), qsizetype(n.size()));
    for (int i = 0; i < 8; ++i)
        packet.append(char((wParam >> (8 * i)) & 0xFF));
    int delivered = 0;
    // QDir lists sockets only when System is included.
    for (const QString& entry : QDir(folder_).entryList(QDir::System | QDir::Files | QDir::Hidden)) {
        if (entry == id_) continue;
        QString path = folder_ + "/" + entry;
        QLocalSocket sock;
        sock.connectToServer(path);
        if (!sock.waitForConnected(200)) {
            // A copy that ended without tidying up leaves its socket behind.
            bool ok = false;
            // For "b-1234.sock" this yields 1234. Signal 0 only tests whether the process exists,
            // and the file is removed only on ESRCH, so a copy that is merely slow keeps its
            // socket.
            int pid = entry.section('-', 1, 1).section('.', 0, 0).toInt(&ok);
            if (ok && pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) QFile::remove(path);
            continue;
        }
        sock.write(packet);
        // Counts packets written out, not messages the other copy has acted on.
        if (sock.waitForBytesWritten(200)) ++delivered;
        sock.disconnectFromServer();
    }
    return delivered;
}

namespace {
BCASTCHANNEL*& program_channel() {
    static BCASTCHANNEL* c = nullptr;
    return c;
}
} // namespace

void bcast_start() {
    // A headless run (tests among them) keeps to itself: it neither hears nor disturbs the user's
    // running copies.
    if (program_channel() || !QCoreApplication::instance() || platform_is_headless()) return;
    // The name's form matters: send reads the process id back out of it.
    program_channel() = new BCASTCHANNEL(BCASTCHANNEL::user_folder(),
                                         QStringLiteral("b-%1.sock").arg(QCoreApplication::applicationPid()));
    // The application owns the channel, so destroying it also removes the socket file.
    program_channel()->setParent(QCoreApplication::instance());
}

void bcast_send(UINT msg, WPARAM wp) {
    // The call returns before the queued send runs; without an application object the message is
    // dropped.
    if (!winimpl::is_ui_thread()) { // a worker's broadcast goes out from the user-interface thread
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [msg, wp] { bcast_send(msg, wp); }, Qt::QueuedConnection);
        return;
    }
    if (!program_channel()) bcast_start();
    if (!program_channel()) return;
    char name[256];
    // A number with no registered name cannot be sent, since the other copies are given only the
    // name.
    if (!GlobalGetAtomName(ATOM(msg), name, sizeof name)) return;
    program_channel()->send(winimpl::from_ansi(name), wp);
}
