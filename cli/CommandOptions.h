#pragma once
// The start every command shares: --help, or the options parsed, or a usage
// error with the usage text.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ArgParser.h"
#include "ExitStatus.h"

// Fills AOptions from AArgs with AParse and returns nothing when the command
// should go on; otherwise returns the exit status, after writing the usage
// text (AWriteUsage) to AOut for --help or to AErr after a usage error.
template <typename TOptions>
std::optional<int> ParseCommandOptions(const std::vector<std::string>& AArgs, const char* ACommand,
                                       TOptions (*AParse)(const std::vector<std::string>&),
                                       void (*AWriteUsage)(std::ostream&), TOptions& AOptions,
                                       std::ostream& AOut, std::ostream& AErr) {
    if (AsksForHelp(AArgs)) {
        AWriteUsage(AOut);
        return ExitOk;
    }
    try {
        AOptions = AParse(AArgs);
    } catch (const TUsageError& error) {
        AErr << "zendrik-cli " << ACommand << ": " << error.what() << "\n\n";
        AWriteUsage(AErr);
        return ExitUsage;
    }
    return std::nullopt;
}
