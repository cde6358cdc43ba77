/*
 * Answers a download request by checking the level and column count, working out the usual square
 * width, and taking the next puzzle from the bank.
 */
#include "DownloadRoute.h"

#include <QUrlQuery>
#include <optional>

#include "model/Table.h"
#include "server/bank/PuzzleBank.h"
#include "server/print/QueryParameters.h"

THttpReply AnswerDownload(const QUrlQuery& AQuery, TPuzzleBank& ABank) {
    const TQueryItems items = AQuery.queryItems(QUrl::FullyDecoded);
    QString reason;
    const std::optional<int> level = SingleNumberParameter(items, "l", 0, 3, reason);
    if (!level) return THttpReply::Refusal(THttpReply::TStatus::BadRequest, reason.toUtf8());
    const std::optional<int> colCount = SingleNumberParameter(items, "c", 4, 16, reason);
    if (!colCount) return THttpReply::Refusal(THttpReply::TStatus::BadRequest, reason.toUtf8());
    // Sizes whose default square width is below 2 are refused as gridless.
    const int width = DefaultInsideTableWidth(*colCount);
    if (width < 2)
        return THttpReply::Refusal(THttpReply::TStatus::BadRequest,
                                   "no grid of " + QByteArray::number(*colCount) + " columns has squares");

    THttpReply reply;
    // Every request may get another puzzle: nothing on the way may keep one.
    reply.Headers.emplace_back("Cache-Control", "no-store");
    // With no puzzle on the shelf, the 200 reply keeps an empty body.
    if (const std::optional<QString> mask = ABank.ServeNext(*colCount, width, *level))
        reply.Body = mask->toLatin1();
    return reply;
}
