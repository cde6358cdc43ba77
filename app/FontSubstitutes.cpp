#include "FontSubstitutes.h"

#include <QFont>
#include <QStringList>

void AddFontSubstitutes() {
    QFont::insertSubstitutions(
        "MS Sans Serif", {"Microsoft Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans", "Helvetica"});
    // Tahoma is a narrow face: the notes of the dialogs fill their places
    // with it, and a wider stand-in such as Verdana or DejaVu Sans pushes
    // their last lines out of sight.
    QFont::insertSubstitutions("Tahoma",
                               {"DejaVu Sans Condensed", "Liberation Sans", "Arial", "Nimbus Sans"});
}
