#include "DownloadRoute.h"

#include <QUrlQuery>
#include <optional>

#include "bank/PuzzleBank.h"
#include "model/Table.h"

namespace {

// The one value of AName as a number in AMin..AMax, or the reason it is not.
std::optional<int> Parameter(const QUrlQuery& AQuery, const QString& AName, int AMin, int AMax,
                             QByteArray& AReason) {
    const QStringList values = AQuery.allQueryItemValues(AName, QUrl::FullyDecoded);
    const QByteArray name = AName.toLatin1();
    if (values.isEmpty()) {
        AReason = "missing parameter " + name;
        return std::nullopt;
    }
    if (values.size() > 1) {
        AReason = "parameter " + name + " given more than once";
        return std::nullopt;
    }
    const QString& text = values.front();
    // Plain decimal digits only: no sign, no spaces, nothing toInt would forgive.
    bool number = !text.isEmpty() && text.size() <= 9;
    for (const QChar c : text)
        number = number && c >= '0' && c <= '9';
    const int value = number ? text.toInt() : 0;
    if (!number || value < AMin || value > AMax) {
        AReason = "parameter " + name + " must be a number from " + QByteArray::number(AMin) + " to " +
                  QByteArray::number(AMax);
        return std::nullopt;
    }
    return value;
}

} // namespace

THttpReply AnswerDownload(const QUrlQuery& AQuery, TPuzzleBank& ABank) {
    QByteArray reason;
    const std::optional<int> level = Parameter(AQuery, "l", 0, 3, reason);
    if (!level) return THttpReply::Refusal(THttpReply::TStatus::BadRequest, reason);
    const std::optional<int> colCount = Parameter(AQuery, "c", 4, 16, reason);
    if (!colCount) return THttpReply::Refusal(THttpReply::TStatus::BadRequest, reason);
    const int width = DefaultInsideTableWidth(*colCount);
    if (width < 2)
        return THttpReply::Refusal(THttpReply::TStatus::BadRequest,
                                   "no grid of " + QByteArray::number(*colCount) + " columns has squares");

    THttpReply reply;
    // Every request may get another puzzle: nothing on the way may keep one.
    reply.Headers.emplace_back("Cache-Control", "no-store");
    if (const std::optional<QString> mask = ABank.ServeNext(*colCount, width, *level))
        reply.Body = mask->toLatin1();
    return reply;
}
