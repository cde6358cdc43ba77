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

    // A new puzzle is on the board: completing it earns the solved message again.
    void PuzzleShown();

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

protected:
    bool event(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FormCreate();
    void SaveLanguage(uint8_t ALanguage);
    void ShowSettingsError(const QString& AText);
    void LoadShowCandidates();
    // The solved message, once per puzzle, when the board's grid is its solution.
    void CheckSolved();

    TQtTranslation FQtTranslation;
    bool FShowingSolution = false;
    bool FSettingsErrorShown = false;
    bool FShownBefore = false;
    bool FSolvedShown = false;
};
