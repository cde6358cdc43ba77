/*
 * Runs bank work for an HTTP request against a deadline. Run starts an asio timer and submits the
 * job to a bank worker with the same deadline. A shared atomic state ensures that only one of the
 * two answers: the worker's reply, or 503 from the timer. Busy, Failure and WrappedMessage build
 * the error replies, and details go only to the log.
 */
#include "BankDesk.h"

#include <QUnhandledException>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <exception>
#include <memory>

#include "server/bank/BankWorkers.h"
#include "server/log/LogLines.h"

namespace asio = boost::asio;

void TBankDesk::Run(TPuzzleHttpServer::TRespond ARespond, TWork AWork) {
    const auto deadline = TBankWorkers::TClock::now() + FTimeout;
    // 0 waiting, 1 the bank answered, 2 the deadline came first.
    auto state = std::make_shared<std::atomic<int>>(0);
    auto timer = std::make_shared<asio::steady_timer>(FContext, deadline);
    timer->async_wait([state, ARespond](boost::system::error_code AError) {
        int waiting = 0;
        // Fires only when not cancelled and still waiting (0 to 2); the worker's result is then
        // dropped.
        if (!AError && state->compare_exchange_strong(waiting, 2)) ARespond(Busy("the bank is busy"));
    });
    FWorkers.Submit(deadline, [this, state, timer, ARespond, AWork](TPuzzleBank& ABank) {
        QFuture<THttpReply> reply;
        try {
            reply = AWork(ABank);
        } catch (const TBankError& error) {
            // The bank did not take the write (full disk, lock held,
            // database gone): nothing goes out unrecorded.
            FLog.Write("error: " + QString::fromUtf8(error.what()));
            reply = QtFuture::makeReadyFuture(Busy("server error"));
        } catch (const std::exception& error) {
            reply = QtFuture::makeReadyFuture(Failure(error.what()));
        }
        int waiting = 0;
        // If the timer has already answered, the reply is discarded here.
        if (!state->compare_exchange_strong(waiting, 1)) return;
        // The cancel is posted so the timer is touched only on the event loop's thread, not on
        // this worker.
        asio::post(FContext, [timer] { timer->cancel(); });
        // The reply may be a future that is still running, such as a PDF; both kinds of failure
        // become a logged 500.
        reply.then([ARespond](THttpReply AReply) { ARespond(std::move(AReply)); })
            .onFailed([this, ARespond](const QUnhandledException& AError) {
                ARespond(Failure(WrappedMessage(AError)));
            })
            .onFailed([this, ARespond](const std::exception& AError) { ARespond(Failure(AError.what())); });
    });
}

THttpReply TBankDesk::Busy(const QByteArray& AReason) {
    THttpReply reply = THttpReply::Refusal(THttpReply::TStatus::ServiceUnavailable, AReason);
    reply.Headers.emplace_back("Retry-After", "1");
    return reply;
}

THttpReply TBankDesk::Failure(const QByteArray& AMessage) {
    // The full message is logged, but the client sees only "server error".
    FLog.Write("error: " + QString::fromUtf8(AMessage));
    return THttpReply::Refusal(THttpReply::TStatus::InternalServerError, "server error");
}

// QtConcurrent hands on an exception that is no QException wrapped in a
// QUnhandledException, whose own text says nothing; the message is inside.
QByteArray TBankDesk::WrappedMessage(const QUnhandledException& AWrapped) {
    // A null inner exception, or one that is not a std::exception, falls through to "unknown
    // error".
    try {
        if (AWrapped.exception()) std::rethrow_exception(AWrapped.exception());
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
    }
    return "unknown error";
}
