// Every control of every window at its design place and size, in both
// languages: later additions must not move a control unnoticed. A check box
// or radio button also takes clicks in the whole of that place.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "AppFixture.h"
#include "app/Language.h"
#include "app/uAboutUs.h"
#include "app/uNewPuzzle.h"
#include "app/uPrint.h"
#include "app/uStop.h"
#include "board/TSudoku9x9.h"

namespace {

// A left or top that the design leaves open, or a size the control takes
// from its text.
constexpr int Free = -1;

struct TDesign {
    const char* Name;
    std::function<QWidget*(TForm1&)> Control;
    int Left, Top, Width, Height;
};

const std::vector<TDesign>& Designs() {
    static const std::vector<TDesign> designs = {
        // main window: the client area below the menu bar, the board above the panel
        {"client area", [](TForm1& F) { return F.centralWidget(); }, 0, Free, 371, 443},
        {"Board", [](TForm1& F) { return F.Board; }, 0, 0, 371, 371},
        {"TntPanel1", [](TForm1& F) { return F.TntPanel1; }, 0, 371, 371, 72},
        {"lbLevelCaption", [](TForm1& F) { return F.lbLevelCaption; }, 20, 4, Free, Free},
        // The language switch moves it 10 pixels right of its caption.
        {"lbLevel", [](TForm1& F) { return F.lbLevel; }, Free, 4, Free, Free},
        {"btNew", [](TForm1& F) { return F.btNew; }, 16, 24, 105, 33},
        {"btSolution", [](TForm1& F) { return F.btSolution; }, 128, 28, 105, 25},
        {"btPrint", [](TForm1& F) { return F.btPrint; }, 240, 28, 105, 25},
        // new puzzle dialog
        {"fmNewPuzzle", [](TForm1& F) { return F.fmNewPuzzle.get(); }, Free, Free, 347, 145},
        {"lbSize", [](TForm1& F) { return F.fmNewPuzzle->lbSize; }, 152, 14, Free, Free},
        {"lbInternalSize", [](TForm1& F) { return F.fmNewPuzzle->lbInternalSize; }, 152, 38, Free, Free},
        {"Edit1", [](TForm1& F) { return F.fmNewPuzzle->Edit1; }, 252, 8, 41, 21},
        {"udColCount", [](TForm1& F) { return F.fmNewPuzzle->udColCount; }, 293, 8, 16, 21},
        {"Edit2", [](TForm1& F) { return F.fmNewPuzzle->Edit2; }, 252, 32, 41, 21},
        {"udInsideTableWidth", [](TForm1& F) { return F.fmNewPuzzle->udInsideTableWidth; }, 293, 32, 16, 21},
        {"cbDownloadUpload", [](TForm1& F) { return F.fmNewPuzzle->cbDownloadUpload; }, 152, 56, 193, 17},
        {"lbInternetConnection (new puzzle)", [](TForm1& F) { return F.fmNewPuzzle->lbInternetConnection; },
         170, 72, 169, 29},
        {"lbTimeWarning", [](TForm1& F) { return F.fmNewPuzzle->lbTimeWarning; }, 170, 72, 169, 37},
        {"btNewEasy", [](TForm1& F) { return F.fmNewPuzzle->btNewEasy; }, 8, 8, 97, 25},
        {"btNewMedium", [](TForm1& F) { return F.fmNewPuzzle->btNewMedium; }, 8, 40, 97, 25},
        {"btNewDifficult", [](TForm1& F) { return F.fmNewPuzzle->btNewDifficult; }, 8, 72, 97, 25},
        {"btNewEvil", [](TForm1& F) { return F.fmNewPuzzle->btNewEvil; }, 8, 104, 97, 25},
        {"btCloseNewPuzzle", [](TForm1& F) { return F.fmNewPuzzle->btCloseNewPuzzle; }, 264, 116, 75, 25},
        // stop window
        {"fmStop", [](TForm1& F) { return F.fmStop.get(); }, Free, Free, 200, 82},
        {"lbStopWarning", [](TForm1& F) { return F.fmStop->lbStopWarning; }, 4, 4, 193, 49},
        {"btStop", [](TForm1& F) { return F.fmStop->btStop; }, 64, 56, 75, 25},
        // print dialog
        {"fmPrint", [](TForm1& F) { return F.fmPrint.get(); }, Free, Free, 341, 151},
        {"lbPuzzleSize", [](TForm1& F) { return F.fmPrint->lbPuzzleSize; }, 16, 8, Free, Free},
        {"rbLittle", [](TForm1& F) { return F.fmPrint->rbLittle; }, 16, 32, 113, 17},
        {"rbMedium", [](TForm1& F) { return F.fmPrint->rbMedium; }, 16, 52, 113, 17},
        {"rbLarge", [](TForm1& F) { return F.fmPrint->rbLarge; }, 16, 72, 113, 17},
        {"btPrint (print)", [](TForm1& F) { return F.fmPrint->btPrint; }, 56, 100, 75, 25},
        {"lbInternetConnection (print)", [](TForm1& F) { return F.fmPrint->lbInternetConnection; }, 162, 4,
         169, 61},
        {"lbAdobeReaderNeeded", [](TForm1& F) { return F.fmPrint->lbAdobeReaderNeeded; }, 162, 64, 169, 45},
        {"TntImage1", [](TForm1& F) { return F.fmPrint->TntImage1; }, 160, 112, 19, 18},
        {"lbAdobeURL", [](TForm1& F) { return F.fmPrint->lbAdobeURL; }, 186, 116, 143, 17},
        // About box
        {"fmAboutUs", [](TForm1& F) { return F.fmAboutUs.get(); }, Free, Free, 298, 138},
        {"TntLabel1", [](TForm1& F) { return F.fmAboutUs->TntLabel1; }, 36, 16, 229, 25},
        {"Image1", [](TForm1& F) { return F.fmAboutUs->Image1; }, 52, 16, 25, 25},
        {"TntLabel2", [](TForm1& F) { return F.fmAboutUs->TntLabel2; }, 36, 48, 229, 25},
        {"TntLabel3", [](TForm1& F) { return F.fmAboutUs->TntLabel3; }, 36, 80, 229, 17},
        {"lbSendToFriends", [](TForm1& F) { return F.fmAboutUs->lbSendToFriends; }, 32, 100, 229, 37},
    };
    return designs;
}

void ExpectAt(int AFound, int ADesign, const char* AName, const char* AWhat, uint8_t ALanguage) {
    if (ADesign == Free) return;
    EXPECT_EQ(AFound, ADesign) << AName << " " << AWhat << " in language " << int(ALanguage);
}

// A radio button clicked near its right edge is checked; a check box (checked
// at start) clicked there twice comes back checked. The radio buttons are
// listed with the one checked at start last.
void ExpectClickableToTheRightEdge(TForm1& AForm, const TDesign& ADesign, uint8_t ALanguage) {
    auto* button = qobject_cast<QAbstractButton*>(ADesign.Control(AForm));
    if (button == nullptr || !button->isCheckable()) return;
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    const QPoint nearRightEdge(button->width() - 2, button->height() / 2);
    const int times = qobject_cast<QCheckBox*>(button) != nullptr ? 2 : 1;
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(button, Qt::LeftButton, {}, nearRightEdge);
    EXPECT_EQ(clicks.count(), times) << ADesign.Name << " in language " << int(ALanguage);
    EXPECT_TRUE(button->isChecked()) << ADesign.Name << " in language " << int(ALanguage);
}

} // namespace

TEST_F(TAppTest, EveryControlKeepsItsDesignPlaceAndSizeInBothLanguages) {
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    for (QWidget* dialog : std::initializer_list<QWidget*>{Form->fmNewPuzzle.get(), Form->fmStop.get(),
                                                           Form->fmPrint.get(), Form->fmAboutUs.get()}) {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    for (uint8_t language : {LanguageEnglish, LanguageFrench}) {
        Form->ApplyLanguage(language);
        QApplication::processEvents();
        for (const TDesign& design : Designs()) {
            const QWidget* control = design.Control(*Form);
            // A window's place is the window manager's; only its client size is designed.
            const QRect place = control->isWindow() ? QRect(QPoint(), control->size()) : control->geometry();
            ExpectAt(place.left(), design.Left, design.Name, "left", language);
            ExpectAt(place.top(), design.Top, design.Name, "top", language);
            ExpectAt(place.width(), design.Width, design.Name, "width", language);
            ExpectAt(place.height(), design.Height, design.Name, "height", language);
            ExpectClickableToTheRightEdge(*Form, design, language);
        }
    }
}
