#include "BankQuery.h"

#include "BankLocation.h"

void FailBankStatement(const QString& AWhat, const QSqlError& AError) {
    throw TBankError((AWhat + ": " + AError.text()).toStdString());
}

QSqlQuery RunBankText(QSqlDatabase& ADatabase, const QString& AText, const QVariantList& AValues,
                      const QString& AWhat) {
    QSqlQuery query(ADatabase);
    query.setForwardOnly(true);
    // PostgreSQL prepares only queries and row changes: BEGIN, ALTER, SET and
    // the like, which bind nothing, run as plain text.
    if (AValues.isEmpty()) {
        if (!query.exec(AText)) FailBankStatement(AWhat, query.lastError());
        return query;
    }
    if (!query.prepare(AText)) FailBankStatement(AWhat, query.lastError());
    for (int i = 0; i < AValues.size(); ++i)
        query.bindValue(i, AValues[i]);
    if (!query.exec()) FailBankStatement(AWhat, query.lastError());
    return query;
}
