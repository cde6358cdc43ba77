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

    QLabel* lbStopWarning;
    QPushButton* btStop;

protected:
    // Closing the window is the user's way of saying stop, too.
    void reject() override;

private:
    TForm1& FMain;
};
