// The clipping plane's picks and overlay on the program's state; the geometry is computed in
// ClipPlane.cpp.
#include "../view/ClipPlane.h"

#include "../view/Pointer.h"
#include "../view/RayCast.h"
#include "../view/ViewLayout.h"
#include "ClipPlaneDraw.h"
#include "GpuResources.h"

SliceGeometry currentSliceGeometry()
{
    return {layout.viewportWidth, float(viewsHeightExact(layout.viewportHeight)), layout.topRange,
            layout.sideRange, layout.frontRange};
}

void pickClipPoint()
{
    ViewState& v = viewState;
    const ClipPick pick = clipPick(v.clipState, v.clipView, v.viewUnderPointer, volumeTexture != 0);
    if (pick.axes == 0)
        return;
    // The picks of A come first, then those of B.
    Vector3& point = v.clipState <= PickSecondA ? v.clipPointA : v.clipPointB;
    const Vector3 picked = pickedCoordinates(v.viewUnderPointer, float(pointerState.pointerX),
                                             float(pointerState.pointerY), currentSliceGeometry());
    if (pick.axes & AXIS_X)
        point.setX(picked.getX());
    if (pick.axes & AXIS_Y)
        point.setY(picked.getY());
    if (pick.axes & AXIS_Z)
        point.setZ(picked.getZ());
    v.clipState = pick.state;
    v.clipView = pick.view;
}

void drawClipOverlay()
{
    const ViewState& v = viewState;
    const ClipOverlay overlay = clipOverlay(v.clipState, v.clipView, v.clipPointA, v.clipPointB,
                                            v.viewUnderPointer, float(pointerState.pointerX),
                                            float(pointerState.pointerY), currentSliceGeometry());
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
}

void advanceClipPlane(bool fourViewsShown)
{
    if (viewState.clipState == BothPicked && fourViewsShown) {
        viewState.clipState = ClipPlaneOn;
        requestRender(REFINE_ONCE);
    }
}
