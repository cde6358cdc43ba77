#pragma once
// What GET /metrics tells, in the Prometheus text format: requests by route
// and status, a latency histogram, the never-served puzzles per shelf (as
// last counted) and the stock keeper's state.
#include <QByteArray>
#include <QString>
#include <array>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "server/bank/PuzzleBank.h"

struct TStockState {
    bool Running = false;
    long long Made = 0;
    long long OutOfReach = 0;
};

class TServerMetrics {
public:
    void CountRequest(const QString& ARoute, int AStatus, double ASeconds);
    void SetShelves(std::vector<TBankShelf> AShelves);
    QByteArray Text(const TStockState& AStock) const;

private:
    static constexpr std::array<double, 10> kBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 1, 5};

    mutable std::mutex FMutex;
    std::map<std::pair<QString, int>, long long> FRequests;
    std::array<long long, kBuckets.size()> FBucketCounts{};
    long long FCount = 0;
    double FSum = 0;
    std::vector<TBankShelf> FShelves;
};
