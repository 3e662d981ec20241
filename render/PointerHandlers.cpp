// Pointer callbacks of the main window: view routing, rotating, panning and zooming the 3D
// view, stepping slices with the wheel, pressing and dragging in the editor strip.
#include "Pointer.h"

#include "../core/AppState.h"
#include "../transfer/TransferFunktion.h"
#include "ClipPlane.h"
#include "../volume/Volume.h"
#include "Display.h"
#include "RayCast.h"
#include "Rotation.h"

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
    volumeViewExtents = zoomExtents(volumeViewExtents, direction, fx, fy);
    requestRender(REFINE_WHILE_MOVING);
}

} // namespace

void pointerMotion(int x, int y)
{
    x = foldPosition(x);
    y = foldPosition(y);
    viewUnderPointer = classifyPointer(x, y, viewportWidth, viewportHeight);
    float dx = float(x - pointerX), dy = float(y - pointerY);
    // In the quadrant the same turn takes half the pointer's way.
    if (!volumeMaximised) {
        dx *= 2.0f;
        dy *= 2.0f;
    }
    if (leftDragActive && rightDragActive) {
        turn(Vector3(0.0f, 0.0f, 1.0f), dy * RADIANS_PER_PIXEL);
    } else if (leftDragActive) {
        volumeViewExtents = panExtents(volumeViewExtents, dx, dy, viewportWidth, viewportHeight);
        requestRender(REFINE_WHILE_MOVING);
    } else if (rightDragActive) {
        rotateVolume(Vector3(1.0f, 0.0f, 0.0f), -dy * RADIANS_PER_PIXEL);
        turn(Vector3(0.0f, 1.0f, 0.0f), dx * RADIANS_PER_PIXEL);
    }
    pointerX = x;
    pointerY = y;
    if (draggedPunkt) {
        draggedPunkt = transferFunction->movePunkt(draggedPunkt, x, y);
        requestRender(REFINE_WHILE_MOVING);
    }
    display();
}

void mouseButton(int button, int state, int x, int y)
{
    const bool down = state == GLUT_DOWN;
    const bool inVolume = pressInVolumeView(x, y, viewportWidth, viewportHeight, volumeMaximised,
                                            topMaximised || sideMaximised || frontMaximised);
    // Any press keeps a running drag; any release ends both.
    leftDragActive = down && (leftDragActive || (button == GLUT_LEFT_BUTTON && inVolume));
    rightDragActive = down && (rightDragActive || (button == GLUT_RIGHT_BUTTON && inVolume));

    if (button == GLUT_LEFT_BUTTON && !down)
        pickClipPoint();

    if (button == GLUT_LEFT_BUTTON && down) {
        draggedPunkt = transferFunction->findPunkt(x, y);
        if (!draggedPunkt) {
            draggedPunkt = transferFunction->addPunkt(x, y);
            if (draggedPunkt)
                requestRender(REFINE_WHILE_MOVING);
        }
    } else if (button == GLUT_LEFT_BUTTON) {
        draggedPunkt = nullptr;
    } else if (button == GLUT_RIGHT_BUTTON && down && transferFunction->editFarbe(x, y)) {
        requestRender(REFINE_WHILE_MOVING);
    }
    display();
}

void mouseWheel(int, int direction, int x, int y)
{
    const int W = viewportWidth, H = viewportHeight;
    const int width = currentVolume->getWidth(), height = currentVolume->getHeight(),
              depth = currentVolume->getDepth();
    if (topMaximised)
        sliceZ = stepSlice(sliceZ, direction, depth, true);
    else if (volumeMaximised)
        zoomAt(float(x) / W, float(y) / viewsHeight(H), direction);
    else if (sideMaximised)
        sliceX = stepSlice(sliceX, direction, width, true);
    else if (frontMaximised)
        sliceY = stepSlice(sliceY, direction, height, true);
    else if (viewUnderPointer == SideView)
        sliceX = stepSlice(sliceX, direction, width, false);
    else if (viewUnderPointer == TopView)
        sliceZ = stepSlice(sliceZ, direction, depth, false);
    else if (viewUnderPointer == FrontView)
        sliceY = stepSlice(sliceY, direction, height, true);
    else if (viewUnderPointer == VolumeView)
        zoomAt(float(x - W / 2) / (W / 2), float(y) / quadrantHeight(H), direction);
    requestPanelRedraw();
}
