// The turned slice planes' outlines in the 3D view; the outlines are computed in
// view/SlicePlanes.cpp.
#include "PlaneOutlineDraw.h"

#include "../view/Crosshair.h"
#include "../view/SlicePlanes.h"
#include "../view/Viewer.h"
#include "GpuResources.h"

#include <cmath>

void drawPlaneOutlines(const Viewer& viewer, ViewId maximised, int W, int H)
{
    const SlicePlanes& planes = viewer.views.planes;
    if (!planes.turned() || (maximised != NoView && maximised != VolumeView))
        return;
    const ViewRect rect = viewRect(VolumeView, maximised == VolumeView, W, H);
    const PlainColours plain;
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    const ScissorScope cut = scissorTo(rect, viewer.layout);
    const MatrixScope matrices;
    // The pass's projection of the box, its depth flattened, then from its clip coordinates
    // onto the rectangle in the frame's pixel projection as the image is drawn there: the
    // image's first row, the pass's bottom, at the top (drawTextureImage).
    glMatrixMode(GL_MODELVIEW);
    glTranslatef((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f, 0.0f);
    glScalef((rect.right - rect.left) / 2.0f, (rect.bottom - rect.top) / 2.0f, 0.0f);
    const ViewExtents& e = viewer.camera.volumeViewExtents;
    glOrtho(e.left, e.right, e.bottom, e.top, -1.0, 1.0);
    glMultMatrixf(viewer.camera.rotationMatrix);

    // A box corner's texture coordinate c lies at (2c - 1) times the half-extent, the depth
    // axis turned round for a scan (drawColorCube).
    const Vector3& half = viewer.geometry.boxHalfExtents;
    const float depth = viewer.views.convention == SliceConvention::DataAxes ? 1.0f : -1.0f;
    const Point3 extent = boxExtent(viewer);
    const Point3 centre = crosshairCentre(planes, squareCentre(viewer), extent);
    for (ViewId view : {TopView, SideView, FrontView}) {
        const PlaneOutline outline =
            planeOutline(centre, planes.frame.turn(axisVector(normalAxisOf(view))), extent);
        const LineColour c = sliceColour(view);
        glColor3f(c.r, c.g, c.b);
        glBegin(GL_LINE_LOOP);
        for (int n = 0; n < outline.count; ++n) {
            const Vector3& t = outline.corners[std::size_t(n)];
            glVertex3f((2.0f * t.getX() - 1.0f) * half.getX(),
                       (2.0f * t.getY() - 1.0f) * half.getY(),
                       depth * (2.0f * t.getZ() - 1.0f) * half.getZ());
        }
        glEnd();
    }
    glColor4fv(colour);
}
