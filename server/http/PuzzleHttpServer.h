#pragma once
// The HTTP side of zendrik-server: exact paths to handlers, GET only, a cap
// on the request line, and one log line per request.
#include <QAbstractHttpServer>
#include <QHash>
#include <QString>
#include <QUrlQuery>
#include <functional>

#include "HttpReply.h"

class TLogLines;

class TPuzzleHttpServer : public QAbstractHttpServer {
public:
    // A handler gets the decoded query of a GET request on its path. It runs
    // on the server's thread, so it must be quick: slow work belongs on a
    // thread of its own.
    using THandler = std::function<THttpReply(const QUrlQuery& AQuery)>;

    // ALog receives one line per request (an empty pointer logs nothing).
    explicit TPuzzleHttpServer(TLogLines* ALog, QObject* AParent = nullptr);

    void AddRoute(const QString& APath, THandler AHandler);

    // Longest request target (path and query) answered; the download request
    // is about 30 bytes, the print request about 1,100.
    static constexpr qsizetype MaxTargetLength = 4096;

protected:
    bool handleRequest(const QHttpServerRequest& ARequest, QTcpSocket* ASocket) override;
    void missingHandler(const QHttpServerRequest& ARequest, QTcpSocket* ASocket) override;

private:
    THttpReply Answer(const QHttpServerRequest& ARequest) const;
    void Log(const QHttpServerRequest& ARequest, const THttpReply& AReply, qint64 ANanoseconds);

    QHash<QString, THandler> FRoutes;
    TLogLines* FLog;
};
