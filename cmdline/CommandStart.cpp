/*
 * Starts every subcommand the same way. --help anywhere prints the usage and gives ExitOk. A usage
 * error prints the message and the usage to AErr and gives ExitUsage.
 */
#include "CommandStart.h"

#include <ostream>

#include "ArgParser.h"

std::optional<int> StartCommand(const std::vector<std::string>& AArgs, const std::string& ACommand,
                                const std::function<void(std::ostream&)>& AWriteUsage,
                                const std::function<void()>& AParse, std::ostream& AOut, std::ostream& AErr) {
    // Help is checked before parsing, so wrong arguments next to --help still just show the usage.
    if (AsksForHelp(AArgs)) {
        AWriteUsage(AOut);
        return ExitOk;
    }
    try {
        AParse();
    } catch (const TUsageError& error) {
        AErr << ACommand << ": " << error.what() << "\n\n";
        AWriteUsage(AErr);
        return ExitUsage;
    }
    return std::nullopt;
}
