// Pointer positions in slice views as samples; see SlicePointer.h.
#include "SlicePointer.h"

#include "Viewer.h"

#include "ViewAxes.h"

#include <algorithm>
#include <cmath>

// Rectangles are half-open: the left and top edges belong to a view, the right and bottom edges do
// not. Only the three slice views are tested, so the 3D quadrant gives NoView.
ViewId sliceViewAt(int x, int y, ViewId maximisedView, int W, int H)
{
    if (maximisedView == NoView) {
        const ViewRect top = viewRect(TopView, false, W, H);
        const ViewRect side = viewRect(SideView, false, W, H);
        const ViewRect front = viewRect(FrontView, false, W, H);
        for (const auto& [view, r] :
             {std::pair{TopView, top}, {SideView, side}, {FrontView, front}})
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return view;
        return NoView;
    }
    const ViewRect area = viewRect(maximisedView, true, W, H);
    const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
    // A maximised 3D view is no slice view, so the result is NoView even inside it.
    return inside && maximisedView != VolumeView ? maximisedView : NoView;
}

ViewId sliceViewUnderPointer(const Viewer& viewer)
{
    const PointerState& p = viewer.pointer;
    // Without this check, the last position, from before the pointer left, would still pick a
    // view.
    if (!p.pointerInWindow)
        return NoView;
    return sliceViewAt(p.pointerX, p.pointerY, viewer.views.maximisedView,
                       viewer.layout.viewportWidth, viewer.layout.viewportHeight);
}

Vector3 sliceCoordinatesAt(ViewId view, SliceConvention convention, float x, float y,
                           const ViewRect& rect, const SliceRange& range, float slice)
{
    // Fractions of the rectangle from its left and from its top.
    const float fx = (x - rect.left) / (rect.right - rect.left);
    const float fy = (y - rect.top) / (rect.bottom - rect.top);
    // Any view other than the three slice views yields a default Vector3.
    if (view != TopView && view != SideView && view != FrontView)
        return Vector3();
    const ViewAxes a = viewAxes(view, convention);
    float c[3];
    // The across and down fractions map into the shown range, and the normal axis takes slice, so
    // the result is a point of this view's square plane.
    c[a.across] = alongAxis(a.acrossSign, range.hMin, range.hMax, fx);
    c[a.down] = alongAxis(a.downSign, range.vMin, range.vMax, fy);
    c[a.normal] = slice;
    return Vector3(c[0], c[1], c[2]);
}

std::optional<SampleIndex> sampleAt(const Vector3& coordinates, const SampleIndex& count)
{
    const float c[3] = {coordinates.getX(), coordinates.getY(), coordinates.getZ()};
    SampleIndex sample = {0, 0, 0};
    for (int a = 0; a < 3; ++a) {
        // The test is written negated so that a NaN coordinate, which fails both comparisons, is
        // refused too.
        if (!(c[a] >= 0.0f && c[a] <= 1.0f) || count[a] < 1)
            return std::nullopt;
        // For example, 0.6 of 4 samples gives floor(2.4) = 2, while exactly 1 gives 4, clamped to
        // the last sample, 3.
        sample[a] = std::min(int(std::floor(double(c[a]) * count[a])), count[a] - 1);
    }
    return sample;
}

std::optional<SampleIndex> sampleInView(ViewId view, SliceConvention convention, int x, int y,
                                        const ViewRect& rect, const SliceRange& range, float slice,
                                        const SampleIndex& count)
{
    // Clamping picks the nearest layer when the slice stands past an end, and x + 0.5 and y + 0.5
    // are the pixel's centre.
    const float layer = std::clamp(slice, 0.0f, 1.0f);
    return sampleAt(sliceCoordinatesAt(view, convention, x + 0.5f, y + 0.5f, rect, range, layer),
                    count);
}

float slicePositionOf(int index, int samples)
{
    // For example, index 2 of 4 gives 2.5 / 4 = 0.625, computed in double and then narrowed to
    // float.
    return float((index + 0.5) / samples);
}
