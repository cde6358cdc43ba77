/*
 * Implements the find command. It normalises the puzzle number given on the command line and looks
 * it up with FindByNumber. It then prints the record's fields, followed by the givens and the
 * solution as grids. An unknown number gives exit status 1, and a malformed one is a usage error.
 */
#include <ostream>

#include "CommandSupport.h"
#include "ServerCommands.h"
#include "server/bank/PuzzleBank.h"
#include "model/PuzzleText.h"
#include "model/MaskString.h"
#include "model/PuzzleNumber.h"
#include "solver/LevelNames.h"

namespace {

const char kUsage[] = "Usage: zendrik-server find NUMBER [--database D]\n"
                      "\n"
                      "Shows the bank's puzzle of that puzzle number, as printed on paper or given\n"
                      "by 'zendrik-cli generate --json': the puzzle, its solution, its level, how\n"
                      "often it was served and when it was added. Case, hyphens and spaces do not\n"
                      "matter, and I, L and O read as 1, 1 and 0. Exit status 1 when the bank holds\n"
                      "no puzzle of that number.\n"
                      "\n";

// AChars (one character per cell, row by row) as ASize lines.
void WriteRows(std::ostream& AOut, const QString& AChars, int ASize) {
    // Row y is the ASize characters starting at y*ASize; for a 9-column puzzle, the third row is
    // characters 18 to 26.
    for (int y = 0; y < ASize; ++y)
        AOut << "  " << AChars.mid(y * ASize, ASize).toStdString() << '\n';
}

// The givens of a bank puzzle, row by row as the tool writes a grid.
QString GivensRows(const TBankPuzzle& APuzzle) {
    // The mask is loaded into a grid of the puzzle's own geometry, so GridToChars writes the
    // givens the way the tool writes any grid.
    TSU99Table grid;
    grid.SetGeometry(APuzzle.Size, APuzzle.Width);
    SetMaskString(grid, APuzzle.Mask.toStdString());
    return QString::fromStdString(GridToChars(grid));
}

int Find(const std::string& AText, const TParsedArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    // The normalised form, not the typed text, is what gets looked up and what the not-found
    // message shows.
    const std::optional<std::string> number = ParsePuzzleNumber(AText);
    if (!number)
        throw TUsageError("'" + AText + "' is not a puzzle number (12 characters of 0-9 and A-Z but I, L, O, U)");
    TPuzzleBank bank(BankLocationOption(AArgs));
    const std::optional<TBankRecord> found = bank.FindByNumber(QString::fromStdString(*number));
    if (!found) {
        AErr << "zendrik-server find: the bank holds no puzzle numbered " << *number << '\n';
        return 1;
    }
    const TBankPuzzle& puzzle = found->Puzzle;
    // Square height is Size/Width, so a 6-column puzzle of width 3 prints squares 3x2.
    AOut << "number:   " << found->Number.toStdString() << '\n'
         << "size:     " << puzzle.Size << 'x' << puzzle.Size << " (squares " << puzzle.Width << 'x'
         << puzzle.Size / puzzle.Width << ")\n"
         << "level:    " << LevelName(puzzle.Level, TLanguage::English) << '\n'
         << "served:   " << found->Served << '\n'
         << "added:    " << found->Added.toStdString() << '\n'
         << "mask:     " << puzzle.Mask.toStdString() << '\n'
         << "puzzle:\n";
    WriteRows(AOut, GivensRows(puzzle), puzzle.Size);
    AOut << "solution:\n";
    WriteRows(AOut, puzzle.Solution, puzzle.Size);
    return 0;
}

} // namespace

int RunFind(const TArgs& AArgs, std::istream&, std::ostream& AOut, std::ostream& AErr) {
    // The number comes first; the options follow it.
    const bool hasNumber = !AArgs.empty() && AArgs.front().rfind("-", 0) != 0;
    const std::string text = hasNumber ? AArgs.front() : std::string();
    const TArgs options(AArgs.begin() + (hasNumber ? 1 : 0), AArgs.end());
    // find declares no options of its own; RunCommand adds --database.
    return RunCommand("find", kUsage, options, {}, AOut, AErr, [&](const TParsedArgs& AParsed) {
        // Raised inside the body, so a missing number is reported through RunCommand like any
        // other usage error.
        if (!hasNumber) throw TUsageError("the puzzle number is missing");
        return Find(text, AParsed, AOut, AErr);
    });
}
