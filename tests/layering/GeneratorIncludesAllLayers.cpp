// Must build: the generator sees the layers below it.
#include "generator/RandomSource.h"
#include "model/Table.h"
#include "solver/Solver.h"
