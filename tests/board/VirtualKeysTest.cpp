/*
 * Checks how Qt key events map to Windows virtual-key codes. VirtualKeyFromQt works from the Qt
 * key and its modifiers alone. VirtualKeyOf also takes the platform name and lets the event's scan
 * and native key codes decide the result where that platform supplies them.
 */
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "board/VirtualKeys.h"

namespace {

struct TKeyCase {
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    uint16_t Code;
};

// Digits and letters keep their character codes whatever Shift or Control is held, so Key_5 gives
// 0x35. Keypad digits add 0x30 to those, so keypad 3 gives 0x63. A key that has no code gives 0.
const TKeyCase KeyCases[] = {
    {Qt::Key_0, Qt::NoModifier, 0x30},
    {Qt::Key_5, Qt::NoModifier, 0x35},
    {Qt::Key_9, Qt::ControlModifier, 0x39},
    {Qt::Key_A, Qt::NoModifier, 0x41},
    {Qt::Key_J, Qt::ShiftModifier, 0x4A},
    {Qt::Key_Z, Qt::ControlModifier, 0x5A},
    {Qt::Key_0, Qt::KeypadModifier, 0x60},
    {Qt::Key_3, Qt::KeypadModifier, 0x63},
    {Qt::Key_9, Qt::KeypadModifier | Qt::ControlModifier, 0x69},
    {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
    {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
    {Qt::Key_Comma, Qt::KeypadModifier, 0x6C},
    {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
    {Qt::Key_Period, Qt::KeypadModifier, 0x6E},
    {Qt::Key_Slash, Qt::KeypadModifier, 0x6F},
    {Qt::Key_F1, Qt::NoModifier, 0x70},
    {Qt::Key_F11, Qt::NoModifier, 0x7A},
    {Qt::Key_F12, Qt::NoModifier, 0x7B},
    {Qt::Key_Delete, Qt::NoModifier, 0x2E},
    {Qt::Key_Left, Qt::NoModifier, 0x25},
    {Qt::Key_Up, Qt::NoModifier, 0x26},
    {Qt::Key_Right, Qt::NoModifier, 0x27},
    {Qt::Key_Down, Qt::KeypadModifier, 0x28}, // keypad arrows without NumLock
    {Qt::Key_Insert, Qt::KeypadModifier, 0x2D},
    // The same characters off the keypad are not keypad keys.
    {Qt::Key_Asterisk, Qt::NoModifier, 0},
    {Qt::Key_Plus, Qt::NoModifier, 0},
    {Qt::Key_Period, Qt::NoModifier, 0},
    {Qt::Key_Slash, Qt::NoModifier, 0},
    {Qt::Key_Exclam, Qt::ShiftModifier, 0},
    {Qt::Key_Eacute, Qt::NoModifier, 0},
};

TEST(VirtualKeys, QtKeysBecomeWindowsKeyCodes) {
    for (const TKeyCase& c : KeyCases)
        EXPECT_EQ(VirtualKeyFromQt(c.QtKey, c.Modifiers), c.Code)
            << "Qt key 0x" << std::hex << c.QtKey << " modifiers 0x" << c.Modifiers.toInt();
}

// What the platform knows of the physical key wins over the character.
TEST(VirtualKeys, PlatformKeyCodesWin) {
    struct TCase {
        const char* Platform;
        int QtKey;
        Qt::KeyboardModifiers Modifiers;
        quint32 ScanCode;
        quint32 VirtualKey;
        uint16_t Code;
    };
    // On xcb and windows the expected code follows the physical key: both xcb events with scan
    // code 10 give 0x31, though one carries '!' and the other '&'. On offscreen the native codes
    // do not count, so Shift+! gives 0 and 7 falls back to its Qt key.
    const TCase cases[] = {
        {"xcb", Qt::Key_Exclam, Qt::ShiftModifier, 10, 0x21, 0x31}, // Shift+1, US layout
        {"xcb", Qt::Key_Ampersand, Qt::NoModifier, 10, 0x26, 0x31}, // "1" key, French layout
        {"xcb", Qt::Key_Agrave, Qt::NoModifier, 19, 0xE0, 0x30},    // "0" key, French layout
        {"xcb", Qt::Key_5, Qt::KeypadModifier, 84, 0xFFB5, 0x65},   // keypad keeps its code
        {"xcb", Qt::Key_A, Qt::NoModifier, 38, 0x61, 0x41},
        {"windows", Qt::Key_Exclam, Qt::ShiftModifier, 2, 0x31, 0x31},
        {"windows", Qt::Key_3, Qt::KeypadModifier, 81, 0x63, 0x63},
        {"offscreen", Qt::Key_Exclam, Qt::ShiftModifier, 10, 0x21, 0},
        {"offscreen", Qt::Key_7, Qt::NoModifier, 0, 0, 0x37},
    };
    for (const TCase& c : cases) {
        // The scan code and native virtual key go into the event's native fields, and the native
        // modifiers are 0.
        const QKeyEvent event(QEvent::KeyPress, c.QtKey, c.Modifiers, c.ScanCode, c.VirtualKey, 0);
        EXPECT_EQ(VirtualKeyOf(event, QString::fromLatin1(c.Platform)), c.Code)
            << c.Platform << " Qt key 0x" << std::hex << c.QtKey;
    }
}

} // namespace
