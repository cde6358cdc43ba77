/*
 * Gives every command the --database option and one shared way to run. RunCommand parses the
 * command's options inside StartCommand and then runs the command's body. Any exception that
 * escapes is turned into one line on AErr with status 1. BankLocationOption turns --database, or
 * its absence, into a bank location.
 */
#include "CommandSupport.h"

#include <exception>
#include <ostream>

#include "cmdline/CommandStart.h"

namespace {

const char kDatabaseHelp[] =
    "  --database D   the bank: an SQLite file (default $XDG_DATA_HOME/zendrik/bank.sqlite)\n"
    "                 or postgresql://user@host:port/dbname, a bank several servers share\n"
    "                 (the password is best kept in ~/.pgpass or PGPASSWORD)\n";

} // namespace

TBankLocation BankLocationOption(const TParsedArgs& AArgs) {
    const auto text = AArgs.Value("database");
    // Without --database the default SQLite path is used, and a failure to parse it is not recast
    // as a usage error.
    if (!text) return TBankLocation::Parse(TBankLocation::DefaultPath());
    try {
        return TBankLocation::Parse(QString::fromStdString(*text));
    } catch (const TBankError& error) {
        throw TUsageError(std::string("--database: ") + error.what());
    }
}

int RunCommand(const std::string& AName, const char* AUsage, const std::vector<std::string>& AArgs,
               std::vector<TOptionSpec> ASpecs, std::ostream& AOut, std::ostream& AErr,
               const std::function<int(const TParsedArgs&)>& ABody) {
    const std::string command = "zendrik-server " + AName;
    // Appended here so that every command accepts --database without listing it.
    ASpecs.push_back({"database", true});
    // Options are checked as the body reads them, so the body runs inside the
    // start: a value out of range is a usage error like an unknown option.
    int status = ExitOk;
    // Parsing happens inside this lambda, so it runs only when StartCommand calls it; status keeps
    // whatever the body returned.
    const auto run = [&] {
        const TParsedArgs args(AArgs, ASpecs);
        status = ABody(args);
    };
    try {
        // A status given by StartCommand ends the command with that status; otherwise the status
        // of the body is returned.
        if (const auto start = StartCommand(
                AArgs, command, [&](std::ostream& AStream) { AStream << AUsage << kDatabaseHelp; }, run, AOut,
                AErr))
            return *start;
    } catch (const std::exception& error) {
        // The message is prefixed with the full command name, for example zendrik-server fill.
        AErr << command << ": " << error.what() << '\n';
        return 1;
    }
    return status;
}
