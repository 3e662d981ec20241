// Zoom and pan of the slice views: the range shown, the pointer's pixel to its sample at any
// zoom, zooming about the pointer, panning with it, and the limits.
#include "../../view/SlicePointer.h"
#include "../../view/SliceZoom.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

// TOP of the 528 x 768 drawing area's 2 x 2 layout; the fitted range of a cube there.
const ViewRect RECT = {0.0f, 262.0f, 0.0f, 305.2f};
const SliceRange FITTED = {0.0f, 1.0f, -0.082f, 1.082f};
const SampleIndex COUNT = {16, 12, 10};

// The pixel (drawing area, not rounded) where texture coordinate c lies along an axis that
// runs from `low` to `high` the way `sign` tells, over `from`..`to`: alongAxis inverted.
float pixelOf(int sign, float low, float high, float c, float from, float to)
{
    const float f = (c - low) / (high - low);
    return from + (sign > 0 ? f : 1.0f - f) * (to - from);
}

// The slice views, and a view whose both axes run reversed.
struct Oriented {
    const char* name;
    ViewId view;
    ViewAxes axes;
};
std::vector<Oriented> orientations()
{
    const SliceConvention data = SliceConvention::DataAxes;
    return {{"TOP", TopView, viewAxes(TopView, data)},
            {"SIDE", SideView, viewAxes(SideView, data)},
            {"FRONT", FrontView, viewAxes(FrontView, data)},
            {"both reversed", TopView, {0, 1, 2, -1, -1}}};
}

// The texture coordinates along a view's two axes at a pixel, for its axes' signs.
struct Along {
    float across, down;
};
Along coordinatesAt(const ViewAxes& a, const SliceRange& r, float x, float y)
{
    const float fx = (x - RECT.left) / (RECT.right - RECT.left);
    const float fy = (y - RECT.top) / (RECT.bottom - RECT.top);
    return {alongAxis(a.acrossSign, r.hMin, r.hMax, fx), alongAxis(a.downSign, r.vMin, r.vMax, fy)};
}

const SliceZoom ZOOMS[] = {
    {1.0f, 0.0f, 0.0f},    {0.25f, 0.0f, 0.0f},   {2.0f, 0.1f, -0.2f},
    {7.3f, -0.31f, 0.27f}, {16.0f, 0.45f, 0.45f},
};

} // namespace

TEST(SliceZoom, TheShownRangeIsTheFittedOneScaledAboutItsCentreAndShifted)
{
    // The start zoom shows the fitted range itself: resetting a view's zoom restores it.
    const SliceRange same = shownSliceRange(FITTED, SliceZoom());
    EXPECT_EQ(same.hMin, FITTED.hMin);
    EXPECT_EQ(same.hMax, FITTED.hMax);
    EXPECT_EQ(same.vMin, FITTED.vMin);
    EXPECT_EQ(same.vMax, FITTED.vMax);
    const SliceRange r = shownSliceRange(FITTED, {4.0f, 0.1f, -0.2f});
    EXPECT_FLOAT_EQ(r.hMin, 0.6f - 0.125f);
    EXPECT_FLOAT_EQ(r.hMax, 0.6f + 0.125f);
    EXPECT_FLOAT_EQ(r.vMin, 0.3f - 0.1455f);
    EXPECT_FLOAT_EQ(r.vMax, 0.3f + 0.1455f);
}

TEST(SliceZoom, EachSampleIsReadAtItsOwnPixelsAtAnyZoomAndPan)
{
    // The centre of every sample of the slice, put on the screen by the inverse of the views'
    // orientation, reads back as that sample: the pick, the readout and the linked slices agree
    // with the drawing at any zoom and in every convention (axes running either way). (At the
    // least scale a sample still takes over 4 pixels each way.)
    for (SliceConvention convention :
         {SliceConvention::DataAxes, SliceConvention::Radiological, SliceConvention::Neurological})
        for (ViewId view : {TopView, SideView, FrontView})
            for (const SliceZoom& zoom : ZOOMS) {
                SCOPED_TRACE(::testing::Message() << "convention " << int(convention) << " view "
                                                  << view << " at scale " << zoom.scale);
                const SliceRange r = shownSliceRange(FITTED, zoom);
                const ViewAxes a = viewAxes(view, convention);
                int seen = 0;
                for (int i = 0; i < COUNT[a.across]; ++i)
                    for (int j = 0; j < COUNT[a.down]; ++j) {
                        const float ci = (i + 0.5f) / COUNT[a.across],
                                    cj = (j + 0.5f) / COUNT[a.down];
                        const float x =
                            pixelOf(a.acrossSign, r.hMin, r.hMax, ci, RECT.left, RECT.right);
                        const float y =
                            pixelOf(a.downSign, r.vMin, r.vMax, cj, RECT.top, RECT.bottom);
                        if (x < RECT.left || y < RECT.top || x >= RECT.right || y >= RECT.bottom)
                            continue; // zoomed in: off the view
                        const std::optional<SampleIndex> s =
                            sampleInView(view, convention, int(std::floor(x)), int(std::floor(y)),
                                         RECT, r, 0.5f, COUNT);
                        ASSERT_TRUE(s);
                        EXPECT_EQ((*s)[a.across], i);
                        EXPECT_EQ((*s)[a.down], j);
                        ++seen;
                    }
                EXPECT_GT(seen, 0);
            }
}

