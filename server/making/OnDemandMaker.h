#pragma once
// serve --make-on-demand SECONDS: a download that finds its shelf empty has a
// puzzle made for it on a worker thread within that budget, stored in the
// bank and served from there, so the desktop program's own server answers
// sizes and levels its stock does not keep. Off by default: a publisher's
// server should not let every request start seconds of work.
#include <QFuture>
#include <QThreadPool>
#include <atomic>
#include <chrono>

#include "server/bank/BankLocation.h"
#include "server/http/HttpReply.h"

class TOnDemandMaker {
public:
    TOnDemandMaker(const TBankLocation& ALocation, std::chrono::milliseconds ABudget);
    // Stops the puzzles being made after their current attempt and waits.
    ~TOnDemandMaker();
    TOnDemandMaker(const TOnDemandMaker&) = delete;
    TOnDemandMaker& operator=(const TOnDemandMaker&) = delete;

    // The reply for a download of ASize columns at ALevel whose shelf was
    // empty: a new puzzle's mask, or the empty reply when none came in time.
    QFuture<THttpReply> Make(int ASize, int ALevel);

private:
    TBankLocation FLocation;
    std::chrono::milliseconds FBudget;
    std::atomic<bool> FStopping{false};
    // One puzzle at a time: a second empty shelf waits rather than halving
    // the processor for both.
    QThreadPool FPool;
};
