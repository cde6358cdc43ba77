#pragma once
// Check boxes and radio buttons that take a click anywhere in their place,
// as the windows were laid out for; Qt's own take it only on the mark and
// the text, which leaves most of a wide control dead.
#include <QCheckBox>
#include <QRadioButton>

class TCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& APos) const override { return rect().contains(APos); }
};

class TRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& APos) const override { return rect().contains(APos); }
};
