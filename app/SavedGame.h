#pragma once
// The game on the board, kept across runs in one JSON file:
// $XDG_DATA_HOME/zendrik/game.json (~/.local/share/zendrik/game.json).
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "board/PlayHistory.h"

// The file; SetGameFile points it elsewhere (tests), an empty name restores it.
QString GameFile();
void SetGameFile(const QString& AFile);

inline constexpr int GameFormatVersion = 1;

struct TSavedGame {
    int ColCount = 0;
    int InsideTableWidth = 0;
    std::vector<uint16_t> Givens;   // masks, column by column
    std::vector<uint16_t> Grid;     // the user's masks, column by column
    std::vector<uint16_t> Solution; // values, column by column; may be empty
    int Level = 0;
    std::vector<TPlayStep> Steps;
    int Position = 0;
};

QByteArray GameToJson(const TSavedGame& AGame);

enum class TGameReadFault { None, Damaged, LaterVersion };
// The game in AText; Damaged for anything that does not hold together
// (sizes, masks, cells or history out of range), LaterVersion for a format
// this program does not know yet.
std::optional<TSavedGame> GameFromJson(const QByteArray& AText, TGameReadFault& AFault);
