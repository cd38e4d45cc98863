#pragma once
// The per-user local channel over which a broadcast registered message reaches the other running
// copies of the program of the same user. Only the name of a registered message and its wParam
// travel; a receiving copy posts it (lParam 0) to its own top-level windows when it has registered
// that name itself. Sockets live in a folder only the user can enter and every peer's user id is
// checked.
#include <QObject>
#include <QString>
#include <functional>

#include "platform/wintypes.h"

class QLocalServer;
class QLocalSocket;

class BCASTCHANNEL : public QObject {
    Q_OBJECT
public:
    // folder: where the copies' sockets are; id: this copy's socket name in it.
    BCASTCHANNEL(const QString& folder, const QString& id);
    ~BCASTCHANNEL() override;
    bool listening() const;
    // Sends to every other socket in the folder; answers how many copies took it.
    int send(const QString& name, uint64_t wParam);
    // What arrives (name, wParam); by default it is posted to this copy's top-level windows.
    std::function<void(const QString&, uint64_t)> deliver;
    // The per-user folder of the program's copies (created owner-only), empty when it is unsafe.
    static QString user_folder();

private:
    void accept();
    void read(QLocalSocket* s);
    QString folder_, id_;
    QLocalServer* server_ = nullptr;
};

// The program's channel, started with its first top-level window (not when headless).
void bcast_start();
void bcast_send(UINT msg, WPARAM wp);
