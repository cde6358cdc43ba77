#pragma once
// Fetches a ready-made puzzle from the puzzle server into the root grid.
#include <QString>
#include <functional>

#include "model/Table.h"

class QWidget;

enum class TDownloadResult { Loaded, NoPuzzle };

// One GET of ABaseUrl + "inc/getsudoku.php?l=<ALevel>&c=<column count>".
// Waits for the reply while keeping the windows painted and ignoring the
// user's clicks and keys. An empty reply shows ANoPuzzleText and returns
// NoPuzzle. A reply is decoded completely before the grid is touched: only a
// good one clears ARoot and lays its masks; a bad one shows the diagnostic box
// and raises the decoding error with ARoot and its children unchanged.
// Laying a puzzle frees ARoot's children: nothing may point at them then.
// Connection failures, HTTP error statuses and a server that does not answer
// in time raise Exception; the last with ATimeoutText, its "%1" the seconds
// waited.
TDownloadResult DownloadPuzzle(TSU99Table& ARoot, int ALevel, const QString& ABaseUrl,
                               const QString& ANoPuzzleText, const QString& ATimeoutText, QWidget* AParent);

// The two boxes the download may show. Tests replace them to see the text
// without a modal box; an empty function restores the real boxes.
enum class TDownloadMessage { NoPuzzle, Diagnostic };
using TDownloadMessageBox =
    std::function<void(TDownloadMessage AKind, QWidget* AParent, const QString& AText)>;
void SetDownloadMessageBox(TDownloadMessageBox ABox);

// How long to wait for the whole reply; 0 restores the default of 30 s.
void SetDownloadTimeout(int AMilliseconds);
inline constexpr int DefaultDownloadTimeout = 30000;

// One GET of AUrl, waited for as the download waits (windows painted, input
// ignored): the body, at most AMaxSize bytes of it, the rest cut off and
// *ACutOff then set. *AStatus gets the HTTP status, 0 when no answer came.
// Raises Exception with the HTTP client's message on a failure or an HTTP
// error status, and with ATimeoutText ("%1" the seconds) when the whole reply
// takes longer than the download's time-out.
class QUrl;
QByteArray FetchReply(const QUrl& AUrl, qsizetype AMaxSize, const QString& ATimeoutText,
                      bool* ACutOff = nullptr, int* AStatus = nullptr);

// Only the head of a reply can hold a puzzle; beyond this many bytes the
// transfer is cut off and the rest ignored, so a runaway server cannot fill memory.
inline constexpr qsizetype MaxDownloadReplySize = 1 << 20;
