// Slice view quads.
#include "SliceViews.h"

#include "../core/AppState.h"
#include "../view/Overlay.h"
#include "../view/SlicePlanes.h"
#include "../view/SliceZoom.h"
#include "../view/ViewAxes.h"
#include "../view/Viewer.h"
#include "../volume/Volume.h"
#include "GlScopes.h"
#include "GpuResources.h"
#include "OverlayImage.h"
#include "SlabImage.h"

#include <GL/glew.h>

#include <optional>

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

std::array<SliceCorner, 4> sliceQuad(ViewId view, SliceConvention convention, const SliceRange& g,
                                     float slice, const ViewRect& rect)
{
    // The rectangle's corners in the order each view has always drawn them (right or left,
    // bottom or top), so that the data's own layout keeps its exact pixels.
    struct Corner {
        bool right, bottom;
    };
    static const Corner TOP[4] = {{true, false}, {true, true}, {false, true}, {false, false}};
    static const Corner SIDE[4] = {{false, true}, {false, false}, {true, false}, {true, true}};
    static const Corner FRONT[4] = {{true, true}, {true, false}, {false, false}, {false, true}};
    const Corner* order = view == SideView ? SIDE : view == FrontView ? FRONT : TOP;
    const ViewAxes a = viewAxes(view, convention);
    std::array<SliceCorner, 4> corners;
    for (int n = 0; n < 4; ++n) {
        const Corner c = order[n];
        float t[3];
        t[a.across] = (c.right == (a.acrossSign > 0)) ? g.hMax : g.hMin;
        t[a.down] = (c.bottom == (a.downSign > 0)) ? g.vMax : g.vMin;
        t[a.normal] = slice;
        corners[std::size_t(n)] = {t[0], t[1], t[2], c.right ? rect.right : rect.left,
                                   c.bottom ? rect.bottom : rect.top};
    }
    return corners;
}

bool thinDataQuad(ViewId view, SliceConvention convention, const SliceRange& range, float slice,
                  const ViewRect& rect, int samplesAcross, int samplesUp,
                  std::array<SliceCorner, 4>& corners)
{
    // An axis shown leftwards or upwards has its low end at the high pixels.
    const ViewAxes a = viewAxes(view, convention);
    bool narrowAcross = false, narrowUp = false;
    const Span across =
        dataSpan(rect.left, rect.right, range.hMin, range.hMax, a.acrossSign < 0, narrowAcross);
    const Span up =
        dataSpan(rect.top, rect.bottom, range.vMin, range.vMax, a.downSign < 0, narrowUp);
    const bool middleAcross = narrowAcross || samplesAcross == 1;
    const bool middleUp = narrowUp || samplesUp == 1;
    if (!middleAcross && !middleUp)
        return false;
    SliceRange data; // 0..1 both ways
    if (middleAcross)
        data.hMin = data.hMax = 0.5f;
    if (middleUp)
        data.vMin = data.vMax = 0.5f;
    corners = sliceQuad(view, convention, data, slice, {across.from, across.to, up.from, up.to});
    return true;
}

SliceQuads sliceQuads(const Viewer& v, ViewId view, const ViewRect& rect)
{
    const int count[3] = {v.volume->getWidth(), v.volume->getHeight(), v.volume->getDepth()};
    const SliceConvention convention = v.views.convention;
    const ViewAxes a = viewAxes(view, convention);
    const SliceRange range = shownSliceRange(view, v.layout, v.views);
    SliceQuads quads;
    quads.slice = sliceCoordinate(v.views.slicePosition(a.normal), count[a.normal]);
    quads.view = sliceQuad(view, convention, range, quads.slice, rect);
    quads.turned = v.views.planes.turned();
    if (quads.turned) {
        // The square quad's corners carried onto the turned plane: the texture coordinates
        // stay linear across the quad, so the GPU samples the turned plane pixel by pixel.
        const PlaneView plane = planeViewOf(v, view, rect);
        for (SliceCorner& c : quads.view) {
            const Vector3 t = turnedCoordinates(plane, Vector3(c.s, c.t, c.r));
            c.s = t.getX();
            c.t = t.getY();
            c.r = t.getZ();
        }
        quads.thin = false;
        return quads;
    }
    quads.thin = thinDataQuad(view, convention, range, quads.slice, rect, count[a.across],
                              count[a.down], quads.data);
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
    // Voxels: each pixel shows its nearest sample, the ray caster keeps its blending.
    std::optional<TextureFilterScope> voxels;
    if (v.views.voxelsShown)
        voxels.emplace(VOLUME_UNIT, GL_TEXTURE_3D, GL_NEAREST);
    const auto drawSlice = [&] {
        if (v.views.slabMode != SlabOff) {
            drawSlabView(v, view, rect, quads);
            return;
        }
        const ShaderModeScope lookup(LookupMode);
        drawSliceQuads(quads);
    };
    if (overlayShown(v.overlay))
        drawOverlayView(v, view, rect, quads, drawSlice);
    else
        drawSlice();
}
