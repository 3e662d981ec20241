// How the views show an overlay; see Overlay.h.
#include "Overlay.h"

#include "../volume/SampleGrid.h"

#include <cstdio>

std::optional<double> overlayValueAt(const OverlayView& overlay, const Triple& patient)
{
    // No value while no overlay is shown.
    if (!overlayShown(overlay))
        return std::nullopt;
    // The LPS position in the overlay's own sample coordinates; none outside its box.
    const std::optional<Triple> at = samplesOf(overlay.frame, patient);
    if (!at)
        return std::nullopt;
    const SampleGrid grid = samplesOf(*overlay.data);
    const bool labels = overlay.kind == OverlayKind::Labels;
    // The labels flag picks how the sample is taken: the nearest one for label maps, a blend for
    // continuous maps.
    const std::optional<double> sample =
        overlaySampleAt({grid.count[0], grid.count[1], grid.count[2]}, grid.samples, *at, labels);
    // Labels are returned as stored; a map's blended sample becomes a value in its file's units.
    if (!sample || labels)
        return sample;
    return fileValueAt(overlay.data->getScanGeometry(), *sample);
}

std::string overlayReadout(const OverlayView& overlay, double value)
{
    char text[64];
    if (overlay.kind == OverlayKind::Labels) {
        // The value is truncated to a whole, unsigned label.
        const unsigned label = unsigned(value);
        std::snprintf(text, sizeof text, "label %u", label);
        // Without a label table the name is the number itself, so nothing is added.
        const std::string name =
            overlay.labels ? lookOf(*overlay.labels, label).name : std::to_string(label);
        // A name that is empty or only the number is dropped: "label 3", otherwise "label 3
        // Liver".
        return name.empty() || name == std::to_string(label) ? text : text + (" " + name);
    }
    // Up to four significant digits: 2.5 reads "overlay 2.5".
    std::snprintf(text, sizeof text, "%.4g", value);
    return "overlay " + std::string(text);
}

namespace {

// The samples are linear in the file's values: 0 and 4095 stand for the ends of its range.
struct ValueRange {
    // `first` is the file value of sample 0, `span` the change up to LARGEST_SAMPLE.
    double first, span;
};
ValueRange valueRange(const OverlayView& overlay)
{
    const ScanGeometry& geometry = overlay.data->getScanGeometry();
    const double first = fileValueAt(geometry, 0.0);
    return {first, fileValueAt(geometry, double(LARGEST_SAMPLE)) - first};
}

double sampleOfValue(const ValueRange& range, double value)
{
    // Inverse of the linear sample-to-value map: for a range 0..10, value 5 gives 5 / 10 * 4095 =
    // 2047.5. A zero span maps every value to 0.
    return range.span != 0.0 ? (value - range.first) / range.span * LARGEST_SAMPLE : 0.0;
}

} // namespace

CodeWindow codeWindow(const OverlayView& overlay)
{
    const ValueRange range = valueRange(overlay);
    // Both ends get the same offset of 1 and scale MAP_CODE_SCALE on top of their sample.
    return {1.0 + sampleOfValue(range, overlay.low) * MAP_CODE_SCALE,
            1.0 + sampleOfValue(range, overlay.high) * MAP_CODE_SCALE};
}

DensityWindow overlaySampleWindow(const OverlayView& overlay)
{
    const ValueRange range = valueRange(overlay);
    return {sampleOfValue(range, overlay.low), sampleOfValue(range, overlay.high)};
}

void setOverlaySampleWindow(OverlayView& overlay, const DensityWindow& window)
{
    const ValueRange range = valueRange(overlay);
    // The inverse of sampleOfValue; with a zero span both ends become range.first.
    overlay.low = range.first + window.low / LARGEST_SAMPLE * range.span;
    overlay.high = range.first + window.high / LARGEST_SAMPLE * range.span;
}
