#pragma once
// The command dispatch both command-line programs share: "program <command>
// [options]", with the list of commands as the help.
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

struct TCommand {
    const char* Name;
    const char* Summary;
    // Gets the arguments after the command name; returns the exit status.
    int (*Run)(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream&);
};

// Runs the command that argv[1] names, or shows the list of commands (status
// 0 when asked for with --help, 2 for a missing or unknown command), with
// AFooter (the program's exit statuses, say) after it.
int RunCommandTable(const char* AProgram, std::span<const TCommand> ACommands, int argc, char** argv,
                    const char* AFooter = "");
