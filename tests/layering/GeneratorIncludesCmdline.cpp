// Must not build: the core knows nothing of the command line.
#include "cmdline/ArgParser.h"
