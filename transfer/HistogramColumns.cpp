// Histogram columns and bar heights; see HistogramColumns.h.
#include "HistogramColumns.h"

#include <algorithm>
#include <cmath>

HistogramColumns histogramColumns(const std::vector<std::int64_t>& histogram,
                                  std::int32_t maxDichte, int plotWidth)
{
    HistogramColumns columns;
    if (plotWidth < 1)
        return columns;
    // Density values per column, held in single precision; everything else in double.
    const double binWidth = float(double(maxDichte) / plotWidth);
    std::int64_t sum = 0;
    int col = 0;
    for (std::size_t i = 0; i < histogram.size(); ++i) {
        const double h = histogram[i];
        const double boundary = (col + 1) * binWidth;
        if (double(i) < boundary) {
            sum += histogram[i];
            continue;
        }
        // Bin i is split at the boundary: its first share closes this column, the rest
        // opens the next.
        sum = std::int64_t(h * (boundary - (double(i) - 1.0)) + double(sum));
        columns.sums.push_back(sum);
        columns.max = std::max(columns.max, sum);
        ++col;
        sum = std::int64_t(h * (double(i) - col * binWidth));
    }
    return columns;
}

int logarithmicHeight(std::int64_t sum, std::int64_t max)
{
    if (sum <= 0 || max <= 0)
        return 0;
    static const double TOP = std::pow(1.05, 255.0);
    static const double LOG_STEP = std::log(1.05);
    return int(std::max(std::log(double(sum) * TOP / double(max)) / LOG_STEP, 0.0));
}

int linearHeight(std::int64_t sum, std::int64_t max)
{
    return max > 0 ? int(sum * 255 / max) : 0;
}
