#pragma once
// zendrik-cli generate: makes puzzles the way the new-puzzle loop does.
#include <iosfwd>
#include <string>
#include <vector>

// AArgs are the arguments after the command name. Returns the exit status:
// 0 on success, 2 for a usage error or a geometry the grid refuses, 1 when
// generation itself failed.
int RunGenerate(const std::vector<std::string>& AArgs, std::istream& AIn, std::ostream& AOut,
                std::ostream& AErr);
