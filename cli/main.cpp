// zendrik-cli: the headless command-line tool. Each subcommand is one entry
// of the table below.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "ExitStatus.h"
#include "ExplainCommand.h"
#include "GenerateCommand.h"
#include "SolveCommand.h"

namespace {

struct TCommand {
    const char* Name;
    const char* Summary;
    int (*Run)(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream&);
};

const TCommand kCommands[] = {
    {"solve", "rate and solve puzzles read from standard input", RunSolve},
    {"generate", "generate puzzles of a chosen size and level", RunGenerate},
    {"explain", "tell the steps of each puzzle's solve in plain words", RunExplain},
};

void WriteUsage(std::ostream& AOut) {
    AOut << "Usage: zendrik-cli <command> [options]\n\nCommands:\n";
    for (const TCommand& command : kCommands)
        AOut << "  " << command.Name << "\t" << command.Summary << "\n";
    AOut << "\nRun 'zendrik-cli <command> --help' for the options of a command.\n\n" << ExitStatusHelp;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc < 2) {
        std::cerr << "zendrik-cli: no command given\n\n";
        WriteUsage(std::cerr);
        return ExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        WriteUsage(std::cout);
        return ExitOk;
    }
    for (const TCommand& command : kCommands)
        if (name == command.Name)
            return command.Run(std::vector<std::string>(argv + 2, argv + argc), std::cin, std::cout,
                               std::cerr);
    std::cerr << "zendrik-cli: unknown command '" << name << "'\n\n";
    WriteUsage(std::cerr);
    return ExitUsage;
}
