// The crosshair lines of the slice views; see Crosshair.h.
#include "Crosshair.h"

#include "SlicePointer.h"
#include "ViewAxes.h"
#include "Viewer.h"

#include <algorithm>
#include <cmath>

namespace {

// The centre of the pixel that holds a position, so that a line covers exactly one column or
// row; a position on the far edge takes the last pixel before it.
float pixelCentre(float position, float high)
{
    // The pixel's centre puts the line through the middle of one pixel. For example, position 12.7
    // gives 12.5. A position on the far edge, such as 100 with high 100, would give 100.5, so it
    // is capped to 99.5.
    return std::min(std::floor(position) + 0.5f, high - 0.5f);
}

} // namespace

LineColour sliceColour(ViewId view)
{
    // Only the three slice views have a colour of their own; any other id, NoView included, falls
    // to white.
    switch (view) {
    case TopView: return {0.3f, 0.6f, 1.0f};   // blue
    case SideView: return {1.0f, 0.3f, 0.3f};  // red
    case FrontView: return {1.0f, 0.4f, 1.0f}; // magenta
    default: return {1.0f, 1.0f, 1.0f};
    }
}

CrosshairLines crosshairLines(ViewId view, SliceConvention convention, const ViewRect& rect,
                              const SliceRange& range, float sliceX, float sliceY, float sliceZ)
{
    // Views other than the three slice views get an empty result with count 0.
    if (view != TopView && view != SideView && view != FrontView)
        return {};
    // Which slices the lines show (those along the view's axes), and which way the axes run.
    struct Axes {
        ViewId across, down;    // the views whose slices give the vertical and horizontal line
        float acrossAt, downAt; // their positions
        bool leftwards, upwards;
    };
    const ViewAxes axes = viewAxes(view, convention);
    const float slices[3] = {sliceX, sliceY, sliceZ};
    // The vertical line sits at the across slice's position and the horizontal one at the down
    // slice's. A negative axis sign means that axis runs against the window's direction, so its
    // fraction is flipped.
    const Axes a = {sliceViewAlong(axes.across), sliceViewAlong(axes.down), slices[axes.across],
                    slices[axes.down],           axes.acrossSign < 0,       axes.downSign < 0};
    const float width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Window positions of a texture coordinate along each axis.
    const auto xOf = [&](float h) {
        // The coordinate's place within the shown range becomes a fraction of the rectangle. For
        // example, range 0.25..0.75 and h = 0.5 give f = 0.5, the rectangle's middle, whichever
        // way the axis runs.
        const float f = (h - range.hMin) / (range.hMax - range.hMin);
        return rect.left + (a.leftwards ? 1.0f - f : f) * width;
    };
    const auto yOf = [&](float v) {
        const float f = (v - range.vMin) / (range.vMax - range.vMin);
        return rect.top + (a.upwards ? 1.0f - f : f) * height;
    };
    const auto inside = [](float p, float low, float high) { return p >= low && p <= high; };
    // The data's extent along an axis, cut to the rectangle (a zoomed view shows part of it).
    const auto cut = [](float p, float low, float high) { return std::clamp(p, low, high); };

    CrosshairLines result;
    // Each line is kept only when its position lies within the rectangle, edges included. Its ends
    // run from texture coordinate 0 to 1, the data's whole extent, clamped to the rectangle.
    const float x = xOf(a.acrossAt), y = yOf(a.downAt);
    if (inside(x, rect.left, rect.right))
        result.lines[result.count++] = {
            a.across, pixelCentre(x, rect.right), cut(yOf(0.0f), rect.top, rect.bottom),
            pixelCentre(x, rect.right), cut(yOf(1.0f), rect.top, rect.bottom)};
    if (inside(y, rect.top, rect.bottom))
        result.lines[result.count++] = {
            a.down, cut(xOf(0.0f), rect.left, rect.right), pixelCentre(y, rect.bottom),
            cut(xOf(1.0f), rect.left, rect.right), pixelCentre(y, rect.bottom)};
    return result;
}

CrosshairLines turnedCrosshairLines(const PlaneView& plane, const SlicePlanes& planes,
                                    const Point3& centre)
{
    const ViewAxes axes = viewAxes(plane.view, plane.convention);
    const Point3 normal = planeNormal(plane);
    CrosshairLines result;
    // In the square views' order: the slice along the view's across axis, then its down axis.
    for (int axis : {axes.across, axes.down}) {
        const Point3 along = cross(normal, planes.frame.turn(axisVector(axis)));
        double from = 0.0, to = 0.0;
        if (!lineInBox(centre, along, plane.extent, from, to))
            continue;
        // The line's part in the box runs from centre + from·along to centre + to·along. Both ends
        // go to texture coordinates and then to the view's pixels before being cut to the
        // rectangle.
        PixelPoint a =
            planePixelOf(plane, textureOf(add(centre, scale(along, from)), plane.extent));
        PixelPoint b = planePixelOf(plane, textureOf(add(centre, scale(along, to)), plane.extent));
        if (!cutLine(a, b, plane.rect))
            continue;
        result.lines[std::size_t(result.count++)] = {sliceViewAlong(axis), a.x, a.y, b.x, b.y};
    }
    return result;
}

