// The puzzle server's download query on arbitrary query strings: each gets
// 200 or 400 (404 belongs to paths, which the server matches before this),
// and a 200 carries nothing or one mask string.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <cstdint>

#include "FuzzCheck.h"
#include "server/bank/PuzzleBank.h"
#include "server/http/DownloadRoute.h"

namespace {

TBankLocation LocationIn(const QTemporaryDir& AFolder) {
    TBankLocation location;
    location.Path = AFolder.filePath("bank.sqlite");
    return location;
}

// A bank in a temporary folder. Made on first use, after the application
// object, so that it closes before the SQL driver's registry goes at exit.
TPuzzleBank& Bank() {
    static QTemporaryDir folder;
    static TPuzzleBank bank(LocationIn(folder));
    return bank;
}

bool IsMaskString(const QByteArray& ABody) {
    bool sized = false;
    for (int n = 4; n <= 16; ++n)
        sized = sized || ABody.size() == 4 * n * n;
    for (const char c : ABody)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return sized;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
    // The SQL driver is a plugin, found through the application object.
    static QCoreApplication application(*AArgc, *AArgv);
    // One empty-grid puzzle of every level for 4 x 4 and 9 x 9, so that good
    // queries reach both answers: a puzzle, and none of that shape.
    for (int level = 0; level < 4; ++level) {
        Bank().Add({4, 2, level, QString("000F").repeated(16), QString("1234341221434321")});
        Bank().Add({9, 3, level, QString("01FF").repeated(81), QString("1").repeated(81)});
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    // The query as it arrives after the path, percent escapes and all.
    const QByteArray query(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
    const QUrl url = QUrl::fromEncoded(DownloadPath.toLatin1() + '?' + query);
    const THttpReply reply = AnswerDownload(QUrlQuery(url), Bank());
    using TStatus = THttpReply::TStatus;
    FUZZ_CHECK(reply.Status == TStatus::Ok || reply.Status == TStatus::BadRequest);
    FUZZ_CHECK(reply.Status != TStatus::Ok || reply.Body.isEmpty() || IsMaskString(reply.Body));
    return 0;
}
