#pragma once
// What a route answers: status, content type, body and any extra headers.
#include <QByteArray>
#include <QHttpServerResponder>
#include <utility>
#include <vector>

struct THttpReply {
    using TStatus = QHttpServerResponder::StatusCode;

    TStatus Status = TStatus::Ok;
    QByteArray ContentType = "text/plain; charset=utf-8";
    QByteArray Body;
    std::vector<std::pair<QByteArray, QByteArray>> Headers;

    // A refusal: the status and a one-line reason.
    static THttpReply Refusal(TStatus AStatus, const QByteArray& AReason) {
        THttpReply reply;
        reply.Status = AStatus;
        reply.Body = AReason + '\n';
        return reply;
    }
};
