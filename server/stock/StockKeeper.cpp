/*
 * Runs one background thread that keeps every shelf of the bank stocked with FStock never-served
 * puzzles. Each turn of Run picks the emptiest shelf, makes one puzzle for it and adds it to the
 * bank. When no shelf needs one, the thread waits until Wake or until kIdleWait passes.
 * FOutOfReach and the bank are touched only by that thread, and the destructor stops it through
 * FStopping.
 */
#include "StockKeeper.h"

#include <pthread.h>
#include <sched.h>

#include <QDateTime>

#include "generator/RandomSource.h"
#include "model/Table.h"
#include "server/log/LogLines.h"
#include "solver/LevelNames.h"

namespace {

// How often the stock is looked at when nobody wakes the keeper: another
// server on a shared bank may serve puzzles too.
constexpr auto kIdleWait = std::chrono::seconds(5);

void LowerThisThreadsPriority() {
#ifdef SCHED_IDLE
    sched_param parameters{};
    parameters.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &parameters);
#endif
}

QString ShelfName(const TStockShelf& AShelf) {
    return QString("%1x%1 %2")
        .arg(AShelf.Size)
        .arg(QString::fromStdString(std::string(LevelName(AShelf.Level, TLanguage::English))));
}

} // namespace

std::vector<TStockShelf> DefaultStockShelves() {
    std::vector<TStockShelf> shelves;
    // 9x9 comes first because NextShelf keeps the first of equal counts; six sizes by four levels
    // give 24 shelves.
    for (const int size : {9, 4, 6, 8, 12, 16})
        for (int level = 0; level < 4; ++level)
            shelves.push_back({size, DefaultInsideTableWidth(size), level});
    return shelves;
}

TStockKeeper::TStockKeeper(const TBankLocation& ALocation, long long AStock,
                           std::vector<TStockShelf> AShelves, const TMakeLimit& ALimit, TLogLines* ALog)
    : FLocation(ALocation), FStock(AStock), FShelves(std::move(AShelves)), FLimit(ALimit), FLog(ALog) {
    // Every member is initialised before the body runs, so the thread sees a complete object.
    FThread = std::thread([this] { Run(); });
}

TStockKeeper::~TStockKeeper() {
    // Set before waking, so both the idle wait and MakeBankPuzzle's stop callback see it and the
    // join can return.
    FStopping = true;
    Wake();
    FThread.join();
}

void TStockKeeper::Wake() {
    {
        std::lock_guard<std::mutex> lock(FMutex);
        // Setting FWoken under the mutex keeps a wake between the predicate test and the wait from
        // being lost.
        FWoken = true;
    }
    FWake.notify_one();
}

void TStockKeeper::Report(const QString& AText) const {
    if (FLog) FLog->Write(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + " stock: " + AText);
}

int TStockKeeper::NextShelf(TPuzzleBank& ABank) const {
    int best = -1;
    // Starting at FStock means only shelves strictly below the target are chosen. With FStock 3
    // and counts 3, 2, 2, shelf 1 wins.
    long long fewest = FStock;
    for (int i = 0; i < static_cast<int>(FShelves.size()); ++i) {
        if (FOutOfReach.count(i)) continue;
        const TStockShelf& shelf = FShelves[i];
        const long long count = ABank.CountNeverServed(shelf.Size, shelf.Width, shelf.Level);
        if (count < fewest) {
            fewest = count;
            best = i;
        }
    }
    return best;
}

void TStockKeeper::Run() {
    LowerThisThreadsPriority();
    try {
        TPuzzleBank bank(FLocation);
        TRandomSource random;
        while (!FStopping) {
            const int index = NextShelf(bank);
            if (index < 0) {
                std::unique_lock<std::mutex> lock(FMutex);
                // Returns early when woken. A Wake that came while the thread was busy left FWoken
                // set, so the wait returns at once. Clearing FWoken makes the next wait depend on
                // a fresh Wake.
                FWake.wait_for(lock, kIdleWait, [this] { return FWoken; });
                FWoken = false;
                continue;
            }
            const TStockShelf& shelf = FShelves[index];
            const TMakeResult made = MakeBankPuzzle(shelf.Size, shelf.Width, shelf.Level, FLimit, random,
                                                    [this] { return FStopping.load(); });
            if (made.Outcome == TMakeOutcome::Made) {
                bank.Add(made.Puzzle);
            } else if (made.Outcome == TMakeOutcome::LimitReached) {
                // The shelf is skipped by NextShelf for the rest of the run, so it is never
                // retried.
                FOutOfReach.insert(index);
                Report(QString("no %1 puzzle came out in %2 attempts; not kept in stock")
                           .arg(ShelfName(shelf))
                           .arg(made.Attempts));
            }
        }
    } catch (const std::exception& error) {
        // The server goes on answering from what the bank holds.
        Report(QString("stopped: ") + error.what());
    }
}
