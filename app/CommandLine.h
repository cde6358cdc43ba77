#pragma once
// The desktop program's answers to --help and --version, given on a terminal
// without a display. Any other argument is left to Qt (-platform and the like).
#include <iosfwd>
#include <optional>

// The exit status when the arguments asked for help or the version (the
// answer written to AOut), else nothing: the program starts as usual.
std::optional<int> AnswerCommandLine(int argc, char** argv, std::ostream& AOut, std::ostream& AErr);
