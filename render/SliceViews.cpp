// Slice view quads.
#include "SliceViews.h"

#include "../core/AppState.h"
#include "../view/ViewAxes.h"
#include "../view/Viewer.h"
#include "../volume/Volume.h"
#include "GlScopes.h"
#include "SlabImage.h"

#include <GL/glew.h>

namespace {

struct Span {
    float from, to; // pixels
};

// The pixels that texture coordinates 0..1 take along an axis of a view that spreads tMin..tMax
// from pixel lo to pixel hi (reversed: from hi to lo), widened about their middle to
// MIN_DATA_PIXELS where they are fewer; `narrow` tells whether they were.
Span dataSpan(float lo, float hi, float tMin, float tMax, bool reversed, bool& narrow)
{
    const float perUnit = (hi - lo) / (tMax - tMin);
    Span span;
    span.from = reversed ? hi - (1.0f - tMin) * perUnit : lo - tMin * perUnit;
    span.to = span.from + perUnit;
    narrow = perUnit < MIN_DATA_PIXELS;
    if (narrow) {
        const float middle = (span.from + span.to) / 2.0f;
        span = {middle - MIN_DATA_PIXELS / 2.0f, middle + MIN_DATA_PIXELS / 2.0f};
    }
    return span;
}

void drawCorners(const std::array<SliceCorner, 4>& corners)
{
    for (const SliceCorner& c : corners) {
        glTexCoord3f(c.s, c.t, c.r);
        glVertex2f(c.x, c.y);
    }
}

} // namespace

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

bool thinDataQuad(ViewId view, const SliceRange& range, float slice, const ViewRect& rect,
                  int samplesAcross, int samplesUp, std::array<SliceCorner, 4>& corners)
{
    // TopView shows t upwards and SideView t leftwards: their low ends lie at the high pixels.
    bool narrowAcross = false, narrowUp = false;
    const Span across =
        dataSpan(rect.left, rect.right, range.hMin, range.hMax, view == SideView, narrowAcross);
    const Span up =
        dataSpan(rect.top, rect.bottom, range.vMin, range.vMax, view == TopView, narrowUp);
    const bool middleAcross = narrowAcross || samplesAcross == 1;
    const bool middleUp = narrowUp || samplesUp == 1;
    if (!middleAcross && !middleUp)
        return false;
    SliceRange data; // 0..1 both ways
    if (middleAcross)
        data.hMin = data.hMax = 0.5f;
    if (middleUp)
        data.vMin = data.vMax = 0.5f;
    corners = sliceQuad(view, data, slice, {across.from, across.to, up.from, up.to});
    return true;
}

SliceQuads sliceQuads(const Viewer& v, ViewId view, const ViewRect& rect)
{
    const int count[3] = {v.volume->getWidth(), v.volume->getHeight(), v.volume->getDepth()};
    const ViewAxes a = viewAxes(view);
    const SliceRange& range = v.layout.rangeOf(view);
    SliceQuads quads;
    quads.slice = sliceCoordinate(v.views.slicePosition(a.normal), count[a.normal]);
    quads.view = sliceQuad(view, range, quads.slice, rect);
    quads.thin =
        thinDataQuad(view, range, quads.slice, rect, count[a.across], count[a.down], quads.data);
    return quads;
}

void drawSliceQuads(const SliceQuads& quads)
{
    glBegin(GL_QUADS);
    drawCorners(quads.view);
    if (quads.thin)
        drawCorners(quads.data);
    glEnd();
}

void drawSliceView(const Viewer& v, ViewId view, const ViewRect& rect)
{
    const SliceQuads quads = sliceQuads(v, view, rect);
    if (v.views.slabMode != SlabOff) {
        drawSlabView(v, view, rect, quads);
        return;
    }
    const ShaderModeScope lookup(LookupMode);
    drawSliceQuads(quads);
}
