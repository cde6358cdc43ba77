// The print query on arbitrary query strings: the check gives a request or a
// reason, never both, and a request it lets through always makes a grid that
// can be drawn: a known geometry, a mask for every cell, no repeated given.
#include <QUrl>
#include <QUrlQuery>
#include <cstdint>

#include "FuzzCheck.h"
#include "server/print/PrintRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const QByteArray query(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
    const QUrl url = QUrl::fromEncoded("/inc/sudokuezpdf2p.php?" + query);
    const TPrintRequestCheck check = CheckPrintRequest(QUrlQuery(url).queryItems(QUrl::FullyDecoded));
    FUZZ_CHECK(check.Request.has_value() != !check.Reason.isEmpty());
    if (!check.Request) return 0;
    const TPrintRequest& request = *check.Request;
    FUZZ_CHECK(request.PuzzlesPerPage == 1 || request.PuzzlesPerPage == 2 || request.PuzzlesPerPage == 4);
    FUZZ_CHECK(request.Level <= 3);
    FUZZ_CHECK(request.Masks.size() == static_cast<size_t>(4 * request.ColCount * request.ColCount));
    const auto grid = PuzzleFromMasks(request.ColCount, request.InsideTableWidth, request.Masks);
    FUZZ_CHECK(grid->ColCount() == request.ColCount && grid->InsideTableWidth() == request.InsideTableWidth);
    FUZZ_CHECK(grid->IsValid());
    return 0;
}
