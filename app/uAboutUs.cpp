/*
 * Builds the About box from labels at fixed positions and opens the publisher's page when the
 * address label is clicked. The dialog is the event filter of that label: a left-button release
 * inside it calls TntLabel3Click, which joins the puzzle server's base address with AboutPagePath.
 */
#include "uAboutUs.h"

#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

#include "Defaults.h"
#include "ProgramIdentity.h"
#include "Settings.h"
#include "UrlOpener.h"

namespace {

// Makes a word-wrapped label in Arial at APointSize, centred across AGeometry; AParent takes
// ownership, as with any Qt child widget.
QLabel* CentredLabel(QWidget* AParent, const QString& AText, const QRect& AGeometry, int APointSize,
                     bool ABold = false) {
    auto* label = new QLabel(AText, AParent);
    label->setGeometry(AGeometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    QFont font("Arial", APointSize);
    font.setBold(ABold);
    label->setFont(font);
    return label;
}

} // namespace

TfmAboutUs::TfmAboutUs(QWidget* AParent) : QDialog(AParent, Qt::Tool) {
    setWindowTitle("fmAboutUs");
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(298, 138);

    TntLabel1 = CentredLabel(this, ProgramTitle(), QRect(36, 16, 229, 25), 10, true);
    Image1 = new QLabel(this);
    Image1->setGeometry(52, 16, 25, 25);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(ProgramIcon().pixmap(16, 16));
    TntLabel2 = CentredLabel(this, QString::fromUtf8(Defaults::CopyrightNotice), QRect(36, 48, 229, 25), 10);
    TntLabel3 =
        CentredLabel(this, QString::fromUtf8(Defaults::PublisherAddressText), QRect(36, 80, 229, 17), 10);
    TntLabel3->setStyleSheet("color: blue");
    TntLabel3->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click of its own, so eventFilter turns a release on this label into
    // TntLabel3Click.
    TntLabel3->installEventFilter(this);
    lbSendToFriends = CentredLabel(this, "lbSendToFriends", QRect(32, 100, 229, 37), 8);
    lbSendToFriends->setStyleSheet("color: red");
}

bool TfmAboutUs::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == TntLabel3 && AEvent->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // Only a release that is still inside the label counts, so a press dragged off it does
        // nothing. Returning true consumes the event.
        if (mouse->button() == Qt::LeftButton && TntLabel3->rect().contains(mouse->position().toPoint())) {
            TntLabel3Click();
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfmAboutUs::TntLabel3Click() {
    // The two strings are joined as they stand, with no separator added between them.
    OpenUrl(QUrl(PuzzleServerBaseURL() + AboutPagePath));
}
