#pragma once
// Free helpers of the solver that callers and tests use directly.
#include <cstdint>

#include "model/Entities.h"

// Bit i set when cell i of AEntity still allows a value of AMask (solved
// cells included).
uint16_t GetPositionMask(const TSUEntity& AEntity, uint16_t AMask);
