#pragma once
// GET /inc/getsudoku.php?l=L&c=C: the mask string of a puzzle of level L
// (0 to 3) with C columns and the usual square width for C, or an empty body
// when the bank has none.
#include <QString>

#include "HttpReply.h"

class QUrlQuery;
class TPuzzleBank;

inline const QString DownloadPath = QStringLiteral("/inc/getsudoku.php");

THttpReply AnswerDownload(const QUrlQuery& AQuery, TPuzzleBank& ABank);
