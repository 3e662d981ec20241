#pragma once
// The editor's histogram as pixel columns: the bins spread over the plot width, a bin that
// straddles a column boundary split between the two in proportion, and the heights of a
// column's logarithmic and linear bars on the plot's opacity scale 0..255. No GL here.
#include <cstdint>
#include <vector>

struct HistogramColumns {
    std::vector<std::int64_t> sums; // one per completed column, from the left
    std::int64_t max = 0;           // the largest of them; 0 when there is none
};

// Bins 0..histogram.size()-1 summed into columns of maxDichte / plotWidth bins each; the
// counts after the last completed column form none. No columns for a plot width below 1.
HistogramColumns histogramColumns(const std::vector<std::int64_t>& histogram,
                                  std::int32_t maxDichte, int plotWidth);

// 255 for the fullest column, one less per factor 1.05 below it, never below 0.
int logarithmicHeight(std::int64_t sum, std::int64_t max);

// sum * 255 / max in integer arithmetic.
int linearHeight(std::int64_t sum, std::int64_t max);
