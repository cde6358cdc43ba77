// Shows the board with a generated puzzle, its candidates listed, one typed
// value repeating a given, and a cell selected.
//   board-demo [--size 9|16] [--seed N] [--grab FILE]
// With --grab the board is saved as FILE (any format Qt writes) once shown,
// and the program ends.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

#include "board/TSudoku9x9.h"
#include "generator/Generator.h"
#include "model/Bits.h"

namespace {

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

// A value typed by the player that repeats a given of its row: the first
// empty cell of the first row that has one, set to that row's first given.
void TypeRepeatedValue(TSU99Table& ATable) {
    for (int y = 0; y < ATable.RowCount(); ++y) {
        TSUCell* empty = nullptr;
        const TSUCell* given = nullptr;
        for (int x = 0; x < ATable.ColCount(); ++x) {
            TSUCell* cell = ATable.GetCell(x, y);
            if (cell->GetBinValue() == 0 && empty == nullptr) empty = cell;
            if (cell->GetBinValue() != 0 && given == nullptr) given = cell;
        }
        if (empty != nullptr && given != nullptr) {
            empty->SetPossible(given->GetBinValue());
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sizeOption("size", "Column count: 9 or 16.", "n", "9");
    const QCommandLineOption seedOption("seed", "Seed of the generator, to show a puzzle again.", "n");
    const QCommandLineOption grabOption("grab", "Save the shown board to this file and quit.", "file");
    parser.addOptions({sizeOption, seedOption, grabOption});
    parser.process(application);

    TSudoku9x9 board;
    board.setWindowTitle("Board demo");
    TSU99Table& root = board.RootTable();
    const bool large = parser.value(sizeOption) == "16";
    if (large) root.SetGeometry(16, 4);
    TRandomSource random =
        parser.isSet(seedOption) ? TRandomSource(parser.value(seedOption).toULongLong()) : TRandomSource();
    root.Generate(TSymmetries{5}, false, random);

    // The player's copy: candidates noted as a player would, then a typed
    // value that repeats a given.
    TSU99Table& play = TSU99Table::CreateChild(root);
    board.SetTable(&play);
    NarrowCandidates(play);
    TypeRepeatedValue(play);
    board.SetDrawDetails(TBoardDrawDetails::ddPossible);
    board.resize(large ? 600 : 371, large ? 600 : 371);
    board.show();
    board.SetSelectedCell(board.GetCell(board.ColCount() / 2, board.RowCount() / 2));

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
