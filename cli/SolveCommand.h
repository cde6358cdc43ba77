#pragma once
// zendrik-cli solve: rates and solves puzzles read one per line.
#include <iosfwd>
#include <string>
#include <vector>

// AArgs are the arguments after the command name. Returns the exit status:
// 0 when every line was read, 1 when some line was no puzzle, 2 for a usage
// error.
int RunSolve(const std::vector<std::string>& AArgs, std::istream& AIn, std::ostream& AOut,
             std::ostream& AErr);
