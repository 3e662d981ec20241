// The view layout and the computations on it; no GL here (reshape() is in Reshape.cpp).
#include "ViewLayout.h"

#include "Viewer.h"

#include "Camera.h"
#include "VolumeGeometry.h"

#include <cstdio>

float viewAspectOf(int width, int height)
{
    return float(width / viewsHeightExact(height));
}

QuadrantEdges quadrantEdges(float halfWidth, float halfHeight)
{
    return {halfWidth - VIEW_GAP, halfWidth + VIEW_GAP, halfHeight - VIEW_GAP,
            halfHeight + VIEW_GAP};
}

ViewExtents initialViewExtents(int width, int height)
{
    // Integer division truncates toward zero: a width of 599 gives -2.
    const float left = float(-width / 200);
    const float bottom = float(-height / 250);
    return {left, -left, bottom, -bottom};
}

ViewExtents fitExtentsToAspect(const ViewExtents& extents, float aspect)
{
    const float centre = (extents.top + extents.bottom) / 2.0f;
    const float halfHeight = (extents.right - extents.left) / 2.0f / aspect;
    return {extents.left, extents.right, centre - halfHeight, centre + halfHeight};
}

SliceRange fitSliceRange(float faceAspect, float viewAspect)
{
    SliceRange range;
    if (faceAspect < viewAspect) {
        const float m = float((double(viewAspect) / faceAspect - 1.0) / 2.0);
        range.hMin = -m;
        range.hMax = 1.0f + m;
    } else {
        const float m = float((double(faceAspect) / viewAspect - 1.0) / 2.0);
        range.vMin = -m;
        range.vMax = 1.0f + m;
    }
    return range;
}

ViewRect viewRect(ViewId view, bool maximised, int width, int height)
{
    const float w = float(width);
    const float u = float(viewsHeightExact(height));
    if (maximised)
        return {0.0f, w, 0.0f, u};
    const bool right = view == VolumeView || view == FrontView;
    const bool lower = view == SideView || view == FrontView;
    const QuadrantEdges e = quadrantEdges(w / 2.0f, u / 2.0f);
    return {right ? e.rightStart : 0.0f, right ? w : e.leftEnd, lower ? e.lowerStart : 0.0f,
            lower ? u : e.upperEnd};
}

StripRect editorStrip(int width, int height)
{
    return {0, viewsHeight(height), width, height / 5};
}

MaximiseToggle toggleMaximised(ViewId maximisedView, ViewId viewUnderPointer)
{
    // The 3D view is cast at its own size: enlarging or restoring it asks for a new image. A
    // slice view comes back with one too, as the 3D view waited while the slice view was shown.
    if (maximisedView == NoView)
        return {viewUnderPointer, viewUnderPointer == VolumeView};
    return {NoView, true};
}

std::string viewLabel(ViewId view, float slice)
{
    const char* name = view == TopView ? "TOP" : view == SideView ? "SIDE" : "FRONT";
    if (view == VolumeView)
        return "3D VIEW";
    char vcLabel[64];
    std::snprintf(vcLabel, sizeof vcLabel, "%s\n%.2f", name, slice);
    return vcLabel;
}

void updateViewLayout(Viewer& v, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    v.layout.viewAspect = viewAspectOf(width, height);
    v.camera.volumeViewExtents =
        fitExtentsToAspect(v.camera.volumeViewExtents, v.layout.viewAspect);
    fitSliceRanges(v);
}

void fitSliceRanges(Viewer& v)
{
    v.layout.topRange = fitSliceRange(v.geometry.aspectXY, v.layout.viewAspect);
    v.layout.sideRange = fitSliceRange(v.geometry.aspectYZ, v.layout.viewAspect);
    v.layout.frontRange = fitSliceRange(v.geometry.aspectXZ, v.layout.viewAspect);
}