CrosshairLines sliceLines(const Viewer& viewer, ViewId view, const ViewRect& rect)
{
    const ViewState& v = viewer.views;
    const PlaneView plane = planeViewOf(viewer, view, rect);
    // Turned planes draw their lines through the crosshair centre derived from the square views'
    // centre. Square planes use the slice positions directly.
    if (v.planes.turned())
        return turnedCrosshairLines(plane, v.planes,
                                    crosshairCentre(v.planes, squareCentre(viewer), plane.extent));
    return crosshairLines(view, v.convention, rect, plane.range, v.sliceX, v.sliceY, v.sliceZ);
}

SliceHandles sliceHandles(const CrosshairLines& lines)
{
    SliceHandles result;
    for (int n = 0; n < lines.count; ++n) {
        const CrosshairLine& l = lines.lines[std::size_t(n)];
        const float dx = l.x1 - l.x0, dy = l.y1 - l.y0;
        const float length = std::sqrt(dx * dx + dy * dy);
        // A zero-length line gives no handles. The negated comparison also skips a NaN length.
        if (!(length > 0.0f))
            continue;
        // The inset becomes a fraction of the line. A 200-pixel line gives min(30, 50) / 200 =
        // 0.15. An 80-pixel line gives min(30, 20) / 80 = 0.25, the quarter points. Two handles
        // per line keep the count within four.
        const float in = std::min(HANDLE_INSET, length / 4.0f) / length;
        result.handles[std::size_t(result.count++)] = {l.slice, {l.x0 + in * dx, l.y0 + in * dy}};
        result.handles[std::size_t(result.count++)] = {l.slice, {l.x1 - in * dx, l.y1 - in * dy}};
    }
    return result;
}

std::optional<SliceHandle> handleAt(const SliceHandles& handles, float x, float y)
{
    std::optional<SliceHandle> nearest;
    // Starting from the squared reach admits only handles within 7 pixels. With <=, a later handle
    // at an equal distance replaces an earlier one.
    float best = HANDLE_REACH * HANDLE_REACH;
    for (int n = 0; n < handles.count; ++n) {
        const SliceHandle& h = handles.handles[std::size_t(n)];
        const float d = (h.at.x - x) * (h.at.x - x) + (h.at.y - y) * (h.at.y - y);
        if (d <= best) {
            best = d;
            nearest = h;
        }
    }
    return nearest;
}

bool handleUnderPointer(const Viewer& viewer, ViewId view, int x, int y)
{
    if (view == NoView || !viewer.views.crosshairShown)
        return false;
    const ViewRect rect = viewRect(view, viewer.views.maximisedView == view,
                                   viewer.layout.viewportWidth, viewer.layout.viewportHeight);
    // The added 0.5 moves the pointer's pixel to its centre, where the lines and handles are
    // placed.
    return handleAt(sliceHandles(sliceLines(viewer, view, rect)), float(x) + 0.5f, float(y) + 0.5f)
        .has_value();
}

float segmentDistance(PixelPoint a, PixelPoint b, PixelPoint at)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float squared = dx * dx + dy * dy;
    // The nearest point of the segment.
    const float t = squared > 0.0f
                        ? std::clamp(((at.x - a.x) * dx + (at.y - a.y) * dy) / squared, 0.0f, 1.0f)
                        : 0.0f;
    return std::hypot(a.x + t * dx - at.x, a.y + t * dy - at.y);
}

bool nearLines(const CrosshairLines& lines, float x, float y, float reach)
{
    for (int n = 0; n < lines.count; ++n) {
        const CrosshairLine& l = lines.lines[std::size_t(n)];
        if (segmentDistance({l.x0, l.y0}, {l.x1, l.y1}, {x, y}) <= reach)
            return true;
    }
    return false;
}

ViewId viewShowingHandles(const Viewer& viewer)
{
    if (!viewer.views.crosshairShown)
        return NoView;
    // While a drag turns a view's planes, that view keeps its handles wherever the pointer goes.
    if (viewer.pointer.turningView != NoView)
        return viewer.pointer.turningView;
    const ViewId view = sliceViewUnderPointer(viewer);
    if (view == NoView)
        return NoView;
    const ViewRect rect = viewRect(view, viewer.views.maximisedView == view,
                                   viewer.layout.viewportWidth, viewer.layout.viewportHeight);
    const PointerState& p = viewer.pointer;
    // Handles show in the view under the pointer only while the pointer is within 24 pixels of one
    // of its lines.
    return nearLines(sliceLines(viewer, view, rect), float(p.pointerX) + 0.5f,
                     float(p.pointerY) + 0.5f, HANDLE_SHOWN_NEAR)
               ? view
               : NoView;
}
