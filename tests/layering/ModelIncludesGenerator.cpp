// Must not build: the model sees no generator header.
#include "generator/RandomSource.h"
