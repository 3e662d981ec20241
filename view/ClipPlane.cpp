// The clipping plane's state and its computations; see ClipPlane.h.
#include "ClipPlane.h"

#include "RayCast.h"
#include "Viewer.h"

#include "SliceZoom.h"
#include "ViewAxes.h"
#include "ViewLayout.h"

#include <algorithm>
#include <cmath>

namespace {

const float YELLOW[3] = {1.0f, 1.0f, 0.0f};
const float GREEN[3] = {0.0f, 1.0f, 0.0f};
const float SMALL_POINT = 3.0f, LARGE_POINT = 5.0f; // pixels

bool isSliceView(int view)
{
    return view == TopView || view == SideView || view == FrontView;
}

// The range of a slice view in the geometry.
const SliceRange& rangeIn(int view, const SliceGeometry& g)
{
    return view == SideView ? g.side : view == FrontView ? g.front : g.top;
}

// The marker scales: from the integer half of W across, from h/2 in floating point down.
struct Scales {
    float half, w2, right; // W / 2, the width of a view, the left edge of the right views
    float h2, lower;       // the height of a view, the top edge of the lower views
};
Scales scalesOf(const SliceGeometry& g)
{
    const float half = float(g.width / 2);
    const QuadrantEdges e = quadrantEdges(half, g.height / 2.0f);
    return {half, e.leftEnd, e.rightStart, e.upperEnd, e.lowerStart};
}

// The rectangle of a slice view in the 2 x 2 layout.
ViewRect rectOf(int view, const SliceGeometry& g)
{
    const Scales s = scalesOf(g);
    switch (view) {
    case TopView: return {0.0f, s.w2, 0.0f, s.h2};
    case SideView: return {0.0f, s.w2, s.lower, g.height};
    default: return {s.right, float(g.width), s.lower, g.height}; // FrontView
    }
}

// A slice view's plane in the 2 x 2 layout.
PlaneView planeIn(int view, const SliceGeometry& g)
{
    const ViewId shown = isSliceView(view) ? ViewId(view) : TopView;
    const int normal = normalAxisOf(shown);
    const float slice = normal == 0   ? g.centre.getX()
                        : normal == 1 ? g.centre.getY()
                                      : g.centre.getZ();
    return {shown,
            g.convention,
            rectOf(shown, g),
            rangeIn(shown, g),
            slice,
            planeMap(g.planes, shown),
            g.extent};
}

// A point moved along the unit normal `n` (mm) of a turned plane to where `to` lies along it.
Vector3 alongNormalTo(const Vector3& point, const Vector3& to, const Point3& n,
                      const SliceGeometry& g)
{
    const Point3 p = millimetresOf(point, g.extent);
    return textureOf(add(p, scale(n, dot(subtract(millimetresOf(to, g.extent), p), n))), g.extent);
}

// The point completed by the coordinate its first view lacked, from a pick `picked` elsewhere.
Vector3 completedPoint(int firstView, const Vector3& point, const Vector3& picked,
                       const SliceGeometry& g)
{
    if (g.planes.turned())
        return alongNormalTo(point, picked, planeNormal(planeIn(firstView, g)), g);
    const int missing = normalAxisOf(ViewId(firstView));
    float c[3] = {point.getX(), point.getY(), point.getZ()};
    c[missing] = missing == 0 ? picked.getX() : missing == 1 ? picked.getY() : picked.getZ();
    return Vector3(c[0], c[1], c[2]);
}

bool inside(PixelPoint p, const ViewRect& r)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Builds the overlay's primitives; each point and line belongs to a slice view and is kept
// within it, as a zoomed view may place a marker beyond its edges.
class OverlayBuilder {
public:
    OverlayBuilder(ClipOverlay& overlay, const SliceGeometry& g) : m_overlay(overlay), m_g(g) {}
    void begin(bool lines, float size, const float (&colour)[3])
    {
        OverlayPrimitive& p = m_overlay.primitives[m_overlay.count++];
        p.lines = lines;
        p.size = size;
        p.colour[0] = colour[0];
        p.colour[1] = colour[1];
        p.colour[2] = colour[2];
        p.count = 0;
    }
    void add(PixelPoint point, int view)
    {
        if (inside(point, rectOf(view, m_g)))
            vertex(point);
    }
    void line(PixelPoint from, PixelPoint to, int view)
    {
        if (!cutLine(from, to, rectOf(view, m_g)))
            return;
        vertex(from);
        vertex(to);
    }

private:
    void vertex(PixelPoint point)
    {
        OverlayPrimitive& p = m_overlay.primitives[m_overlay.count - 1];
        p.vertices[p.count++] = point;
    }

