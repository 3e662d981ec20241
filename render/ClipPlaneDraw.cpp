// The clipping plane's overlay; its geometry is computed in view/ClipPlane.cpp.
#include "ClipPlaneDraw.h"

#include "../view/Viewer.h"
#include "GpuResources.h"

void drawClipOverlay(const Viewer& viewer)
{
    const ViewState& v = viewer.views;
    // clipOverlay computes the primitives from the clip state, the picked points, the view under
    // the pointer and the pointer's position; this function only draws what it returns.
    const ClipOverlay overlay =
        clipOverlay(v.clipState, v.clipView, v.clipPointA, v.clipPointB, v.viewUnderPointer,
                    float(viewer.pointer.pointerX), float(viewer.pointer.pointerY),
                    sliceGeometryOf(viewer.layout, v));
    if (overlay.count > 0) {
        const PlainColours plain;
        GLfloat pointSize = 1.0f, colour[4] = {};
        // Point size and current colour are saved first and restored after the loop, because each
        // primitive changes both.
        glGetFloatv(GL_POINT_SIZE, &pointSize);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        for (int i = 0; i < overlay.count; ++i) {
            const OverlayPrimitive& p = overlay.primitives[i];
            glPointSize(p.size);
            glColor3fv(p.colour);
            // Each primitive is one batch, either line pairs or separate points.
            glBegin(p.lines ? GL_LINES : GL_POINTS);
            for (int k = 0; k < p.count; ++k)
                glVertex2f(p.vertices[k].x, p.vertices[k].y);
            glEnd();
        }
        glPointSize(pointSize);
        glColor4fv(colour);
    }
}
