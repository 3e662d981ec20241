// Pointer callbacks of the main window: view routing, rotating, panning and zooming the 3D
// view, stepping slices with the wheel, pressing and dragging in the editor strip.
#include "PointerHandlers.h"

#include "../core/AppState.h"
#include "../render/ClipPlaneDraw.h"
#include "../render/Display.h"
#include "../render/DrawnScene.h"
#include "../transfer/TransferFunktion.h"
#include "../view/Camera.h"
#include "../view/LinkedSlices.h"
#include "../view/Pointer.h"
#include "../view/RayCast.h"
#include "../view/SlicePointer.h"
#include "../view/WindowLevel.h"
#include "../volume/Volume.h"

#include <GL/freeglut.h>

namespace {

const float RADIANS_PER_PIXEL = 1.0f / 100.0f;

void turn(Vector3 axis, float angle)
{
    rotateVolume(axis, angle);
    buildRotationMatrix();
    requestRender(REFINE_WHILE_MOVING);
}

void zoomAt(float fx, float fy, int direction)
{
    camera.volumeViewExtents = zoomExtents(camera.volumeViewExtents, direction, fx, fy);
    requestRender(REFINE_WHILE_MOVING);
}

// Moves the other two slices to the sample under (x, y) in the view of the running left press;
// the panel shows the new positions.
void linkSlices(int x, int y)
{
    const Volume& volume = *currentVolume;
    if (linkSlicesAt(pointerState.linkingView, x, y,
                     {volume.getWidth(), volume.getHeight(), volume.getDepth()}))
        requestPanelRedraw();
}

// A right press in a slice view: the drag starts from the window the function is in.
void beginWindowDrag(ViewId view, int x, int y)
{
    PointerState& p = pointerState;
    p.windowingView = view;
    p.windowPressX = x;
    p.windowPressY = y;
    contrastWindow.follow(*transferFunction);
    p.windowAtPress = contrastWindow.window;
    p.windowSpan = windowDragSpan(*currentVolume);
    transferFunction->beginEdit();
}

void dragWindow(int x, int y)
{
    const PointerState& p = pointerState;
    const ViewRect rect = viewRect(p.windowingView, viewState.maximisedView == p.windowingView,
                                   layout.viewportWidth, layout.viewportHeight);
    contrastWindow.apply(*transferFunction,
                         draggedWindow(p.windowAtPress, float(x - p.windowPressX),
                                       float(y - p.windowPressY), rect.right - rect.left,
                                       rect.bottom - rect.top, p.windowSpan,
                                       transferFunction->getMaxDichte()));
    requestRender(REFINE_WHILE_MOVING);
}

} // namespace

void endWindowDrag()
{
    if (pointerState.windowingView == NoView)
        return;
    pointerState.windowingView = NoView;
    transferFunction->endEdit();
}

void pointerMotion(int x, int y)
{
    x = foldPosition(x);
    y = foldPosition(y);
    viewState.viewUnderPointer = classifyPointer(x, y, layout.viewportWidth, layout.viewportHeight);
    PointerState& p = pointerState;
    float dx = float(x - p.pointerX), dy = float(y - p.pointerY);
    // In the quadrant the same turn takes half the pointer's way.
    if (viewState.maximisedView != VolumeView) {
        dx *= 2.0f;
        dy *= 2.0f;
    }
    if (p.leftDragActive && p.rightDragActive) {
        turn(Vector3(0.0f, 0.0f, 1.0f), dy * RADIANS_PER_PIXEL);
    } else if (p.leftDragActive) {
        camera.volumeViewExtents = panExtents(camera.volumeViewExtents, dx, dy,
                                              layout.viewportWidth, layout.viewportHeight);
        requestRender(REFINE_WHILE_MOVING);
    } else if (p.rightDragActive) {
        rotateVolume(Vector3(1.0f, 0.0f, 0.0f), -dy * RADIANS_PER_PIXEL);
        turn(Vector3(0.0f, 1.0f, 0.0f), dx * RADIANS_PER_PIXEL);
    }
    p.pointerX = x;
    p.pointerY = y;
    if (p.linkingView != NoView)
        linkSlices(x, y);
    if (p.windowingView != NoView)
        dragWindow(x, y);
    p.pointerInWindow = true;
    if (transferFunction->dragTo(x, y))
        requestRender(REFINE_WHILE_MOVING);
    display();
}

