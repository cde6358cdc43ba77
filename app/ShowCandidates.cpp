// The candidates menu entry and its saved choice.
#include <QAction>

#include "Language.h"
#include "Main.h"
#include "Settings.h"
#include "board/TSudoku9x9.h"

namespace {

// When the key is absent it reads as false, so candidates start hidden.
const char* const ShowCandidatesKey = "ShowCandidates";

void DrawCandidates(TSudoku9x9& ABoard, bool AShow) {
    ABoard.SetDrawDetails(AShow ? TBoardDrawDetails::ddPossible : TBoardDrawDetails::ddNone);
    ABoard.update();
}

} // namespace

void TForm1::LoadShowCandidates() {
    const bool show = OpenSettings()->value(ShowCandidatesKey, false).toBool();
    meShowCandidates->setChecked(show);
    DrawCandidates(*Board, show);
}

void TForm1::meShowCandidatesClick() {
    const bool show = meShowCandidates->isChecked();
    DrawCandidates(*Board, show);
    // The board is already redrawn, so a failed write keeps the choice for this run only; the
    // error box uses the default text when no translated one is set.
    if (WriteSetting(ShowCandidatesKey, show)) return;
    ShowSettingsError(SaveErrorText.isEmpty() ? DefaultSaveErrorText() : SaveErrorText);
}