TEST(SliceZoom, ZoomingKeepsTheCoordinateUnderThePointer)
{
    const float pointers[][2] = {{0.5f, 0.5f}, {0.1f, 0.8f}, {0.93f, 0.2f}};
    for (const Oriented& o : orientations())
        for (const SliceZoom& zoom : ZOOMS)
            for (const auto& p : pointers)
                for (int notches : {1, 3, -1}) {
                    SCOPED_TRACE(::testing::Message() << o.name << " scale " << zoom.scale << " at "
                                                      << p[0] << ", " << p[1] << ", " << notches);
                    const float x = RECT.left + p[0] * (RECT.right - RECT.left);
                    const float y = RECT.top + p[1] * (RECT.bottom - RECT.top);
                    const Along before = coordinatesAt(o.axes, shownSliceRange(FITTED, zoom), x, y);
                    const SliceZoom z =
                        zoomSliceAbout(zoom, FITTED, o.axes, p[0], p[1], notches, 100.0f);
                    const float want =
                        std::clamp(zoom.scale * std::pow(SLICE_ZOOM_STEP, float(notches)),
                                   MIN_SLICE_SCALE, 100.0f);
                    EXPECT_FLOAT_EQ(z.scale, want);
                    // Unless the view's centre would leave the data (kept over it).
                    const SliceRange shown = shownSliceRange(FITTED, z);
                    const float hc = (shown.hMin + shown.hMax) / 2,
                                vc = (shown.vMin + shown.vMax) / 2;
                    if (hc <= 0.0f || hc >= 1.0f || vc <= 0.0f || vc >= 1.0f)
                        continue;
                    const Along after = coordinatesAt(o.axes, shown, x, y);
                    EXPECT_NEAR(after.across, before.across, 1e-5f);
                    EXPECT_NEAR(after.down, before.down, 1e-5f);
                }
}

TEST(SliceZoom, PanningMovesTheImageWithThePointer)
{
    for (const Oriented& o : orientations())
        for (const SliceZoom& zoom : {ZOOMS[0], ZOOMS[2], ZOOMS[3]}) {
            SCOPED_TRACE(::testing::Message() << o.name << " scale " << zoom.scale);
            const float x = 100.0f, y = 150.0f, dx = 12.0f, dy = -7.0f;
            const Along before = coordinatesAt(o.axes, shownSliceRange(FITTED, zoom), x, y);
            const SliceZoom z = panSlice(zoom, FITTED, o.axes, dx / (RECT.right - RECT.left),
                                         dy / (RECT.bottom - RECT.top));
            EXPECT_EQ(z.scale, zoom.scale);
            const Along after = coordinatesAt(o.axes, shownSliceRange(FITTED, z), x + dx, y + dy);
            EXPECT_NEAR(after.across, before.across, 1e-5f);
            EXPECT_NEAR(after.down, before.down, 1e-5f);
        }
}

TEST(SliceZoom, LimitsOfScaleAndPan)
{
    const ViewAxes top = viewAxes(TopView, SliceConvention::DataAxes);
    // From a quarter of the fitted view ...
    EXPECT_EQ(zoomSliceAbout({}, FITTED, top, 0.5f, 0.5f, -20, 50.0f).scale, MIN_SLICE_SCALE);
    // ... to a sample of 64 pixels along its larger side: 16 samples over 262 pixels take
    // 16.4 pixels each at scale 1, 12 over 305.2 / 1.164 pixels 21.85 each.
    const float largest = 305.2f / (1.164f * 12.0f);
    const float maxScale = maxSliceScale(FITTED, 262.0f, 305.2f, 16, 12);
    EXPECT_NEAR(maxScale, 64.0f / largest, 1e-4f);
    EXPECT_FLOAT_EQ(zoomSliceAbout({}, FITTED, top, 0.5f, 0.5f, 40, maxScale).scale, maxScale);
    // Zoomed beyond the limit of the view the wheel turns in (zoomed in the four views, then
    // enlarged): a notch in keeps the scale, a notch out shrinks it.
    EXPECT_EQ(zoomSliceAbout({3.0f, 0.0f, 0.0f}, FITTED, top, 0.5f, 0.5f, 1, 2.0f).scale, 3.0f);
    EXPECT_FLOAT_EQ(zoomSliceAbout({3.0f, 0.0f, 0.0f}, FITTED, top, 0.5f, 0.5f, -1, 2.0f).scale,
                    3.0f / SLICE_ZOOM_STEP);
    // A data set of samples larger than that already: the fitted view is the limit.
    EXPECT_EQ(maxSliceScale(FITTED, 262.0f, 305.2f, 2, 2), 1.0f);
    // Panned far off, the view's centre stays over the data's edge.
    const SliceZoom far = panSlice({2.0f, 0.0f, 0.0f}, FITTED, top, -30.0f, 30.0f);
    const SliceRange r = shownSliceRange(FITTED, far);
    EXPECT_FLOAT_EQ((r.hMin + r.hMax) / 2, 1.0f);
    EXPECT_FLOAT_EQ((r.vMin + r.vMax) / 2, 1.0f); // dragged down: y, which runs up, grows
}
