#pragma once
// The About box: program name and version, the publisher's notice and a link
// to the publisher's pages.
#include <QDialog>

class QLabel;

class TfmAboutUs : public QDialog {
    Q_OBJECT
public:
    explicit TfmAboutUs(QWidget* AParent);

    // Opens the publisher's page for the current language.
    void TntLabel3Click();

    QLabel* TntLabel1;
    QLabel* Image1;
    QLabel* TntLabel2;
    QLabel* TntLabel3;
    QLabel* lbSendToFriends;

    // Appended to the publisher's address; set with the language.
    QString AboutPagePath;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};
