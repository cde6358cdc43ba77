/*
 * Wraps the core generator and rater for the bank. MakeBankPuzzle runs the generation loop with
 * hooks that record attempts and enforce the attempt, time and caller stop limits. It then turns
 * the generated table into a bank puzzle keyed by GivensMask, with its solution. RatePuzzle rates
 * an existing table through a fresh rated copy and caps the solution count at two.
 */
#include "BankPuzzleMaker.h"

#include "generator/GenerationLoop.h"
#include "model/Bits.h"
#include "model/MaskString.h"
#include "model/PuzzleText.h"
#include "model/Table.h"
#include "solver/Rating.h"

QString GivensMask(const TSU99Table& APuzzle) {
    const int n = APuzzle.ColCount();
    const uint16_t all = AllValuesMask(n);
    TPossibleBinMasks masks(n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const uint16_t value = APuzzle.GetCell(x, y)->GetBinValue();
            // An empty cell (bin value 0) gets every candidate of the grid's size, so the mask is
            // set only by the givens.
            masks[x][y] = value ? value : all;
        }
    return QString::fromStdString(MaskString(masks));
}

TRating RatePuzzle(const TSU99Table& APuzzle) {
    TSU99Table rated;
    RateAsNewPuzzle(APuzzle, rated);
    TRating rating;
    // Capped, so every puzzle with several solutions reads as 2.
    rating.Solutions = std::min(rated.CountSolutions(), 2);
    rating.Level = rated.Level();
    // The solution text is filled only for a unique solution, and only when a solved table can be
    // found.
    if (rating.Solutions == 1)
        if (const TSU99Table* solved = FirstSolved(rated))
            rating.Solution = QString::fromStdString(GridToChars(*solved));
    return rating;
}

TMakeResult MakeBankPuzzle(int ASize, int AWidth, int ALevel, const TMakeLimit& ALimit,
                           TRandomSource& ARandom, const std::function<bool()>& AStopped) {
    TSU99Table puzzle;
    puzzle.SetGeometry(ASize, AWidth);
    TSU99Table rated;
    TMakeResult result;
    const auto start = std::chrono::steady_clock::now();
    bool limitReached = false;
    TGenerationHooks hooks;
    // Keeps the latest attempt number, so Stop can compare it with MaxAttempts.
    hooks.AfterAttempt = [&](int AAttempt, uint8_t) { result.Attempts = AAttempt; };
    // limitReached records whether a limit, rather than AStopped, ended the run; that picks the
    // outcome below. With MaxAttempts 100, the run stops once the recorded attempt reaches 100.
    hooks.Stop = [&] {
        limitReached =
            (ALimit.MaxAttempts > 0 && result.Attempts >= ALimit.MaxAttempts) ||
            (ALimit.MaxTime.count() > 0 && std::chrono::steady_clock::now() - start >= ALimit.MaxTime);
        return limitReached || (AStopped && AStopped());
    };
    const TGenerationResult generated =
        GeneratePuzzle(puzzle, rated, static_cast<uint8_t>(ALevel), false, ARandom, hooks);
    // A run that stopped without reaching the level yields no puzzle, only its outcome and attempt
    // count.
    if (!generated.Reached) {
        result.Outcome = limitReached ? TMakeOutcome::LimitReached : TMakeOutcome::Stopped;
        return result;
    }
    result.Outcome = TMakeOutcome::Made;
    result.Puzzle.Size = ASize;
    result.Puzzle.Width = AWidth;
    result.Puzzle.Level = ALevel;
    result.Puzzle.Mask = GivensMask(puzzle);
    // The solution stays empty if the rated table has no solved grid.
    if (const TSU99Table* solved = FirstSolved(rated))
        result.Puzzle.Solution = QString::fromStdString(GridToChars(*solved));
    return result;
}
