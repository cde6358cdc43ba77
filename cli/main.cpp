// zendrik-cli: the headless command-line tool. Each subcommand is one entry
// of the table below.
#include <iostream>

#include "ExitStatus.h"
#include "ExplainCommand.h"
#include "GenerateCommand.h"
#include "SolveCommand.h"
#include "cmdline/CommandTable.h"

namespace {

const TCommand kCommands[] = {
    {"solve", "rate and solve puzzles read from standard input", RunSolve},
    {"generate", "generate puzzles of a chosen size and level", RunGenerate},
    {"explain", "tell the steps of each puzzle's solve in plain words", RunExplain},
};

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return RunCommandTable("zendrik-cli", kCommands, argc, argv, ExitStatusHelp);
}
