// The division of the drawing area, the slice texture ranges and the 3D view's extents.
#include "../../view/Viewer.h"
#include "../../view/Camera.h"
#include "../../view/ViewLayout.h"
#include "../../view/VolumeGeometry.h"

#include <gmock/gmock.h>

namespace {
// This file's own shared state; TearDown resets the three parts its tests change, and rayCast is
// left alone because no test here touches it.
Viewer viewer; // the views' state the computations under test take and write
}

namespace {

// Puts back the start values of the state a test changes.
class ViewLayoutTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        viewer.layout.reset();
        viewer.camera.reset();
        viewer.geometry.reset();
    }
};

// Checks each of the four bounds on its own, so a failure names the bound that differs.
void expectRange(const SliceRange& got, float hMin, float hMax, float vMin, float vMax)
{
    EXPECT_FLOAT_EQ(got.hMin, hMin);
    EXPECT_FLOAT_EQ(got.hMax, hMax);
    EXPECT_FLOAT_EQ(got.vMin, vMin);
    EXPECT_FLOAT_EQ(got.vMax, vMax);
}

} // namespace

TEST_F(ViewLayoutTest, StartAspectUsesAnIntegerAreaHeight)
{
    // The default aspect divides by the whole-pixel views height 614, while viewAspectOf divides
    // by the exact 614.4, so a 768 × 768 area gives about 1.2508 at start but 1.25 from
    // viewAspectOf.
    EXPECT_FLOAT_EQ(ViewLayoutState().viewAspect, 768.0f / 614.0f);
    EXPECT_FLOAT_EQ(viewAspectOf(768, 768), 1.25f);
    EXPECT_FLOAT_EQ(viewAspectOf(598, 768), 598.0f / 614.4f);
}

TEST_F(ViewLayoutTest, FitSliceRangeCentresTheFace)
{
    struct Row {
        float view, face, hMin, hMax, vMin, vMax;
    };
    // The face is centred in the view's proportions: view 1.25 with face 1 gives a horizontal span
    // of 1.25 around 0.5, −0.125..1.125; view 1.25 with face 2 gives a vertical span of 2 / 1.25 =
    // 1.6, −0.3..1.3.
    const Row rows[] = {
        {1.25f, 1.0f, -0.125f, 1.125f, 0.0f, 1.0f}, // cube in a 768 x 768 area
        {1.25f, 2.0f, 0.0f, 1.0f, -0.3f, 1.3f},     // wide face: room above and below
        {1.25f, 1.25f, 0.0f, 1.0f, 0.0f, 1.0f},     // equal aspects fill the view
        {1.0f, 0.5f, -0.5f, 1.5f, 0.0f, 1.0f},      // narrow face: room on both sides
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "view " << row.view << " face " << row.face);
        expectRange(fitSliceRange(row.face, row.view), row.hMin, row.hMax, row.vMin, row.vMax);
    }
}

TEST_F(ViewLayoutTest, ViewRectanglesAndEditorStrip)
{
    struct Row {
        ViewId view;
        bool maximised;
        ViewRect rect;
    };
    // 598 x 768: the area beside the panel; four-view area 614.4 high.
    const Row rows[] = {
        {TopView, false, {0.0f, 297.0f, 0.0f, 305.2f}},
        {VolumeView, false, {301.0f, 598.0f, 0.0f, 305.2f}},
        {SideView, false, {0.0f, 297.0f, 309.2f, 614.4f}},
        {FrontView, false, {301.0f, 598.0f, 309.2f, 614.4f}},
        {SideView, true, {0.0f, 598.0f, 0.0f, 614.4f}},
    };
    // Half of 598 is 299 and half of 614.4 is 307.2; each quadrant stops 2 short of the middle
    // line and the next starts 2 past it, leaving the 297..301 and 305.2..309.2 gaps, while a
    // maximised view covers the whole 598 × 614.4 with top 0 and bottom growing downward.
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "view " << row.view << " max " << row.maximised);
        const ViewRect rect = viewRect(row.view, row.maximised, 598, 768);
        EXPECT_FLOAT_EQ(rect.left, row.rect.left);
        EXPECT_FLOAT_EQ(rect.right, row.rect.right);
        EXPECT_FLOAT_EQ(rect.top, row.rect.top);
        EXPECT_FLOAT_EQ(rect.bottom, row.rect.bottom);
    }
    // The strip starts at row 614, the whole-pixel views height, and is 598 × 153, the position
    // and size the transfer editor is given in TransferHistoryTest.
    const StripRect strip = editorStrip(598, 768);
    EXPECT_EQ(strip.x, 0);
    EXPECT_EQ(strip.y, 614);
    EXPECT_EQ(strip.width, 598);
    EXPECT_EQ(strip.height, 153);
}

