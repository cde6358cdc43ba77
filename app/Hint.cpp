// The hint: the next step of logic on the user's grid, in the user's language.
#include <QAction>

#include "Language.h"
#include "Main.h"
#include "MessageBoxes.h"
#include "board/TSudoku9x9.h"
#include "solver/Hint.h"
#include "solver/Rating.h"
#include "solver/Solution.h"

void TForm1::meHintClick() {
    const TSU99Table* solution = FirstSolved(*SolutionTable);
    if (solution == nullptr || FShowingSolution) return;
    const TSU99Table& grid = *Board->Table();
    // Logic from a wrong grid would lead the user further astray.
    if (const std::optional<TPoint> wrong = FirstWrongCell(grid, *solution)) {
        Board->SetSelectedCell(Board->GetCell(wrong->X, wrong->Y));
        Board->update();
        ShowMessageBox(TMessageKind::Information, this, HintWrongCellText);
        return;
    }
    // Without drawn candidates a step that only crosses some out shows nothing.
    const bool placementsOnly = !meShowCandidates->isChecked();
    const TLanguage language = CurrentLanguage == LanguageFrench ? TLanguage::French : TLanguage::English;
    std::optional<THint> hint;
    try {
        hint = FirstHint(grid, placementsOnly, language, RatingTimeLimit);
    } catch (const std::exception& e) {
        ShowMessageBox(TMessageKind::Error, this, QString::fromStdString(e.what()));
        return;
    }
    if (!hint) {
        ShowMessageBox(TMessageKind::Information, this, HintNoStepText);
        return;
    }
    Board->SetSelectedCell(Board->GetCell(hint->Cell.X, hint->Cell.Y));
    Board->update();
    ShowMessageBox(TMessageKind::Information, this, QString::fromStdString(hint->Step.Sentence));
}
