/*
 * Answers --help and --version before any display is needed. AnswerCommandLine looks only at the
 * first argument, writes the fixed help text or the version line to AOut and returns exit status
 * 0. For anything else it returns nothing, and the caller starts the program as usual.
 */
#include "CommandLine.h"

#include <ostream>
#include <string>

#include "ZendrikVersion.h"

namespace {

const char kHelp[] =
    "Usage: zendrik [--help | --version]\n"
    "\n"
    "Zendrik makes sudoku puzzles from 4x4 to 16x16 at four levels (Easy, Medium,\n"
    "Difficult, Evil) and lets you play them on screen. It takes no arguments:\n"
    "choose the size and level under New.\n"
    "\n"
    "Downloads and prints go to a puzzle server. Unless one is named, the program\n"
    "starts its own, zendrik-server, on 127.0.0.1 with the bank in\n"
    "$XDG_DATA_HOME/zendrik/bank.sqlite, and stops it when it ends.\n"
    "\n"
    "  --help, -h     show this text\n"
    "  --version      show the version\n"
    "\n"
    "Environment:\n"
    "  ZENDRIK_PUZZLE_SERVER  the puzzle server for this run (http://HOST:PORT/)\n"
    "\n"
    "Files:\n"
    "  ~/.config/Tavlora/Zendrik.ini  the language, the candidates choice and\n"
    "                 PuzzleServerBaseURL, the server chosen under Play > Puzzle server...\n"
    "\n"
    "See zendrik(6).\n";

} // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv, std::ostream& AOut, std::ostream&) {
    if (argc < 2) return std::nullopt;
    // Only argv[1] is checked, so "zendrik -platform xcb --help" starts the program: the later
    // --help is never seen.
    const std::string first = argv[1];
    if (first == "--help" || first == "-h") {
        AOut << kHelp;
        return 0;
    }
    if (first == "--version") {
        AOut << "zendrik " << ZendrikVersion::Text << '\n';
        return 0;
    }
    return std::nullopt;
}
