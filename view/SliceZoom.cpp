// Zoom and pan of the slice views; see SliceZoom.h.
#include "SliceZoom.h"

#include "ViewState.h"

#include <algorithm>
#include <cmath>

namespace {

// The middle and the half-width of a range's two ends.
struct Half {
    float middle, half;
};
Half halfOf(float low, float high)
{
    return {(low + high) / 2.0f, (high - low) / 2.0f};
}

} // namespace

SliceRange shownSliceRange(const SliceRange& fitted, const SliceZoom& zoom)
{
    // Each end moves towards the middle by the part of the half-width the scale takes away, so
    // that the start zoom gives the fitted range exactly.
    const float shrink = 1.0f - 1.0f / zoom.scale;
    const float h = (fitted.hMax - fitted.hMin) / 2.0f * shrink;
    const float v = (fitted.vMax - fitted.vMin) / 2.0f * shrink;
    return {fitted.hMin + zoom.panH + h, fitted.hMax + zoom.panH - h, fitted.vMin + zoom.panV + v,
            fitted.vMax + zoom.panV - v};
}

SliceRange shownSliceRange(ViewId view, const ViewLayoutState& layout, const ViewState& views)
{
    return shownSliceRange(layout.rangeOf(view), views.zoomOf(view));
}

float maxSliceScale(const SliceRange& fitted, float width, float height, int samplesAcross,
                    int samplesDown)
{
    // Pixels a sample takes along each axis in the fitted view.
    const float across = width / ((fitted.hMax - fitted.hMin) * float(std::max(samplesAcross, 1)));
    const float down = height / ((fitted.vMax - fitted.vMin) * float(std::max(samplesDown, 1)));
    const float largest = std::max(across, down);
    if (!(largest > 0.0f) || !std::isfinite(largest))
        return 1.0f;
    return std::max(1.0f, MAX_SAMPLE_PIXELS / largest);
}

SliceZoom clampPan(const SliceZoom& zoom, const SliceRange& fitted)
{
    const Half h = halfOf(fitted.hMin, fitted.hMax), v = halfOf(fitted.vMin, fitted.vMax);
    SliceZoom clamped = zoom;
    clamped.panH = std::clamp(zoom.panH, -h.middle, 1.0f - h.middle);
    clamped.panV = std::clamp(zoom.panV, -v.middle, 1.0f - v.middle);
    return clamped;
}

SliceZoom zoomSliceAbout(const SliceZoom& zoom, const SliceRange& fitted, const ViewAxes& axes,
                         float fx, float fy, int notches, float maxScale)
{
    SliceZoom zoomed = zoom;
    // A scale beyond maxScale (zoomed in a smaller view, then enlarged) is kept, never shrunk
    // by a notch in.
    zoomed.scale = std::clamp(zoom.scale * std::pow(SLICE_ZOOM_STEP, float(notches)),
                              MIN_SLICE_SCALE, std::max({maxScale, zoom.scale, MIN_SLICE_SCALE}));
    // A texture coordinate lies at centre + sign * halfWidth * (2f - 1) (alongAxis): keeping it
    // under the pointer moves the centre by the change of the half-width times that factor.
    const SliceRange before = shownSliceRange(fitted, zoom);
    const SliceRange after = shownSliceRange(fitted, zoomed);
    const float uh = float(axes.acrossSign) * (2.0f * fx - 1.0f);
    const float uv = float(axes.downSign) * (2.0f * fy - 1.0f);
    zoomed.panH += ((before.hMax - before.hMin) - (after.hMax - after.hMin)) / 2.0f * uh;
    zoomed.panV += ((before.vMax - before.vMin) - (after.vMax - after.vMin)) / 2.0f * uv;
    return clampPan(zoomed, fitted);
}

SliceZoom panSlice(const SliceZoom& zoom, const SliceRange& fitted, const ViewAxes& axes, float dfx,
                   float dfy)
{
    const SliceRange shown = shownSliceRange(fitted, zoom);
    SliceZoom panned = zoom;
    panned.panH -= float(axes.acrossSign) * dfx * (shown.hMax - shown.hMin);
    panned.panV -= float(axes.downSign) * dfy * (shown.vMax - shown.vMin);
    return clampPan(panned, fitted);
}
