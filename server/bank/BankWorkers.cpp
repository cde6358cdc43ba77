#include "BankWorkers.h"

#include <exception>
#include <future>

TBankWorkers::TBankWorkers(const TBankLocation& ALocation, const TBankOpening& AOpening, int ACount) {
    for (int i = 0; i < ACount; ++i) {
        std::promise<void> opened;
        std::future<void> result = opened.get_future();
        FThreads.emplace_back([this, ALocation, AOpening, &opened] {
            std::unique_ptr<TPuzzleBank> bank;
            try {
                bank = std::make_unique<TPuzzleBank>(ALocation, AOpening);
            } catch (...) {
                opened.set_exception(std::current_exception());
                return;
            }
            opened.set_value();
            Run(*bank);
        });
        try {
            result.get();
        } catch (...) {
            Stop();
            throw;
        }
    }
}

TBankWorkers::~TBankWorkers() {
    Stop();
}

void TBankWorkers::Stop() {
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
        FQueue.clear();
    }
    FWake.notify_all();
    for (std::thread& thread : FThreads)
        if (thread.joinable()) thread.join();
    FThreads.clear();
}

void TBankWorkers::Submit(TClock::time_point ADeadline, TJob AJob) {
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FQueue.push_back({ADeadline, std::move(AJob)});
    }
    FWake.notify_one();
}

void TBankWorkers::Run(TPuzzleBank& ABank) {
    for (;;) {
        TQueued next;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            FWake.wait(lock, [this] { return FStopping || !FQueue.empty(); });
            if (FStopping) return;
            next = std::move(FQueue.front());
            FQueue.pop_front();
        }
        if (TClock::now() >= next.Deadline) continue;
        next.Job(ABank);
    }
}
