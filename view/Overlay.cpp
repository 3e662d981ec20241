// How the views show an overlay; see Overlay.h.
#include "Overlay.h"

#include "../volume/SampleGrid.h"

#include <cstdio>

std::optional<double> overlayValueAt(const OverlayView& overlay, const Triple& patient)
{
    if (!overlayShown(overlay))
        return std::nullopt;
    const std::optional<Triple> at = samplesOf(overlay.frame, patient);
    if (!at)
        return std::nullopt;
    const SampleGrid grid = samplesOf(*overlay.data);
    const bool labels = overlay.kind == OverlayKind::Labels;
    const std::optional<double> sample =
        overlaySampleAt({grid.count[0], grid.count[1], grid.count[2]}, grid.samples, *at, labels);
    if (!sample || labels)
        return sample;
    return fileValueAt(overlay.data->getScanGeometry(), *sample);
}

std::string overlayReadout(const OverlayView& overlay, double value)
{
    char text[64];
    if (overlay.kind == OverlayKind::Labels) {
        const unsigned label = unsigned(value);
        std::snprintf(text, sizeof text, "label %u", label);
        const std::string name =
            overlay.labels ? lookOf(*overlay.labels, label).name : std::to_string(label);
        return name.empty() || name == std::to_string(label) ? text : text + (" " + name);
    }
    std::snprintf(text, sizeof text, "%.4g", value);
    return "overlay " + std::string(text);
}

CodeWindow codeWindow(const OverlayView& overlay)
{
    // The samples are linear in the file's values: 0 and 4095 stand for the ends of its range.
    const ScanGeometry& geometry = overlay.data->getScanGeometry();
    const double first = fileValueAt(geometry, 0.0);
    const double last = fileValueAt(geometry, double(LARGEST_SAMPLE));
    const double span = last - first;
    const auto code = [&](double value) {
        const double sample = span != 0.0 ? (value - first) / span * LARGEST_SAMPLE : 0.0;
        return 1.0 + sample * MAP_CODE_SCALE;
    };
    return {code(overlay.low), code(overlay.high)};
}
