#pragma once
// Which puzzle server downloads and prints go to: the one named by
// ZENDRIK_PUZZLE_SERVER for this run, else the stored PuzzleServerBaseURL,
// else the build's default; when none names one, the program's own local
// server (LocalPuzzleServer.h).
#include <QString>

// The stored or built-in choice; empty means this computer. A stored empty
// value chooses this computer even where the build names a server.
QString ChosenPuzzleServer();
// The key of the stored choice, shared with the server dialog.
inline constexpr const char* PuzzleServerKey = "PuzzleServerBaseURL";

// At program start: starts the local server in the background when no
// server is named, so that it is ready by the first click.
void StartLocalPuzzleServerIfChosen();
// At program end: stops the local server, if one runs.
void StopLocalPuzzleServer();
// The local server's process id, or 0 (tests).
qint64 LocalPuzzleServerProcessId();

// The base URL, ending in "/", for a download or a print. A local server not
// ready yet is waited for, up to LocalServerWait milliseconds; it is started
// here when it was not before. Raises Exception with a text in the user's
// language when it cannot be had.
QString PuzzleServerForRequests();
inline constexpr int LocalServerWait = 5000;

// What the user is told when the local server is not there; set by the
// language switch. "%1" in NotStarted is the server's own words, in NoAnswer
// the seconds waited.
struct TPuzzleServerTexts {
    QString NotStarted = "The puzzle server of this computer could not be started: %1";
    QString NoAnswer = "The puzzle server of this computer did not answer within %1 seconds.";
    QString WhereToSet = "Another server can be chosen in Play > Puzzle server...";
};
void SetPuzzleServerTexts(const TPuzzleServerTexts& ATexts);
