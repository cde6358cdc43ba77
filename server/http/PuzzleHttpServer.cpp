#include "PuzzleHttpServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QMetaEnum>
#include <exception>

#include "log/LogLines.h"

TPuzzleHttpServer::TPuzzleHttpServer(TLogLines* ALog, QObject* AParent)
    : QAbstractHttpServer(AParent), FLog(ALog) {}

void TPuzzleHttpServer::AddRoute(const QString& APath, THandler AHandler) {
    FRoutes.insert(APath, std::move(AHandler));
}

THttpReply TPuzzleHttpServer::Answer(const QHttpServerRequest& ARequest) const {
    using TStatus = THttpReply::TStatus;
    const QUrl url = ARequest.url();
    const QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    if (target.size() > MaxTargetLength)
        return THttpReply::Refusal(TStatus::BadRequest, "request too long: at most " +
                                                            QByteArray::number(MaxTargetLength) + " bytes");
    const auto route = FRoutes.constFind(url.path());
    if (route == FRoutes.constEnd()) return THttpReply::Refusal(TStatus::NotFound, "no such page");
    if (ARequest.method() != QHttpServerRequest::Method::Get) {
        THttpReply reply = THttpReply::Refusal(TStatus::MethodNotAllowed, "only GET is answered here");
        reply.Headers.emplace_back("Allow", "GET");
        return reply;
    }
    try {
        return (*route)(QUrlQuery(url));
    } catch (const std::exception& error) {
        // A failing bank must not take the server down. The client learns
        // that it was not its fault; the details, which may name the
        // database's host, stay in the log.
        if (FLog) FLog->Write(QString("error: ") + error.what());
        return THttpReply::Refusal(TStatus::InternalServerError, "server error");
    }
}

bool TPuzzleHttpServer::handleRequest(const QHttpServerRequest& ARequest, QTcpSocket* ASocket) {
    QElapsedTimer timer;
    timer.start();
    const THttpReply reply = Answer(ARequest);
    QHttpServerResponder responder = makeResponder(ARequest, ASocket);
    responder.writeStatusLine(reply.Status);
    responder.writeHeader("Content-Type", reply.ContentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.Body.size()));
    for (const auto& [name, value] : reply.Headers)
        responder.writeHeader(name, value);
    responder.writeBody(reply.Body);
    Log(ARequest, reply, timer.nsecsElapsed());
    return true;
}

// Never reached: handleRequest answers every request, unknown paths with 404.
void TPuzzleHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

void TPuzzleHttpServer::Log(const QHttpServerRequest& ARequest, const THttpReply& AReply,
                            qint64 ANanoseconds) {
    if (!FLog) return;
    static const QMetaEnum methods = QMetaEnum::fromType<QHttpServerRequest::Method>();
    QByteArray target = ARequest.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    if (target.size() > 200) target = target.left(200) + "...";
    FLog->Write(QString("%1 %2 %3 %4 %5 %6 %7ms")
                    .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs),
                         ARequest.remoteAddress().toString(),
                         QString::fromLatin1(methods.valueToKey(int(ARequest.method()))).toUpper(),
                         QString::fromLatin1(target))
                    .arg(int(AReply.Status))
                    .arg(AReply.Body.size())
                    .arg(ANanoseconds / 1e6, 0, 'f', 2));
}
