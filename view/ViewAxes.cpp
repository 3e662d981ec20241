// The slice views' axes; see ViewAxes.h.
#include "ViewAxes.h"

ViewAxes viewAxes(ViewId view)
{
    switch (view) {
    case SideView: return {1, 2, 0, -1, 1};
    case FrontView: return {0, 2, 1, 1, 1};
    default: return {0, 1, 2, 1, -1}; // TopView
    }
}

ViewId sliceViewAlong(int axis)
{
    return axis == 0 ? SideView : axis == 1 ? FrontView : TopView;
}
