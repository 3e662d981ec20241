// The crosshair lines on the program's state; the lines are computed in Crosshair.cpp.
#include "../view/Crosshair.h"

#include "../view/SliceZoom.h"
#include "../view/Viewer.h"
#include "CrosshairDraw.h"
#include "GpuResources.h"

void drawCrosshairs(const Viewer& viewer, ViewId maximised, int W, int H)
{
    const ViewState& v = viewer.views;
    const PlainColours plain;
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glBegin(GL_LINES);
    for (ViewId view : {TopView, SideView, FrontView}) {
        if (maximised != NoView && maximised != view)
            continue;
        const SliceRange range = shownSliceRange(view, viewer.layout, v);
        const CrosshairLines lines =
            crosshairLines(view, v.convention, viewRect(view, maximised == view, W, H), range,
                           v.sliceX, v.sliceY, v.sliceZ);
        for (int i = 0; i < lines.count; ++i) {
            const CrosshairLine& line = lines.lines[i];
            const LineColour c = sliceColour(line.slice);
            glColor3f(c.r, c.g, c.b);
            glVertex2f(line.x0, line.y0);
            glVertex2f(line.x1, line.y1);
        }
    }
    glEnd();
    glColor4fv(colour);
}
