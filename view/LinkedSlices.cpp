// Linked slices; see LinkedSlices.h.
#include "LinkedSlices.h"

#include "Viewer.h"

#include "SlicePointer.h"
#include "SliceZoom.h"
#include "ViewAxes.h"
#include "ViewState.h"

std::optional<SlicePositions> linkedSlices(ViewId view, SliceConvention convention, int x, int y,
                                           const ViewRect& rect, const SliceRange& range,
                                           const SlicePositions& now, const SampleIndex& count)
{
    // The view's own slice stays where it is, past an end too.
    const int normal = normalAxisOf(view);
    float positions[3] = {now.x, now.y, now.z};
    const std::optional<SampleIndex> sample =
        sampleInView(view, convention, x, y, rect, range, positions[normal], count);
    if (!sample)
        return std::nullopt;
    for (int axis = 0; axis < 3; ++axis)
        if (axis != normal)
            positions[axis] = slicePositionOf((*sample)[axis], count[axis]);
    return SlicePositions{positions[0], positions[1], positions[2]};
}

bool linkSlicesAt(Viewer& viewer, ViewId view, int x, int y, const SampleIndex& count)
{
    ViewState& v = viewer.views;
    const int W = viewer.layout.viewportWidth, H = viewer.layout.viewportHeight;
    if (view == NoView || sliceViewAt(x, y, v.maximisedView, W, H) != view)
        return false;
    const SliceRange range = shownSliceRange(view, viewer.layout, v);
    const ViewRect rect = viewRect(view, v.maximisedView == view, W, H);
    const std::optional<SlicePositions> moved =
        linkedSlices(view, v.convention, x, y, rect, range, {v.sliceX, v.sliceY, v.sliceZ}, count);
    if (!moved)
        return false;
    v.sliceX = moved->x;
    v.sliceY = moved->y;
    v.sliceZ = moved->z;
    return true;
}
