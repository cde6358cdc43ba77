/*
 * Serves HTTP on Qt's abstract server. handleRequest asks Answer for a future reply, writes it
 * with Send and logs one line. Routes in FRoutes are keyed by decoded path, and synchronous
 * handlers are wrapped so every route yields a QFuture. Answer refuses overlong targets, unknown
 * paths and non-GET methods before a route runs, and it turns any exception thrown or carried by
 * the future into a 500 whose details go only to the log.
 */
#include "PuzzleHttpServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QUnhandledException>
#include <exception>
#include <memory>

#include "server/log/LogLines.h"

TPuzzleHttpServer::TPuzzleHttpServer(TLogLines* ALog, QObject* AParent)
    : QAbstractHttpServer(AParent), FLog(ALog) {}

namespace {

// Lets refusals and synchronous routes share the deferred routes' return type.
QFuture<THttpReply> Ready(THttpReply AReply) {
    return QtFuture::makeReadyFuture(std::move(AReply));
}

// QtConcurrent hands on an exception that is no QException wrapped in a
// QUnhandledException, whose own text says nothing; the message is inside.
QByteArray WrappedMessage(const QUnhandledException& AWrapped) {
    // Rethrowing the stored pointer is the only way to reach the original object. A std::exception
    // gives its what() text; a null pointer or any other type falls through to the generic
    // message.
    try {
        if (AWrapped.exception()) std::rethrow_exception(AWrapped.exception());
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
    }
    return "unknown error";
}

} // namespace

// The handler runs on the calling thread inside Answer, and its reply is wrapped as an already
// finished future.
void TPuzzleHttpServer::AddRoute(const QString& APath, THandler AHandler) {
    FRoutes.insert(
        APath, [handler = std::move(AHandler)](const QUrlQuery& AQuery) { return Ready(handler(AQuery)); });
}

// The future is stored as it is; Answer attaches the failure handling when the route is called.
void TPuzzleHttpServer::AddDeferredRoute(const QString& APath, TDeferredHandler AHandler) {
    FRoutes.insert(APath, std::move(AHandler));
}

QFuture<THttpReply> TPuzzleHttpServer::Answer(const QHttpServerRequest& ARequest) const {
    using TStatus = THttpReply::TStatus;
    const QUrl url = ARequest.url();
    // Path and query only, re-encoded, without scheme and host.
    const QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    // Checked before routing, so an overlong target gets 400 even on a path that has no route.
    if (target.size() > MaxTargetLength)
        return Ready(THttpReply::Refusal(TStatus::BadRequest, "request too long: at most " +
                                                                  QByteArray::number(MaxTargetLength) +
                                                                  " bytes"));
    // Only the decoded path picks the route; the query never does.
    const auto route = FRoutes.constFind(url.path());
    if (route == FRoutes.constEnd()) return Ready(THttpReply::Refusal(TStatus::NotFound, "no such page"));
    // Checked after the route matched, so an unknown path answers 404 whatever the method.
    if (ARequest.method() != QHttpServerRequest::Method::Get) {
        THttpReply reply = THttpReply::Refusal(TStatus::MethodNotAllowed, "only GET is answered here");
        reply.Headers.emplace_back("Allow", "GET");
        return Ready(std::move(reply));
    }
    // A failing bank or worker must not take the server down. The client
    // learns that it was not its fault; the details, which may name the
    // database's host, stay in the log (which takes lines from any thread).
    const auto failed = [this](const QByteArray& AMessage) {
        // FLog may be null; the 500 is returned either way.
        if (FLog) FLog->Write("error: " + QString::fromUtf8(AMessage));
        return THttpReply::Refusal(TStatus::InternalServerError, "server error");
    };
    try {
        // The first onFailed unwraps QUnhandledException, and the second takes any other
        // std::exception the future carries. The surrounding try covers a route that throws before
        // it returns a future, such as a synchronous handler.
        return (*route)(QUrlQuery(url))
            .onFailed([failed](const QUnhandledException& AError) { return failed(WrappedMessage(AError)); })
            .onFailed([failed](const std::exception& AError) { return failed(AError.what()); });
    } catch (const std::exception& error) {
        return Ready(failed(error.what()));
    }
}

// Writes the status, then Content-Type and a Content-Length counted from the body, then the
// route's own headers in order, then the body.
void TPuzzleHttpServer::Send(QHttpServerResponder& AResponder, const THttpReply& AReply) {
    AResponder.writeStatusLine(AReply.Status);
    AResponder.writeHeader("Content-Type", AReply.ContentType);
    AResponder.writeHeader("Content-Length", QByteArray::number(AReply.Body.size()));
    for (const auto& [name, value] : AReply.Headers)
        AResponder.writeHeader(name, value);
    AResponder.writeBody(AReply.Body);
}

bool TPuzzleHttpServer::handleRequest(const QHttpServerRequest& ARequest, QTcpSocket* ASocket) {
    // Started before Answer, so the logged time includes routing and any synchronous handler.
    QElapsedTimer timer;
    timer.start();
    // Copied now, so the continuation carries plain values rather than a reference to ARequest.
    const TRequestLine line = RequestLine(ARequest);
    QFuture<THttpReply> reply = Answer(ARequest);
    // Shared, since a continuation must be copyable; it lives until the
    // reply is sent.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(ARequest, ASocket));
    // Refusals and synchronous routes arrive already finished and are answered here without a
    // continuation.
    if (reply.isFinished()) {
        Send(*responder, reply.result());
        Log(line, reply.result(), timer);
        // True tells the base class that the request was handled.
        return true;
    }
    // With this as context, the continuation runs in the server object's thread.
    reply.then(this,
               [this, responder, socket = QPointer<QTcpSocket>(ASocket), line, timer](THttpReply AReply) {
                   // A client that left while its reply was made gets nothing.
                   if (socket && socket->state() == QAbstractSocket::ConnectedState) Send(*responder, AReply);
                   // Logged even for a departed client, with the status and size the reply would
                   // have had.
                   Log(line, AReply, timer);
               });
    return true;
}

// Never reached: handleRequest answers every request, unknown paths with 404.
void TPuzzleHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

TPuzzleHttpServer::TRequestLine TPuzzleHttpServer::RequestLine(const QHttpServerRequest& ARequest) {
    static const QMetaEnum methods = QMetaEnum::fromType<QHttpServerRequest::Method>();
    QByteArray target = ARequest.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    // A longer target is cut: a 1,100-byte print target is logged as its first 200 bytes plus
    // "...".
    if (target.size() > 200) target = target.left(200) + "...";
    return {ARequest.remoteAddress().toString(),
            QString::fromLatin1(methods.valueToKey(int(ARequest.method()))).toUpper(),
            QString::fromLatin1(target)};
}

void TPuzzleHttpServer::Log(const TRequestLine& ALine, const THttpReply& AReply,
                            const QElapsedTimer& ATimer) {
    if (!FLog) return;
    // Fields: UTC time, client, method, target, status, body bytes and milliseconds to two places.
    // For example, 1,234,567 ns elapsed is logged as 1.23ms.
    FLog->Write(QString("%1 %2 %3 %4 %5 %6 %7ms")
                    .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), ALine.Remote,
                         ALine.Method, ALine.Target)
                    .arg(int(AReply.Status))
                    .arg(AReply.Body.size())
                    .arg(ATimer.nsecsElapsed() / 1e6, 0, 'f', 2));
}
