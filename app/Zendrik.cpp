#include <QApplication>

#include "Main.h"

namespace {

// Where the Windows fonts are missing, prefer fonts of like width to the
// system's fallback, which sets the dialogs' labels too wide for their places.
void AddFontSubstitutes() {
    QFont::insertSubstitutions(
        "MS Sans Serif", {"Microsoft Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans", "Helvetica"});
    QFont::insertSubstitutions("Tahoma", {"Verdana", "DejaVu Sans"});
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Zendrik");
    QApplication::setOrganizationName("Tavlora");
    AddFontSubstitutes();

    TForm1 Form1;
    Form1.CreateDialogs(); // stop, new puzzle, About, print: created now, shown later
    Form1.show();
    return application.exec();
}
