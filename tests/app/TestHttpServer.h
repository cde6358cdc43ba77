#pragma once
// A one-shot HTTP server on 127.0.0.1 for the download tests. It runs on the
// test's own thread: the download's wait loop serves its connections.
#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

struct TRecordedRequest {
    QByteArray Method;
    QByteArray Target;                    // path and query as sent
    QMap<QByteArray, QByteArray> Headers; // names in lower case
};

class TTestHttpServer {
public:
    TTestHttpServer() { FServer.listen(QHostAddress::LocalHost, 0); }

    bool IsListening() const { return FServer.isListening(); }
    QString BaseUrl() const { return QString("http://127.0.0.1:%1/").arg(FServer.serverPort()); }

    // Every request gets this status and body; AHeaders are extra header
    // lines, each ending in "\r\n".
    void Answer(int AStatus, const QByteArray& AReason, const QByteArray& ABody,
                const QByteArray& AHeaders = {}) {
        FStall = false;
        FStatus = AStatus;
        FReason = AReason;
        FBody = ABody;
        FHeaders = AHeaders;
    }
    // Requests are read and recorded but never answered.
    void Stall() { FStall = true; }

    const std::vector<TRecordedRequest>& Requests() const { return FRequests; }

    // A port on which nothing listens: this one, freed.
    static quint16 FreedPort() {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        const quint16 port = server.serverPort();
        server.close();
        return port;
    }

private:
    void Accept() {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                *received += socket->readAll();
                const qsizetype end = received->indexOf("\r\n\r\n");
                if (end < 0) return;
                FRequests.push_back(Parse(received->left(end)));
                received->clear();
                if (FStall) return;
                socket->write(
                    "HTTP/1.1 " + QByteArray::number(FStatus) + ' ' + FReason +
                    "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(FBody.size()) +
                    "\r\nConnection: close\r\n" + FHeaders + "\r\n" + FBody);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    static TRecordedRequest Parse(const QByteArray& AHead) {
        TRecordedRequest request;
        const QList<QByteArray> lines = AHead.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.Method = first.value(0);
        request.Target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.Headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        return request;
    }

    QTcpServer FServer;
    QMetaObject::Connection FAccepting =
        QObject::connect(&FServer, &QTcpServer::newConnection, &FServer, [this] { Accept(); });
    std::vector<TRecordedRequest> FRequests;
    bool FStall = false;
    int FStatus = 200;
    QByteArray FReason = "OK";
    QByteArray FBody;
    QByteArray FHeaders;
};
