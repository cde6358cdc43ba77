#pragma once
// The print dialog: the puzzle goes to the puzzle server in a URL that the
// browser opens; the server answers with a PDF to print from there.
#include <QDialog>
#include <QLabel>
#include <QString>
#include <functional>

#include "model/Table.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

// A label that reports a left click, for the reader picture and its address.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
};

class TfmPrint : public QDialog {
    Q_OBJECT
public:
    // ABoardTable gives the grid the board shows (its root holds the givens),
    // ASolutionTable the rated copy whose level is printed.
    TfmPrint(QWidget* AParent, std::function<TSU99Table*()> ABoardTable,
             std::function<TSU99Table*()> ASolutionTable);

    // Builds the print URL from the chosen size and the puzzle, opens it in
    // the browser and closes the dialog.
    void btPrintClick();
    // Opens the PDF reader's download page.
    void TntImage1Click();

    // The address as shown to the user, e.g. "get.adobe.com/reader/".
    static QString AddressWithoutScheme(const QString& AUrl);

    QLabel* lbPuzzleSize;
    QRadioButton* rbLittle;
    QRadioButton* rbMedium;
    QRadioButton* rbLarge;
    QPushButton* btPrint;
    QLabel* lbInternetConnection;
    QLabel* lbAdobeReaderNeeded;
    TClickLabel* TntImage1;
    TClickLabel* lbAdobeURL;

    // Set with the language, like the captions.
    QString ReaderPageURL;

private:
    QButtonGroup* FSizeGroup;
    std::function<TSU99Table*()> FBoardTable;
    std::function<TSU99Table*()> FSolutionTable;
};
