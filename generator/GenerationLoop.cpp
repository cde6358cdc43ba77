/*
 * Repeats generate-then-rate on the caller's two grids until the wanted level appears or the Stop
 * hook ends the loop.
 */
#include "generator/GenerationLoop.h"

#include "generator/Generator.h"
#include "solver/Rating.h"

TGenerationResult GeneratePuzzle(TSU99Table& APuzzle, TSU99Table& ARated, std::optional<uint8_t> ALevel,
                                 bool AYieldProcessor, TRandomSource& ARandom, const TGenerationHooks& AHooks,
                                 TSymmetries ASymmetries) {
    TGenerationResult result;
    for (;;) {
        if (AHooks.BeforeAttempt) AHooks.BeforeAttempt();
        APuzzle.FTimeLimit = RatingTimeLimit;
        APuzzle.Generate(ASymmetries, AYieldProcessor, ARandom);
        RateAsNewPuzzle(APuzzle, ARated);
        // Counted before AfterAttempt, so its first call sees 1.
        ++result.Attempts;
        const uint8_t level = ARated.Level();
        if (AHooks.AfterAttempt) AHooks.AfterAttempt(result.Attempts, level);
        // With no level asked for, the first attempt always counts as reached; Stop is asked only
        // when the level was missed.
        result.Reached = !ALevel || level == *ALevel;
        if (result.Reached || (AHooks.Stop && AHooks.Stop())) return result;
    }
}
