// The crosshair lines and their handles on the program's state; the lines are computed in
// Crosshair.cpp.
#include "../view/Crosshair.h"

#include "../view/Viewer.h"
#include "CrosshairDraw.h"
#include "GlScopes.h"
#include "GpuResources.h"

#include <cmath>

void drawHandle(PixelPoint at, LineColour colour)
{
    // Twelve evenly spaced vertices stand in for a circle; ring emits them at the given radius
    // around at, into whichever primitive is open.
    const int SEGMENTS = 12;
    const auto ring = [&](float radius) {
        for (int n = 0; n < SEGMENTS; ++n) {
            const float a = 2.0f * float(M_PI) * float(n) / float(SEGMENTS);
            glVertex2f(at.x + radius * std::cos(a), at.y + radius * std::sin(a));
        }
    };
    glColor3f(colour.r, colour.g, colour.b);
    glBegin(GL_POLYGON);
    ring(HANDLE_RADIUS);
    glEnd();
    // The black loop is half a pixel wider than the disc and drawn after it, so it rings the
    // disc's edge; the colour stays black afterwards.
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_LOOP);
    ring(HANDLE_RADIUS + 0.5f);
    glEnd();
}

void drawCrosshairs(const Viewer& viewer, ViewId maximised, int W, int H)
{
    const PlainColours plain;
    const ColourScope colour;
    for (ViewId view : {TopView, SideView, FrontView}) {
        // With a view maximised only that view gets lines, in its enlarged rectangle; with NoView
        // all three slice views get theirs in the 2 x 2 layout, and the volume view never does.
        if (maximised != NoView && maximised != view)
            continue;
        const CrosshairLines lines =
            sliceLines(viewer, view, viewRect(view, maximised == view, W, H));
        // All lines of one view go into a single GL_LINES batch, each line coloured by the slice
        // it marks.
        glBegin(GL_LINES);
        for (int i = 0; i < lines.count; ++i) {
            const CrosshairLine& line = lines.lines[i];
            const LineColour c = sliceColour(line.slice);
            glColor3f(c.r, c.g, c.b);
            glVertex2f(line.x0, line.y0);
            glVertex2f(line.x1, line.y1);
        }
        glEnd();
    }
}

void drawSliceHandles(const Viewer& viewer)
{
    const ViewId view = viewShowingHandles(viewer);
    // viewShowingHandles names at most one view; NoView leaves the frame without handles.
    if (view == NoView)
        return;
    const PlainColours plain;
    const ColourScope colour;
    // The rectangle is computed the same way drawCrosshairs computes it, enlarged when this view
    // is maximised, so the handles sit on the drawn lines.
    const ViewRect rect = viewRect(view, viewer.views.maximisedView == view,
                                   viewer.layout.viewportWidth, viewer.layout.viewportHeight);
    const SliceHandles handles = sliceHandles(sliceLines(viewer, view, rect));
    for (int i = 0; i < handles.count; ++i)
        drawHandle(handles.handles[std::size_t(i)].at,
                   sliceColour(handles.handles[std::size_t(i)].slice));
}