    ClipOverlay& m_overlay;
    const SliceGeometry& m_g;
};

// The views that show a half-done point's guide lines, by the view of its first pick.
void guideViews(int firstView, int (&views)[2])
{
    views[0] = firstView == TopView ? SideView : TopView;
    views[1] = firstView == FrontView ? SideView : FrontView;
}

// The two guide lines of a half-done point, by the view of its first pick.
void guideLines(OverlayBuilder& out, int firstView, const Vector3& p, const SliceGeometry& g)
{
    if (g.planes.turned()) {
        // Through the point's foot in each guide view, along the first view's normal (which
        // lies in both): across the whole view, cut to it.
        int views[2];
        guideViews(firstView, views);
        const Point3 n = planeNormal(planeIn(firstView, g));
        const Point3 far = add(millimetresOf(p, g.extent), n);
        for (int view : views) {
            const PlaneView plane = planeIn(view, g);
            const PixelPoint a = planePixelOf(plane, p);
            const PixelPoint b = planePixelOf(plane, textureOf(far, g.extent));
            const float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
            if (!(length > 0.0f))
                continue;
            const float reach = (float(g.width) + g.height) / length;
            out.line({a.x - dx * reach, a.y - dy * reach}, {a.x + dx * reach, a.y + dy * reach},
                     view);
        }
        return;
    }
    const Scales s = scalesOf(g);
    switch (firstView) {
    case TopView: { // z is missing: verticals through SideView and FrontView
        const PixelPoint side = clipMarker(SideView, p, g), front = clipMarker(FrontView, p, g);
        out.line({side.x, s.lower}, {side.x, g.height}, SideView);
        out.line({front.x, s.lower}, {front.x, g.height}, FrontView);
        break;
    }
    case SideView: { // x is missing: horizontals through TopView and FrontView
        const PixelPoint top = clipMarker(TopView, p, g), front = clipMarker(FrontView, p, g);
        out.line({0.0f, top.y}, {s.w2, top.y}, TopView);
        out.line({s.right, front.y}, {float(g.width), front.y}, FrontView);
        break;
    }
    default: { // FrontView, y is missing: a vertical in TopView, a horizontal in SideView
        const PixelPoint top = clipMarker(TopView, p, g), side = clipMarker(SideView, p, g);
        out.line({top.x, 0.0f}, {top.x, s.h2}, TopView);
        out.line({0.0f, side.y}, {s.w2, side.y}, SideView);
        break;
    }
    }
}

// Where the half-done point would land in its two guide views (guideViews' order) if the
// pointer, over another slice view, supplied the missing coordinate; false when it is not.
bool previewPoints(int firstView, const Vector3& p, int pointerView, float px, float py,
                   const SliceGeometry& g, PixelPoint (&preview)[2])
{
    if (!isSliceView(firstView) || !isSliceView(pointerView) || pointerView == firstView)
        return false;
    const Vector3 completed =
        completedPoint(firstView, p, pickedCoordinates(pointerView, px, py, g), g);
    int views[2];
    guideViews(firstView, views);
    preview[0] = clipMarker(views[0], completed, g);
    preview[1] = clipMarker(views[1], completed, g);
    return true;
}

void markersOf(OverlayBuilder& out, const Vector3& p, const SliceGeometry& g)
{
    for (int view : {TopView, SideView, FrontView})
        out.add(clipMarker(view, p, g), view);
}

} // namespace

