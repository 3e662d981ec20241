// The slice views' axes; see ViewAxes.h.
#include "ViewAxes.h"

SliceConvention sliceConventionFor(bool oriented, bool neurological)
{
    if (!oriented)
        return SliceConvention::DataAxes;
    return neurological ? SliceConvention::Neurological : SliceConvention::Radiological;
}

ViewAxes viewAxes(ViewId view, SliceConvention convention)
{
    // A scan's x runs to the patient's left, y to the back, z to the feet.
    const bool scan = convention != SliceConvention::DataAxes;
    const int leftSign = convention == SliceConvention::Neurological ? -1 : 1;
    switch (view) {
    case SideView: return {1, 2, 0, scan ? 1 : -1, 1};
    case FrontView: return {0, 2, 1, scan ? leftSign : 1, 1};
    default: return {0, 1, 2, scan ? leftSign : 1, scan ? 1 : -1}; // TopView
    }
}

int normalAxisOf(ViewId view)
{
    return view == SideView ? 0 : view == FrontView ? 1 : 2;
}

ViewId sliceViewAlong(int axis)
{
    return axis == 0 ? SideView : axis == 1 ? FrontView : TopView;
}
