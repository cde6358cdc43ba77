/*
 * Reads the --level option and tests a grid geometry, turning the model's errors into text for
 * command-line messages.
 */
#include "PuzzleOptions.h"

#include "model/Exceptions.h"
#include "model/Table.h"
#include "solver/LevelNames.h"

std::optional<int> LevelOption(const TParsedArgs& AArgs) {
    const auto text = AArgs.Value("level");
    if (!text) return std::nullopt;
    const std::optional<int> level = ParseLevelName(*text);
    if (!level) throw TUsageError("--level must be easy, medium, difficult, evil or 0 to 3");
    return level;
}

std::optional<std::string> GeometryProblem(int ASize, int AWidth) {
    try {
        // A throwaway table: only whether SetGeometry throws matters, and the probe is discarded
        // either way.
        TSU99Table probe;
        probe.SetGeometry(ASize, AWidth);
    } catch (const Exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}
