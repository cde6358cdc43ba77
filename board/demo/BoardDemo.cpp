// Shows the board with a puzzle, its candidates listed, one typed value
// repeating a given, and a cell selected.
//   board-demo [--size 9|16] [--grab FILE]
// With --grab the board is saved as FILE (any format Qt writes) once shown,
// and the program ends.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

#include "board/TSudoku9x9.h"
#include "model/Bits.h"

namespace {

// Half-turn symmetric 9 x 9 puzzle, one text per row, "." for an empty cell.
const char* const Puzzle9[9] = {
    "53..7....", "6..195...", ".98....6.", "8...6...3", "4..8.3..1",
    "7...2...6", ".6....28.", "...419..5", "....8..79",
};

// 16 x 16: a few givens per row, written as letters.
const char* const Puzzle16[16] = {
    "A...E...I...M...", ".F...B...N...J..", "..K...C...O...G.", "...P...D...L...H",
    "B...F...J...N...", ".E...A...M...I..", "..L...D...P...H.", "...O...C...K...G",
    "C...G...K...O...", ".H...D...P...L..", "..I...A...M...E.", "...N...B...J...F",
    "D...H...L...P...", ".G...C...O...K..", "..J...B...N...F.", "...M...A...I...E",
};

void LayPuzzle(TSU99Table& ATable, const char* const* ARows) {
    for (int y = 0; y < ATable.RowCount(); ++y)
        for (int x = 0; x < ATable.ColCount(); ++x)
            ATable.GetCell(x, y)->SetText(std::string(1, ARows[y][x]));
}

// Leaves in every empty cell only the values that no solved cell of its
// row, column or square already holds.
void NarrowCandidates(TSU99Table& ATable) {
    const int n = ATable.ColCount();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            TSUCell* cell = ATable.GetCell(x, y);
            if (cell->GetBinValue() != 0) continue;
            uint16_t seen = 0;
            for (int e = 0; e < cell->EntityCount(); ++e) {
                const TSUEntity* group = cell->GetEntity(e);
                for (int i = 0; i < group->GetCellCount(); ++i)
                    seen |= group->GetCell(i)->GetBinValue();
            }
            cell->SetPossible(static_cast<uint16_t>(cell->GetPossible() & ~seen));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sizeOption("size", "Column count: 9 or 16.", "n", "9");
    const QCommandLineOption grabOption("grab", "Save the shown board to this file and quit.", "file");
    parser.addOption(sizeOption);
    parser.addOption(grabOption);
    parser.process(application);

    TSudoku9x9 board;
    board.setWindowTitle("Board demo");
    TSU99Table& root = board.RootTable();
    const bool large = parser.value(sizeOption) == "16";
    if (large) root.SetGeometry(16, 4);
    LayPuzzle(root, large ? Puzzle16 : Puzzle9);

    // The user's copy: a typed value that repeats a given in its row, and
    // candidates narrowed as a player would note them.
    TSU99Table& play = TSU99Table::CreateChild(root);
    board.SetTable(&play);
    if (large) {
        play.GetCell(2, 0)->SetValue(1); // "A" again in row 0
    } else {
        play.GetCell(2, 0)->SetValue(5); // "5" again in row 0
        play.GetCell(7, 1)->SetValue(4);
    }
    NarrowCandidates(play);
    board.SetDrawDetails(TBoardDrawDetails::ddPossible);
    board.resize(large ? 500 : 371, large ? 500 : 371);
    board.show();
    board.SetSelectedCell(board.GetCell(4, 4));

    if (parser.isSet(grabOption)) {
        const QString file = parser.value(grabOption);
        QTimer::singleShot(300, &board, [&] {
            const bool saved = board.grab().save(file);
            if (!saved) std::fprintf(stderr, "board-demo: cannot write %s\n", qPrintable(file));
            application.exit(saved ? 0 : 1);
        });
    }
    return application.exec();
}
