/*
 * Lays out the print dialog and turns the chosen size and the board's puzzle into a request to the
 * puzzle server, which DeliverPrint then handles. The board grid and the solution grid are fetched
 * through callbacks at click time, so the dialog holds no grid of its own. TClickLabel supplies
 * the click signal that both the document picture and the reader address use to open
 * ReaderPageURL.
 */
#include "uPrint.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include "CheckButtons.h"
#include "MessageBoxes.h"
#include "PrintDelivery.h"
#include "PuzzleServerChoice.h"
#include "UrlOpener.h"

// Emits only when the left button is released inside the label, so a press dragged off it does
// nothing. The base handler still runs afterwards.
void TClickLabel::mouseReleaseEvent(QMouseEvent* AEvent) {
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(AEvent);
}

namespace {

// A sheet of paper with a folded corner and a red band: "a PDF document".
QPixmap DocumentPicture() {
    // 19 by 18 pixels is the same size that TntImage1 is given. The transparent fill leaves the
    // dialog's background showing around the sheet.
    QPixmap picture(19, 18);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The sheet's top right corner is cut from (12,0) to (16,4); the polyline below draws the fold
    // across that cut.
    const QPolygon sheet({QPoint(3, 0), QPoint(12, 0), QPoint(16, 4), QPoint(16, 17), QPoint(3, 17)});
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::white);
    painter.drawPolygon(sheet);
    painter.drawPolyline(QPolygon({QPoint(12, 0), QPoint(12, 4), QPoint(16, 4)}));
    painter.setPen(QColor(170, 170, 170));
    // Two grey text lines, at y 6 and y 8.
    for (int y = 6; y <= 8; y += 2)
        painter.drawLine(5, y, 14, y);
    // The red band starts at x 1, left of the sheet's edge at 3, and carries three white dashes.
    painter.fillRect(QRect(1, 10, 15, 5), QColor(200, 16, 16));
    painter.fillRect(QRect(3, 12, 2, 1), Qt::white);
    painter.fillRect(QRect(7, 12, 2, 1), Qt::white);
    painter.fillRect(QRect(11, 12, 2, 1), Qt::white);
    return picture;
}

// The caption and the object name both start as AName.
QLabel* SmallNote(QWidget* AParent, const char* AName, const QRect& AGeometry) {
    auto* label = new QLabel(QString::fromLatin1(AName), AParent);
    label->setObjectName(QString::fromLatin1(AName));
    label->setFont(QFont("Tahoma", 7));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(AGeometry);
    return label;
}

} // namespace

// Captions start as the control names; the language switch sets every one.
TfmPrint::TfmPrint(QWidget* AParent, std::function<TSU99Table*()> ABoardTable,
                   std::function<TSU99Table*()> ASolutionTable)
    : QDialog(AParent), FBoardTable(std::move(ABoardTable)), FSolutionTable(std::move(ASolutionTable)) {
    setObjectName("fmPrint");
    setWindowTitle("fmPrint");
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(341, 151);

    lbPuzzleSize = new QLabel("lbPuzzleSize", this);
    lbPuzzleSize->setObjectName("lbPuzzleSize");
    QFont bold = lbPuzzleSize->font();
    bold.setBold(true);
    lbPuzzleSize->setFont(bold);
    lbPuzzleSize->setGeometry(16, 8, 140, 16);

    // Stacks the size buttons at one left edge, 20 pixels apart.
    const auto radio = [this](const char* AName, int ATop) {
        auto* button = new TRadioButton(QString::fromLatin1(AName), this);
        button->setObjectName(QString::fromLatin1(AName));
        button->setGeometry(16, ATop, 113, 17);
        return button;
    };
    rbLittle = radio("rbLittle", 32);
    rbMedium = radio("rbMedium", 52);
    rbLarge = radio("rbLarge", 72);
    // The group makes the three buttons exclusive. Large starts checked, so btPrintClick always
    // finds a size.
    FSizeGroup = new QButtonGroup(this);
    FSizeGroup->addButton(rbLittle);
    FSizeGroup->addButton(rbMedium);
    FSizeGroup->addButton(rbLarge);
    rbLarge->setChecked(true);

    btPrint = new QPushButton("btPrint", this);
    btPrint->setObjectName("btPrint");
    btPrint->setGeometry(56, 100, 75, 25);
    connect(btPrint, &QPushButton::clicked, this, &TfmPrint::btPrintClick);

    lbInternetConnection = SmallNote(this, "lbInternetConnection", QRect(162, 4, 169, 61));
    lbAdobeReaderNeeded = SmallNote(this, "lbAdobeReaderNeeded", QRect(162, 64, 169, 45));

    TntImage1 = new TClickLabel(this);
    TntImage1->setObjectName("TntImage1");
    TntImage1->setPixmap(DocumentPicture());
    TntImage1->setGeometry(160, 112, 19, 18);
    TntImage1->setCursor(Qt::PointingHandCursor);
    connect(TntImage1, &TClickLabel::clicked, this, &TfmPrint::TntImage1Click);

    // Drawn in blue like a link, and opens the same page as the picture.
    lbAdobeURL = new TClickLabel("lbAdobeURL", this);
    lbAdobeURL->setObjectName("lbAdobeURL");
    lbAdobeURL->setFont(QFont("Tahoma", 7));
    QPalette blue = lbAdobeURL->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lbAdobeURL->setPalette(blue);
    lbAdobeURL->setGeometry(186, 116, 143, 17);
    lbAdobeURL->setCursor(Qt::PointingHandCursor);
    connect(lbAdobeURL, &TClickLabel::clicked, this, &TfmPrint::TntImage1Click);
}

