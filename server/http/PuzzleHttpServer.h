#pragma once
// The HTTP side of zendrik-server, on Boost.Beast: one event thread reads and
// writes every connection, routes hand their work to other threads, and the
// limits below keep a slow or hostile client from holding more than its share.
//
// Qt's HTTP server (6.4) could not be kept: its request does not say the
// HTTP version and its reply always says HTTP/1.1, so an HTTP/1.0 client
// waited for a close that never came; a malformed or over-large request was
// cut without a status line; and it has no deadline for the headers.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <vector>

#include "HttpReply.h"

namespace boost::asio {
class io_context;
}

class TLogLines;
enum class TLogFormat;

struct THttpLimits {
    // From the first byte of a request to the end of its headers.
    int HeaderMilliseconds = 10000;
    // A connection silent this long between requests is closed.
    int IdleMilliseconds = 30000;
    // Request line and headers together (431 beyond), and a body (413 beyond):
    // far above anything a browser sends for our routes.
    int HeaderBytes = 64 * 1024;
    int BodyBytes = 64 * 1024;
    // Open connections at once; one more gets 503 and is closed.
    int MaxConnections = 512;
    // Longest request target (path and query) answered; the download request
    // is about 30 bytes, the print request about 1,100.
    int TargetBytes = 4096;
};

struct THttpRequest {
    QByteArray Method;
    QByteArray Target; // as sent, escapes and all
    QString Path;      // decoded
    QUrlQuery Query;
    QString Remote;    // the client: the peer, or what a trusted proxy says it is
    QHostAddress Peer; // the other end of the connection itself
};

// What observers of the server learn of each reply.
struct THttpOutcome {
    QString Route; // the route's path, or "" for none
    int Status = 0;
    double Seconds = 0;
};

class TPuzzleHttpServer {
public:
    // Hands the reply back; callable once, from any thread.
    using TRespond = std::function<void(THttpReply)>;
    using THandler = std::function<void(const THttpRequest& ARequest, TRespond ARespond)>;

    TPuzzleHttpServer(boost::asio::io_context& AContext, const THttpLimits& ALimits, TLogLines* ALog,
                      TLogFormat AFormat);
    ~TPuzzleHttpServer();
    TPuzzleHttpServer(const TPuzzleHttpServer&) = delete;
    TPuzzleHttpServer& operator=(const TPuzzleHttpServer&) = delete;

    // GET on APath goes to AHandler. HEAD is the same GET without its body,
    // except on a route whose GET takes a puzzle (ASafe false), where it gets
    // 405 rather than use one up.
    void AddRoute(const QString& APath, THandler AHandler, bool ASafe = false);
    // X-Forwarded-For is believed only from these peers.
    void SetTrustedProxies(std::vector<QHostAddress> AProxies);
    void SetObserver(std::function<void(const THttpOutcome&)> AObserver);

    // Starts listening; the system's reason when it cannot.
    QString Listen(const QHostAddress& AAddress, quint16 APort);
    quint16 Port() const;

    class TImpl;

private:
    std::shared_ptr<TImpl> FImpl;
};
