#pragma once
// The board works on Windows virtual-key codes, so that its key rules read
// the same on every platform. This is the one place where Qt's key events
// become those codes.
#include <QString>
#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace VirtualKey {
// The codes the board and the main window look at.
constexpr uint16_t Delete = 0x2E;
constexpr uint16_t Left = 0x25;
constexpr uint16_t Up = 0x26;
constexpr uint16_t Right = 0x27;
constexpr uint16_t Down = 0x28;
constexpr uint16_t Digit0 = 0x30;
constexpr uint16_t Digit1 = 0x31;
constexpr uint16_t Digit9 = 0x39;
constexpr uint16_t LetterA = 0x41;
constexpr uint16_t LetterZ = 0x5A;
constexpr uint16_t Numpad0 = 0x60;
constexpr uint16_t Numpad1 = 0x61;
constexpr uint16_t Multiply = 0x6A;
constexpr uint16_t Add = 0x6B;
constexpr uint16_t Separator = 0x6C;
constexpr uint16_t Subtract = 0x6D;
constexpr uint16_t Decimal = 0x6E;
constexpr uint16_t Divide = 0x6F;
constexpr uint16_t F1 = 0x70;
constexpr uint16_t F11 = 0x7A;
} // namespace VirtualKey

// The code of a Qt key, the keypad told apart by Qt::KeypadModifier; 0 for a
// key that has no code of its own here.
uint16_t VirtualKeyFromQt(int AQtKey, Qt::KeyboardModifiers AModifiers);

// The code of a key event. Qt names a key after the character it types, so
// Shift+1 arrives as "!" and the digit row of a French keyboard as "&", "é"...
// A Windows key code names the key itself; where the platform tells which
// physical key it was (the code itself on Windows, the key code of the digit
// row under X11) that wins, else VirtualKeyFromQt.
uint16_t VirtualKeyOf(const QKeyEvent& AEvent, const QString& APlatformName);
