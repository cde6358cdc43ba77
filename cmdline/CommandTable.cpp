/*
 * Dispatches a command-line program's first argument to the matching entry of a command table, or
 * answers help and version requests itself. RunCommandTable checks argv[1] against the help
 * spellings, then --version, then each command name in table order. The first match gets the
 * remaining arguments and the standard streams, and its return value becomes the exit status. A
 * missing or unknown command prints the usage to standard error and returns 2.
 */
#include "CommandTable.h"

#include <iostream>

#include "ZendrikVersion.h"

namespace {

void WriteUsage(const char* AProgram, std::span<const TCommand> ACommands, const char* AFooter,
                std::ostream& AOut) {
    AOut << "Usage: " << AProgram << " <command> [options]\n\nCommands:\n";
    for (const TCommand& command : ACommands)
        AOut << "  " << command.Name << "\t" << command.Summary << "\n";
    AOut << "\nRun '" << AProgram << " <command> --help' for the options of a command,\n'" << AProgram
         << " --version' for the version.\n";
    // An empty footer adds nothing, not even the blank line before it; AFooter is dereferenced, so
    // it must not be null.
    if (*AFooter != '\0') AOut << "\n" << AFooter;
}

} // namespace

int RunCommandTable(const char* AProgram, std::span<const TCommand> ACommands, int argc, char** argv,
                    const char* AFooter) {
    if (argc < 2) {
        std::cerr << AProgram << ": no command given\n\n";
        WriteUsage(AProgram, ACommands, AFooter, std::cerr);
        return 2;
    }
    // Copied into a std::string so that the comparisons below compare text, not pointers.
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        WriteUsage(AProgram, ACommands, AFooter, std::cout);
        return 0;
    }
    if (name == "--version") {
        std::cout << AProgram << " " << ZendrikVersion::Text << "\n";
        return 0;
    }
    // Names are compared in table order, so with duplicate names only the first entry runs, and an
    // entry named like a help spelling or --version is never reached.
    for (const TCommand& command : ACommands)
        if (name == command.Name)
            return command.Run(std::vector<std::string>(argv + 2, argv + argc), std::cin, std::cout,
                               std::cerr);
    std::cerr << AProgram << ": unknown command '" << name << "'\n\n";
    WriteUsage(AProgram, ACommands, AFooter, std::cerr);
    return 2;
}
