// The game kept across runs: written a second after the last change and at
// exit, atomically, and laid back on the board at start.
#include "SavedGame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include "Main.h"
#include "MessageBoxes.h"
#include "board/TSudoku9x9.h"
#include "model/Exceptions.h"
#include "solver/Rating.h"

namespace {

// Empty until SetGameFile names a file; GameFile then falls back to the standard data location.
QString& GameFileOverride() {
    static QString file;
    return file;
}

// GameFromJson rejects any document whose "format" is not exactly this.
const char* const FormatName = "zendrik-game";

QJsonArray ToArray(const std::vector<uint16_t>& AValues) {
    QJsonArray array;
    for (uint16_t value : AValues) array.append(static_cast<int>(value));
    return array;
}

// The whole array as 16-bit words, or nothing when an element is not one.
std::optional<std::vector<uint16_t>> Words(const QJsonValue& AValue, size_t ACount) {
    // A non-array always fails, so a missing key fails even when ACount is 0. Each element must be
    // a whole JSON number from 0 to 65535: for example, 3.5, -1, 70000 or "7" rejects the whole
    // array.
    const QJsonArray array = AValue.toArray();
    if (!AValue.isArray() || static_cast<size_t>(array.size()) != ACount) return std::nullopt;
    std::vector<uint16_t> words;
    for (const QJsonValue& item : array) {
        const double number = item.toDouble(-1);
        if (!item.isDouble() || number < 0 || number > 0xFFFF || number != static_cast<int>(number))
            return std::nullopt;
        words.push_back(static_cast<uint16_t>(number));
    }
    return words;
}

// Column by column, x outer and y inner: in a 9x9 grid, cell (2,5) lands at index 2*9+5 = 23, the
// order RestoreGame reads back.
std::vector<uint16_t> Masks(const TSU99Table& ATable) {
    std::vector<uint16_t> masks;
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y) masks.push_back(ATable.GetCell(x, y)->GetPossible());
    return masks;
}

} // namespace

QString GameFile() {
    if (!GameFileOverride().isEmpty()) return GameFileOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/zendrik/game.json";
}

void SetGameFile(const QString& AFile) {
    GameFileOverride() = AFile;
}

// Each step is flattened into groups of four numbers X, Y, Before, After; a step changing two
// cells gives eight numbers, which GameFromJson splits back into fours.
QByteArray GameToJson(const TSavedGame& AGame) {
    QJsonArray steps;
    for (const TPlayStep& step : AGame.Steps) {
        QJsonArray changes;
        for (const TCellChange& change : step) {
            changes.append(change.X);
            changes.append(change.Y);
            changes.append(change.Before);
            changes.append(change.After);
        }
        steps.append(changes);
    }
    QJsonObject history{{"position", AGame.Position}, {"steps", steps}};
    const QJsonObject game{{"format", FormatName},
                           {"version", GameFormatVersion},
                           {"colCount", AGame.ColCount},
                           {"insideTableWidth", AGame.InsideTableWidth},
                           {"givens", ToArray(AGame.Givens)},
                           {"grid", ToArray(AGame.Grid)},
                           {"solution", ToArray(AGame.Solution)},
                           {"level", AGame.Level},
                           {"history", history}};
    return QJsonDocument(game).toJson(QJsonDocument::Compact);
}

