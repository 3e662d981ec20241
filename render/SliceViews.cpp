// Slice view quads.
#include "SliceViews.h"

#include "../core/AppState.h"

#include <GL/glew.h>

std::array<SliceCorner, 4> sliceQuad(ViewId view, const SliceRange& g, float slice,
                                     const ViewRect& rect)
{
    const float x0 = rect.left, x1 = rect.right, y0 = rect.top, y1 = rect.bottom;
    switch (view) {
    case SideView:
        return {{{slice, g.hMax, g.vMax, x0, y1},
                 {slice, g.hMax, g.vMin, x0, y0},
                 {slice, g.hMin, g.vMin, x1, y0},
                 {slice, g.hMin, g.vMax, x1, y1}}};
    case FrontView:
        return {{{g.hMax, slice, g.vMax, x1, y1},
                 {g.hMax, slice, g.vMin, x1, y0},
                 {g.hMin, slice, g.vMin, x0, y0},
                 {g.hMin, slice, g.vMax, x0, y1}}};
    default: // TopView
        return {{{g.hMax, g.vMax, slice, x1, y0},
                 {g.hMax, g.vMin, slice, x1, y1},
                 {g.hMin, g.vMin, slice, x0, y1},
                 {g.hMin, g.vMax, slice, x0, y0}}};
    }
}

void drawSliceView(ViewId view, const ViewRect& rect)
{
    const std::array<SliceCorner, 4> corners =
        view == SideView    ? sliceQuad(view, sideRange, sliceX, rect)
        : view == FrontView ? sliceQuad(view, frontRange, sliceY, rect)
                            : sliceQuad(view, topRange, sliceZ, rect);
    glBegin(GL_QUADS);
    for (const SliceCorner& c : corners) {
        glTexCoord3f(c.s, c.t, c.r);
        glVertex2f(c.x, c.y);
    }
    glEnd();
}
