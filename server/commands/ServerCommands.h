#pragma once
// The commands of zendrik-server. Each takes the arguments after its name and
// returns the exit status: 0 done, 1 failed, 2 for a usage error.
#include <iosfwd>
#include <string>
#include <vector>

using TArgs = std::vector<std::string>;

int RunServe(const TArgs& AArgs, std::istream& AIn, std::ostream& AOut, std::ostream& AErr);
int RunFill(const TArgs& AArgs, std::istream& AIn, std::ostream& AOut, std::ostream& AErr);
int RunImport(const TArgs& AArgs, std::istream& AIn, std::ostream& AOut, std::ostream& AErr);
int RunBackup(const TArgs& AArgs, std::istream& AIn, std::ostream& AOut, std::ostream& AErr);
int RunBook(const TArgs& AArgs, std::istream& AIn, std::ostream& AOut, std::ostream& AErr);
int RunFind(const TArgs& AArgs, std::istream& AIn, std::ostream& AOut, std::ostream& AErr);
int RunStats(const TArgs& AArgs, std::istream& AIn, std::ostream& AOut, std::ostream& AErr);
