// Must not build: the solver sees no generator header.
#include "generator/RandomSource.h"
