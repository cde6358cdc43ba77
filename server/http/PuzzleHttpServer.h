#pragma once
// The HTTP side of zendrik-server: exact paths to handlers, GET only, a cap
// on the request line, and one log line per request.
#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QFuture>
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
    // A handler whose reply comes later, typically from a worker thread; the
    // server goes on answering other requests meanwhile and sends the reply
    // from its own thread once the future has it.
    using TDeferredHandler = std::function<QFuture<THttpReply>(const QUrlQuery& AQuery)>;

    // ALog receives one line per request (an empty pointer logs nothing).
    explicit TPuzzleHttpServer(TLogLines* ALog, QObject* AParent = nullptr);

    void AddRoute(const QString& APath, THandler AHandler);
    void AddDeferredRoute(const QString& APath, TDeferredHandler AHandler);

    // Longest request target (path and query) answered; the download request
    // is about 30 bytes, the print request about 1,100.
    static constexpr qsizetype MaxTargetLength = 4096;

protected:
    bool handleRequest(const QHttpServerRequest& ARequest, QTcpSocket* ASocket) override;
    void missingHandler(const QHttpServerRequest& ARequest, QTcpSocket* ASocket) override;

private:
    // What the log line says of a request, taken before its reply is ready.
    struct TRequestLine {
        QString Remote, Method, Target;
    };
    static TRequestLine RequestLine(const QHttpServerRequest& ARequest);

    QFuture<THttpReply> Answer(const QHttpServerRequest& ARequest) const;
    static void Send(QHttpServerResponder& AResponder, const THttpReply& AReply);
    void Log(const TRequestLine& ALine, const THttpReply& AReply, const QElapsedTimer& ATimer);

    QHash<QString, TDeferredHandler> FRoutes;
    TLogLines* FLog;
};
