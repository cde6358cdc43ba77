#include "Main.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "Cursor.h"
#include "Language.h"
#include "MessageBoxes.h"
#include "board/TSudoku9x9.h"
#include "board/VirtualKeys.h"
#include "uAboutUs.h"
#include "uNewPuzzle.h"
#include "uPrint.h"
#include "uPuzzleServer.h"
#include "uStop.h"

TForm1::TForm1() {
    setWindowTitle("Tavlora - Generator");
    setFont(QFont("Tahoma", 8));

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Board = new TSudoku9x9(client);
    Board->SetDrawDetails(TBoardDrawDetails::ddNone);
    Board->SetVisibleOperation(-1);
    Board->OnCellChange = [this](TSudoku9x9& ASender, int AX, int AY) { BoardCellChange(ASender, AX, AY); };
    Board->OnKeyDown = [this](TSudoku9x9& ASender, uint16_t& AKey, bool ACtrl) {
        BoardKeyDown(ASender, AKey, ACtrl);
    };
    Board->OnHistoryChange = [this](TSudoku9x9&) { BoardHistoryChange(); };
    layout->addWidget(Board, 1);

    TntPanel1 = new QWidget(client);
    TntPanel1->setFixedHeight(72);
    layout->addWidget(TntPanel1);
    setCentralWidget(client);

    lbLevelCaption = new QLabel("Level:", TntPanel1);
    lbLevelCaption->move(20, 4);
    lbLevelCaption->adjustSize();
    lbLevelCaption->hide();
    lbLevel = new QLabel(TntPanel1);
    QFont bold("Tahoma", 8);
    bold.setBold(true);
    lbLevel->setFont(bold);
    lbLevel->move(52, 4);
    lbLevel->hide();

    btNew = new QPushButton("btNew", TntPanel1);
    btNew->setGeometry(16, 24, 105, 33);
    btNew->setDefault(true);
    connect(btNew, &QPushButton::clicked, this, &TForm1::btNewClick);
    btSolution = new QPushButton("S o l u t i o n", TntPanel1);
    btSolution->setGeometry(128, 28, 105, 25);
    btSolution->setEnabled(false);
    btSolution->hide();
    btSolution->installEventFilter(this);
    btPrint = new QPushButton("btPrint", TntPanel1);
    btPrint->setGeometry(240, 28, 105, 25);
    btPrint->hide();
    connect(btPrint, &QPushButton::clicked, this, &TForm1::btPrintClick);

    // Enter presses the focused button, else New, as a default button does.
    for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            (focused != nullptr && focused->window() == this ? focused : btNew)->click();
        });
    }

    meLanguage = menuBar()->addMenu("meLanguage");
    meEnglish = meLanguage->addAction("English");
    meEnglish->setCheckable(true);
    connect(meEnglish, &QAction::triggered, this, &TForm1::meEnglishClick);
    meFrench = meLanguage->addAction(QString::fromUtf8("Fran\u00E7ais"));
    meFrench->setCheckable(true);
    connect(meFrench, &QAction::triggered, this, &TForm1::meFrenchClick);
    mePlay = menuBar()->addMenu("mePlay");
    meShowCandidates = mePlay->addAction("meShowCandidates");
    meShowCandidates->setCheckable(true);
    connect(meShowCandidates, &QAction::triggered, this, &TForm1::meShowCandidatesClick);
    meHint = mePlay->addAction("meHint");
    // Ctrl+H stays with the board, where it toggles candidate 8; F12 does
    // nothing there.
    meHint->setShortcut(QKeySequence(Qt::Key_F12));
    // Usable once a puzzle is on the board.
    meHint->setEnabled(false);
    connect(meHint, &QAction::triggered, this, &TForm1::meHintClick);
    CreatePlayMenus();
    mePlay->addSeparator();
    mePuzzleServer = mePlay->addAction("mePuzzleServer");
    connect(mePuzzleServer, &QAction::triggered, this, &TForm1::mePuzzleServerClick);
    N1 = menuBar()->addMenu("?");
    meAboutUs = N1->addAction("meAboutUs");
    connect(meAboutUs, &QAction::triggered, this, &TForm1::meAboutUsClick);

    tiAboutUs = new QTimer(this);
    tiAboutUs->setInterval(1000);
    tiAboutUs->setSingleShot(true);
    connect(tiAboutUs, &QTimer::timeout, this, &TForm1::tiAboutUsTimer);

    resize(371, 443 + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    FormCreate();
    LoadShowCandidates();
}

// Defined here, where the dialogs' classes are complete.
TForm1::~TForm1() {
    FlushGame();
    // The stop window may hang below the new puzzle dialog while shown:
    // it goes first so that no parent takes it along.
    fmStop.reset();
}

void TForm1::FormCreate() {
    BackupTable = std::make_unique<TSU99Table>();
    SolutionTable = std::make_unique<TSU99Table>();
    // Qt widgets paint into a back buffer already: the board cannot flicker.
    tiAboutUs->start();
}

