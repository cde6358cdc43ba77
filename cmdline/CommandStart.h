#pragma once
// The start every subcommand of zendrik-cli and zendrik-server shares:
// --help anywhere shows the usage, and a command line that does not fit is
// told under the command's name, followed by the usage.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The statuses both programs give the start of a command.
constexpr int ExitOk = 0;
constexpr int ExitUsage = 2; // the command line does not fit the command

// Returns ExitOk after writing the usage (AWriteUsage) to AOut when AArgs ask
// for help. Otherwise runs AParse, and returns ExitUsage after writing
// "ACommand: reason", a blank line and the usage to AErr when it raises
// TUsageError; nothing when the command should go on. ACommand is the
// program and command name, "zendrik-cli solve".
std::optional<int> StartCommand(const std::vector<std::string>& AArgs, const std::string& ACommand,
                                const std::function<void(std::ostream&)>& AWriteUsage,
                                const std::function<void()>& AParse, std::ostream& AOut, std::ostream& AErr);
