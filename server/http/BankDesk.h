#pragma once
// The bank side of a request: a job for a bank worker with the request's
// deadline. The reply comes from the job, or 503 with Retry-After at the
// deadline, whichever is first; a job whose deadline passed in the queue is
// never run.
#include <QByteArray>
#include <QFuture>
#include <chrono>
#include <functional>

#include "server/http/HttpReply.h"
#include "server/http/PuzzleHttpServer.h"

class TBankWorkers;
class TLogLines;
class TPuzzleBank;
class QUnhandledException;

class TBankDesk {
public:
    using TWork = std::function<QFuture<THttpReply>(TPuzzleBank& ABank)>;

    TBankDesk(boost::asio::io_context& AContext, TBankWorkers& AWorkers, std::chrono::milliseconds ATimeout,
              TLogLines& ALog)
        : FContext(AContext), FWorkers(AWorkers), FTimeout(ATimeout), FLog(ALog) {}

    // Runs AWork on a bank worker and hands its reply to ARespond. A bank
    // error is answered 503 (nothing went out unrecorded), anything else 500;
    // the details go to the log only, as they may name the database's host.
    void Run(TPuzzleHttpServer::TRespond ARespond, TWork AWork);

    static THttpReply Busy(const QByteArray& AReason);

private:
    THttpReply Failure(const QByteArray& AMessage);
    static QByteArray WrappedMessage(const QUnhandledException& AWrapped);

    boost::asio::io_context& FContext;
    TBankWorkers& FWorkers;
    std::chrono::milliseconds FTimeout;
    TLogLines& FLog;
};