void TForm1::CreateDialogs() {
    fmStop = std::make_unique<TfmStop>(*this);
    fmNewPuzzle = std::make_unique<TfmNewPuzzle>(*this);
    fmAboutUs = std::make_unique<TfmAboutUs>(this);
    fmPrint = std::make_unique<TfmPrint>(
        this, [this] { return Board->Table(); }, [this] { return SolutionTable.get(); });
    fmPuzzleServer = std::make_unique<TfmPuzzleServer>(this);
    // Last: the spinners of the new puzzle dialog follow a restored grid.
    RestoreGame();
}

bool TForm1::event(QEvent* AEvent) {
    if (AEvent->type() == QEvent::WindowActivate) {
        FormActivate();
    } else if (AEvent->type() == QEvent::WindowDeactivate && FShowingSolution) {
        // A window that pops up while Solution is held takes the release
        // with it; the user's grid must not stay hidden behind the solution.
        btSolutionMouseUp();
    }
    return QMainWindow::event(AEvent);
}

void TForm1::showEvent(QShowEvent* AEvent) {
    QMainWindow::showEvent(AEvent);
    // Without a window manager (or with one that keeps new windows from
    // taking the focus) the window may never become active; the saved
    // language must reach the captions all the same.
    if (!FShownBefore) {
        FShownBefore = true;
        QTimer::singleShot(0, this, [this] {
            if (!isActiveWindow()) FormActivate();
        });
    }
}

bool TForm1::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == btSolution) {
        // The button keeps the mouse from press to release, so a release
        // outside it still arrives here.
        if (AEvent->type() == QEvent::MouseButtonPress)
            btSolutionMouseDown();
        else if (AEvent->type() == QEvent::MouseButtonRelease)
            btSolutionMouseUp();
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void TForm1::FormActivate() {
    LoadLanguage();
    ShowPendingGameMessage();
}

void TForm1::tiAboutUsTimer() {
    tiAboutUs->stop();
    if (fmAboutUs) fmAboutUs->exec();
}

void TForm1::btNewClick() {
    if (fmNewPuzzle) fmNewPuzzle->exec();
}

void TForm1::btPrintClick() {
    if (fmPrint) fmPrint->exec();
}

void TForm1::meAboutUsClick() {
    if (fmAboutUs) fmAboutUs->exec();
}

void TForm1::btSolutionMouseDown() {
    // A second button pressed while the first is held must not back up the
    // solution over the user's grid.
    if (FShowingSolution) return;
    QString error;
    {
        TOverrideCursor cursor(Qt::WaitCursor);
        try {
            TSU99Table& shown = *Board->Table();
            BackupTable->Assign(&shown);
            FShowingSolution = true;
            shown.Assign(SolutionTable.get());
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        }
        Board->update();
    }
    if (!error.isEmpty()) ShowMessageBox(TMessageKind::Error, this, error);
}

void TForm1::btSolutionMouseUp() {
    if (!FShowingSolution) return;
    FShowingSolution = false;
    QString error;
    try {
        TSU99Table& shown = *Board->Table();
        shown.Assign(BackupTable.get());
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
    }
    Board->update();
    if (!error.isEmpty()) ShowMessageBox(TMessageKind::Error, this, error);
}

void TForm1::BoardCellChange(TSudoku9x9&, int AX, int AY) {
    const TSU99Table& table = *Board->Table();
    if (table.ColCount() * table.RowCount() != table.EmptyCellCount()) btSolution->setEnabled(true);
    AutoCleanAfter(AX, AY);
    CheckSolved();
}

void TForm1::BoardKeyDown(TSudoku9x9& ASender, uint16_t& AKey, bool) {
    // The solution on show is no grid to play in: what a key put there would
    // vanish at the release, and the history would no longer fit the grid.
    if (FShowingSolution) {
        AKey = 0;
        return;
    }
    if (AKey < VirtualKey::Left || AKey > VirtualKey::Down) return;
    const TSUCell* cell = ASender.SelectedCell();
    if (cell == nullptr) return;
    const int cols = ASender.ColCount();
    const int rows = ASender.RowCount();
    int x = cell->FCol;
    int y = cell->FRow;
    switch (AKey) {
    case VirtualKey::Left:
        x = x == 0 ? cols - 1 : x - 1;
        break;
    case VirtualKey::Right:
        x = x + 1 >= cols ? 0 : x + 1;
        break;
    case VirtualKey::Up:
        y = y == 0 ? rows - 1 : y - 1;
        break;
    default:
        y = y + 1 >= rows ? 0 : y + 1;
        break;
    }
    ASender.SetSelectedCell(ASender.GetCell(x, y));
}

void TForm1::UpdateLevelLabel() {
    if (!SolutionTable) return;
    lbLevel->setText(LevelName(CurrentLanguage, SolutionTable->Level()));
    lbLevel->adjustSize();
}