unsigned axesOfView(int view)
{
    if (view != TopView && view != SideView && view != FrontView)
        return 0;
    return (AXIS_X | AXIS_Y | AXIS_Z) &
           ~(1u << normalAxisOf(ViewId(view))); // AXIS_X, AXIS_Y, AXIS_Z are the axes' bits
}

Vector3 pickedCoordinates(int view, float px, float py, const SliceGeometry& g)
{
    if (!isSliceView(view))
        return Vector3();
    if (g.planes.turned())
        return planeCoordinatesAt(planeIn(view, g), px, py);
    const QuadrantEdges e = quadrantEdges(g.width / 2.0f, g.height / 2.0f);
    const float halfWidth = e.leftEnd, halfHeight = e.upperEnd;
    // Fractions of the view across and down, in the order of operations the markers invert.
    const float fx = (view == FrontView ? px - g.width / 2.0f - VIEW_GAP : px) / halfWidth;
    const float fy = (view == TopView ? py : py - g.height / 2.0f - VIEW_GAP) / halfHeight;
    const ViewAxes a = viewAxes(ViewId(view), g.convention);
    const SliceRange& r = rangeIn(view, g);
    float c[3] = {0.0f, 0.0f, 0.0f};
    c[a.across] = alongAxis(a.acrossSign, r.hMin, r.hMax, fx);
    c[a.down] = alongAxis(a.downSign, r.vMin, r.vMax, fy);
    return Vector3(c[0], c[1], c[2]);
}

PixelPoint clipMarker(int view, const Vector3& p, const SliceGeometry& g)
{
    if (g.planes.turned())
        return planePixelOf(planeIn(view, g), p);
    const Scales s = scalesOf(g);
    const ViewId shown = isSliceView(view) ? ViewId(view) : TopView;
    const ViewAxes a = viewAxes(shown, g.convention);
    const SliceRange& r = rangeIn(shown, g);
    const float c[3] = {p.getX(), p.getY(), p.getZ()};
    const float x = fractionAlong(a.acrossSign, r.hMin, r.hMax, c[a.across]) * s.w2;
    const float y = fractionAlong(a.downSign, r.vMin, r.vMax, c[a.down]) * s.h2;
    return {shown == FrontView ? x + s.half + VIEW_GAP : x, shown == TopView ? y : y + s.lower};
}

ClipPick clipPick(ClipState clipState, ViewId clipView, ViewId view, bool volumeTexture)
{
    const ClipPick unchanged = {clipState, clipView, 0};
    const unsigned supplied = axesOfView(view);
    if (supplied == 0)
        return unchanged;
    const ClipState next = ClipState(clipState + 1);
    if (clipState == PickFirstA || clipState == PickFirstB) {
        if (clipState == PickFirstA && !volumeTexture)
            return unchanged;
        return {next, view, supplied};
    }
    if ((clipState == PickSecondA || clipState == PickSecondB) && isSliceView(clipView) &&
        view != clipView)
        // The one coordinate the first view lacked; every other view supplies it.
        return {next, NoView, (AXIS_X | AXIS_Y | AXIS_Z) & ~axesOfView(clipView)};
    return unchanged;
}

