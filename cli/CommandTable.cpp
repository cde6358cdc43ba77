/*
 * Looks up the first argument in a table of commands and runs the match with the remaining
 * arguments and the standard streams. With no command, an unknown one or a help request, it prints
 * the command list instead.
 */
#include "CommandTable.h"

#include <iostream>

namespace {

void WriteUsage(const char* AProgram, std::span<const TCommand> ACommands, std::ostream& AOut) {
    AOut << "Usage: " << AProgram << " <command> [options]\n\nCommands:\n";
    for (const TCommand& command : ACommands)
        AOut << "  " << command.Name << "\t" << command.Summary << "\n";
    AOut << "\nRun '" << AProgram << " <command> --help' for the options of a command.\n";
}

} // namespace

int RunCommandTable(const char* AProgram, std::span<const TCommand> ACommands, int argc, char** argv) {
    if (argc < 2) {
        std::cerr << AProgram << ": no command given\n\n";
        WriteUsage(AProgram, ACommands, std::cerr);
        // 2 is the usage-error status of every command.
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        WriteUsage(AProgram, ACommands, std::cout);
        return 0;
    }
    // Entries are tried in table order, so the first one with a matching name wins. The program
    // name and the command name are dropped from the arguments passed on.
    for (const TCommand& command : ACommands)
        if (name == command.Name)
            return command.Run(std::vector<std::string>(argv + 2, argv + argc), std::cin, std::cout,
                               std::cerr);
    std::cerr << AProgram << ": unknown command '" << name << "'\n\n";
    WriteUsage(AProgram, ACommands, std::cerr);
    return 2;
}
