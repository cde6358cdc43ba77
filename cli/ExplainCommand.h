#pragma once
// zendrik-cli explain: the steps of each puzzle's solve in plain words.
#include <iosfwd>
#include <string>
#include <vector>

// AArgs are the arguments after the command name. Returns the exit status
// (cli/ExitStatus.h).
int RunExplain(const std::vector<std::string>& AArgs, std::istream& AIn, std::ostream& AOut,
               std::ostream& AErr);
