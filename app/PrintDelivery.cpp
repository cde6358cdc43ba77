#include "PrintDelivery.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

#include "MessageBoxes.h"
#include "PuzzleDownload.h"
#include "UrlOpener.h"
#include "model/Exceptions.h"

namespace {

// A print of four 16x16 puzzles is well under a megabyte.
constexpr qsizetype MaxPdfSize = 32 << 20;

TPrintTexts& Texts() {
    static TPrintTexts texts;
    return texts;
}

TSaveFileChooser& ChooserOverride() {
    static TSaveFileChooser chooser;
    return chooser;
}

// Opens AUrl with the desktop's handler for it, then calls AResult with
// false when the handler refused (at once, or later when it ends).
void OpenWithDesktop(const QUrl& AUrl, QObject* AOwner, std::function<void(bool)> AResult) {
#ifdef Q_OS_LINUX
    auto* opener = new QProcess(AOwner);
    // Its output is of no use and must not fill a pipe nobody reads.
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    auto answered = std::make_shared<bool>(false);
    const auto answer = [opener, answered, AResult](bool AOpened) {
        if (*answered) return;
        *answered = true;
        opener->deleteLater();
        AResult(AOpened);
    };
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, answer](int ACode, QProcess::ExitStatus AStatus) {
                         answer(AStatus == QProcess::NormalExit && ACode == 0);
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [answer, AUrl](QProcess::ProcessError AError) {
        // Without xdg-open (xdg-utils), Qt still tries $BROWSER and the
        // usual browsers, and says false when it found none.
        if (AError == QProcess::FailedToStart) answer(QDesktopServices::openUrl(AUrl));
    });
    opener->start("xdg-open", {AUrl.toString(QUrl::FullyEncoded)});
#else
    Q_UNUSED(AOwner);
    AResult(QDesktopServices::openUrl(AUrl));
#endif
}

QString ChooseSavePath(QWidget* AParent) {
    // A fresh home may have no Documents folder yet: the home folder then.
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString suggested =
        (documents.exists() ? documents : QDir::home()).filePath(SuggestedPrintFileName);
    if (ChooserOverride()) return ChooserOverride()(AParent, suggested);
    return QFileDialog::getSaveFileName(AParent, Texts().SaveTitle, suggested, "PDF (*.pdf)");
}

void SavePdf(const QByteArray& APdf, QWidget* AParent) {
    const QString path = ChooseSavePath(AParent);
    if (path.isEmpty()) return; // the user's Cancel
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(APdf) != APdf.size() || !file.commit()) {
        ShowMessageBox(TMessageKind::Error, AParent, Texts().SaveFailed.arg(file.errorString()));
        return;
    }
    ShowMessageBox(TMessageKind::Information, AParent, Texts().Saved.arg(QDir::toNativeSeparators(path)));
}

// No browser took the URL: fetch the PDF and try the viewer, then the save
// dialog.
void FetchAndShow(const QUrl& AUrl, QWidget* AParent) {
    QByteArray pdf;
    try {
        bool cutOff = false;
        pdf = FetchReply(AUrl, MaxPdfSize, Texts().Timeout, &cutOff);
        if (cutOff || !pdf.startsWith("%PDF")) throw Exception(Texts().NotPdf.toStdString());
    } catch (const std::exception& error) {
        ShowMessageBox(TMessageKind::Error, AParent,
                       Texts().FetchFailed.arg(QString::fromStdString(error.what())));
        return;
    }
    // One file, replaced by the next print, in the user's cache: the viewer
    // may read it after this program has ended.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString path = QDir(folder).filePath(SuggestedPrintFileName);
    QSaveFile file(path);
    const bool written = QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) &&
                         file.write(pdf) == pdf.size() && file.commit();
    if (!written) {
        SavePdf(pdf, AParent);
        return;
    }
    QPointer<QWidget> parent(AParent);
    OpenWithDesktop(QUrl::fromLocalFile(path), AParent, [pdf, parent](bool AOpened) {
        if (!AOpened) SavePdf(pdf, parent);
    });
}

} // namespace

void DeliverPrint(const QUrl& AUrl, QWidget* AParent) {
    if (HasUrlOpenerOverride()) {
        OpenUrl(AUrl);
        return;
    }
    QPointer<QWidget> parent(AParent);
    OpenWithDesktop(AUrl, AParent, [AUrl, parent](bool AOpened) {
        if (!AOpened) FetchAndShow(AUrl, parent);
    });
}

void SetPrintTexts(const TPrintTexts& ATexts) {
    Texts() = ATexts;
}

void SetSaveFileChooser(TSaveFileChooser AChooser) {
    ChooserOverride() = std::move(AChooser);
}
