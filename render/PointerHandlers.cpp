// Pointer callbacks of the main window: view routing, rotating, panning and zooming the 3D
// view, stepping slices with the wheel, pressing and dragging in the editor strip.
#include "Pointer.h"

#include "../core/AppState.h"
#include "../transfer/TransferFunktion.h"
#include "ClipPlane.h"
#include "../volume/Volume.h"
#include "Camera.h"
#include "Display.h"
#include "DrawnScene.h"
#include "LinkedSlices.h"
#include "RayCast.h"
#include "SlicePointer.h"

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

} // namespace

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
    p.pointerInWindow = true;
    if (transferFunction->dragTo(x, y))
        requestRender(REFINE_WHILE_MOVING);
    display();
}

void pointerEntry(int state)
{
    pointerState.pointerInWindow = state == GLUT_ENTERED;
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
