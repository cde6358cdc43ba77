/*
 * Checks a puzzle server address typed by the user and stores the choice between the local server
 * and that address. CheckPuzzleServer first tests the text as an http or https URL, then asks it
 * for an Easy 9x9 puzzle; it accepts an empty reply or one that decodes as a mask string. The
 * dialog reloads the stored choice on every exec. btOkClick writes the settings only after the
 * check passes, and starts the local server when this computer is chosen.
 */
#include "uPuzzleServer.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <memory>

#include "Cursor.h"
#include "Defaults.h"
#include "Main.h"
#include "PuzzleDownload.h"
#include "PuzzleServerChoice.h"
#include "Settings.h"
#include "model/Exceptions.h"
#include "model/MaskString.h"

namespace {

// A puzzle server answers the download request with a mask string, or with
// nothing while it has no puzzle; an Easy 9x9 is the commonest request.
constexpr int kCheckLevel = 0;
constexpr int kCheckColCount = 9;

} // namespace

// Both out strings are cleared first, so a failed check never leaves an old address behind.
// AAddress is set only on Good.
TServerCheck CheckPuzzleServer(const QString& AText, QString& AAddress, QString& ADetail) {
    const QString text = AText.trimmed();
    AAddress.clear();
    ADetail.clear();
    if (text.isEmpty()) return TServerCheck::Empty;
    const QUrl url(text, QUrl::StrictMode);
    // A text without a scheme, such as a bare host name, counts as not a URL rather than as not
    // HTTP.
    if (!url.isValid() || url.scheme().isEmpty()) return TServerCheck::NotUrl;
    const QString scheme = url.scheme().toLower();
    if (scheme != "http" && scheme != "https") return TServerCheck::NotHttp;
    // Request paths are appended to the address, so an address carrying a query or a fragment is
    // refused.
    if (url.host().isEmpty() || url.hasQuery() || url.hasFragment()) return TServerCheck::NotUrl;
    const QString address = text.endsWith('/') ? text : text + '/';

    int status = 0;
    QByteArray reply;
    try {
        reply = FetchReply(
            QUrl(address + QString::asprintf("inc/getsudoku.php?l=%d&c=%d", kCheckLevel, kCheckColCount)),
            MaxDownloadReplySize, "%1 s", nullptr, &status);
    } catch (const std::exception& error) {
        ADetail = QString::fromStdString(error.what());
        // An HTTP status means something answered, only not as a puzzle server.
        return status > 0 ? TServerCheck::NotPuzzleServer : TServerCheck::Unreachable;
    }
    // An empty reply passes; only a non-empty reply must decode.
    if (!reply.isEmpty()) {
        try {
            DecodeMaskString(reply.toStdString(), kCheckColCount);
        } catch (const Exception&) {
            // The first 60 bytes, with runs of whitespace collapsed, show the user what answered.
            ADetail = QString::fromUtf8(reply.left(60)).simplified();
            return TServerCheck::NotPuzzleServer;
        }
    }
    // What gets stored is the address with the slash added, not the text as typed.
    AAddress = address;
    return TServerCheck::Good;
}

TfmPuzzleServer::TfmPuzzleServer(QWidget* AParent) : QDialog(AParent) {
    setObjectName("fmPuzzleServer");
    setWindowTitle("fmPuzzleServer");
    setFixedSize(380, 150);

    rbThisComputer = new QRadioButton("rbThisComputer", this);
    rbThisComputer->setGeometry(12, 10, 356, 20);
    rbAddress = new QRadioButton("rbAddress", this);
    rbAddress->setGeometry(12, 36, 356, 20);
    auto* group = new QButtonGroup(this);
    group->addButton(rbThisComputer);
    group->addButton(rbAddress);
    edAddress = new QLineEdit(this);
    edAddress->setGeometry(32, 60, 336, 24);
    edAddress->setPlaceholderText("https://");
    // Typing selects the address choice, so OK checks what was typed.
    connect(edAddress, &QLineEdit::textEdited, this, [this] { rbAddress->setChecked(true); });
    lbCheckResult = new QLabel(this);
    lbCheckResult->setGeometry(12, 88, 356, 30);
    lbCheckResult->setWordWrap(true);
    // Plain text keeps reply fragments quoted in a detail from being read as markup.
    lbCheckResult->setTextFormat(Qt::PlainText);
    QPalette red = lbCheckResult->palette();
    red.setColor(QPalette::WindowText, QColor(176, 0, 0));
    lbCheckResult->setPalette(red);

    btOk = new QPushButton("OK", this);
    btOk->setGeometry(212, 120, 75, 25);
    btOk->setDefault(true);
    connect(btOk, &QPushButton::clicked, this, &TfmPuzzleServer::btOkClick);
    btCancel = new QPushButton("btCancel", this);
    btCancel->setGeometry(293, 120, 75, 25);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs on every open, so unsaved edits and the last check message are discarded.
int TfmPuzzleServer::exec() {
    LoadChoice();
    return QDialog::exec();
}

void TfmPuzzleServer::LoadChoice() {
    lbCheckResult->clear();
    const QString chosen = ChosenPuzzleServer();
    edAddress->setText(chosen);
    (chosen.isEmpty() ? rbThisComputer : rbAddress)->setChecked(true);
}

void TfmPuzzleServer::ShowCheckResult(const QString& AText) {
    lbCheckResult->setText(AText);
}

void TfmPuzzleServer::btOkClick() {
    const std::unique_ptr<QSettings> store = OpenSettings();
    // Tested up front, but for an address it is reported only after the check passes, so a bad
    // address is reported first.
    const bool usable = store->status() == QSettings::NoError && store->isWritable();
    if (rbThisComputer->isChecked()) {
        if (!usable) {
            ShowCheckResult(SaveErrorText);
            return;
        }
        // A build that names a server needs an explicit "this computer".
        if (*Defaults::BuildPuzzleServer == '\0')
            store->remove(PuzzleServerKey);
        else
            store->setValue(PuzzleServerKey, QString());
        // Flushes the choice to storage before the local server is started and the dialog closes.
        store->sync();
        StartLocalPuzzleServerIfChosen();
        accept();
        return;
    }

    QString address;
    QString detail;
    TServerCheck check;
    {
        // The cursor is restored before the switch, so messages appear with the normal cursor. The
        // old message is cleared while the check runs.
        TOverrideCursor cursor(Qt::BusyCursor);
        ShowCheckResult(QString());
        check = CheckPuzzleServer(edAddress->text(), address, detail);
    }
    switch (check) {
    case TServerCheck::Empty:
        ShowCheckResult(EmptyText);
        return;
    case TServerCheck::NotUrl:
        ShowCheckResult(NotUrlText);
        return;
    case TServerCheck::NotHttp:
        ShowCheckResult(NotHttpText);
        return;
    // Unreachable and NotPuzzleServer put the detail into the %1 of their text.
    case TServerCheck::Unreachable:
        ShowCheckResult(UnreachableText.arg(detail));
        return;
    case TServerCheck::NotPuzzleServer:
        ShowCheckResult(NotPuzzleServerText.arg(detail));
        return;
    case TServerCheck::Good:
        break;
    }
    // A checked address is kept only in a store that can be written; otherwise the dialog stays
    // open with the error.
    if (!usable) {
        ShowCheckResult(SaveErrorText);
        return;
    }
    store->setValue(PuzzleServerKey, address);
    store->sync();
    accept();
}

// Does nothing while the dialog has not been created.
void TForm1::mePuzzleServerClick() {
    if (fmPuzzleServer) fmPuzzleServer->exec();
}
