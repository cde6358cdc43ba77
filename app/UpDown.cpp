#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// One notch of an ordinary mouse wheel; touchpads send smaller turns.
constexpr int WheelNotch = 120;

} // namespace

TUpDown::TUpDown(QWidget* AParent)
    : QWidget(AParent), btUp(new QToolButton(this)), btDown(new QToolButton(this)) {
    btUp->setArrowType(Qt::UpArrow);
    btDown->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {btUp, btDown}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(7, 7));
        // The wheel over a button turns the spinner, as over the edit box.
        button->installEventFilter(this);
    }
    connect(btUp, &QToolButton::clicked, this, &TUpDown::StepUp);
    connect(btDown, &QToolButton::clicked, this, &TUpDown::StepDown);
}

void TUpDown::Init(int AMin, int AMax, int APosition) {
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    ShowPosition();
}

void TUpDown::SetPosition(int APosition) {
    if (APosition == FPosition) return;
    TUpDownDirection direction = APosition > FPosition ? TUpDownDirection::Up : TUpDownDirection::Down;
    if ((direction == TUpDownDirection::Up && APosition > FMax) ||
        (direction == TUpDownDirection::Down && APosition < FMin))
        direction = TUpDownDirection::None;
    TryChange(APosition, direction);
}

void TUpDown::StepUp() {
    if (FPosition < FMax) TryChange(FPosition + 1, TUpDownDirection::Up);
}

void TUpDown::StepDown() {
    if (FPosition > FMin) TryChange(FPosition - 1, TUpDownDirection::Down);
}

void TUpDown::TryChange(int ANewValue, TUpDownDirection ADirection) {
    // A handler that refuses a value may move on to the next one, which asks
    // again. Each such move goes one further in the same direction, so more
    // nesting than the range holds means a handler is going round in circles.
    if (FDepth > FMax - FMin + 2) return;
    bool allowChange = true;
    if (OnChangingEx) {
        ++FDepth;
        struct TLeave {
            int& Depth;
            ~TLeave() { --Depth; }
        } leave{FDepth};
        OnChangingEx(*this, allowChange, ANewValue, ADirection);
    }
    // The bounds hold whatever the handler says.
    if (!allowChange || ANewValue < FMin || ANewValue > FMax) return;
    FPosition = ANewValue;
    ShowPosition();
}

void TUpDown::Associate(QLineEdit* AEdit) {
    if (FEdit != nullptr) FEdit->removeEventFilter(this);
    FEdit = AEdit;
    if (FEdit != nullptr) FEdit->installEventFilter(this);
    ShowPosition();
}

bool TUpDown::StepByInput(QEvent* AEvent) {
    // Both go through StepUp and StepDown, so the owner's change check sees
    // them exactly as it sees a click on an arrow button.
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Up)
            StepUp();
        else if (key == Qt::Key_Down)
            StepDown();
        else
            return false;
        return true;
    }
    if (AEvent->type() == QEvent::Wheel) {
        FWheelAngle += static_cast<QWheelEvent*>(AEvent)->angleDelta().y();
        for (; FWheelAngle >= WheelNotch; FWheelAngle -= WheelNotch)
            StepUp();
        for (; FWheelAngle <= -WheelNotch; FWheelAngle += WheelNotch)
            StepDown();
        return true;
    }
    return false;
}

bool TUpDown::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const bool own = AWatched == FEdit || AWatched == btUp || AWatched == btDown;
    if (own && StepByInput(AEvent)) return true;
    return QWidget::eventFilter(AWatched, AEvent);
}

void TUpDown::wheelEvent(QWheelEvent* AEvent) {
    if (!StepByInput(AEvent)) QWidget::wheelEvent(AEvent);
}

void TUpDown::ShowPosition() {
    if (FEdit != nullptr) FEdit->setText(QString::number(FPosition));
}

void TUpDown::resizeEvent(QResizeEvent*) {
    const int upper = height() / 2;
    btUp->setGeometry(0, 0, width(), upper);
    btDown->setGeometry(0, upper, width(), height() - upper);
}
