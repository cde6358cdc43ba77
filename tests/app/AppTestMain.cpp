// Start-up of the desktop program's tests: widgets need one application object.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/FontSubstitutes.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The windows are measured with the fonts the program itself uses.
    AddFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
