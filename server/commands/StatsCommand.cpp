/*
 * Prints a table of what the bank holds, with one row per shelf returned by Shelves: size, square
 * shape, English level name, total puzzles and puzzles never served. Stats opens the bank named by
 * the options, writes a header and then the rows, and adds a line when there are no shelves.
 * RunStats passes the parsed arguments to Stats through RunCommand, which takes no extra options
 * for this command.
 */
#include <cstdio>
#include <ostream>

#include "CommandSupport.h"
#include "ServerCommands.h"
#include "server/bank/PuzzleBank.h"
#include "solver/LevelNames.h"

namespace {

const char kUsage[] = "Usage: zendrik-server stats [--database D]\n"
                      "\n"
                      "Shows what the bank holds per size and level: all puzzles, and those\n"
                      "never served yet.\n"
                      "\n";

int Stats(const TParsedArgs& AArgs, std::ostream& AOut) {
    TPuzzleBank bank(BankLocationOption(AArgs));
    const std::vector<TBankShelf> shelves = bank.Shelves();
    // snprintf truncates any row longer than 127 characters instead of overflowing the buffer.
    char line[128];
    std::snprintf(line, sizeof line, "%-7s %-7s %-10s %10s %13s\n", "size", "squares", "level", "total",
                  "never served");
    AOut << line;
    for (const TBankShelf& shelf : shelves) {
        const std::string size = std::to_string(shelf.Size) + "x" + std::to_string(shelf.Size);
        // The squares are width by size over width; for example, size 6 with width 3 prints 3x2.
        const std::string squares =
            std::to_string(shelf.Width) + "x" + std::to_string(shelf.Size / shelf.Width);
        std::snprintf(line, sizeof line, "%-7s %-7s %-10s %10lld %13lld\n", size.c_str(), squares.c_str(),
                      std::string(LevelName(shelf.Level, TLanguage::English)).c_str(), shelf.Total,
                      shelf.NeverServed);
        AOut << line;
    }
    // The header is printed even for an empty bank, followed by this line.
    if (shelves.empty()) AOut << "the bank holds no puzzle\n";
    return 0;
}

} // namespace

int RunStats(const TArgs& AArgs, std::istream&, std::ostream& AOut, std::ostream& AErr) {
    return RunCommand("stats", kUsage, AArgs, {}, AOut, AErr,
                      [&](const TParsedArgs& AParsed) { return Stats(AParsed, AOut); });
}
