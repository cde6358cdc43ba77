#include "generator/GenerationLoop.h"

#include "generator/Generator.h"
#include "solver/Rating.h"

TGenerationResult GeneratePuzzle(TSU99Table& APuzzle, TSU99Table& ARated, std::optional<uint8_t> ALevel,
                                 bool AYieldProcessor, TRandomSource& ARandom,
                                 const TGenerationHooks& AHooks) {
    TGenerationResult result;
    for (;;) {
        if (AHooks.BeforeAttempt) AHooks.BeforeAttempt();
        APuzzle.FTimeLimit = RatingTimeLimit;
        // Half-turn symmetry: values are removed in pairs (x, y), (n-1-x, n-1-y).
        APuzzle.Generate(TSymmetries{5}, AYieldProcessor, ARandom);
        RateCopy(APuzzle, ARated, true, 2, RatingTimeLimit);
        ++result.Attempts;
        const uint8_t level = ARated.Level();
        if (AHooks.AfterAttempt) AHooks.AfterAttempt(result.Attempts, level);
        result.Reached = !ALevel || level == *ALevel;
        if (result.Reached || (AHooks.Stop && AHooks.Stop())) return result;
    }
}
