#include "uNewPuzzle.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CheckButtons.h"
#include "Cursor.h"
#include "Language.h"
#include "Main.h"
#include "MessageBoxes.h"
#include "PuzzleDownload.h"
#include "PuzzleServerChoice.h"
#include "board/TSudoku9x9.h"
#include "generator/GenerationLoop.h"
#include "generator/RandomSource.h"
#include "solver/Rating.h"
#include "uStop.h"

namespace {

QPushButton* Button(QWidget* AParent, const QString& AText, const QRect& AGeometry) {
    auto* button = new QPushButton(AText, AParent);
    button->setGeometry(AGeometry);
    return button;
}

QLabel* Note(QWidget* AParent, const QString& AText, const QRect& AGeometry) {
    auto* label = new QLabel(AText, AParent);
    label->setGeometry(AGeometry);
    label->setFont(QFont("Tahoma", 7));
    label->setStyleSheet("color: #800000");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLineEdit* PositionEdit(QWidget* AParent, const QRect& AGeometry) {
    auto* edit = new QLineEdit(AParent);
    edit->setGeometry(AGeometry);
    // Only the spinner moves the position; typed text would say otherwise.
    edit->setReadOnly(true);
    return edit;
}

} // namespace

int LargestProperDivisor(int AN) {
    for (int d = AN / 2; d >= 2; --d)
        if (AN % d == 0) return d;
    return 1;
}

TfmNewPuzzle::TfmNewPuzzle(TForm1& AMain)
    : QDialog(&AMain, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      Random(std::make_unique<TRandomSource>()), FMain(AMain) {
    setWindowTitle("fmNewPuzzle");
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(347, 145);

    lbSize = new QLabel("lbSize", this);
    lbSize->move(152, 14);
    lbInternalSize = new QLabel("lbInternalSize", this);
    lbInternalSize->move(152, 38);

    Edit1 = PositionEdit(this, QRect(252, 8, 41, 21));
    udColCount = new TUpDown(this);
    udColCount->setGeometry(293, 8, 16, 21);
    udColCount->Init(4, 20, 9);
    udColCount->Associate(Edit1);
    udColCount->OnChangingEx = [this](TUpDown& ASender, bool& AllowChange, int ANewValue,
                                      TUpDownDirection ADirection) {
        udColCountChangingEx(ASender, AllowChange, ANewValue, ADirection);
    };

    Edit2 = PositionEdit(this, QRect(252, 32, 41, 21));
    udInsideTableWidth = new TUpDown(this);
    udInsideTableWidth->setGeometry(293, 32, 16, 21);
    udInsideTableWidth->Init(2, 100, 3);
    udInsideTableWidth->Associate(Edit2);
    udInsideTableWidth->OnChangingEx = [this](TUpDown& ASender, bool& AllowChange, int ANewValue,
                                              TUpDownDirection ADirection) {
        udInsideTableWidthChangingEx(ASender, AllowChange, ANewValue, ADirection);
    };

    cbDownloadUpload = new TCheckBox("Download Puzzles from Internet", this);
    cbDownloadUpload->setGeometry(152, 56, 193, 17);
    cbDownloadUpload->setChecked(true);
    connect(cbDownloadUpload, &QCheckBox::clicked, this, &TfmNewPuzzle::cbDownloadUploadClick);
    lbInternetConnection = Note(this, "lbInternetConnection", QRect(170, 72, 169, 29));
    lbTimeWarning = Note(this, "lbTimeWarning", QRect(170, 72, 169, 37));
    lbTimeWarning->hide();

    btNewEasy = Button(this, "btNewEasy", QRect(8, 8, 97, 25));
    btNewEasy->setDefault(true);
    connect(btNewEasy, &QPushButton::clicked, this, &TfmNewPuzzle::btNewEasyClick);
    btNewMedium = Button(this, "btNewMedium", QRect(8, 40, 97, 25));
    connect(btNewMedium, &QPushButton::clicked, this, &TfmNewPuzzle::btNewMediumClick);
    btNewDifficult = Button(this, "btNewDifficult", QRect(8, 72, 97, 25));
    connect(btNewDifficult, &QPushButton::clicked, this, &TfmNewPuzzle::btNewDifficultClick);
    btNewEvil = Button(this, "btNewEvil", QRect(8, 104, 97, 25));
    connect(btNewEvil, &QPushButton::clicked, this, &TfmNewPuzzle::btNewEvilClick);
    btCloseNewPuzzle = Button(this, "btCloseNewPuzzle", QRect(264, 116, 75, 25));
    btCloseNewPuzzle->setAutoDefault(false);
    connect(btCloseNewPuzzle, &QPushButton::clicked, this, &TfmNewPuzzle::btCloseNewPuzzleClick);
}

TfmNewPuzzle::~TfmNewPuzzle() = default;

void TfmNewPuzzle::cbDownloadUploadClick() {
    lbInternetConnection->setVisible(cbDownloadUpload->isChecked());
    lbTimeWarning->setVisible(!cbDownloadUpload->isChecked());
}

void TfmNewPuzzle::btCloseNewPuzzleClick() {
    reject();
}

void TfmNewPuzzle::reject() {
    // Closing the dialog while puzzles are being made ends the loop after
    // the current attempt instead of leaving it running unseen.
    if (FRunning) FMain.StopRequested = true;
    QDialog::reject();
}

void TfmNewPuzzle::udColCountChangingEx(TUpDown&, bool& AllowChange, int ANewValue,
                                        TUpDownDirection ADirection) {
    if (LargestProperDivisor(ANewValue) == 1) {
        AllowChange = false;
        // Skip the count in the direction of travel; the next one asks again.
        if (ADirection == TUpDownDirection::Up)
            udColCount->SetPosition(ANewValue + 1);
        else if (ADirection == TUpDownDirection::Down)
            udColCount->SetPosition(ANewValue - 1);
        return;
    }
    TSudoku9x9& board = *FMain.Board;
    TSU99Table* shown = board.Table();
    board.SetTable(shown->Root());
    try {
        const int width = DefaultInsideTableWidth(ANewValue);
        board.Table()->SetGeometry(ANewValue, width);
        FMain.PuzzleDropped();
        LastColCount = ANewValue;
        udInsideTableWidth->SetPosition(width);
    } catch (const std::exception&) {
        // A grid of that size cannot be made: the spinner stays, and so does
        // the puzzle on the board, which the refusal left untouched.
        AllowChange = false;
        board.SetTable(shown);
    }
    board.update();
}

void TfmNewPuzzle::udInsideTableWidthChangingEx(TUpDown&, bool& AllowChange, int ANewValue,
                                                TUpDownDirection ADirection) {
    if (LastColCount == -1) LastColCount = udColCount->Position();
    if (ANewValue < 1 || LastColCount % ANewValue != 0 || ANewValue == LastColCount) {
        AllowChange = false;
        const int minimum = udInsideTableWidth->Min();
        if (ADirection == TUpDownDirection::Up)
            udInsideTableWidth->SetPosition(ANewValue > minimum ? ANewValue + 1 : ANewValue - 1);
        else if (ADirection == TUpDownDirection::Down)
            udInsideTableWidth->SetPosition(ANewValue > minimum ? ANewValue - 1 : ANewValue + 1);
        return;
    }
    TSudoku9x9& board = *FMain.Board;
    TSU99Table* shown = board.Table();
    board.SetTable(shown->Root());
    try {
        board.Table()->SetGeometry(LastColCount, ANewValue);
        FMain.PuzzleDropped();
    } catch (const std::exception&) {
        // The spinner moves all the same; the grid keeps its puzzle.
        board.SetTable(shown);
    }
    board.update();
}

void TfmNewPuzzle::ShowStopDialog() {
    TfmStop& stop = *FMain.fmStop;
    // A window of the main window would be blocked while this dialog runs
    // modally; as this dialog's own window its Stop button stays usable.
    if (stop.parentWidget() != this) stop.setParent(this, stop.windowFlags());
    stop.CentreOnMain();
    stop.show();
    stop.raise();
}

void TfmNewPuzzle::HideStopDialog() {
    TfmStop& stop = *FMain.fmStop;
    stop.hide();
    if (stop.parentWidget() != &FMain) stop.setParent(&FMain, stop.windowFlags());
}

void TfmNewPuzzle::NewPuzzle(uint8_t ALevel) {
    // The buttons stay usable between attempts; a level asked for while a
    // loop runs would start a loop inside the loop.
    if (FRunning) return;
    FRunning = true;
    AttemptCount = 0;
    FMain.StopRequested = false;
    struct TLoopEnd {
        TfmNewPuzzle& Dialog;
        ~TLoopEnd() {
            Dialog.HideStopDialog();
            Dialog.FRunning = false;
        }
    } loopEnd{*this};
    TOverrideCursor cursor(Qt::BusyCursor);

    TSudoku9x9& board = *FMain.Board;
    TSU99Table& solution = *FMain.SolutionTable;
    TSU99Table& root = *board.Table()->Root();

    // Each attempt goes on the board at once, with the level it rated; the
    // user's Stop is seen while messages are processed in between.
    const auto showAttempt = [&] {
        if (root.ChildCount() == 0) TSU99Table::CreateChild(root);
        TSU99Table& work = *root.GetChild(0);
        work.Assign(&root);
        board.SetTable(&work);
        ++AttemptCount;
        FMain.PuzzleShown();
        board.update();

        QCoreApplication::processEvents();
    };

    if (cbDownloadUpload->isChecked()) {
        // A failed download leaves the root and its children as they were:
        // the user goes on with the puzzle on the board.
        // The local server may still be starting: its address first, so that
        // a server that never comes changes nothing on the board.
        const QString server = PuzzleServerForRequests();
        TSU99Table* shown = board.Table();
        board.SetTable(&root);
        TDownloadResult result;
        try {
            result = DownloadPuzzle(root, ALevel, server, FMain.NoPuzzleText,
                                    FMain.DownloadTimeoutText, this);
        } catch (...) {
            board.SetTable(shown);
            throw;
        }
        if (result == TDownloadResult::NoPuzzle) {
            board.SetTable(shown);
            return;
        }
        // A downloaded puzzle is rated and shown once, whatever its level.
        RateAsNewPuzzle(root, solution);
        showAttempt();
        return;
    }

    TGenerationHooks hooks;
    hooks.BeforeAttempt = [&] {
        // Generating frees the root's children, the user's grid among them.
        board.SetTable(&root);
        ShowStopDialog();
        QCoreApplication::processEvents();
        FMain.fmStop->repaint();
    };
    FMain.fmStop->ShowAttempt(0, QString());
    hooks.AfterAttempt = [&](int AAttempt, uint8_t ALevel) {
        FMain.fmStop->ShowAttempt(AAttempt, LevelName(FMain.CurrentLanguage, ALevel));
        showAttempt();
    };
    hooks.Stop = [&] { return FMain.StopRequested; };
    GeneratePuzzle(root, solution, ALevel, true, *Random, hooks);
}

void TfmNewPuzzle::RunLevel(uint8_t ALevel) {
    QString error;
    try {
        NewPuzzle(ALevel);
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
    }
    // Shown after the loop has put the cursor back and hidden Stop.
    if (!error.isEmpty()) ShowMessageBox(TMessageKind::Error, this, error);
}
