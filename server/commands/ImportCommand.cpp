/*
 * Reads puzzles one JSON line at a time from standard input, checks and rates each one, and adds
 * those that pass to the puzzle bank. Import runs the loop. It skips blank lines, passes every
 * other line to ReadLine, and counts each result as stored, already present or refused. ReadLine
 * throws TRefusal for any line it rejects, and IntegerField supplies the bounded whole-number
 * checks it relies on. A refusal is reported with its line number and the loop carries on;
 * RunImport passes the parsed arguments to Import through RunCommand.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <istream>
#include <ostream>

#include "CommandSupport.h"
#include "ServerCommands.h"
#include "model/Exceptions.h"
#include "model/PuzzleText.h"
#include "model/Table.h"
#include "server/bank/PuzzleBank.h"
#include "server/making/BankPuzzleMaker.h"

namespace {

const char kUsage[] = "Usage: zendrik-server import [--database D] < puzzles.jsonl\n"
                      "\n"
                      "Reads the JSON lines that 'zendrik-cli generate --json' writes, rates every\n"
                      "puzzle again as the desktop program does, and stores those that have one\n"
                      "solution and the level their line claims. Refused lines are listed on\n"
                      "standard error with their number and reason; the rest are stored all the same.\n"
                      "Exit status 1 when some line was refused.\n"
                      "\n";

// A line that cannot go into the bank; the message says why.
class TRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

int IntegerField(const QJsonObject& AObject, const char* AName, int AMin, int AMax) {
    const QJsonValue value = AObject.value(AName);
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number != static_cast<int>(number) || number < AMin || number > AMax)
        throw TRefusal(std::string("\"") + AName + "\" must be a whole number from " + std::to_string(AMin) +
                       " to " + std::to_string(AMax));
    return static_cast<int>(number);
}

// The puzzle of one line, checked and rated, ready to store.
TBankPuzzle ReadLine(const std::string& ALine) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(ALine), &error);
    if (error.error != QJsonParseError::NoError)
        throw TRefusal("not JSON: " + error.errorString().toStdString());
    if (!document.isObject()) throw TRefusal("not a JSON object");
    const QJsonObject object = document.object();
    const int size = IntegerField(object, "size", 4, 16);
    // The width field is optional; without it 0 is passed on to ReadPuzzleLine.
    const int width = object.contains("width") ? IntegerField(object, "width", 2, 8) : 0;
    const int level = IntegerField(object, "level", 0, 3);
    // A string "mask" takes precedence over "puzzle" and also selects the Mask format for reading;
    // otherwise "puzzle" is read as Chars.
    const bool hasMask = object.value("mask").isString();
    const QJsonValue text = hasMask ? object.value("mask") : object.value("puzzle");
    if (!text.isString()) throw TRefusal("neither \"mask\" nor \"puzzle\" holds a puzzle");

    TSU99Table puzzle;
    TPuzzleShape shape;
    try {
        ReadPuzzleLine(text.toString().toStdString(), hasMask ? TPuzzleFormat::Mask : TPuzzleFormat::Chars,
                       width, puzzle, shape);
    } catch (const std::exception& failure) {
        throw TRefusal(std::string(hasMask ? "\"mask\"" : "\"puzzle\"") + ": " + failure.what());
    }
    // The claimed size must match the columns actually read; for example, size 9 with a 6-column
    // puzzle is refused.
    if (shape.Size != size)
        throw TRefusal("the puzzle has " + std::to_string(shape.Size) + " columns, not " +
                       std::to_string(size));
    // Only the givens make the puzzle; candidates a line may carry do not.
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (puzzle.GetCell(x, y)->GetBinValue() == 0) puzzle.GetCell(x, y)->Clear();

    // Checked before rating, so givens that repeat a value are refused with this reason and are
    // never passed to RatePuzzle.
    if (!puzzle.IsValid()) throw TRefusal("the givens repeat a value in a row, column or square");
    TRating rating;
    try {
        rating = RatePuzzle(puzzle);
    } catch (const EPossibleBinMaskError&) {
        // The givens leave some cell without a value: a contradiction.
        rating.Solutions = 0;
    }
    if (rating.Solutions == 0) throw TRefusal("the puzzle has no solution");
    if (rating.Solutions > 1) throw TRefusal("the puzzle has more than one solution");
    // Only the exact claimed level is accepted; a line saying 2 for a puzzle that rates 1 is
    // refused.
    if (rating.Level != level)
        throw TRefusal("the puzzle rates level " + std::to_string(rating.Level) + ", not " +
                       std::to_string(level));
    const QJsonValue solution = object.value("solution");
    // "solution" is optional and is compared only when it is a string; the stored solution always
    // comes from the rating.
    if (solution.isString() && solution.toString() != rating.Solution)
        throw TRefusal("\"solution\" is not the puzzle's solution");
    // The stored width is the puzzle's own inside width, not the optional "width" field of the
    // line.
    return TBankPuzzle{size, puzzle.InsideTableWidth(), level, GivensMask(puzzle), rating.Solution};
}

int Import(const TParsedArgs& AArgs, std::istream& AIn, std::ostream& AOut, std::ostream& AErr) {
    TPuzzleBank bank(BankLocationOption(AArgs));
    long long stored = 0, already = 0, refused = 0, lineNumber = 0;
    std::string line;
    while (std::getline(AIn, line)) {
        ++lineNumber;
        // Lines holding only spaces, tabs or carriage returns are skipped, but they are still
        // counted, so the numbers reported match the input's line numbers.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            // A false from Add is counted as already in the bank rather than as a refusal.
            if (bank.Add(ReadLine(line)))
                ++stored;
            else
                ++already;
        } catch (const TRefusal& refusal) {
            ++refused;
            AErr << "line " << lineNumber << ": refused: " << refusal.what() << '\n';
        }
    }
    AOut << "stored " << stored << ", already in the bank " << already << ", refused " << refused << '\n';
    // Lines already in the bank do not affect the status; only a refused line makes it 1.
    return refused == 0 ? 0 : 1;
}

} // namespace

int RunImport(const TArgs& AArgs, std::istream& AIn, std::ostream& AOut, std::ostream& AErr) {
    return RunCommand("import", kUsage, AArgs, {}, AOut, AErr,
                      [&](const TParsedArgs& AParsed) { return Import(AParsed, AIn, AOut, AErr); });
}
