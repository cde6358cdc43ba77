/*
 * Implements the backup command. It checks that --out names a file that does not exist yet and
 * that the bank is SQLite, then opens the bank as Existing and lets TPuzzleBank::BackUp write the
 * copy. Finally it reports where the copy went. A PostgreSQL bank is refused as a usage error that
 * points to pg_dump instead.
 */
#include <QFileInfo>
#include <ostream>

#include "CommandSupport.h"
#include "ServerCommands.h"
#include "server/bank/PuzzleBank.h"

namespace {

const char kUsage[] = "Usage: zendrik-server backup --out FILE [--database D]\n"
                      "\n"
                      "Copies an SQLite bank, even one being served, into FILE as one consistent\n"
                      "file (a copy of a bank's file alone may miss what its -wal file holds).\n"
                      "FILE must not exist yet. A PostgreSQL bank is backed up with pg_dump.\n"
                      "\n"
                      "  --out FILE     where the copy goes\n";

int Backup(const TParsedArgs& AArgs, std::ostream& AOut) {
    const std::optional<std::string> out = AArgs.Value("out");
    // A missing --out and an empty --out are both refused as usage errors, before the bank is
    // looked at.
    if (!out || out->empty()) throw TUsageError("--out FILE is needed");
    const TBankLocation location = BankLocationOption(AArgs);
    if (location.Kind == TBankLocation::TKind::PostgreSQL)
        throw TUsageError("a PostgreSQL bank is backed up with pg_dump, for instance: pg_dump -Fc -t "
                          "puzzles -t bank_schema -f bank.dump DBNAME");
    const QString file = QString::fromStdString(*out);
    // Checked here so that an existing file is refused, with its name, before the bank is even
    // opened.
    if (QFileInfo::exists(file)) throw TBankError(("there is a file at " + file + " already").toStdString());
    // Existing mode means a mistyped --database fails with no bank at that path, rather than
    // creating an empty bank to copy.
    TPuzzleBank bank(location, {TBankOpening::TMode::Existing});
    bank.BackUp(file);
    AOut << "bank " << location.Describe().toStdString() << " copied to " << *out << '\n';
    return 0;
}

} // namespace

int RunBackup(const TArgs& AArgs, std::istream&, std::ostream& AOut, std::ostream& AErr) {
    // Only --out is declared here; RunCommand adds --database itself.
    return RunCommand("backup", kUsage, AArgs, {{"out", true}}, AOut, AErr,
                      [&](const TParsedArgs& AParsed) { return Backup(AParsed, AOut); });
}
