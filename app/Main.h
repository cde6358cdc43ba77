#pragma once
// The main window: the board above a strip with New, Solution, Print and the
// level of the current puzzle; the language and About menus.
#include <QMainWindow>
#include <cstdint>
#include <memory>

#include "QtTranslation.h"
#include "model/Table.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class TSudoku9x9;
class TfmStop;
class TfmNewPuzzle;
class TfmAboutUs;
class TfmPrint;
class TfmPuzzleServer;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // The other windows, created after this one in start-up order and owned
    // by it; only this window is shown at start.
    void CreateDialogs();

    // ---- handlers ----
    void FormActivate();
    void tiAboutUsTimer();
    void btNewClick();
    void btSolutionMouseDown();
    void btSolutionMouseUp();
    void btPrintClick();
    void meAboutUsClick();
    void meEnglishClick();
    void meFrenchClick();
    void BoardCellChange(TSudoku9x9& ASender, int AX, int AY);
    void BoardKeyDown(TSudoku9x9& ASender, uint16_t& AKey, bool ACtrl);
    // Draws the candidates of open cells, or not, and saves the choice.
    void meShowCandidatesClick();
    // Selects the cell of the next logical step and says why, or the first
    // cell that disagrees with the solution.
    void meHintClick();
    // Lets the user choose the puzzle server (uPuzzleServer.cpp).
    void mePuzzleServerClick();

    // A new puzzle is on the board (generated, downloaded, pasted or
    // restored): Solution, Print and the level show it, its history starts
    // afresh, and completing it earns the solved message again.
    void PuzzleShown();
    // The dialog rebuilt the board's grid: Solution, Print, Hint and the level
    // go back to their state at start, and the saved game goes.
    void PuzzleDropped();

    // ---- play menus (PlayMenu.cpp) ----
    void meUndoClick();
    void meRedoClick();
    void meCopyPuzzleClick();
    void mePastePuzzleClick();
    void meFillCandidatesClick();
    void meAutoCleanClick();
    void meHighlightsClick();
    void meRestartClick();
    void meCheckEntriesClick();
    // APuzzle rated as the new-puzzle dialog rates; nullptr when it has no
    // solution.
    static std::unique_ptr<TSU99Table> RatePuzzle(const TSU99Table& APuzzle);
    // Lays APuzzle on the board as the givens, with ARated (RatePuzzle's) as
    // its solution, and shows it; AGrid (same geometry), when given, holds
    // the masks of the user's grid.
    void LayPuzzle(const TSU99Table& APuzzle, const TPossibleBinMasks* AGrid, std::unique_ptr<TSU99Table> ARated);

    // ---- the game kept across runs (SavedGame.cpp) ----
    // Writes the game now when a write is pending.
    void FlushGame();
    // Lays the saved game on the board, or sets a bad file aside.
    void RestoreGame();

    // Sets the language's captions and texts in every window and saves the
    // choice (Language.cpp).
    void ApplyLanguage(uint8_t ALanguage);
    // Applies the saved language, or reports a store that cannot be used.
    void LoadLanguage();
    // The name of SolutionTable's level in the current language.
    void UpdateLevelLabel();

    // ---- controls ----
    TSudoku9x9* Board;
    QWidget* TntPanel1;
    QLabel* lbLevelCaption;
    QLabel* lbLevel;
    QPushButton* btNew;
    QPushButton* btSolution;
    QPushButton* btPrint;
    QMenu* meLanguage;
    QAction* meEnglish;
    QAction* meFrench;
    QMenu* mePlay;
    QAction* meShowCandidates;
    QAction* meHint;
    QAction* mePuzzleServer;
    QAction* meFillCandidates;
    QAction* meAutoClean;
    QAction* meHighlights;
    QAction* meRestart;
    QAction* meCheckEntries;
    QMenu* meEdit;
    QAction* meUndo;
    QAction* meRedo;
    QAction* meCopyPuzzle;
    QAction* mePastePuzzle;
    QMenu* N1;
    QAction* meAboutUs;
    QTimer* tiAboutUs;

    std::unique_ptr<TfmStop> fmStop;
    std::unique_ptr<TfmNewPuzzle> fmNewPuzzle;
    std::unique_ptr<TfmAboutUs> fmAboutUs;
    std::unique_ptr<TfmPrint> fmPrint;
    std::unique_ptr<TfmPuzzleServer> fmPuzzleServer;

    // ---- program-wide state ----
    std::unique_ptr<TSU99Table> SolutionTable;
    std::unique_ptr<TSU99Table> BackupTable;
    uint8_t CurrentLanguage = 0;
    bool StopRequested = false;
    QString SaveErrorText;
    QString NoPuzzleText;
    QString SolvedText;
    QString HintWrongCellText;
    QString HintNoStepText;
    // "%1" stands for the seconds waited.
    QString DownloadTimeoutText;
    // "%1" stands for what is wrong with the line.
    QString PasteErrorText;
    QString PasteNoSolutionText;
    QString CheckAllRightText;
    // "%1" stands for the file the bad game was moved to.
    QString GameDamagedText;
    QString GameLaterVersionText;
    // "%1" stands for the file.
    QString GameSaveErrorText;

protected:
    bool event(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FormCreate();
    void SaveLanguage(uint8_t ALanguage);
    void ShowSettingsError(const QString& AText);
    void LoadShowCandidates();
    // Builds the Edit menu and the Play menu's new entries with their saved
    // choices (PlayMenu.cpp).
    void CreatePlayMenus();
    void BoardHistoryChange();
    // Takes the value just placed at (AX, AY) out of its units, when chosen.
    void AutoCleanAfter(int AX, int AY);
    // A write of the game a second after the last change (SavedGame.cpp).
    void ScheduleGameSave();
    void WriteGame();
    void ShowPendingGameMessage();
    // The solved message, once per puzzle, when the board's grid is its solution.
    void CheckSolved();

    TQtTranslation FQtTranslation;
    bool FShowingSolution = false;
    bool FSettingsErrorShown = false;
    bool FShownBefore = false;
    bool FSolvedShown = false;
    QTimer* FGameSaveTimer = nullptr;
    bool FHasPuzzle = false;
    // No write before the saved game has been read back at start.
    bool FGameReady = false;
    bool FGameSaveErrorShown = false;
    // Set aside at start, told once the language is known: 1 damaged, 2 later version.
    int FPendingGameMessage = 0;
    QString FSetAsideFile;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
};
