/*
 * Builds the popup's grid of value buttons plus a Clear button that spans the row below them.
 * Every button calls a shared pick step, which closes the popup and then passes the value to
 * OnPick.
 */
#include "board/ValuePicker.h"

#include <QGridLayout>
#include <QPushButton>

TValuePicker::TValuePicker(int AValueCount, int AAcross, const QString& AClearCaption, QWidget* AParent)
    : QFrame(AParent, Qt::Popup) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    const auto pick = [this](int AValue) {
        // The handler is copied before close() because the popup is deleted once closed; the copy
        // stays callable whatever happens to the popup.
        const std::function<void(int)> onPick = OnPick;
        close();
        if (onPick) onPick(AValue);
    };
    auto* clear = new QPushButton(AClearCaption, this);
    // Clear goes in first, so each value's index in FButtons equals the value and Button(0)
    // returns Clear.
    FButtons.push_back(clear);
    connect(clear, &QPushButton::clicked, this, [pick] { pick(0); });
    const bool letters = AValueCount > 9;
    // A count below 1 is taken as 1, which keeps the divisions below from dividing by zero.
    const int across = AAcross < 1 ? 1 : AAcross;
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    font.setBold(true);
    for (int v = 1; v <= AValueCount; ++v) {
        auto* button = new QPushButton(letters ? QString(QChar('A' + v - 1)) : QString::number(v), this);
        button->setFont(font);
        button->setFixedSize(32, 32);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [pick, v] { pick(v); });
        layout->addWidget(button, (v - 1) / across, (v - 1) % across);
        FButtons.push_back(button);
    }
    // The row is the number of value rows, rounded up. For example, 9 values in rows of 3 fill
    // rows 0 to 2, and (9 + 2) / 3 puts Clear on row 3.
    layout->addWidget(clear, (AValueCount + across - 1) / across, 0, 1, across);
}

QPushButton* TValuePicker::Button(int AValue) const {
    if (AValue < 0 || AValue >= static_cast<int>(FButtons.size())) return nullptr;
    return FButtons[AValue];
}
