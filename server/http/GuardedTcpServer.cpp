#include "GuardedTcpServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

void TGuardedTcpServer::incomingConnection(qintptr ADescriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(ADescriptor)) {
        delete socket;
        return;
    }
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
    idle->start(IdleMilliseconds);
    // Connected before the HTTP server takes the socket, so these run before
    // it reads: what arrives is counted while it is still waiting.
    auto unanswered = std::make_shared<qint64>(0);
    connect(socket, &QTcpSocket::readyRead, socket, [socket, idle, unanswered] {
        idle->start(IdleMilliseconds);
        *unanswered += socket->bytesAvailable();
        if (*unanswered > MaxUnansweredBytes) socket->abort();
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, [idle, unanswered] {
        idle->start(IdleMilliseconds);
        *unanswered = 0;
    });
    addPendingConnection(socket);
}
