#pragma once
// Reduced copies of a volume too large to be shown whole: the samples averaged over blocks of
// a x b x c, and the choice of the factors. No GL here.
#include "SampleGrid.h"

#include <array>
#include <cstdint>
#include <vector>

using Factors = std::array<int, 3>; // samples along x, y, z that one reduced sample stands for

// The smallest whole factors that bring a grid of `count` samples (each at least 1) to at most
// maxSize samples along every axis and at most maxTexels samples in all. Where the total needs
// more than the axes do, the axis with the most samples left is reduced a step further first
// (x before y before z when they hold as many), until the grid fits or is a single sample.
Factors reductionFactors(const std::array<int, 3>& count, int maxSize, std::uint64_t maxTexels);

// Samples along each axis after a reduction: count / factor, rounded up.
std::array<int, 3> reducedCounts(const std::array<int, 3>& count, const Factors& factor);

// The grid averaged by the factors: reduced sample (i, j, k) is the mean, rounded to the
// nearest, of the samples of block (i, j, k); the last block along an axis takes only the
// samples it has. reducedCounts(grid.count, factor) samples, x fastest.
std::vector<std::uint16_t> averageSamples(const SampleGrid& grid, const Factors& factor);
