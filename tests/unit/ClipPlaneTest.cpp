// The clipping plane's picks, markers, pick table and overlay, without a window.
#include "../../view/ClipPlane.h"
#include "../../view/SliceZoom.h"
#include "../../view/ViewLayout.h"

#include <gmock/gmock.h>

namespace {

// A 528 x 768 drawing area (four-view area 614.4 high) whose views show more than the data
// across (TopView, FrontView) and down (SideView).
SliceGeometry geometry()
{
    SliceGeometry g;
    g.width = 528;
    g.height = 768 * 4.0f / 5.0f;
    g.top.hMin = -0.2f;
    g.top.hMax = 1.2f;
    g.side.vMin = -0.1f;
    g.side.vMax = 1.1f;
    g.front.hMin = -0.3f;
    g.front.hMax = 1.3f;
    return g;
}

} // namespace

TEST(ClipPlane, APickLandsOnItsOwnMarker)
{
    const SliceGeometry g = geometry();
    struct Row {
        int view;
        float px, py;
    };
    const Row rows[] = {{TopView, 10, 20},    {TopView, 250, 290},   {SideView, 5, 320},
                        {SideView, 200, 600}, {FrontView, 270, 311}, {FrontView, 520, 500}};
    for (SliceConvention convention : {SliceConvention::DataAxes, SliceConvention::Radiological,
                                       SliceConvention::Neurological}) {
        SliceGeometry shown = g;
        shown.convention = convention;
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << "convention " << int(convention) << " view "
                                              << r.view << " at " << r.px << ", " << r.py);
            const PixelPoint marker =
                clipMarker(r.view, pickedCoordinates(r.view, r.px, r.py, shown), shown);
            EXPECT_NEAR(marker.x, r.px, 1e-3);
            EXPECT_NEAR(marker.y, r.py, 1e-3);
        }
    }
    // The view's corners are the ends of its ranges: TopView's top left is (hMin, vMax).
    const Vector3 corner = pickedCoordinates(TopView, 0, 0, g);
    EXPECT_FLOAT_EQ(corner.getX(), -0.2f);
    EXPECT_FLOAT_EQ(corner.getY(), 1.0f);
    // SideView shows y to the left: its right edge is hMin.
    EXPECT_NEAR(pickedCoordinates(SideView, 262, 400, g).getY(), 0.0f, 1e-6);
    // A scan's TopView shows y down and its SideView y to the right.
    SliceGeometry scan = g;
    scan.convention = SliceConvention::Radiological;
    EXPECT_FLOAT_EQ(pickedCoordinates(TopView, 0, 0, scan).getY(), 0.0f);
    EXPECT_NEAR(pickedCoordinates(SideView, 262, 400, scan).getY(), 1.0f, 1e-6);
}