std::optional<TSavedGame> GameFromJson(const QByteArray& AText, TGameReadFault& AFault) {
    // Damaged is set first so that every early return reports it; only the end of a full read sets
    // None.
    AFault = TGameReadFault::Damaged;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(AText, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject game = document.object();
    if (game.value("format").toString() != FormatName) return std::nullopt;
    const int version = game.value("version").toInt(0);
    // The version is checked before any other field, so a later format is reported as LaterVersion
    // even when its fields would not parse here.
    if (version > GameFormatVersion) {
        AFault = TGameReadFault::LaterVersion;
        return std::nullopt;
    }
    if (version < 1) return std::nullopt;
    TSavedGame result;
    result.ColCount = game.value("colCount").toInt(0);
    result.InsideTableWidth = game.value("insideTableWidth").toInt(0);
    result.Level = game.value("level").toInt(-1);
    const int n = result.ColCount;
    // For example, 9 columns with a box width of 3 pass, while a box width of 4 (9 % 4 != 0) or
    // level 5 is Damaged.
    if (n < 1 || n > 16 || result.InsideTableWidth < 1 || n % result.InsideTableWidth != 0 || result.Level < 0 ||
        result.Level > 4)
        return std::nullopt;
    const size_t cells = static_cast<size_t>(n * n);
    const auto givens = Words(game.value("givens"), cells);
    const auto grid = Words(game.value("grid"), cells);
    const QJsonArray solutionArray = game.value("solution").toArray();
    // An empty solution array is accepted (count 0); a non-empty one must hold exactly n*n values.
    const auto solution = Words(game.value("solution"), solutionArray.isEmpty() ? 0 : cells);
    if (!givens || !grid || !solution) return std::nullopt;
    // A given with no candidate left would make the puzzle unsolvable, so it rejects the file.
    for (uint16_t mask : *givens)
        if (mask == 0) return std::nullopt;
    result.Givens = *givens;
    result.Grid = *grid;
    result.Solution = *solution;
    const QJsonObject history = game.value("history").toObject();
    for (const QJsonValue& stepValue : history.value("steps").toArray()) {
        const QJsonArray flat = stepValue.toArray();
        const auto words = Words(stepValue, static_cast<size_t>(flat.size()));
        // Each step must be non-empty and a whole number of fours; only X and Y are range-checked,
        // while Before and After need only fit 16 bits.
        if (!words || words->empty() || words->size() % 4 != 0) return std::nullopt;
        TPlayStep step;
        for (size_t i = 0; i < words->size(); i += 4) {
            const TCellChange change{(*words)[i], (*words)[i + 1], (*words)[i + 2], (*words)[i + 3]};
            if (change.X >= n || change.Y >= n) return std::nullopt;
            step.push_back(change);
        }
        result.Steps.push_back(std::move(step));
    }
    result.Position = history.value("position").toInt(-1);
    // With 3 steps, a position from 0 to 3 is accepted; a missing one reads as -1 and is rejected.
    if (result.Position < 0 || result.Position > static_cast<int>(result.Steps.size())) return std::nullopt;
    AFault = TGameReadFault::None;
    return result;
}

// ---- the main window's side ----

void TForm1::ScheduleGameSave() {
    // FGameReady stays false until RestoreGame ends, so laying the restored puzzle does not
    // schedule a write of the same game.
    if (!FGameReady) return;
    if (FGameSaveTimer == nullptr) {
        // QSaveFile::commit syncs to disk: one write for a burst of keys.
        FGameSaveTimer = new QTimer(this);
        FGameSaveTimer->setSingleShot(true);
        FGameSaveTimer->setInterval(1000);
        connect(FGameSaveTimer, &QTimer::timeout, this, &TForm1::WriteGame);
    }
    // Restarting the single-shot timer moves the write a further second on, so a burst of changes
    // ends in one write.
    FGameSaveTimer->start();
}

void TForm1::FlushGame() {
    // Writes only when a save is pending; otherwise the file already matches the board.
    if (FGameSaveTimer == nullptr || !FGameSaveTimer->isActive()) return;
    FGameSaveTimer->stop();
    WriteGame();
}

void TForm1::WriteGame() {
    const QString file = GameFile();
    // No puzzle, no game: a grid emptied by the dialog is nothing to restore.
    if (!FHasPuzzle) {
        QFile::remove(file);
        return;
    }
    const TSU99Table& grid = *Board->Table();
    const TSU99Table& root = *grid.Root();
    TSavedGame game;
    game.ColCount = root.ColCount();
    game.InsideTableWidth = root.InsideTableWidth();
    game.Givens = Masks(root);
    // While Solution is held the board shows the solution; the user's grid
    // waits in the backup.
    game.Grid = Masks(FShowingSolution ? *BackupTable : grid);
    // The solution is kept only when a solved grid of the same size exists; otherwise the array
    // stays empty, which GameFromJson accepts.
    if (const TSU99Table* solution = FirstSolved(*SolutionTable); solution && solution->ColCount() == root.ColCount())
        game.Solution = Masks(*solution);
    game.Level = SolutionTable->Level();
    game.Steps = Board->History().Steps();
    game.Position = Board->History().Position();

    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    // QSaveFile replaces the file only at commit, so a failed open or write leaves the previous
    // game in place.
    const bool written = out.open(QIODevice::WriteOnly) && out.write(GameToJson(game)) >= 0 && out.commit();
    // The flag is not cleared here, so later failures in the same run stay silent.
    if (written || FGameSaveErrorShown) return;
    FGameSaveErrorShown = true;
    ShowMessageBox(TMessageKind::Error, this, GameSaveErrorText.arg(file));
}

void TForm1::RestoreGame() {
    struct TReady {
        bool& Ready;
        ~TReady() { Ready = true; }
    } ready{FGameReady};
    const QString file = GameFile();
    QFile in(file);
    // No file, or one that cannot be opened, means a fresh start with no message.
    if (!in.exists() || !in.open(QIODevice::ReadOnly)) return;
    TGameReadFault fault = TGameReadFault::Damaged;
    const std::optional<TSavedGame> game = GameFromJson(in.readAll(), fault);
    in.close();
    std::unique_ptr<TSU99Table> puzzle, rated;
    if (game) {
        try {
            puzzle = std::make_unique<TSU99Table>();
            puzzle->SetGeometry(game->ColCount, game->InsideTableWidth);
            size_t i = 0;
            for (int x = 0; x < game->ColCount; ++x)
                for (int y = 0; y < game->ColCount; ++y) puzzle->GetCell(x, y)->SetPossible(game->Givens[i++]);
            rated = RatePuzzle(*puzzle);
        } catch (const Exception&) {
            rated.reset();
        }
        // A file that parses but whose puzzle fails rating also counts as Damaged.
        if (!rated) fault = TGameReadFault::Damaged;
    }
    if (!rated) {
        // Set aside, never lost: the user (or a bug report) may want it.
        FSetAsideFile = file + ".bad";
        QFile::remove(FSetAsideFile);
        // The old .bad file is removed so the rename can succeed; if it still fails, the file is
        // deleted so the next start does not stumble on it again.
        if (!QFile::rename(file, FSetAsideFile)) QFile::remove(file);
        // 2 means a later version and 1 a damaged file; ShowPendingGameMessage turns the code into
        // text and shows it later.
        FPendingGameMessage = fault == TGameReadFault::LaterVersion ? 2 : 1;
        return;
    }
    TPossibleBinMasks grid(game->ColCount);
    size_t i = 0;
    for (int x = 0; x < game->ColCount; ++x)
        for (int y = 0; y < game->ColCount; ++y) grid[x][y] = game->Grid[i++];
    // LayPuzzle clears the board's history through PuzzleShown, so the saved steps can only be
    // restored after it.
    LayPuzzle(*puzzle, &grid, std::move(rated));
    Board->History().Restore(game->Steps, game->Position);
    BoardHistoryChange();
}

void TForm1::ShowPendingGameMessage() {
    if (FPendingGameMessage == 0) return;
    const QString text = (FPendingGameMessage == 2 ? GameLaterVersionText : GameDamagedText).arg(FSetAsideFile);
    // Cleared before the box opens, so the message is shown once.
    FPendingGameMessage = 0;
    ShowMessageBox(TMessageKind::Information, this, text);
}

void TForm1::closeEvent(QCloseEvent* AEvent) {
    // A change made in the last second before closing is written now instead of being lost with
    // the timer.
    FlushGame();
    QMainWindow::closeEvent(AEvent);
}
