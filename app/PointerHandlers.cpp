// Pointer callbacks of the main window: view routing, rotating, panning and zooming the 3D
// view, stepping slices with the wheel, zooming and panning the slice views, pressing and
// dragging in the editor strip.
#include "PointerHandlers.h"

#include "MainWindow.h"
#include "MeasurementActions.h"

#include "../core/AppState.h"
#include "../render/ClipPlaneDraw.h"
#include "../render/Display.h"
#include "../render/GpuResources.h"
#include "../transfer/TransferFunktion.h"
#include "../view/Camera.h"
#include "../view/Crosshair.h"
#include "../view/LinkedSlices.h"
#include "../view/Pointer.h"
#include "../view/RayCast.h"
#include "../view/SlicePlanes.h"
#include "../view/SlicePointer.h"
#include "../view/SliceZoom.h"
#include "../view/ViewAxes.h"
#include "../view/WindowLevel.h"
#include "../volume/Volume.h"
#include "Application.h"

#include <GL/freeglut.h>

namespace {

const float RADIANS_PER_PIXEL = 1.0f / 100.0f;

void turn(Vector3 axis, float angle)
{
    rotateVolume(app.viewer.camera, axis, angle);
    buildRotationMatrix(app.viewer.camera);
    requestRender(app.viewer.rayCast, REFINE_WHILE_MOVING);
}

void zoomAt(float fx, float fy, int direction)
{
    app.viewer.camera.volumeViewExtents =
        zoomExtents(app.viewer.camera.volumeViewExtents, direction, fx, fy);
    requestRender(app.viewer.rayCast, REFINE_WHILE_MOVING);
}

// Moves the other two slices to the sample under (x, y) in the view of the running left press;
// the panel shows the new positions.
void linkSlices(int x, int y)
{
    const Volume& volume = *app.volume;
    if (linkSlicesAt(app.viewer, app.viewer.pointer.linkingView, x, y,
                     {volume.getWidth(), volume.getHeight(), volume.getDepth()}))
        requestPanelRedraw();
}

// A right press in a slice view: the drag starts from the window the function is in.
void beginWindowDrag(ViewId view, int x, int y)
{
    PointerState& p = app.viewer.pointer;
    p.windowingView = view;
    p.windowPressX = x;
    p.windowPressY = y;
    // With the panel's "Overlay" group selected, the continuous map's window over its samples.
    const OverlayView& overlay = app.viewer.overlay;
    p.windowingOverlay = overlay.selected && overlay.kind == OverlayKind::Map;
    if (p.windowingOverlay) {
        p.windowAtPress = overlaySampleWindow(overlay);
        p.windowSpan = double(Volume::MAX_SAMPLE);
        return;
    }
    app.viewer.contrast.follow(*app.transfer);
    p.windowAtPress = app.viewer.contrast.window;
    p.windowSpan = windowDragSpan(*app.volume);
    app.transfer->beginEdit();
}

void dragWindow(int x, int y)
{
    const PointerState& p = app.viewer.pointer;
    const ViewRect rect =
        viewRect(p.windowingView, app.viewer.views.maximisedView == p.windowingView,
                 app.viewer.layout.viewportWidth, app.viewer.layout.viewportHeight);
    const std::int32_t most =
        p.windowingOverlay ? std::int32_t(Volume::MAX_SAMPLE) : app.transfer->getMaxDichte();
    const DensityWindow dragged =
        draggedWindow(p.windowAtPress, float(x - p.windowPressX), float(y - p.windowPressY),
                      rect.right - rect.left, rect.bottom - rect.top, p.windowSpan, most);
    if (p.windowingOverlay)
        setOverlaySampleWindow(app.viewer.overlay, dragged);
    else
        app.viewer.contrast.apply(*app.transfer, dragged);
    requestRender(app.viewer.rayCast, REFINE_WHILE_MOVING);
}

// The rectangle a slice view is drawn in now.
ViewRect shownRect(ViewId view)
{
    return viewRect(view, app.viewer.views.maximisedView == view, app.viewer.layout.viewportWidth,
                    app.viewer.layout.viewportHeight);
}

// CTRL + wheel over a slice view: zooms it about the pointer.
void zoomSliceView(ViewId view, int direction, int x, int y)
{
    if (sliceViewAt(x, y, app.viewer.views.maximisedView, app.viewer.layout.viewportWidth,
                    app.viewer.layout.viewportHeight) != view)
        return;
    const ViewRect rect = shownRect(view);
    const ViewAxes axes = app.viewer.views.axesOf(view);
    const int count[3] = {app.volume->getWidth(), app.volume->getHeight(), app.volume->getDepth()};
    const SliceRange& fitted = app.viewer.layout.rangeOf(view);
    const float width = rect.right - rect.left, height = rect.bottom - rect.top;
    SliceZoom& zoom = app.viewer.views.zoomOf(view);
    // The pixel's centre, as the readout takes it.
    zoom = zoomSliceAbout(
        zoom, fitted, axes, (x + 0.5f - rect.left) / width, (y + 0.5f - rect.top) / height,
        direction, maxSliceScale(fitted, width, height, count[axes.across], count[axes.down]));
}

// A middle or SHIFT + left drag: the panned view's image follows the pointer.
void panSliceView(float dx, float dy)
{
    const ViewId view = app.viewer.pointer.panningView;
    const ViewRect rect = shownRect(view);
    SliceZoom& zoom = app.viewer.views.zoomOf(view);
    zoom = panSlice(zoom, app.viewer.layout.rangeOf(view), app.viewer.views.axesOf(view),
                    dx / (rect.right - rect.left), dy / (rect.bottom - rect.top));
}

} // namespace

