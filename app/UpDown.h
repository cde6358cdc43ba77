#pragma once
// A small up-down spinner whose every move, including one made from code,
// first asks its owner through OnChangingEx. Qt's own spin box offers no
// such veto, and the new puzzle dialog needs one to skip geometries that a
// grid cannot take.
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

enum class TUpDownDirection { None, Up, Down };

class TUpDown : public QWidget {
    Q_OBJECT
public:
    // AllowChange is true on entry; a handler clears it to refuse NewValue.
    using TChangingEx =
        std::function<void(TUpDown& ASender, bool& AllowChange, int ANewValue, TUpDownDirection ADirection)>;

    explicit TUpDown(QWidget* AParent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    // Sets the bounds and the starting position without asking the handler.
    void Init(int AMin, int AMax, int APosition);

    // A move from code: the direction follows the sign of the change and is
    // None when the value lies beyond the bound it moves towards. Setting the
    // current position does nothing.
    void SetPosition(int APosition);
    // What the arrow buttons do: one step, unless already at that bound.
    void StepUp();
    void StepDown();

    // The edit box that shows the position; the arrow keys and the mouse
    // wheel over it step the spinner.
    void Associate(QLineEdit* AEdit);

    TChangingEx OnChangingEx;

    QToolButton* btUp;
    QToolButton* btDown;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Steps for an arrow key or a wheel turn; false for any other event.
    bool StepByInput(QEvent* AEvent);
    void TryChange(int ANewValue, TUpDownDirection ADirection);
    void ShowPosition();

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FDepth = 0;      // nested moves made by the handler
    int FWheelAngle = 0; // turned but not yet stepped, in eighths of a degree
    QLineEdit* FEdit = nullptr;
};