ClipOverlay clipOverlay(ClipState clipState, ViewId clipView, const Vector3& a, const Vector3& b,
                        ViewId viewUnderPointer, float px, float py, const SliceGeometry& g)
{
    ClipOverlay overlay;
    OverlayBuilder out(overlay, g);
    const bool overSlice = isSliceView(viewUnderPointer);
    const PixelPoint pointer = {px, py};
    PixelPoint preview[2];
    int guides[2];
    switch (clipState) {
    case PickFirstA:
        if (overSlice) {
            out.begin(false, SMALL_POINT, YELLOW);
            out.add(pointer, viewUnderPointer);
        }
        break;
    case PickSecondA:
        out.begin(false, LARGE_POINT, YELLOW);
        out.add(clipMarker(clipView, a, g), clipView);
        out.begin(true, 1.0f, YELLOW);
        guideLines(out, clipView, a, g);
        if (previewPoints(clipView, a, viewUnderPointer, px, py, g, preview)) {
            guideViews(clipView, guides);
            out.begin(false, LARGE_POINT, YELLOW);
            out.add(preview[0], guides[0]);
            out.add(preview[1], guides[1]);
        }
        break;
    case PickFirstB:
        if (overSlice) {
            out.begin(true, 1.0f, YELLOW);
            out.line(pointer, clipMarker(viewUnderPointer, a, g), viewUnderPointer);
        }
        out.begin(false, LARGE_POINT, GREEN);
        markersOf(out, a, g);
        if (overSlice) {
            out.begin(false, SMALL_POINT, YELLOW);
            out.add(pointer, viewUnderPointer);
        }
        break;
    case PickSecondB: {
        out.begin(false, LARGE_POINT, YELLOW);
        out.add(clipMarker(clipView, b, g), clipView);
        out.begin(true, 1.0f, YELLOW);
        out.line(clipMarker(clipView, b, g), clipMarker(clipView, a, g), clipView);
        guideLines(out, clipView, b, g);
        const bool previewing = previewPoints(clipView, b, viewUnderPointer, px, py, g, preview);
        if (previewing) {
            guideViews(clipView, guides);
            out.line(clipMarker(guides[0], a, g), preview[0], guides[0]);
            out.line(clipMarker(guides[1], a, g), preview[1], guides[1]);
            out.begin(false, LARGE_POINT, YELLOW);
            out.add(preview[0], guides[0]);
            out.add(preview[1], guides[1]);
        }
        out.begin(false, LARGE_POINT, GREEN);
        markersOf(out, a, g);
        break;
    }
    case BothPicked:
        out.begin(false, LARGE_POINT, GREEN);
        markersOf(out, a, g);
        markersOf(out, b, g);
        overlay.complete = true;
        break;
    default: break;
    }
    return overlay;
}

SliceGeometry sliceGeometryOf(const Viewer& viewer)
{
    const ViewLayoutState& layout = viewer.layout;
    const ViewState& views = viewer.views;
    return {layout.viewportWidth,
            float(viewsHeightExact(layout.viewportHeight)),
            shownSliceRange(TopView, layout, views),
            shownSliceRange(SideView, layout, views),
            shownSliceRange(FrontView, layout, views),
            views.convention,
            views.planes,
            boxExtent(viewer),
            squareCentre(viewer)};
}

void pickClipPoint(Viewer& viewer, bool volumeUploaded)
{
    ViewState& v = viewer.views;
    const ClipPick pick = clipPick(v.clipState, v.clipView, v.viewUnderPointer, volumeUploaded);
    if (pick.axes == 0)
        return;
    // The picks of A come first, then those of B.
    Vector3& point = v.clipState <= PickSecondA ? v.clipPointA : v.clipPointB;
    const SliceGeometry g = sliceGeometryOf(viewer);
    const Vector3 picked = pickedCoordinates(v.viewUnderPointer, float(viewer.pointer.pointerX),
                                             float(viewer.pointer.pointerY), g);
    if (g.planes.turned()) {
        // A first pick takes the point of its plane but keeps the point's place along the
        // plane's normal; the second moves it along the first view's normal to the pick.
        const bool first = pick.view != NoView;
        point = first ? alongNormalTo(picked, point, planeNormal(planeIn(v.viewUnderPointer, g)), g)
                      : completedPoint(v.clipView, point, picked, g);
        v.clipState = pick.state;
        v.clipView = pick.view;
        return;
    }
    if (pick.axes & AXIS_X)
        point.setX(picked.getX());
    if (pick.axes & AXIS_Y)
        point.setY(picked.getY());
    if (pick.axes & AXIS_Z)
        point.setZ(picked.getZ());
    v.clipState = pick.state;
    v.clipView = pick.view;
}

void advanceClipPlane(Viewer& v, bool fourViewsShown)
{
    if (v.views.clipState == BothPicked && fourViewsShown) {
        v.views.clipState = ClipPlaneOn;
        requestRender(v.rayCast, REFINE_ONCE);
    }
}
