// The density window of the views' contrast; see WindowLevel.h.
#include "WindowLevel.h"

#include "../transfer/PercentileFit.h"

#include <algorithm>

ValueScale valueScaleOf(const Volume& volume)
{
    const ScanGeometry& geometry = volume.getScanGeometry();
    ValueScale scale;
    scale.hounsfield = geometry.hounsfield;
    scale.valueAtZero = fileValueOf(geometry, 0);
    // The file values at sample 0 and at Volume::MAX_SAMPLE; their difference over MAX_SAMPLE is
    // one density step in file units.
    const double span = fileValueOf(geometry, Volume::MAX_SAMPLE) - scale.valueAtZero;
    // A file of one value has no span to measure steps by: one unit a step. Inverted data
    // (the lowest value white) step down.
    scale.valuePerDensity = span != 0.0 ? span / Volume::MAX_SAMPLE : 1.0;
    // Without an occupied range in the histogram, scale.range keeps its default.
    if (const std::optional<DensityWindow> range = occupiedRange(volume.getHistogramCounts()))
        scale.range = *range;
    return scale;
}

DensityWindow draggedWindow(const DensityWindow& start, float dx, float dy, float viewWidth,
                            float viewHeight, double span, std::int32_t maxDichte)
{
    // The fraction of the view dragged times span is added to the width: dx 250 in a 500-pixel
    // view with span 1000 widens it by 500; the max with 1 keeps an empty view from dividing by
    // zero.
    const double width =
        std::clamp(start.width() + dx / std::max(viewWidth, 1.0f) * span, 0.0, 4.0 * maxDichte);
    const double centre = std::clamp(start.centre() + dy / std::max(viewHeight, 1.0f) * span,
                                     -double(maxDichte), 2.0 * maxDichte);
    return DensityWindow::around(centre, width);
}

double windowDragSpan(const Volume& volume)
{
    const std::optional<DensityWindow> range = occupiedRange(volume.getHistogramCounts());
    // Without an occupied range the histogram's bin count stands as the span.
    return range ? std::max(range->width(), 1.0) : double(Volume::HISTOGRAM_BINS);
}

bool fitWindow(ContrastWindow& contrast, TransferFunktion& transferFunktion, const Volume& volume)
{
    const std::optional<DensityWindow> window = percentileWindow(volume.getHistogramCounts());
    // No percentile window returns before the contrast or the function is touched.
    if (!window)
        return false;
    contrast.follow(transferFunktion);
    contrast.apply(transferFunktion, *window);
    return true;
}
