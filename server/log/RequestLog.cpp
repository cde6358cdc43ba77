/*
 * Builds one request log line, either as space-separated text or as a compact JSON object. The
 * method and the target are escaped first, so no byte from the client can split a field or add
 * one.
 */
#include "RequestLog.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray EscapedTarget(const QByteArray& ATarget) {
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray escaped;
    escaped.reserve(ATarget.size());
    for (const char c : ATarget) {
        const auto byte = static_cast<unsigned char>(c);
        // A space (0x20) becomes %20, '%' becomes %25, and byte 0xC3 becomes %C3. The bytes '!'
        // through '~', other than '%', pass through unchanged.
        if (byte <= ' ' || byte > '~' || byte == '%') {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString RequestLine(const TRequestRecord& ARecord, TLogFormat AFormat) {
    const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const QString method = QString::fromLatin1(EscapedTarget(ARecord.Method));
    const QString target = QString::fromLatin1(EscapedTarget(ARecord.Target));
    if (AFormat == TLogFormat::Json) {
        // Milliseconds are rounded to two places: 3.14159 gives qRound(314.159) = 314, then 3.14.
        const QJsonObject line{{"time", time},
                               {"remote", ARecord.Remote},
                               {"method", method},
                               {"target", target},
                               {"status", ARecord.Status},
                               {"bytes", ARecord.Bytes},
                               {"ms", qRound(ARecord.Milliseconds * 100) / 100.0}};
        return QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact));
    }
    // Concatenated, never substituted: a field cannot fill another.
    return time + ' ' + ARecord.Remote + ' ' + method + ' ' + target + ' ' + QString::number(ARecord.Status) +
           ' ' + QString::number(ARecord.Bytes) + ' ' + QString::number(ARecord.Milliseconds, 'f', 2) + "ms";
}
