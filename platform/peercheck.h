#pragma once
// Inside the local channels between programs of one user: the private folder their sockets live in
// and the check of a peer's user id. Included only by platform/ sources.
#include <QByteArray>
#include <QString>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winimpl {

// A folder is used only when it is a real folder of this user that nobody else may enter.
inline bool private_folder(const QByteArray& path) {
    struct stat st;
    if (lstat(path.constData(), &st) != 0) {
        if (mkdir(path.constData(), 0700) != 0) return false;
        if (lstat(path.constData(), &st) != 0) return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// The user's private folder of the program's sockets, "<runtime folder>/<name>", empty when no
// safe one can be had.
inline QString private_socket_folder(const char* name) {
    QByteArray base = qgetenv("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !private_folder(base)) base = "/tmp/quor-" + QByteArray::number(getuid());
    if (!private_folder(base)) return QString();
    QByteArray dir = base + "/" + name;
    if (!private_folder(dir)) return QString();
    return QString::fromLocal8Bit(dir);
}

// The user id of the process at the other end of a local socket; false when it cannot be told.
inline bool peer_uid(qintptr fd, uid_t& uid) {
    struct ucred cred;
    socklen_t len = sizeof cred;
    if (getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    uid = cred.uid;
    return true;
}

} // namespace winimpl
