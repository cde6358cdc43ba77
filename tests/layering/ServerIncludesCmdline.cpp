// Builds: the server parses its command line with the shared library.
#include "cmdline/ArgParser.h"
#include "server/bank/PuzzleBank.h"
