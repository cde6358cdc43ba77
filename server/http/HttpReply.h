#pragma once
// What a route answers: status, content type, body and any extra headers.
#include <QByteArray>
#include <utility>
#include <vector>

struct THttpReply {
    enum class TStatus {
        Ok = 200,
        BadRequest = 400,
        NotFound = 404,
        MethodNotAllowed = 405,
        RequestTimeout = 408,
        PayloadTooLarge = 413,
        RequestHeaderFieldsTooLarge = 431,
        InternalServerError = 500,
        ServiceUnavailable = 503,
    };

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
