#pragma once
// The "Puzzle server..." dialog: downloads and prints go to this computer's
// own server, or to an address that is checked with one request before it is
// saved.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What one request to a candidate address showed.
enum class TServerCheck { Good, Empty, NotUrl, NotHttp, Unreachable, NotPuzzleServer };

// Checks AText as a puzzle server's base URL: its form, then one download
// request (Easy 9x9). AAddress gets the address as it would be saved (ending
// in "/"), ADetail what the server or the connection said.
TServerCheck CheckPuzzleServer(const QString& AText, QString& AAddress, QString& ADetail);

class TfmPuzzleServer : public QDialog {
    Q_OBJECT
public:
    explicit TfmPuzzleServer(QWidget* AParent);

    // Shows the stored choice, then runs modally.
    int exec() override;
    // OK: saves "this computer", or the address once it checked out; a
    // failed check leaves the dialog open with the reason and saves nothing.
    void btOkClick();

    QRadioButton* rbThisComputer;
    QRadioButton* rbAddress;
    QLineEdit* edAddress;
    QLabel* lbCheckResult;
    QPushButton* btOk;
    QPushButton* btCancel;

    // Set with the language, like the captions. "%1" is the detail where
    // the text has one.
    QString EmptyText;
    QString NotUrlText;
    QString NotHttpText;
    QString UnreachableText;
    QString NotPuzzleServerText;
    QString SaveErrorText;

private:
    void LoadChoice();
    void ShowCheckResult(const QString& AText);
};
