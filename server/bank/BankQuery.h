#pragma once
// What every statement of the bank shares: how a failure is reported, and
// running a statement that is not kept prepared on its connection.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Raises TBankError: AWhat, then the database's own words.
[[noreturn]] void FailBankStatement(const QString& AWhat, const QSqlError& AError);

// Runs AText once with AValues bound, forward only, and hands the query over
// on its first row to come; a failure raises as FailBankStatement does.
QSqlQuery RunBankText(QSqlDatabase& ADatabase, const QString& AText, const QVariantList& AValues,
                      const QString& AWhat);
