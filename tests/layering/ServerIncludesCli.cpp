// Must not build: the server stands on the core and the command-line library,
// never on zendrik-cli.
#include "cli/PuzzleRating.h"
