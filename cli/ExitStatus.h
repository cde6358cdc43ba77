#pragma once
// The exit statuses of zendrik-cli, the same for every command; ExitOk and
// ExitUsage are those of every command's start.
#include "cmdline/CommandStart.h"

constexpr int ExitInvalidLine = 1;     // solve, explain: some line was no puzzle; generate: it failed
constexpr int ExitAttemptsReached = 3; // generate: --max-attempts ran out before the level came out
constexpr int ExitInputOutput = 4;     // standard input could not be read or standard output written

// The lines --help prints about them.
inline constexpr const char* ExitStatusHelp =
    "Exit status: 0 when all went well, 1 when some line was no puzzle (solve,\n"
    "explain) or generation failed, 2 for a usage error, 3 when generate ran out\n"
    "of attempts (--max-attempts), 4 when standard input could not be read or\n"
    "standard output could not be written.\n";
