#pragma once
// Keeps a small stock of never-served puzzles in the bank while the server
// runs, so that a download on a new machine finds one within seconds. One
// thread at the lowest priority makes them, always for the shelf that holds
// the fewest, the 9x9 levels first among equals.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "server/bank/BankLocation.h"
#include "server/making/BankPuzzleMaker.h"

class TLogLines;

struct TStockShelf {
    int Size = 0;
    int Width = 0;
    int Level = 0;
};

// 9x9 at every level, then the other common sizes with their usual squares.
std::vector<TStockShelf> DefaultStockShelves();

class TStockKeeper {
public:
    // A shelf whose puzzle does not come out within ALimit is reported to
    // ALog and left alone for the rest of the run.
    TStockKeeper(const TBankLocation& ALocation, long long AStock, std::vector<TStockShelf> AShelves,
                 const TMakeLimit& ALimit, TLogLines* ALog);
    // Stops after the current attempt and waits for the thread.
    ~TStockKeeper();
    TStockKeeper(const TStockKeeper&) = delete;
    TStockKeeper& operator=(const TStockKeeper&) = delete;

    // A puzzle was served: look at the stock again now rather than later.
    void Wake();

private:
    void Run();
    // Index of the shelf to top up next, or -1 when every one is full.
    int NextShelf(TPuzzleBank& ABank) const;
    void Report(const QString& AText) const;

    TBankLocation FLocation;
    long long FStock;
    std::vector<TStockShelf> FShelves;
    std::set<int> FOutOfReach;
    TMakeLimit FLimit;
    TLogLines* FLog;
    std::atomic<bool> FStopping{false};
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FWoken = false;
    std::thread FThread;
};