void endWindowDrag()
{
    if (app.viewer.pointer.windowingView == NoView)
        return;
    app.viewer.pointer.windowingView = NoView;
    if (!app.viewer.pointer.windowingOverlay)
        app.transfer->endEdit();
}

void pointerMotion(int x, int y)
{
    x = foldPosition(x);
    y = foldPosition(y);
    app.viewer.views.viewUnderPointer =
        classifyPointer(x, y, app.viewer.layout.viewportWidth, app.viewer.layout.viewportHeight);
    PointerState& p = app.viewer.pointer;
    if (p.panningView != NoView)
        panSliceView(float(x - p.pointerX), float(y - p.pointerY));
    float dx = float(x - p.pointerX), dy = float(y - p.pointerY);
    // In the quadrant the same turn takes half the pointer's way.
    if (app.viewer.views.maximisedView != VolumeView) {
        dx *= 2.0f;
        dy *= 2.0f;
    }
    if (p.leftDragActive && p.rightDragActive) {
        turn(Vector3(0.0f, 0.0f, 1.0f), dy * RADIANS_PER_PIXEL);
    } else if (p.leftDragActive) {
        app.viewer.camera.volumeViewExtents =
            panExtents(app.viewer.camera.volumeViewExtents, dx, dy, app.viewer.layout.viewportWidth,
                       app.viewer.layout.viewportHeight);
        requestRender(app.viewer.rayCast, REFINE_WHILE_MOVING);
    } else if (p.rightDragActive) {
        rotateVolume(app.viewer.camera, Vector3(1.0f, 0.0f, 0.0f), -dy * RADIANS_PER_PIXEL);
        turn(Vector3(0.0f, 1.0f, 0.0f), dx * RADIANS_PER_PIXEL);
    }
    if (p.measuringView != NoView)
        dragMeasuring(x, y);
    if (p.turningView != NoView)
        turnPlanesByDrag(app.viewer, p.turningView, p.pointerX, p.pointerY, x, y);
    p.pointerX = x;
    p.pointerY = y;
    if (p.linkingView != NoView)
        linkSlices(x, y);
    if (p.windowingView != NoView)
        dragWindow(x, y);
    p.pointerInWindow = true;
    if (app.transfer->dragTo(x, y))
        requestRender(app.viewer.rayCast, REFINE_WHILE_MOVING);
    display();
}

void pointerEntry(int state)
{
    // Entering tells no position: the last one may be from before a dialog covered the window.
    // The readout waits for the next motion.
    if (state == GLUT_LEFT)
        app.viewer.pointer.pointerInWindow = false;
}

