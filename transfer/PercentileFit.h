#pragma once
// Where a data set's densities lie, read off its histogram (one count per density 0..4095):
// the range they occupy, and the window that holds all but the extremes. No GL here.
#include "DensityWindow.h"

#include <cstdint>
#include <optional>
#include <vector>

// The lowest and highest density with a count; none for an empty histogram.
std::optional<DensityWindow> occupiedRange(const std::vector<std::int64_t>& histogram);

// The part of the range nearest the lowest density that a background peak may lie in.
const double BACKGROUND_SHARE = 0.05;
// The counts left out at either end, per mille of all.
const std::int64_t TAIL_PER_MILLE = 5;

// The window from the 0.5th to the 99.5th percentile of the counts: from the lowest density
// with more than 0.5 % of the counts at or below it to the lowest with at least 99.5 %. The
// background peak is not counted: the density with more counts than any other, when it lies
// within the lowest 5 % of the occupied range and something else has a count. None for an
// empty histogram.
std::optional<DensityWindow> percentileWindow(const std::vector<std::int64_t>& histogram);
