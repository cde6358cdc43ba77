#include "PrintRoute.h"

#include <QThread>
#include <QThreadPool>
#include <QUrlQuery>
#include <QtConcurrent>
#include <algorithm>
#include <set>

#include "server/bank/PuzzleBank.h"
#include "server/print/PrintAnswer.h"

namespace {

// Up to ACount puzzles of the request's shape and level, other than its own.
// They are taken as downloads are, so the next download hands out another;
// a puzzle coming round again means the bank has no more.
std::vector<std::string> BankPuzzles(const TPrintRequest& ARequest, int ACount, TPuzzleBank& ABank) {
    std::vector<std::string> puzzles;
    std::set<std::string> seen;
    for (int attempt = 0; attempt <= ACount && static_cast<int>(puzzles.size()) < ACount; ++attempt) {
        const std::optional<QString> mask =
            ABank.ServeNext(ARequest.ColCount, ARequest.InsideTableWidth, ARequest.Level);
        if (!mask) break;
        const std::string text = mask->toUpper().toStdString();
        if (text == ARequest.Masks) continue; // the user's puzzle came from this bank
        if (!seen.insert(text).second) break;
        puzzles.push_back(text);
    }
    return puzzles;
}

} // namespace

int PrintThreadCount() {
    return std::max(1, QThread::idealThreadCount() - 1);
}

QFuture<THttpReply> AnswerPrint(const QUrlQuery& AQuery, TPuzzleBank& ABank, TPaper APaper,
                                QThreadPool& APool) {
    TPrintRequestCheck check = CheckPrintRequest(AQuery.queryItems(QUrl::FullyDecoded));
    if (!check.Request)
        return QtFuture::makeReadyFuture(
            THttpReply::Refusal(THttpReply::TStatus::BadRequest, check.Reason.toUtf8()));
    const TPrintRequest request = std::move(*check.Request);
    const std::vector<std::string> others = BankPuzzles(request, request.PuzzlesPerPage - 1, ABank);
    return QtConcurrent::run(&APool, [request, others, APaper] {
        THttpReply reply;
        reply.ContentType = "application/pdf";
        reply.Body = RenderPrintRequest(request, others, APaper);
        reply.Headers.emplace_back("Content-Disposition",
                                   QByteArray("inline; filename=\"") + PrintFileName + '"');
        // The bank's puzzles differ from one request to the next.
        reply.Headers.emplace_back("Cache-Control", "no-store");
        return reply;
    });
}
