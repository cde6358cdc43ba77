#pragma once
// Bounded integers drawn from a 32-bit engine by our own rule, so that a seed
// makes the same puzzles whichever standard library the program is built
// with: std::uniform_int_distribution leaves its method to each library.
// The rule is the one GCC's library has used since GCC 11 (Lemire's
// multiply-and-reject), so the seeds of earlier builds keep their puzzles.
#include <random>

// A value drawn uniformly from ALow..AHigh, both included (ALow <= AHigh).
int UniformDraw(std::mt19937& AEngine, int ALow, int AHigh);
