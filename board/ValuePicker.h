#pragma once
// The values of a grid as a small popup of buttons, for setting a cell with
// the mouse alone. Laid out as the board lays out candidates (the square's
// width across), written as the board writes values: digits up to 9 values,
// letters ("A" for 1) above; and a button that clears the cell.
#include <QFrame>
#include <functional>

class QPushButton;

class TValuePicker : public QFrame {
    Q_OBJECT
public:
    // AValueCount values in rows of AAcross; AClearCaption on the last button.
    TValuePicker(int AValueCount, int AAcross, const QString& AClearCaption, QWidget* AParent = nullptr);

    // The button of value AValue (1..count), or 0 for Clear.
    QPushButton* Button(int AValue) const;

    // Called with the value picked, 0 for Clear; the popup closes first.
    std::function<void(int AValue)> OnPick;

private:
    std::vector<QPushButton*> FButtons; // [0] is Clear
};
