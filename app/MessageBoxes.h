#pragma once
// The program's message boxes. Tests replace the box to read what would be
// shown instead of blocking on a modal window.
#include <QString>
#include <functional>

class QWidget;

enum class TMessageKind { Error, Information };

using TMessageBox = std::function<void(TMessageKind AKind, QWidget* AParent, const QString& AText)>;

// An error box or an information box with one OK button.
void ShowMessageBox(TMessageKind AKind, QWidget* AParent, const QString& AText);
// An empty function restores the real boxes.
void SetMessageBox(TMessageBox ABox);