TEST_F(ViewLayoutTest, CameraExtents)
{
    struct Row {
        int width, height;
        ViewExtents start;
    };
    // In the 200-high row the truncation reaches zero, so bottom and top are both 0 and the start
    // range is flat.
    const Row rows[] = {
        {768, 768, {-3.0f, 3.0f, -3.0f, 3.0f}},
        {599, 768, {-2.0f, 2.0f, -3.0f, 3.0f}}, // integer division truncates
        {598, 200, {-2.0f, 2.0f, 0.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.width << " x " << row.height);
        const ViewExtents e = initialViewExtents(row.width, row.height);
        EXPECT_EQ(e.left, row.start.left);
        EXPECT_EQ(e.right, row.start.right);
        EXPECT_EQ(e.bottom, row.start.bottom);
        EXPECT_EQ(e.top, row.start.top);
    }

    // A taller window keeps left and right and stretches the height around the same centre.
    const ViewExtents panned = {-3.0f, 3.0f, -2.0f, 4.0f};
    // fitExtentsToAspect keeps the width of 6 and sets the height to 6 / aspect around the old
    // vertical centre, (−2 + 4) / 2 = 1.
    const ViewExtents tall = fitExtentsToAspect(panned, viewAspectOf(598, 1000));
    EXPECT_EQ(tall.left, -3.0f);
    EXPECT_EQ(tall.right, 3.0f);
    EXPECT_FLOAT_EQ((tall.top + tall.bottom) / 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(tall.top - tall.bottom, 6.0f / viewAspectOf(598, 1000));
}

TEST_F(ViewLayoutTest, UpdateFollowsTheAreaAndSkipsAnEmptyOne)
{
    viewer.geometry.aspectXY = 2.0f;
    viewer.geometry.aspectYZ = 0.5f;
    viewer.camera.volumeViewExtents = {-3.0f, 3.0f, -3.0f, 3.0f};
    // Extents of ±3 in a 1.25 view keep their width of 6, so the height becomes 6 / 1.25 = 4.8 and
    // top 2.4; the top face (aspect 2) gets −0.3..1.3, the side face (0.5) a horizontal span of
    // 1.25 / 0.5 = 2.5, −0.75..1.75, and frontRange equals fitSliceRange for a face aspect of 1.
    updateViewLayout(viewer, 768, 768);
    EXPECT_FLOAT_EQ(viewer.layout.viewAspect, 1.25f);
    EXPECT_FLOAT_EQ(viewer.camera.volumeViewExtents.top, 2.4f);
    expectRange(viewer.layout.topRange, 0.0f, 1.0f, -0.3f, 1.3f);
    expectRange(viewer.layout.sideRange, -0.75f, 1.75f, 0.0f, 1.0f);
    expectRange(viewer.layout.frontRange, -0.125f, 1.125f, 0.0f, 1.0f);

    const SliceRange top = viewer.layout.topRange;
    const ViewExtents extents = viewer.camera.volumeViewExtents;
    // A zero width or a zero height leaves the aspect, the extents and the ranges exactly as the
    // 768 × 768 update set them.
    for (const auto& area : {std::pair<int, int>{768, 0}, {0, 768}}) {
        SCOPED_TRACE(::testing::Message() << area.first << " x " << area.second);
        updateViewLayout(viewer, area.first, area.second);
        EXPECT_FLOAT_EQ(viewer.layout.viewAspect, 1.25f);
        EXPECT_EQ(viewer.camera.volumeViewExtents.top, extents.top);
        EXPECT_EQ(viewer.camera.volumeViewExtents.bottom, extents.bottom);
        EXPECT_EQ(viewer.layout.topRange.vMin, top.vMin);
    }
}

TEST(ViewLabel, NameAndSlicePositionOnTheNextLine)
{
    // The slice position is printed with two decimals on a second line, so 0.126 rounds to 0.13;
    // the 3D view's label has no position.
    EXPECT_EQ(viewLabel(TopView, 0.5f), "TOP\n0.50");
    EXPECT_EQ(viewLabel(SideView, 1.0f), "SIDE\n1.00");
    EXPECT_EQ(viewLabel(FrontView, 0.0f), "FRONT\n0.00");
    EXPECT_EQ(viewLabel(FrontView, 0.126f), "FRONT\n0.13");
    EXPECT_EQ(viewLabel(VolumeView, 0.7f), "3D VIEW");
}

TEST(MaximisedViews, TheBlankKeyRestoresOrEnlargesTheViewUnderThePointer)
{
    struct Row {
        ViewId maximised;
        ViewId pointer;
        ViewId want;
        bool rerender;
    };
    const Row rows[] = {
        {TopView, VolumeView, NoView, true}, // a slice view: the 3D view's waiting image
        {VolumeView, TopView, NoView, true}, // the 3D view at its quadrant's size again
        {SideView, NoView, NoView, true},
        {FrontView, SideView, NoView, true},
        {NoView, SideView, SideView, false},
        {NoView, TopView, TopView, false},
        {NoView, FrontView, FrontView, false},
        {NoView, VolumeView, VolumeView, true}, // the 3D view at the whole area's size
        {NoView, NoView, NoView, false},
    };
    // In these rows, with any view enlarged the key restores the four views and asks for a new 3D
    // image; with none enlarged the view under the pointer is enlarged, and a new image is asked
    // for only when that view is the 3D view.
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "enlarged " << r.maximised << ", pointer over " << r.pointer);
        const MaximiseToggle got = toggleMaximised(r.maximised, r.pointer);
        EXPECT_EQ(got.maximisedView, r.want);
        EXPECT_EQ(got.rerender, r.rerender);
    }
}

