#pragma once
// The new puzzle dialog: grid size, and the four level buttons that run the
// generation loop (or fetch a puzzle from the puzzle server).
#include <QDialog>
#include <cstdint>
#include <memory>

#include "UpDown.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm1;
class TRandomSource;

// The largest divisor of AN below AN itself, or 1 when there is none
// (AN prime or below 4).
int LargestProperDivisor(int AN);

class TfmNewPuzzle : public QDialog {
    Q_OBJECT
public:
    explicit TfmNewPuzzle(TForm1& AMain);
    ~TfmNewPuzzle() override;

    // Puzzles of level ALevel (0 Easy .. 3 Evil) until one comes out or Stop
    // is pressed. A call while a loop runs is ignored.
    void NewPuzzle(uint8_t ALevel);

    void btNewEasyClick() { RunLevel(0); }
    void btNewMediumClick() { RunLevel(1); }
    void btNewDifficultClick() { RunLevel(2); }
    void btNewEvilClick() { RunLevel(3); }
    void btCloseNewPuzzleClick();
    void cbDownloadUploadClick();
    void udColCountChangingEx(TUpDown& ASender, bool& AllowChange, int ANewValue,
                              TUpDownDirection ADirection);
    void udInsideTableWidthChangingEx(TUpDown& ASender, bool& AllowChange, int ANewValue,
                                      TUpDownDirection ADirection);

    bool Running() const { return FRunning; }

    QLabel* lbSize;
    QLabel* lbInternalSize;
    QLineEdit* Edit1;
    TUpDown* udColCount;
    QLineEdit* Edit2;
    TUpDown* udInsideTableWidth;
    QCheckBox* cbDownloadUpload;
    QLabel* lbInternetConnection;
    QLabel* lbTimeWarning;
    QPushButton* btNewEasy;
    QPushButton* btNewMedium;
    QPushButton* btNewDifficult;
    QPushButton* btNewEvil;
    QPushButton* btCloseNewPuzzle;

    // The column count last applied by the column spinner; -1 until then.
    int LastColCount = -1;
    // Attempts made by the last loop.
    int AttemptCount = 0;
    // The generator's random source; tests may put a seeded one here.
    std::unique_ptr<TRandomSource> Random;

protected:
    void reject() override;

private:
    // A level button: the loop, with its errors shown in the error box.
    void RunLevel(uint8_t ALevel);
    void ShowStopDialog();
    void HideStopDialog();

    TForm1& FMain;
    bool FRunning = false;
};
