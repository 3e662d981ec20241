// The occupied range and the percentile window of a histogram; see PercentileFit.h.
#include "PercentileFit.h"

#include <algorithm>

std::optional<DensityWindow> occupiedRange(const std::vector<std::int64_t>& histogram)
{
    const auto occupied = [](std::int64_t count) { return count > 0; };
    const auto first = std::find_if(histogram.begin(), histogram.end(), occupied);
    if (first == histogram.end())
        return std::nullopt;
    const auto last = std::find_if(histogram.rbegin(), histogram.rend(), occupied);
    return DensityWindow{double(first - histogram.begin()), double(histogram.rend() - last - 1)};
}

std::optional<DensityWindow> percentileWindow(const std::vector<std::int64_t>& histogram)
{
    const std::optional<DensityWindow> range = occupiedRange(histogram);
    if (!range)
        return std::nullopt;
    const std::size_t peak =
        std::size_t(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    std::int64_t total = 0;
    for (std::int64_t count : histogram)
        total += count;
    // A peak stands out: no other density has as many counts.
    const bool unique = std::count(histogram.begin(), histogram.end(), histogram[peak]) == 1;
    const bool background =
        unique && peak <= range->low + BACKGROUND_SHARE * range->width() && histogram[peak] < total;
    if (background)
        total -= histogram[peak];

    // In whole numbers, so that a percentile falling exactly on a density's end is found there.
    const std::int64_t lowCount = TAIL_PER_MILLE * total;
    const std::int64_t highCount = (1000 - TAIL_PER_MILLE) * total;
    std::optional<std::size_t> low;
    std::int64_t sum = 0;
    for (std::size_t d = 0; d < histogram.size(); ++d) {
        if (background && d == peak)
            continue;
        sum += histogram[d];
        if (!low && 1000 * sum > lowCount)
            low = d;
        if (1000 * sum >= highCount)
            return DensityWindow{double(*low), double(d)};
    }
    return DensityWindow{double(low.value_or(0)), range->high};
}
