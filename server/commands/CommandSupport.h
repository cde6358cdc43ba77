#pragma once
// What the commands share: their option parsing and error reporting.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cmdline/ArgParser.h"
#include "server/bank/BankLocation.h"

// The bank named by --database, or the default SQLite file.
TBankLocation BankLocationOption(const TParsedArgs& AArgs);

// Runs ABody with the parsed options of a command and --database: --help
// shows AUsage and the line on --database, a
// usage error shows it on AErr with status 2, and any other error is
// reported with status 1.
int RunCommand(const std::string& AName, const char* AUsage, const std::vector<std::string>& AArgs,
               std::vector<TOptionSpec> ASpecs, std::ostream& AOut, std::ostream& AErr,
               const std::function<int(const TParsedArgs&)>& ABody);
