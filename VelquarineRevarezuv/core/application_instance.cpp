#include "core/application_instance.hpp"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace vq {

namespace {

// The one request and its answer; anything else closes the connection.
constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaisedAnswer[] = "raised\n";
constexpr qint64 kLongestInstanceMessage = 64;
// A peer that says nothing is dropped after this long.
constexpr int kInstancePeerTimeoutMilliseconds = 5000;

QString instancePath(const std::filesystem::path& folder, const char* name) {
    return QString::fromStdString((folder / name).string());
}

int instanceRemainingMilliseconds(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

}  // namespace

ApplicationInstance::ApplicationInstance(std::filesystem::path folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

ApplicationInstance::~ApplicationInstance() {
    // The socket goes before the lock: once the lock is free, a new first start makes a socket
    // of its own at the same path, which closing this server must not remove.
    delete server_;
    lock_.reset();
}

ApplicationInstance::Claim ApplicationInstance::claim(std::chrono::milliseconds answerWithin) {
    lock_ = std::make_unique<QLockFile>(instancePath(folder_, kApplicationLockFileName));
    // A holder that runs is never stale, however long it has run; a dead one is, by its process.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        listen();
        return Claim::first;
    }
    const bool heldElsewhere = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    if (!heldElsewhere) return Claim::first;
    return askRunning(answerWithin) ? Claim::raisedRunning : Claim::running;
}

void ApplicationInstance::listen() {
    const QString path = instancePath(folder_, kApplicationSocketName);
    // The lock is ours, so a socket file there was left by an instance that died.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Without the socket (a path too long for one, say) later starts say that Velquarine runs.
    if (!server_->listen(path)) return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QTimer::singleShot(kInstancePeerTimeoutMilliseconds, peer, [peer] { peer->abort(); });
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine()) {
                    if (peer->bytesAvailable() > kLongestInstanceMessage) peer->abort();
                    return;
                }
                if (peer->readLine(kLongestInstanceMessage + 1) == kRaiseRequest) {
                    Q_EMIT raiseRequested();
                    peer->write(kRaisedAnswer);
                }
                peer->disconnectFromServer();   // after the answer is written
            });
        }
    });
}

bool ApplicationInstance::askRunning(std::chrono::milliseconds answerWithin) {
    const QString path = instancePath(folder_, kApplicationSocketName);
    const QDeadlineTimer deadline(answerWithin);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(instanceRemainingMilliseconds(deadline))) {
            socket.write(kRaiseRequest);
            socket.waitForBytesWritten(instanceRemainingMilliseconds(deadline));
            while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
                   socket.waitForReadyRead(instanceRemainingMilliseconds(deadline))) {
            }
            return socket.canReadLine() && socket.readLine(kLongestInstanceMessage + 1) == kRaisedAnswer;
        }
        QThread::msleep(50);   // the running one may not listen yet: it may be starting too
    }
    return false;
}

}  // namespace vq
