#include "PuzzleDownload.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "model/Exceptions.h"
#include "model/MaskString.h"

namespace {

// The diagnostic box shows the head of the reply only: a server gone wrong
// may send megabytes, and a box that tall cannot be closed.
constexpr qsizetype DiagnosticReplyLimit = 300;

TDownloadMessageBox& MessageBoxOverride() {
    static TDownloadMessageBox box;
    return box;
}

int& DownloadTimeout() {
    static int milliseconds = DefaultDownloadTimeout;
    return milliseconds;
}

// A reply has no spaces to wrap at: a zero-width space after every 64
// characters of a run keeps the box narrower than the screen.
QString Wrappable(const QString& AText) {
    QString result;
    int run = 0;
    for (const QChar c : AText) {
        if (c.isSpace()) {
            run = 0;
        } else if (run == 64) {
            result += QChar(0x200B);
            run = 0;
        }
        result += c;
        if (!c.isSpace()) ++run;
    }
    return result;
}

void ShowDownloadMessage(TDownloadMessage AKind, QWidget* AParent, const QString& AText) {
    if (MessageBoxOverride()) {
        MessageBoxOverride()(AKind, AParent, AText);
        return;
    }
    // Plain text: the reply is the server's, and may well be a page of HTML.
    QMessageBox box(AKind == TDownloadMessage::NoPuzzle ? QMessageBox::Information : QMessageBox::NoIcon,
                    QGuiApplication::applicationDisplayName(), Wrappable(AText), QMessageBox::Ok, AParent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// One manager for the whole run, so that cookies the server sets are sent
// back with the next request. It belongs to the application object, which
// outlives every window.
QNetworkAccessManager& Manager() {
    static QPointer<QNetworkAccessManager> manager;
    if (manager.isNull()) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setProxy(QNetworkProxy::NoProxy);
        manager->setCookieJar(new QNetworkCookieJar(manager));
    }
    return *manager;
}

// Swallows the user's mouse and keyboard input while a request is under way;
// paint, timer and network events still flow, so the windows stay painted
// without the user starting anything new meanwhile. Close events pass: a
// window's close() from code arrives looking just like the user's, and the
// windows under the modal dialog that runs the download refuse closing anyway.
class TInputBlocker : public QObject {
public:
    TInputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~TInputBlocker() override { Release(); }
    TInputBlocker(const TInputBlocker&) = delete;
    TInputBlocker& operator=(const TInputBlocker&) = delete;

    // Early release matters when a modal box opened by a timer runs its own
    // loop on top of ours: its user must be able to close it.
    void Release() {
        if (FActive) QCoreApplication::instance()->removeEventFilter(this);
        FActive = false;
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
            return true;
        default:
            return QObject::eventFilter(AWatched, AEvent);
        }
    }

private:
    bool FActive = true;
};

QString SecondsText(int AMilliseconds) {
    return QString::number(AMilliseconds / 1000.0);
}

} // namespace

QByteArray FetchReply(const QUrl& AUrl, qsizetype AMaxSize, const QString& ATimeoutText, bool* ACutOff,
                      int* AStatus) {
    QNetworkRequest request(AUrl);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/html"));
    const std::unique_ptr<QNetworkReply> reply(Manager().get(request));

    QByteArray body;
    bool cutOff = false;
    bool timedOut = false;
    QEventLoop loop;
    TInputBlocker blocker;
    const auto stop = [&] {
        blocker.Release();
        loop.quit();
    };
    const auto take = [&] {
        body += reply->read(AMaxSize - body.size());
        if (body.size() >= AMaxSize && reply->bytesAvailable() > 0) cutOff = true;
    };
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        stop();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        take();
        if (cutOff) stop();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, stop);
    timer.start(DownloadTimeout());
    if (!reply->isFinished()) loop.exec();
    blocker.Release();
    timer.stop();
    QObject::disconnect(reply.get(), nullptr, &loop, nullptr);

    if (AStatus != nullptr) *AStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        reply->abort();
        throw Exception(
            (ATimeoutText.arg(SecondsText(DownloadTimeout())) + " (" + AUrl.toString() + ")").toStdString());
    }
    if (!cutOff) take();
    if (ACutOff != nullptr) *ACutOff = cutOff || !reply->isFinished();
    if (cutOff || !reply->isFinished()) {
        // Enough of the text is here; the rest would be ignored anyway.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        reply->abort();
        if (status >= 400)
            throw Exception(("Error transferring " + AUrl.toString() +
                             " - server replied: " + QString::number(status) + ' ' + reason)
                                .toStdString());
        return body;
    }
    if (reply->error() != QNetworkReply::NoError) throw Exception(reply->errorString().toStdString());
    return body;
}

namespace {

QString DiagnosticText(const QString& AReply, int AColCount, const TMaskStringFault& AFault) {
    const qsizetype offset = 4 * (static_cast<qsizetype>(AColCount) * AFault.X + AFault.Y);
    QString shown = AReply.left(DiagnosticReplyLimit);
    if (AReply.size() > DiagnosticReplyLimit) shown += QChar(0x2026);
    return QString::number(AFault.X) + ':' + QString::number(AFault.Y) + "\r\n" + AReply.mid(offset, 12) +
           "\r\n" + shown;
}

// A field whose bits all lie above the grid's value count would leave the
// cell without a candidate, just like 0000.
void CheckMasksInRange(const TPossibleBinMasks& AMasks, int AColCount, TMaskStringFault& AFault) {
    if (const auto valueless = FindValuelessField(AMasks, AColCount)) {
        AFault = *valueless;
        throw TSUAbstractEntity::NoPossibleValueError();
    }
}

} // namespace

TDownloadResult DownloadPuzzle(TSU99Table& ARoot, int ALevel, const QString& ABaseUrl,
                               const QString& ANoPuzzleText, const QString& ATimeoutText, QWidget* AParent) {
    const int colCount = ARoot.ColCount();
    const QString address = ABaseUrl + QString::asprintf("inc/getsudoku.php?l=%d&c=%d", ALevel, colCount);
    const QString reply =
        QString::fromUtf8(FetchReply(QUrl(address, QUrl::TolerantMode), MaxDownloadReplySize, ATimeoutText));

    if (reply.isEmpty()) {
        ShowDownloadMessage(TDownloadMessage::NoPuzzle, AParent, ANoPuzzleText);
        return TDownloadResult::NoPuzzle;
    }

    // Every field is checked before the grid changes, so a bad reply leaves
    // the current puzzle and the user's entries as they were.
    TMaskStringFault fault;
    TPossibleBinMasks masks;
    try {
        masks = DecodeMaskString(reply.toLatin1().toStdString(), colCount, &fault);
        CheckMasksInRange(masks, colCount, fault);
    } catch (const Exception&) {
        ShowDownloadMessage(TDownloadMessage::Diagnostic, AParent, DiagnosticText(reply, colCount, fault));
        throw;
    }

    ARoot.Clear();
    for (int x = 0; x < colCount; ++x)
        for (int y = 0; y < colCount; ++y)
            ARoot.GetCell(x, y)->SetPossible(masks[x][y]);
    return TDownloadResult::Loaded;
}

void SetDownloadMessageBox(TDownloadMessageBox ABox) {
    MessageBoxOverride() = std::move(ABox);
}

void SetDownloadTimeout(int AMilliseconds) {
    DownloadTimeout() = AMilliseconds > 0 ? AMilliseconds : DefaultDownloadTimeout;
}