void mouseButton(int button, int state, int x, int y, HeldKeys held)
{
    const bool down = state == GLUT_DOWN;
    const ViewId maximised = app.viewer.views.maximisedView;
    PointerState& p = app.viewer.pointer;
    // A middle press, or a SHIFT + left press, in a slice view starts its pan and nothing else.
    const bool panPress =
        button == GLUT_MIDDLE_BUTTON || (button == GLUT_LEFT_BUTTON && held.shift);
    if (down && panPress && p.panningView == NoView) {
        p.panningView = sliceViewAt(x, y, maximised, app.viewer.layout.viewportWidth,
                                    app.viewer.layout.viewportHeight);
        if (p.panningView != NoView) {
            p.pointerX = x;
            p.pointerY = y;
            display();
            return;
        }
    }
    // Any release ends a pan; the release of its button picks no clipping point.
    const bool panEnds = !down && p.panningView != NoView;
    if (!down)
        p.panningView = NoView;
    const bool inVolume =
        pressInVolumeView(x, y, app.viewer.layout.viewportWidth, app.viewer.layout.viewportHeight,
                          maximised == VolumeView, app.viewer.views.sliceViewMaximised());
    // Any press keeps a running drag; any release ends both.
    p.leftDragActive = down && (p.leftDragActive || (button == GLUT_LEFT_BUTTON && inVolume));
    p.rightDragActive = down && (p.rightDragActive || (button == GLUT_RIGHT_BUTTON && inVolume));

    if (button == GLUT_LEFT_BUTTON && !down && !panEnds)
        pickClipPoint(app.viewer, gpu.volumeTexture != 0);
    // A left press in a slice view links the slices until any release, except while a
    // clipping plane is being placed: then left presses there are its picks alone.
    // A press on a line's handle turns the planes instead, until any release.
    // A press on a measurement, or with a measuring tool armed, measures instead.
    if (!down) {
        p.linkingView = NoView;
        p.turningView = NoView;
        endWindowDrag();
        endMeasuring();
    } else if (button == GLUT_LEFT_BUTTON && !app.viewer.views.placingClipPlane()) {
        const ViewId view = sliceViewAt(x, y, maximised, app.viewer.layout.viewportWidth,
                                        app.viewer.layout.viewportHeight);
        if (p.measuringView != NoView || beginMeasuring(view, x, y)) {
            p.pointerX = x;
            p.pointerY = y;
        } else if (app.volume->hasData() && handleUnderPointer(app.viewer, view, x, y)) {
            p.turningView = view;
            p.pointerX = x;
            p.pointerY = y;
        } else {
            p.linkingView = view;
            linkSlices(x, y);
        }
    }

    if (button == GLUT_LEFT_BUTTON && down) {
        if (app.transfer->beginDrag(x, y))
            requestRender(app.viewer.rayCast, REFINE_WHILE_MOVING);
    } else if (button == GLUT_LEFT_BUTTON) {
        app.transfer->endDrag();
    } else if (button == GLUT_RIGHT_BUTTON && down && app.transfer->editFarbe(x, y)) {
        requestRender(app.viewer.rayCast, REFINE_WHILE_MOVING);
    }
    // A right press in a slice view of a data set sets the contrast while the button is held.
    if (button == GLUT_RIGHT_BUTTON && down && p.windowingView == NoView && app.volume->hasData()) {
        const ViewId view = sliceViewAt(x, y, maximised, app.viewer.layout.viewportWidth,
                                        app.viewer.layout.viewportHeight);
        if (view != NoView)
            beginWindowDrag(view, x, y);
    }
    display();
}

void mouseWheel(int, int direction, int x, int y, HeldKeys held)
{
    const int W = app.viewer.layout.viewportWidth, H = app.viewer.layout.viewportHeight;
    const int count[3] = {app.volume->getWidth(), app.volume->getHeight(), app.volume->getDepth()};
    ViewState& v = app.viewer.views;
    const bool maximised = v.maximisedView != NoView;
    const ViewId view = maximised ? v.maximisedView : v.viewUnderPointer;
    if (view == VolumeView) {
        if (maximised)
            zoomAt(float(x) / W, float(y) / viewsHeight(H), direction);
        else
            zoomAt(float(x - W / 2) / (W / 2), float(y) / quadrantHeight(H), direction);
    } else if (view != NoView && held.ctrl) {
        zoomSliceView(view, direction, x, y);
    } else if (view != NoView) {
        // An enlarged view's slice, and FRONT's, is kept within 0..1 before its step; TOP's and
        // SIDE's in the 2 x 2 layout after it.
        const int axis = normalAxisOf(view);
        v.slicePosition(axis) = stepSlice(v.slicePosition(axis), direction, count[axis],
                                          maximised || view == FrontView);
    }
    requestPanelRedraw();
}

void mouseButtonCallback(int button, int state, int x, int y)
{
    const int modifiers = glutGetModifiers();
    mouseButton(button, state, x, y,
                {(modifiers & GLUT_ACTIVE_CTRL) != 0, (modifiers & GLUT_ACTIVE_SHIFT) != 0});
}

void mouseWheelCallback(int wheel, int direction, int x, int y)
{
    const int modifiers = glutGetModifiers();
    mouseWheel(wheel, direction, x, y,
               {(modifiers & GLUT_ACTIVE_CTRL) != 0, (modifiers & GLUT_ACTIVE_SHIFT) != 0});
}