void pointerEntry(int state)
{
    // Entering tells no position: the last one may be from before a dialog covered the window.
    // The readout waits for the next motion.
    if (state == GLUT_LEFT)
        pointerState.pointerInWindow = false;
}

void mouseButton(int button, int state, int x, int y)
{
    const bool down = state == GLUT_DOWN;
    const ViewId maximised = viewState.maximisedView;
    const bool inVolume =
        pressInVolumeView(x, y, layout.viewportWidth, layout.viewportHeight,
                          maximised == VolumeView, viewState.sliceViewMaximised());
    // Any press keeps a running drag; any release ends both.
    PointerState& p = pointerState;
    p.leftDragActive = down && (p.leftDragActive || (button == GLUT_LEFT_BUTTON && inVolume));
    p.rightDragActive = down && (p.rightDragActive || (button == GLUT_RIGHT_BUTTON && inVolume));

    if (button == GLUT_LEFT_BUTTON && !down)
        pickClipPoint();
    // A left press in a slice view links the slices until any release, except while a
    // clipping plane is being placed: then left presses there are its picks alone.
    if (!down) {
        p.linkingView = NoView;
        endWindowDrag();
    } else if (button == GLUT_LEFT_BUTTON && !viewState.placingClipPlane()) {
        p.linkingView = sliceViewAt(x, y, maximised, layout.viewportWidth, layout.viewportHeight);
        linkSlices(x, y);
    }

    if (button == GLUT_LEFT_BUTTON && down) {
        if (transferFunction->beginDrag(x, y))
            requestRender(REFINE_WHILE_MOVING);
    } else if (button == GLUT_LEFT_BUTTON) {
        transferFunction->endDrag();
    } else if (button == GLUT_RIGHT_BUTTON && down && transferFunction->editFarbe(x, y)) {
        requestRender(REFINE_WHILE_MOVING);
    }
    // A right press in a slice view of a data set sets the contrast while the button is held.
    if (button == GLUT_RIGHT_BUTTON && down && p.windowingView == NoView &&
        currentVolume->hasData()) {
        const ViewId view =
            sliceViewAt(x, y, maximised, layout.viewportWidth, layout.viewportHeight);
        if (view != NoView)
            beginWindowDrag(view, x, y);
    }
    display();
}

void mouseWheel(int, int direction, int x, int y)
{
    const int W = layout.viewportWidth, H = layout.viewportHeight;
    const int width = currentVolume->getWidth(), height = currentVolume->getHeight(),
              depth = currentVolume->getDepth();
    ViewState& v = viewState;
    if (v.maximisedView == TopView)
        v.sliceZ = stepSlice(v.sliceZ, direction, depth, true);
    else if (v.maximisedView == VolumeView)
        zoomAt(float(x) / W, float(y) / viewsHeight(H), direction);
    else if (v.maximisedView == SideView)
        v.sliceX = stepSlice(v.sliceX, direction, width, true);
    else if (v.maximisedView == FrontView)
        v.sliceY = stepSlice(v.sliceY, direction, height, true);
    else if (v.viewUnderPointer == SideView)
        v.sliceX = stepSlice(v.sliceX, direction, width, false);
    else if (v.viewUnderPointer == TopView)
        v.sliceZ = stepSlice(v.sliceZ, direction, depth, false);
    else if (v.viewUnderPointer == FrontView)
        v.sliceY = stepSlice(v.sliceY, direction, height, true);
    else if (v.viewUnderPointer == VolumeView)
        zoomAt(float(x - W / 2) / (W / 2), float(y) / quadrantHeight(H), direction);
    requestPanelRedraw();
}
