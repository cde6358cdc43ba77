#pragma once
// The small window shown while puzzles are generated; its button asks the
// generation loop to end after the current attempt.
#include <QDialog>

class QLabel;
class QPushButton;
class TForm1;

class TfmStop : public QDialog {
    Q_OBJECT
public:
    explicit TfmStop(TForm1& AMain);

    void btStopClick();
    // Puts the window over the centre of the main window.
    void CentreOnMain();
    // The line under the warning: how many attempts so far and the level of
    // the last one; empty for attempt 0.
    void ShowAttempt(int AAttempt, const QString& ALevelName);

    QLabel* lbStopWarning;
    QPushButton* btStop;
    QLabel* lbAttempts;
    // Set with the language: "%1" the attempts, "%2" the level name.
    QString AttemptsFormat;

protected:
    // Closing the window is the user's way of saying stop, too.
    void reject() override;

private:
    TForm1& FMain;
};