TEST(ViewLayoutSplit, WholeAndExactFourFifthsAndTheGap)
{
    struct Row {
        int height, whole, quadrant;
        double exact;
    };
    // The whole-pixel quadrant is half the whole-pixel area, rounded down.
    const Row rows[] = {{768, 614, 307, 614.4},
                        {769, 615, 307, 615.2},
                        {771, 616, 308, 616.8},
                        {4, 3, 1, 3.2},
                        {1, 0, 0, 0.8}};
    // viewsHeight is 4/5 of the height rounded down, 768 → 614.4 → 614, and quadrantHeight halves
    // that whole value, 615 → 307; a height of 1 gives 0.8 exact but 0 whole pixels.
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "height " << row.height);
        EXPECT_EQ(viewsHeight(row.height), row.whole);
        EXPECT_EQ(quadrantHeight(row.height), row.quadrant);
        EXPECT_DOUBLE_EQ(viewsHeightExact(row.height), row.exact);
    }
    // Edges 2 pixels either side of the middle lines at 299 and 307.2, the same gaps viewRect
    // leaves in ViewRectanglesAndEditorStrip.
    const QuadrantEdges e = quadrantEdges(299.0f, 307.2f);
    EXPECT_FLOAT_EQ(e.leftEnd, 297.0f);
    EXPECT_FLOAT_EQ(e.rightStart, 301.0f);
    EXPECT_FLOAT_EQ(e.upperEnd, 305.2f);
    EXPECT_FLOAT_EQ(e.lowerStart, 309.2f);
}
