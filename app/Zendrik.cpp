#include <QApplication>

#include "FontSubstitutes.h"
#include "Main.h"
#include "ProgramIdentity.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    SetProgramIdentity();
    AddFontSubstitutes();

    TForm1 Form1;
    Form1.CreateDialogs(); // stop, new puzzle, About, print: created now, shown later
    Form1.show();
    return application.exec();
}
