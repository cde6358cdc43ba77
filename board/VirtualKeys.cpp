/*
 * Turns Qt key events into Windows virtual-key codes for the board's key handling. VirtualKeyOf
 * tries sources in order: the native key on Windows, then the scan code of the digit row under X
 * or Wayland, and finally a translation of Qt's key code and modifiers. Keys it does not know come
 * out as 0.
 */
#include "board/VirtualKeys.h"

#include <QKeyEvent>

uint16_t VirtualKeyFromQt(int AQtKey, Qt::KeyboardModifiers AModifiers) {
    const bool keypad = AModifiers.testFlag(Qt::KeypadModifier);
    // The keypad flag picks the range. For example, Qt::Key_5 pressed on the keypad gives Numpad0
    // + 5, and on the main row it gives Digit0 + 5.
    if (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9) {
        const int digit = AQtKey - Qt::Key_0;
        return static_cast<uint16_t>((keypad ? VirtualKey::Numpad0 : VirtualKey::Digit0) + digit);
    }
    if (AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z)
        return static_cast<uint16_t>(VirtualKey::LetterA + (AQtKey - Qt::Key_A));
    if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F24)
        return static_cast<uint16_t>(VirtualKey::F1 + (AQtKey - Qt::Key_F1));
    // Only the keypad's operator keys get codes of their own. Any other keypad key falls through
    // to the shared table below.
    if (keypad) {
        switch (AQtKey) {
        case Qt::Key_Asterisk:
            return VirtualKey::Multiply;
        case Qt::Key_Plus:
            return VirtualKey::Add;
        case Qt::Key_Comma:
            return VirtualKey::Separator;
        case Qt::Key_Minus:
            return VirtualKey::Subtract;
        case Qt::Key_Period:
            return VirtualKey::Decimal;
        case Qt::Key_Slash:
            return VirtualKey::Divide;
        default:
            break; // navigation keys of a keypad without NumLock: as below
        }
    }
    switch (AQtKey) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Clear:
        return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return VirtualKey::Left;
    case Qt::Key_Up:
        return VirtualKey::Up;
    case Qt::Key_Right:
        return VirtualKey::Right;
    case Qt::Key_Down:
        return VirtualKey::Down;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return VirtualKey::Delete;
    case Qt::Key_Meta:
        return 0x5B;
    case Qt::Key_Menu:
        return 0x5D;
    case Qt::Key_NumLock:
        return 0x90;
    case Qt::Key_ScrollLock:
        return 0x91;
    // A 0 result stands for a key with no code here.
    default:
        return 0;
    }
}

uint16_t VirtualKeyOf(const QKeyEvent& AEvent, const QString& APlatformName) {
    // On Windows the native virtual key is passed on unchanged whenever the event carries one.
    if (APlatformName == QLatin1String("windows") && AEvent.nativeVirtualKey() != 0)
        return static_cast<uint16_t>(AEvent.nativeVirtualKey());
    if (APlatformName == QLatin1String("xcb") || APlatformName == QLatin1String("wayland")) {
        // X key codes 10..19 are the digit row 1..9, 0 on every layout.
        const quint32 scanCode = AEvent.nativeScanCode();
        // The scan code is used so that the digit row gives digit codes whatever character the
        // layout puts on those keys. Subtracting 9 and wrapping maps code 10 to 1, code 18 to 9
        // and code 19 to 0. Keypad keys are left to the translation below.
        if (scanCode >= 10 && scanCode <= 19 && !AEvent.modifiers().testFlag(Qt::KeypadModifier))
            return static_cast<uint16_t>(VirtualKey::Digit0 + (scanCode - 9) % 10);
    }
    // Every other case, including digit-row keys under other platforms, goes through the Qt key
    // code.
    return VirtualKeyFromQt(AEvent.key(), AEvent.modifiers());
}
