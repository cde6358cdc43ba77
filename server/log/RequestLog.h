#pragma once
// One line per answered request: time, client, method, target, status, body
// bytes, milliseconds. Each field is its own column: the target, which comes
// from the client, has its control bytes, spaces and '%' escaped as %XX, so
// nothing in a request can add or shift a field.
#include <QByteArray>
#include <QString>

#include "LogLines.h"

enum class TLogFormat { Text, Json };

struct TRequestRecord {
    QString Remote;
    QByteArray Method;
    QByteArray Target;
    int Status = 0;
    qint64 Bytes = 0;
    double Milliseconds = 0;
};

// ATarget with every byte below '!', above '~' and '%' itself as %XX.
QByteArray EscapedTarget(const QByteArray& ATarget);
// The line for ARecord, stamped with the present time.
QString RequestLine(const TRequestRecord& ARecord, TLogFormat AFormat);
