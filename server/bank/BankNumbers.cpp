#include "BankNumbers.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <map>
#include <vector>

#include "BankQuery.h"
#include "PuzzleBank.h"
#include "model/MaskString.h"
#include "model/PuzzleNumber.h"

namespace {

TBankRecord RecordOf(const QSqlQuery& AQuery) {
    TBankRecord record;
    record.Number = AQuery.value(0).toString();
    record.Puzzle.Mask = AQuery.value(1).toString();
    record.Puzzle.Size = AQuery.value(2).toInt();
    record.Puzzle.Width = AQuery.value(3).toInt();
    record.Puzzle.Level = AQuery.value(4).toInt();
    record.Puzzle.Solution = AQuery.value(5).toString();
    record.Served = AQuery.value(6).toLongLong();
    // SQLite keeps the time as ISO text already; PostgreSQL hands a date.
    const QVariant added = AQuery.value(7);
    record.Added = added.typeId() == QMetaType::QDateTime
                       ? added.toDateTime().toUTC().toString(Qt::ISODateWithMs)
                       : added.toString();
    return record;
}

const char kRecordColumns[] = "number, mask, size, width, level, solution, served, added";

// Version 1 to 2: every stored puzzle gets its number. A number shared by
// two stored puzzles stops the upgrade with both named, before the unique
// index would refuse it with less to go on.
void AddNumbers(QSqlDatabase& ADatabase) {
    const QString what = "cannot give the bank's puzzles their numbers";
    RunBankText(ADatabase, "ALTER TABLE puzzles ADD COLUMN number TEXT", {}, what);
    std::vector<std::pair<QString, QString>> numbered; // mask, number
    std::map<QString, QString> owners;                 // number, mask
    {
        QSqlQuery rows = RunBankText(ADatabase, "SELECT mask, size, width FROM puzzles", {}, what);
        while (rows.next()) {
            const QString mask = rows.value(0).toString();
            const QString number = BankPuzzleNumber(rows.value(1).toInt(), rows.value(2).toInt(), mask);
            const auto [owner, fresh] = owners.emplace(number, mask);
            if (!fresh)
                throw TBankError(("cannot upgrade the bank: the puzzles " + owner->second + " and " + mask +
                                  " would share the number " + number)
                                     .toStdString());
            numbered.emplace_back(mask, number);
        }
    }
    QSqlQuery update(ADatabase);
    if (!update.prepare("UPDATE puzzles SET number = ? WHERE mask = ?"))
        FailBankStatement(what, update.lastError());
    for (const auto& [mask, number] : numbered) {
        update.bindValue(0, number);
        update.bindValue(1, mask);
        if (!update.exec()) FailBankStatement(what, update.lastError());
    }
    RunBankText(ADatabase, "CREATE UNIQUE INDEX puzzles_number ON puzzles (number)", {}, what);
}

} // namespace

QString BankPuzzleNumber(int ASize, int AWidth, const QString& AMask) {
    return QString::fromStdString(PuzzleNumber(DecodeMaskString(AMask.toStdString(), ASize), AWidth));
}

void UpgradeBankSchema(QSqlDatabase& ADatabase, bool APostgreSQL) {
    // SQLite's plain BEGIN takes the write lock only at the first write; a
    // second program could read the old version meanwhile.
    RunBankText(ADatabase, APostgreSQL ? "BEGIN" : "BEGIN IMMEDIATE", {}, "cannot upgrade the bank");
    try {
        QSqlQuery version = RunBankText(ADatabase, "SELECT MAX(version) FROM bank_schema", {},
                                        "cannot read the bank's schema version");
        const int found = version.next() ? version.value(0).toInt() : BankSchemaVersion;
        version.finish();
        if (found < 2) AddNumbers(ADatabase);
        if (found < BankSchemaVersion)
            RunBankText(ADatabase, "UPDATE bank_schema SET version = ?", {BankSchemaVersion},
                        "cannot mark the bank's schema version");
        RunBankText(ADatabase, "COMMIT", {}, "cannot upgrade the bank");
    } catch (...) {
        QSqlQuery(ADatabase).exec("ROLLBACK");
        throw;
    }
}

QSqlDatabase TPuzzleBank::Connection() const {
    return QSqlDatabase::database(FConnection, false);
}

std::optional<TBankRecord> TPuzzleBank::FindByNumber(const QString& ANumber) {
    QSqlDatabase database = Connection();
    QSqlQuery query =
        RunBankText(database, QString("SELECT %1 FROM puzzles WHERE number = ?").arg(kRecordColumns),
                    {ANumber}, "cannot look a puzzle up in the bank");
    std::optional<TBankRecord> record;
    if (query.next()) record = RecordOf(query);
    return record;
}

std::vector<TBankRecord> TPuzzleBank::LeastServed(int ASize, int AWidth, int ALevel, int ACount) {
    QSqlDatabase database = Connection();
    // The order of the download's pick, so a book takes what downloads would.
    QSqlQuery query = RunBankText(database,
                                  QString("SELECT %1 FROM puzzles WHERE size = ? AND width = ? AND level = ? "
                                          "ORDER BY served, added, mask LIMIT ?")
                                      .arg(kRecordColumns),
                                  {ASize, AWidth, ALevel, ACount}, "cannot read puzzles from the bank");
    std::vector<TBankRecord> records;
    while (query.next())
        records.push_back(RecordOf(query));
    return records;
}

void TPuzzleBank::MarkServed(const std::vector<QString>& ANumbers) {
    QSqlDatabase database = Connection();
    const QString what = "cannot count the puzzles as served";
    if (!database.transaction()) FailBankStatement(what, database.lastError());
    try {
        QSqlQuery update(database);
        if (!update.prepare("UPDATE puzzles SET served = served + 1 WHERE number = ?"))
            FailBankStatement(what, update.lastError());
        for (const QString& number : ANumbers) {
            update.bindValue(0, number);
            if (!update.exec()) FailBankStatement(what, update.lastError());
        }
        if (!database.commit()) FailBankStatement(what, database.lastError());
    } catch (...) {
        database.rollback();
        throw;
    }
}

bool BankHoldsMask(QSqlDatabase& ADatabase, const QString& AMask) {
    return RunBankText(ADatabase, "SELECT 1 FROM puzzles WHERE mask = ?", {AMask}, "cannot read the bank")
        .next();
}
