#include <QApplication>
#include <cstring>
#include <iostream>

#include "CommandLine.h"
#include "FontSubstitutes.h"
#include "Main.h"
#include "ProgramIdentity.h"
#include "PuzzleServerChoice.h"

int main(int argc, char* argv[]) {
    // --help and --version answer before Qt looks for a display.
    if (const std::optional<int> status = AnswerCommandLine(argc, argv, std::cout, std::cerr)) return *status;

    QApplication application(argc, argv);
    SetProgramIdentity();
    AddFontSubstitutes();

    TForm1 Form1;
    Form1.CreateDialogs(); // stop, new puzzle, About, print: created now, shown later
    Form1.show();
    // From this, the GUI thread, which lives as long as the child should.
    StartLocalPuzzleServerIfChosen();
    const int status = application.exec();
    StopLocalPuzzleServer();
    return status;
}
