#pragma once
// A few threads that each hold one bank connection and run the server's bank
// work, so that a slow or locked database holds up those jobs only, never the
// thread that reads and answers requests. Each job carries a deadline: one
// still queued when its deadline passes is dropped unrun, since its client
// has had its answer (503) by then.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "PuzzleBank.h"

class TBankWorkers {
public:
    using TClock = std::chrono::steady_clock;
    using TJob = std::function<void(TPuzzleBank& ABank)>;

    // Opens ACount connections, each on its own thread; raises TBankError
    // when the first cannot be opened.
    TBankWorkers(const TBankLocation& ALocation, const TBankOpening& AOpening, int ACount);
    // Waits for the jobs being run; queued ones are dropped.
    ~TBankWorkers();
    TBankWorkers(const TBankWorkers&) = delete;
    TBankWorkers& operator=(const TBankWorkers&) = delete;

    void Submit(TClock::time_point ADeadline, TJob AJob);
    // Drops what is queued and waits for the jobs being run; none runs after.
    void Stop();

private:
    struct TQueued {
        TClock::time_point Deadline;
        TJob Job;
    };
    void Run(TPuzzleBank& ABank);

    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<TQueued> FQueue;
    bool FStopping = false;
    std::vector<std::thread> FThreads;
};
