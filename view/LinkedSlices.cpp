// Linked slices; see LinkedSlices.h.
#include "LinkedSlices.h"

#include "Viewer.h"

#include "SlicePlanes.h"
#include "SlicePointer.h"
#include "SliceZoom.h"
#include "ViewAxes.h"
#include "ViewState.h"

#include <algorithm>

// The view's own axis keeps its entry from `now`. sampleInView looks up the sample at that slice,
// and only the other two axes take slicePositionOf of that sample's index along their own count.
std::optional<SlicePositions> linkedSlices(ViewId view, SliceConvention convention, int x, int y,
                                           const ViewRect& rect, const SliceRange& range,
                                           const SlicePositions& now, const SampleIndex& count)
{
    // The view's own slice stays where it is, past an end too.
    const int normal = normalAxisOf(view);
    float positions[3] = {now.x, now.y, now.z};
    const std::optional<SampleIndex> sample =
        sampleInView(view, convention, x, y, rect, range, positions[normal], count);
    // Off the data nothing changes, so the caller leaves all three slices as they were.
    if (!sample)
        return std::nullopt;
    for (int axis = 0; axis < 3; ++axis)
        if (axis != normal)
            positions[axis] = slicePositionOf((*sample)[axis], count[axis]);
    return SlicePositions{positions[0], positions[1], positions[2]};
}

namespace {

// On turned planes the other two go through the point under the pointer itself, as far as they
// reach (each moves within its own square range, 0..1).
bool linkTurnedSlices(Viewer& viewer, const PlaneView& plane, int x, int y)
{
    // The pixel's centre, hence the 0.5. The negated test also rejects NaN, so a pixel whose plane
    // coordinates are undefined moves nothing.
    const Vector3 point = planeCoordinatesAt(plane, x + 0.5f, y + 0.5f);
    const float t[3] = {point.getX(), point.getY(), point.getZ()};
    if (std::any_of(t, t + 3, [](float c) { return !(c >= 0.0f && c <= 1.0f); }))
        return false;
    // Plane texture coordinates go to mm, the planes' frame is undone, and the result goes back to
    // the square volume's texture coordinates. Clamping pins a point beyond the square range at
    // its end rather than refusing it.
    const Vector3 square =
        textureOf(viewer.views.planes.frame.inverse().apply(millimetresOf(point, plane.extent)),
                  plane.extent);
    const float s[3] = {square.getX(), square.getY(), square.getZ()};
    const int normal = normalAxisOf(plane.view);
    for (int axis = 0; axis < 3; ++axis)
        if (axis != normal)
            viewer.views.slicePosition(axis) = std::clamp(s[axis], 0.0f, 1.0f);
    return true;
}

} // namespace

bool linkSlicesAt(Viewer& viewer, ViewId view, int x, int y, const SampleIndex& count)
{
    ViewState& v = viewer.views;
    const int W = viewer.layout.viewportWidth, H = viewer.layout.viewportHeight;
    // The view under (x, y) in the present layout must be `view` itself, so a drag that wanders
    // into another view moves nothing there.
    if (view == NoView || sliceViewAt(x, y, v.maximisedView, W, H) != view)
        return false;
    const SliceRange range = shownSliceRange(view, viewer.layout, v);
    const ViewRect rect = viewRect(view, v.maximisedView == view, W, H);
    // Turned planes take their own path, which does not use `range`.
    if (v.planes.turned())
        return linkTurnedSlices(viewer, planeViewOf(viewer, view, rect), x, y);
    const std::optional<SlicePositions> moved =
        linkedSlices(view, v.convention, x, y, rect, range, {v.sliceX, v.sliceY, v.sliceZ}, count);
    if (!moved)
        return false;
    // The normal's entry comes back unchanged from linkedSlices, so writing all three only moves
    // the other two.
    v.sliceX = moved->x;
    v.sliceY = moved->y;
    v.sliceZ = moved->z;
    return true;
}
