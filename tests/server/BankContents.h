#pragma once
// Reads a bank behind the server's back: every mask with its times served.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <map>

inline std::map<QString, qint64> ServedCounts(const QString& ADriver,
                                              const std::function<void(QSqlDatabase&)>& ASetUp) {
    const QString name = QUuid::createUuid().toString();
    std::map<QString, qint64> counts;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(ADriver, name);
        ASetUp(database);
        if (database.open()) {
            QSqlQuery query("SELECT mask, served FROM puzzles", database);
            while (query.next())
                counts[query.value(0).toString()] = query.value(1).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return counts;
}

inline std::map<QString, qint64> ServedCounts(const QString& ASQLiteFile) {
    return ServedCounts("QSQLITE", [&](QSqlDatabase& ADatabase) { ADatabase.setDatabaseName(ASQLiteFile); });
}