TEST(ClipPlane, PickTable)
{
    const unsigned X = AXIS_X, Y = AXIS_Y, Z = AXIS_Z;
    struct Row {
        ClipState state;
        ViewId clipView, view;
        bool texture;
        ClipPick want;
    };
    const Row rows[] = {
        // First picks of A and B: the view's two coordinates.
        {PickFirstA, NoView, TopView, true, {PickSecondA, TopView, X | Y}},
        {PickFirstA, NoView, SideView, true, {PickSecondA, SideView, Y | Z}},
        // B needs no texture check; A's first pick needs a volume.
        {PickFirstB, NoView, FrontView, false, {PickSecondB, FrontView, X | Z}},
        {PickFirstA, NoView, FrontView, false, {PickFirstA, NoView, 0}},
        // Second picks: only the missing coordinate.
        {PickSecondA, SideView, TopView, true, {PickFirstB, NoView, X}},
        {PickSecondA, FrontView, TopView, true, {PickFirstB, NoView, Y}},
        {PickSecondB, TopView, SideView, true, {BothPicked, NoView, Z}},
        {PickSecondB, FrontView, SideView, true, {BothPicked, NoView, Y}},
        {PickSecondA, TopView, FrontView, true, {PickFirstB, NoView, Z}},
        {PickSecondB, SideView, FrontView, true, {BothPicked, NoView, X}},
        // Nothing changes: the first pick's view again, the 3D view, no view, other states.
        {PickSecondA, TopView, TopView, true, {PickSecondA, TopView, 0}},
        {PickFirstA, NoView, VolumeView, true, {PickFirstA, NoView, 0}},
        {PickFirstB, NoView, NoView, true, {PickFirstB, NoView, 0}},
        {NoClipPlane, NoView, TopView, true, {NoClipPlane, NoView, 0}},
        {BothPicked, NoView, TopView, true, {BothPicked, NoView, 0}},
        {ClipPlaneOn, NoView, SideView, true, {ClipPlaneOn, NoView, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "state " << r.state << ", first view " << r.clipView
                                          << ", pick in " << r.view);
        const ClipPick got = clipPick(r.state, r.clipView, r.view, r.texture);
        EXPECT_EQ(got.state, r.want.state);
        EXPECT_EQ(got.view, r.want.view);
        EXPECT_EQ(got.axes, r.want.axes);
    }
}

TEST(ClipPlane, OverlayOfEachState)
{
    const SliceGeometry g = geometry();
    const Vector3 a(0.5f, 0.4f, 0.3f), b(0.2f, 0.6f, 0.9f);

    // State 1: a small point under the pointer over a slice view, nothing elsewhere.
    EXPECT_EQ(clipOverlay(PickFirstA, NoView, a, b, VolumeView, 400, 100, g).count, 0);
    ClipOverlay o = clipOverlay(PickFirstA, NoView, a, b, SideView, 50, 400, g);
    ASSERT_EQ(o.count, 1);
    EXPECT_FALSE(o.primitives[0].lines);
    EXPECT_EQ(o.primitives[0].size, 3.0f);
    EXPECT_EQ(o.primitives[0].vertices[0].x, 50.0f);

    // State 2 after a TopView pick: A's marker there, verticals through SideView and FrontView
    // from the lower views' top edge down, previews where the depth under the pointer lies:
    // at the pointer in the view under it, at the same depth in the other.
    o = clipOverlay(PickSecondA, TopView, a, b, FrontView, 300, 500, g);
    ASSERT_EQ(o.count, 3);
    const PixelPoint aTop = clipMarker(TopView, a, g), aSide = clipMarker(SideView, a, g),
                     aFront = clipMarker(FrontView, a, g);
    EXPECT_EQ(o.primitives[0].vertices[0].x, aTop.x);
    ASSERT_EQ(o.primitives[1].count, 4);
    EXPECT_EQ(o.primitives[1].vertices[0].x, aSide.x);
    EXPECT_FLOAT_EQ(o.primitives[1].vertices[0].y, g.height / 2 + 2);
    EXPECT_FLOAT_EQ(o.primitives[1].vertices[1].y, g.height);
    EXPECT_EQ(o.primitives[1].vertices[2].x, aFront.x);
    // The previews are where the pick would land: at the pointer in FrontView, and in SideView
    // at the same z, which SideView shows over a range of its own.
    const Vector3 landed(a.getX(), a.getY(), pickedCoordinates(FrontView, 300, 500, g).getZ());
    EXPECT_EQ(o.primitives[2].vertices[0].x, aSide.x);
    EXPECT_FLOAT_EQ(o.primitives[2].vertices[0].y, clipMarker(SideView, landed, g).y);
    EXPECT_NE(o.primitives[2].vertices[0].y, 500.0f);
    EXPECT_NEAR(o.primitives[2].vertices[1].x, aFront.x, 1e-3);
    EXPECT_NEAR(o.primitives[2].vertices[1].y, 500.0f, 1e-3);

    // State 2 after a FrontView pick: across SideView from left to right, the TopView preview
    // runs from TopView's top to its bottom in proportion.
    const float w2 = 264 - 2, h2 = g.height / 2 - 2;
    for (float px : {0.0f, w2 / 2, w2}) {
        o = clipOverlay(PickSecondA, FrontView, a, b, SideView, px, 400, g);
        ASSERT_EQ(o.count, 3);
        EXPECT_FLOAT_EQ(o.primitives[2].vertices[0].y, px * h2 / w2);
    }

    // State 3: a line from the pointer to A in the view under it, A green in all three.
    o = clipOverlay(PickFirstB, NoView, a, b, FrontView, 400, 450, g);
    ASSERT_EQ(o.count, 3);
    EXPECT_TRUE(o.primitives[0].lines);
    EXPECT_EQ(o.primitives[0].vertices[1].x, aFront.x);
    EXPECT_EQ(o.primitives[1].colour[0], 0.0f);
    EXPECT_EQ(o.primitives[1].count, 3);
    EXPECT_FALSE(o.complete);

    // State 4 after a SideView pick of B over TopView: B's line to A in SideView, its two
    // guides, and lines from A to the previews in TopView and FrontView.
    o = clipOverlay(PickSecondB, SideView, a, b, TopView, 100, 50, g);
    ASSERT_EQ(o.count, 4);
    ASSERT_EQ(o.primitives[1].count, 10);
    EXPECT_EQ(o.primitives[1].vertices[1].x, aSide.x);
    EXPECT_EQ(o.primitives[1].vertices[6].x, aTop.x);
    EXPECT_EQ(o.primitives[1].vertices[7].x, 100.0f);
    EXPECT_EQ(o.primitives[1].vertices[8].x, aFront.x);
    EXPECT_EQ(o.primitives[3].count, 3); // A, green

    // Both points picked: both are shown, the plane complete; clipping draws nothing.
    o = clipOverlay(BothPicked, NoView, a, b, NoView, 0, 0, g);
    ASSERT_EQ(o.count, 1);
    EXPECT_EQ(o.primitives[0].count, 6);
    EXPECT_TRUE(o.complete);
    EXPECT_EQ(clipOverlay(ClipPlaneOn, NoView, a, b, TopView, 10, 10, g).count, 0);
}

TEST(ClipPlane, AZoomedViewKeepsItsPicksExactAndItsOverlayWithinIt)
{
    // TOP magnified 4 times about a point right of the data's middle: it shows x 0.625..0.975.
    SliceGeometry g = geometry();
    g.top = shownSliceRange(g.top, {4.0f, 0.3f, 0.0f});
    for (float px : {10.0f, 130.0f, 250.0f}) {
        const PixelPoint marker = clipMarker(TopView, pickedCoordinates(TopView, px, 90, g), g);
        EXPECT_NEAR(marker.x, px, 1e-3);
        EXPECT_NEAR(marker.y, 90.0f, 1e-3);
    }
    // A point left of what TOP shows has no marker there, but in SIDE and FRONT.
    const Vector3 a(0.5f, 0.4f, 0.3f), b(0.8f, 0.6f, 0.9f);
    ClipOverlay o = clipOverlay(BothPicked, NoView, a, b, NoView, 0, 0, g);
    ASSERT_EQ(o.count, 1);
    EXPECT_EQ(o.primitives[0].count, 5);
    const float w2 = 264 - 2, h2 = g.height / 2 - 2;
    int inTop = 0;
    for (int i = 0; i < o.primitives[0].count; ++i) {
        const PixelPoint p = o.primitives[0].vertices[i];
        if (p.x <= w2 && p.y <= h2) {
            ++inTop;
            EXPECT_FLOAT_EQ(p.x, clipMarker(TopView, b, g).x); // B's
        }
    }
    EXPECT_EQ(inTop, 1);
    // The line from the pointer in TOP to A ends at TOP's left edge, on the way to A.
    o = clipOverlay(PickFirstB, NoView, a, b, TopView, 200, 100, g);
    ASSERT_TRUE(o.primitives[0].lines);
    ASSERT_EQ(o.primitives[0].count, 2);
    const PixelPoint aTop = clipMarker(TopView, a, g);
    ASSERT_LT(aTop.x, 0.0f);
    const PixelPoint end = o.primitives[0].vertices[1];
    EXPECT_FLOAT_EQ(end.x, 0.0f);
    EXPECT_NEAR(end.y, 100 + (aTop.y - 100) * (200 / (200 - aTop.x)), 1e-3);
}
