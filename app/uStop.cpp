/*
 * Builds the stop window at a fixed size with a warning, an attempts line and a Stop button. The
 * button and closing the window both do one thing: set StopRequested on the main form. ShowAttempt
 * fills the attempts line from AttemptsFormat.
 */
#include "uStop.h"

#include <QLabel>
#include <QPushButton>

#include "Main.h"

TfmStop::TfmStop(TForm1& AMain) : QDialog(&AMain), FMain(AMain) {
    setWindowTitle("New Puzzle");
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(200, 82);

    lbStopWarning = new QLabel("lbStopWarning", this);
    lbStopWarning->setGeometry(4, 4, 193, 49);
    lbStopWarning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbStopWarning->setWordWrap(true);
    lbStopWarning->setStyleSheet("color: #800000");

    // In the gap between the warning's three lines and the button.
    lbAttempts = new QLabel(this);
    lbAttempts->setGeometry(4, 43, 193, 12);
    lbAttempts->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbAttempts->setFont(QFont("Tahoma", 7));

    btStop = new QPushButton("S t o p", this);
    btStop->setGeometry(64, 56, 75, 25);
    connect(btStop, &QPushButton::clicked, this, &TfmStop::btStopClick);
}

void TfmStop::btStopClick() {
    FMain.StopRequested = true;
}

void TfmStop::ShowAttempt(int AAttempt, const QString& ALevelName) {
    // Attempt 3 on a level named "Easy" puts "3" in "%1" and "Easy" in "%2"; an attempt of 0 or
    // below leaves the line blank.
    lbAttempts->setText(AAttempt > 0 ? AttemptsFormat.arg(QString::number(AAttempt), ALevelName) : QString());
}

void TfmStop::CentreOnMain() {
    const QRect main = FMain.frameGeometry();
    // The main frame's centre minus half of this window's frame size, so that the two centres
    // meet.
    move(main.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void TfmStop::reject() {
    btStopClick();
    QDialog::reject();
}
