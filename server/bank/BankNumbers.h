#pragma once
// The bank's side of the puzzle number: the number of a stored puzzle, and
// the schema upgrade that gave every stored puzzle its number.
#include <QSqlDatabase>
#include <QString>

// The number of the puzzle stored as AMask (a givens-only mask string) on an
// ASize-column grid with squares AWidth wide.
QString BankPuzzleNumber(int ASize, int AWidth, const QString& AMask);

// Brings the bank on ADatabase up to BankSchemaVersion, in one transaction
// that also reads the version, so two programs opening an old bank at once
// upgrade it once. Version 1 to 2: the number column, filled in for every
// stored puzzle, and its unique index. Raises TBankError, leaving the bank as
// it was, when that fails (two stored puzzles sharing a number, say).
void UpgradeBankSchema(QSqlDatabase& ADatabase, bool APostgreSQL);

// Whether the bank holds a puzzle stored as AMask.
bool BankHoldsMask(QSqlDatabase& ADatabase, const QString& AMask);
