// Must not build: the model sees no solver header.
#include "solver/Solver.h"
