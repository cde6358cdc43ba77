#pragma once
// The generator's methods of TSU99Table (FillRandomSolution, Generate), built
// once here for the generator's own random source. Include this header to
// call them.
#include "generator/RandomSource.h"
#include "model/Table.h"

extern template void TSU99Table::FillRandomSolution(bool AYieldProcessor, TRandomSource& ARandom);
extern template void TSU99Table::Generate(TSymmetries ASymmetries, bool AYieldProcessor,
                                          TRandomSource& ARandom);
