#include "CommandSupport.h"

#include <exception>

namespace {

const char kDatabaseHelp[] =
    "  --database D   the bank: an SQLite file (default $XDG_DATA_HOME/zendrik/bank.sqlite)\n"
    "                 or postgresql://user@host:port/dbname, a bank several servers share\n"
    "                 (the password is best kept in ~/.pgpass or PGPASSWORD)\n";

} // namespace

TBankLocation BankLocationOption(const TParsedArgs& AArgs) {
    const auto text = AArgs.Value("database");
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
    const std::string prefix = "zendrik-server " + AName + ": ";
    for (const std::string& arg : AArgs)
        if (arg == "--help" || arg == "-h") {
            AOut << AUsage << kDatabaseHelp;
            return 0;
        }
    ASpecs.push_back({"database", true});
    try {
        const TParsedArgs args(AArgs, ASpecs);
        return ABody(args);
    } catch (const TUsageError& error) {
        AErr << prefix << error.what() << "\n\n" << AUsage << kDatabaseHelp;
        return 2;
    } catch (const std::exception& error) {
        AErr << prefix << error.what() << '\n';
        return 1;
    }
}
