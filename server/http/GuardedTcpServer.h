#pragma once
// The listening socket of the HTTP server. Qt's HTTP server (6.4) reads any
// request body into memory however large, and keeps idle connections for
// ever; here a connection is cut when its client sends more than a request
// of ours can hold without getting an answer, or stays silent too long.
#include <QTcpServer>

class TGuardedTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

    // Far above the longest request target plus headers a browser sends.
    static constexpr qint64 MaxUnansweredBytes = 64 * 1024;
    static constexpr int IdleMilliseconds = 30000;

protected:
    void incomingConnection(qintptr ADescriptor) override;
};
