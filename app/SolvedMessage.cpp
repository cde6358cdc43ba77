// A word for the user who has filled in the whole grid correctly.
#include "Main.h"
#include "MessageBoxes.h"
#include "board/TSudoku9x9.h"
#include "solver/Rating.h"
#include "solver/Solution.h"

void TForm1::CheckSolved() {
    // While Solution is held the board shows the solution, not the user's work.
    if (FSolvedShown || FShowingSolution) return;
    const TSU99Table* solution = FirstSolved(*SolutionTable);
    if (solution == nullptr || !MatchesSolution(*Board->Table(), *solution)) return;
    FSolvedShown = true;
    ShowMessageBox(TMessageKind::Information, this, SolvedText);
}
