// Linked slices; see LinkedSlices.h.
#include "LinkedSlices.h"

#include "Viewer.h"

#include "SlicePointer.h"
#include "ViewState.h"

std::optional<SlicePositions> linkedSlices(ViewId view, int x, int y, const ViewRect& rect,
                                           const SliceRange& range, const SlicePositions& now,
                                           const SampleIndex& count)
{
    // The view's own slice stays where it is, past an end too.
    const float own = view == TopView ? now.z : view == SideView ? now.x : now.y;
    const std::optional<SampleIndex> sample = sampleInView(view, x, y, rect, range, own, count);
    if (!sample)
        return std::nullopt;
    SlicePositions moved = now;
    if (view != SideView)
        moved.x = slicePositionOf((*sample)[0], count[0]);
    if (view != FrontView)
        moved.y = slicePositionOf((*sample)[1], count[1]);
    if (view != TopView)
        moved.z = slicePositionOf((*sample)[2], count[2]);
    return moved;
}

bool linkSlicesAt(Viewer& viewer, ViewId view, int x, int y, const SampleIndex& count)
{
    ViewState& v = viewer.views;
    const int W = viewer.layout.viewportWidth, H = viewer.layout.viewportHeight;
    if (view == NoView || sliceViewAt(x, y, v.maximisedView, W, H) != view)
        return false;
    const SliceRange& range = viewer.layout.rangeOf(view);
    const ViewRect rect = viewRect(view, v.maximisedView == view, W, H);
    const std::optional<SlicePositions> moved =
        linkedSlices(view, x, y, rect, range, {v.sliceX, v.sliceY, v.sliceZ}, count);
    if (!moved)
        return false;
    v.sliceX = moved->x;
    v.sliceY = moved->y;
    v.sliceZ = moved->z;
    return true;
}