void TfmPrint::btPrintClick() {
    // Little sends pp=4, Medium sends 2, and Large (or no button checked) sends 1.
    const int pp = rbLittle->isChecked() ? 4 : rbMedium->isChecked() ? 2 : 1;
    // An unset callback counts as no grid, and that skips the request.
    const TSU99Table* board = FBoardTable ? FBoardTable() : nullptr;
    const TSU99Table* solution = FSolutionTable ? FSolutionTable() : nullptr;
    // The button that opens this dialog shows only once a puzzle exists;
    // without one there is nothing to send.
    if (board != nullptr && solution != nullptr) {
        // The root holds the givens only, so the user's entries never reach the print.
        const std::string masks = board->Root()->GetMaskString();
        // With Medium, a 9x9 grid of inside width 3 and a solution rated level 2, the query reads
        // pp=2&level=2&colcount=9&insidetablewidth=3&possiblebinmasks= followed by the root's mask
        // string.
        const QString query = QString::asprintf(
            "inc/sudokuezpdf2p.php?pp=%d&level=%d&colcount=%d&insidetablewidth=%d&possiblebinmasks=%s", pp,
            static_cast<int>(solution->Level()), board->ColCount(), board->InsideTableWidth(), masks.c_str());
        // The dialog closes in every case; a server that cannot be had is
        // told over the main window.
        accept();
        // This dialog is already closed, so its parent, when there is one, owns any message and
        // the delivery.
        QWidget* owner = parentWidget() != nullptr ? parentWidget() : this;
        QString server;
        try {
            // PuzzleServerForRequests may throw. Its message is shown and nothing is delivered.
            server = PuzzleServerForRequests();
        } catch (const std::exception& error) {
            ShowMessageBox(TMessageKind::Error, owner, QString::fromStdString(error.what()));
            return;
        }
        // Taken as written: the values hold only digits and hexadecimal letters.
        DeliverPrint(QUrl::fromEncoded((server + query).toUtf8(), QUrl::TolerantMode), owner);
        return;
    }
    // Without both grids the dialog simply closes.
    accept();
}

void TfmPrint::TntImage1Click() {
    // Until a language sets ReaderPageURL, a click does nothing.
    if (!ReaderPageURL.isEmpty()) OpenUrl(QUrl(ReaderPageURL, QUrl::TolerantMode));
}

QString TfmPrint::AddressWithoutScheme(const QString& AUrl) {
    // Drops everything up to and including the first "://". A text that has none comes back whole.
    const qsizetype separator = AUrl.indexOf("://");
    return separator < 0 ? AUrl : AUrl.mid(separator + 3);
}
