#include "OnDemandMaker.h"

#include <QtConcurrent/QtConcurrentRun>

#include "BankPuzzleMaker.h"
#include "generator/RandomSource.h"
#include "model/Table.h"

TOnDemandMaker::TOnDemandMaker(const TBankLocation& ALocation, std::chrono::milliseconds ABudget)
    : FLocation(ALocation), FBudget(ABudget) {
    FPool.setMaxThreadCount(1);
}

TOnDemandMaker::~TOnDemandMaker() {
    FStopping = true;
    FPool.waitForDone();
}

QFuture<THttpReply> TOnDemandMaker::Make(int ASize, int ALevel) {
    // The budget counts from the request, not from when the worker is free.
    const auto deadline = std::chrono::steady_clock::now() + FBudget;
    return QtConcurrent::run(&FPool, [this, ASize, ALevel, deadline] {
        THttpReply reply;
        reply.Headers.emplace_back("Cache-Control", "no-store");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || FStopping) return reply;
        const int width = DefaultInsideTableWidth(ASize);
        TRandomSource random;
        const TMakeResult made = MakeBankPuzzle(ASize, width, ALevel, TMakeLimit{0, left}, random,
                                                [this] { return FStopping.load(); });
        if (made.Outcome != TMakeOutcome::Made) return reply;
        try {
            // Stored first and then served by the bank, so that it counts as
            // served like any other and another server sharing the bank sees it.
            TPuzzleBank bank(FLocation);
            bank.Add(made.Puzzle);
            if (const std::optional<QString> mask = bank.ServeNext(ASize, width, ALevel))
                reply.Body = mask->toLatin1();
        } catch (const TBankError&) {
            // The bank refused it: the puzzle is still good for this request.
            reply.Body = made.Puzzle.Mask.toLatin1();
        }
        return reply;
    });
}
