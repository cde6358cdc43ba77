#pragma once
// Where a print ends up. The print URL goes to the browser; when no browser
// takes it, the program fetches the PDF itself and hands it to the desktop's
// PDF viewer; when that fails too, the user saves it. Every failure is told.
//
// On Linux the desktop opener is xdg-open, run as a child: its non-zero exit
// is a refusal (QDesktopServices answers true whenever xdg-open exists). It
// may also stay running as long as the browser it started, so its answer is
// taken when it comes, after the print dialog has closed.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// Sends AUrl, a print request, on that road; messages are owned by AParent.
void DeliverPrint(const QUrl& AUrl, QWidget* AParent);

// The texts of that road, set by the language switch. "%1" in FetchFailed is
// the reason, in Saved the file's path, in SaveFailed the reason.
struct TPrintTexts {
    QString FetchFailed = "The puzzle could not be fetched for printing: %1";
    QString NotPdf = "the puzzle server did not answer with a PDF";
    QString Timeout = "the puzzle server did not answer within %1 seconds";
    QString SaveTitle = "Save the puzzle";
    QString Saved = "No browser or PDF viewer could open the puzzle. It was saved as %1.";
    QString SaveFailed = "The puzzle could not be saved: %1";
};
void SetPrintTexts(const TPrintTexts& ATexts);

// The name the save dialog suggests, in the user's Documents folder (the home
// folder when there is none).
inline constexpr const char* SuggestedPrintFileName = "zendrik-sudoku.pdf";

// Tests replace the save dialog: it gets the suggested path and returns the
// chosen one, empty for Cancel. An empty function restores the dialog.
using TSaveFileChooser = std::function<QString(QWidget* AParent, const QString& ASuggested)>;
void SetSaveFileChooser(TSaveFileChooser AChooser);
