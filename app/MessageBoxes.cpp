/*
 * Sends each message through a replaceable box: when SetMessageBox has set one, it gets the kind,
 * parent and text; otherwise a modal critical or information box, titled with the application's
 * display name, is shown.
 */
#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TMessageBox& CurrentBox() {
    static TMessageBox box;
    return box;
}

} // namespace

void ShowMessageBox(TMessageKind AKind, QWidget* AParent, const QString& AText) {
    // An empty function tests false, so after SetMessageBox with an empty function the real boxes
    // come back.
    if (CurrentBox()) {
        CurrentBox()(AKind, AParent, AText);
        return;
    }
    const QString title = QApplication::applicationDisplayName();
    if (AKind == TMessageKind::Error)
        QMessageBox::critical(AParent, title, AText);
    else
        QMessageBox::information(AParent, title, AText);
}

void SetMessageBox(TMessageBox ABox) {
    CurrentBox() = std::move(ABox);
}
