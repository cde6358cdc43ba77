#pragma once
// The puzzle model in one include.
#include "Bits.h"
#include "Entities.h"
#include "Exceptions.h"
#include "MaskString.h"
#include "Table.h"
#include "Tick.h"
#include "Types.h"
