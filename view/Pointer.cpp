// Pointer state and the pointer handlers' computations; see Pointer.h.
#include "Pointer.h"

#include <algorithm>

namespace {
const int FOLD_ABOVE = 60000;
const int FOLD = 65535; // not 65536: 65535 stands for 0
const float ZOOM_STEP = 0.9f;
} // namespace

int foldPosition(int value)
{
    // Values above 60000 lose 65535: 65534 becomes -1 and 65535 becomes 0; 60000 and below are
    // kept.
    return value > FOLD_ABOVE ? value - FOLD : value;
}

ViewId classifyPointer(int x, int y, int W, int H)
{
    // The quadrants split the views' area, not the whole window, at half its width and height.
    const float U = float(viewsHeight(H));
    const QuadrantEdges e = quadrantEdges(float(W / 2), U / 2);
    // Every test is strict, so a pixel on the window's edge or beyond a quadrant's edge belongs to
    // no view.
    const bool left = 0 < x && x < e.leftEnd;
    const bool right = e.rightStart < x && x < W;
    const bool upper = 0 < y && y < e.upperEnd;
    const bool lower = e.lowerStart < y && y < U;
    if (left && upper)
        return TopView;
    if (right && upper)
        return VolumeView;
    if (left && lower)
        return SideView;
    if (right && lower)
        return FrontView;
    return NoView;
}

bool pressInVolumeView(int x, int y, int W, int H, bool volumeMax, bool otherMax)
{
    // With the 3D view maximised any press in the views' area counts.
    if (volumeMax)
        return y < viewsHeight(H);
    // Otherwise only the upper right quadrant counts, and not while another view is maximised.
    return !otherMax && x > W / 2 && y < quadrantHeight(H);
}

ViewExtents panExtents(const ViewExtents& e, float dx, float dy, int W, int H)
{
    // The pixel move as a share of the view, times the extents' size; subtracting it moves the
    // content along with the pointer.
    const float tx = (e.right - e.left) * dx / W;
    const float ty = (e.top - e.bottom) * dy / viewsHeight(H);
    return {e.left - tx, e.right - tx, e.bottom - ty, e.top - ty};
}

ViewExtents zoomExtents(const ViewExtents& e, int direction, float fx, float fy)
{
    float f = 1.0f;
    // 0.9 per notch: two notches give 0.81, and for direction -2 the factor is 1 / 0.81, about
    // 1.23.
    for (int i = 0; i < std::abs(direction); ++i)
        f *= ZOOM_STEP;
    if (direction < 0)
        f = 1.0f / f;
    const float wx = e.right - e.left, nx = wx * f;
    const float wy = e.top - e.bottom, ny = wy * f;
    // The anchor stays put: extents 0..10 zoomed by 0.9 about fx 0.5 give width 9 from 0.5, i.e.
    // 0.5..9.5.
    const float left = e.left + (wx - nx) * fx;
    const float bottom = e.bottom + (wy - ny) * fy;
    return {left, left + nx, bottom, bottom + ny};
}

float stepSlice(float position, int direction, int samples, bool clampFirst)
{
    // One sample: there is no spacing to step by.
    if (samples <= 1)
        return position;
    if (clampFirst)
        position = std::clamp(position, 0.0f, 1.0f);
    // One notch moves by one sample spacing, 1 / (samples - 1): 0.1 for 11 samples.
    position = float(double(position) + double(direction) / (samples - 1));
    // Clamped after the step unless it was clamped before it.
    return clampFirst ? position : std::clamp(position, 0.0f, 1.0f);
}
