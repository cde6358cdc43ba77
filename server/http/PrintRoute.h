#pragma once
// GET /inc/sudokuezpdf2p.php?pp=P&level=L&colcount=N&insidetablewidth=W&possiblebinmasks=M:
// a two-page PDF with the request's puzzle and up to P - 1 more of the same
// shape and level from the bank, then their solutions.
#include <QFuture>
#include <QString>

#include "HttpReply.h"
#include "server/print/PrintPdf.h"

class QThreadPool;
class QUrlQuery;
class TPuzzleBank;

inline const QString PrintPath = QStringLiteral("/inc/sudokuezpdf2p.php");

// Checks the request and takes the bank's puzzles on the calling thread (the
// bank is its connection); solving and drawing run on APool. A bad request
// gets its 400 at once.
QFuture<THttpReply> AnswerPrint(const QUrlQuery& AQuery, TPuzzleBank& ABank, TPaper APaper,
                                QThreadPool& APool);

// Drawing threads that leave one processor to the server's own thread, so
// downloads are answered at once however many PDFs are asked for.
int PrintThreadCount();
