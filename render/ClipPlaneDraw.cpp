// The clipping plane's picks and overlay on the program's state; the geometry is computed in
// ClipPlane.cpp.
#include "ClipPlane.h"

#include "../core/AppState.h"
#include "GpuResources.h"
#include "Pointer.h"
#include "RayCast.h"
#include "ViewLayout.h"

SliceGeometry currentSliceGeometry()
{
    return {viewportWidth, float(viewsHeightExact(viewportHeight)), topRange, sideRange, frontRange};
}

void pickClipPoint()
{
    const ClipPick pick = clipPick(clipState, clipView, viewUnderPointer, volumeTexture != 0);
    if (pick.axes == 0)
        return;
    // States 1 and 2 place A, states 3 and 4 place B.
    Vector3* point = clipState <= 2 ? clipPointA : clipPointB;
    const Vector3 picked =
        pickedCoordinates(viewUnderPointer, float(pointerX), float(pointerY), currentSliceGeometry());
    if (pick.axes & AXIS_X)
        point->setX(picked.getX());
    if (pick.axes & AXIS_Y)
        point->setY(picked.getY());
    if (pick.axes & AXIS_Z)
        point->setZ(picked.getZ());
    clipState = pick.state;
    clipView = pick.view;
}

void drawClipOverlay()
{
    const ClipOverlay overlay = clipOverlay(clipState, clipView, *clipPointA, *clipPointB,
                                            viewUnderPointer, float(pointerX), float(pointerY),
                                            currentSliceGeometry());
    if (overlay.count > 0) {
        const PlainColours plain;
        GLfloat pointSize = 1.0f, colour[4] = {};
        glGetFloatv(GL_POINT_SIZE, &pointSize);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        for (int i = 0; i < overlay.count; ++i) {
            const OverlayPrimitive& p = overlay.primitives[i];
            glPointSize(p.size);
            glColor3fv(p.colour);
            glBegin(p.lines ? GL_LINES : GL_POINTS);
            for (int k = 0; k < p.count; ++k)
                glVertex2f(p.vertices[k].x, p.vertices[k].y);
            glEnd();
        }
        glPointSize(pointSize);
        glColor4fv(colour);
    }
    if (overlay.complete) {
        clipState = 6;
        requestRender(REFINE_ONCE);
    }
}
