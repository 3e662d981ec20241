// The pointer handlers' computations: folding, view routing, panning, zooming, slice steps.
#include "../../view/Pointer.h"

#include <gtest/gtest.h>

TEST(Pointer, FoldsWrappedPositions)
{
    const int rows[][2] = {{65535, 0},     {65534, -1}, {60001, -5534},
                           {60000, 60000}, {0, 0},      {767, 767}};
    for (const auto& row : rows)
        EXPECT_EQ(foldPosition(row[0]), row[1]) << row[0];
}

TEST(Pointer, ClassifiesByTheQuadrantsStrictly)
{
    // 528 x 768: w2 = 264, four-view area 614 high, halves at 307.
    struct Row {
        int x, y;
        ViewId view;
    };
    const Row rows[] = {
        {100, 100, TopView},    {400, 100, VolumeView}, {100, 400, SideView}, {400, 400, FrontView},
        {0, 100, NoView},       {262, 100, NoView},     {261, 100, TopView},  {266, 100, NoView},
        {267, 100, VolumeView}, {100, 305, NoView},     {100, 304, TopView},  {100, 309, NoView},
        {100, 310, SideView},   {100, 614, NoView},     {100, 700, NoView},   {528, 100, NoView}};
    for (const Row& row : rows)
        EXPECT_EQ(classifyPointer(row.x, row.y, 528, 768), row.view)
            << "at " << row.x << ", " << row.y;
}

TEST(Pointer, PressesThatStartADragInThe3DView)
{
    // 528 x 768: the quadrant is x > 264, y < 307; maximised y < 614.
    EXPECT_TRUE(pressInVolumeView(265, 306, 528, 768, false, false));
    EXPECT_FALSE(pressInVolumeView(264, 100, 528, 768, false, false));
    EXPECT_FALSE(pressInVolumeView(400, 307, 528, 768, false, false));
    EXPECT_TRUE(pressInVolumeView(10, 613, 528, 768, true, false));
    EXPECT_FALSE(pressInVolumeView(10, 614, 528, 768, true, false));
    EXPECT_FALSE(pressInVolumeView(400, 100, 528, 768, false, true));
}

TEST(Pointer, PanFollowsThePointer)
{
    const ViewExtents e = {-3.0f, 3.0f, -2.0f, 4.0f};
    // W pixels to the right (a W/2 drag, doubled in the quadrant): a whole width.
    const ViewExtents right = panExtents(e, 528.0f, 0.0f, 528, 768);
    EXPECT_FLOAT_EQ(right.left, -9.0f);
    EXPECT_FLOAT_EQ(right.right, -3.0f);
    EXPECT_FLOAT_EQ(right.bottom, -2.0f);
    // Downwards lowers both vertical extents: 614 pixels move them by their height.
    const ViewExtents down = panExtents(e, 0.0f, 307.0f, 528, 768);
    EXPECT_FLOAT_EQ(down.bottom, -5.0f);
    EXPECT_FLOAT_EQ(down.top, 1.0f);
    EXPECT_FLOAT_EQ(down.left, -3.0f);
}

TEST(Pointer, ZoomKeepsTheAnchor)
{
    const ViewExtents e = {-3.0f, 3.0f, -2.0f, 2.0f};
    // Anchor at the left edge: left stays, the width becomes 0.9 or 1/0.9 of 6.
    const ViewExtents in = zoomExtents(e, 1, 0.0f, 0.0f);
    EXPECT_EQ(in.left, -3.0f);
    EXPECT_FLOAT_EQ(in.right, -3.0f + 6.0f * 0.9f);
    EXPECT_EQ(in.bottom, -2.0f);
    EXPECT_FLOAT_EQ(in.top, -2.0f + 4.0f * 0.9f);
    const ViewExtents out = zoomExtents(e, -1, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(out.right, -3.0f + 6.0f / 0.9f);
    // Anchor in the middle: the centre stays.
    const ViewExtents centred = zoomExtents(e, 1, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(centred.left + centred.right, 0.0f);
    EXPECT_FLOAT_EQ(centred.bottom + centred.top, 0.0f);
    // The anchor fraction is applied from the bottom: fy 1 keeps the top.
    EXPECT_FLOAT_EQ(zoomExtents(e, 1, 0.0f, 1.0f).top, 2.0f);
}

TEST(Pointer, SliceStepsOneSampleSpacing)
{
    const float step = float(1.0 / 127);
    struct Row {
        float from;
        int direction;
        int samples;
        bool clampFirst;
        float to;
    };
    const Row rows[] = {
        {0.5f, 1, 128, false, float(0.5 + 1.0 / 127)},
        {1.0f, 1, 128, false, 1.0f},                  // added, then clamped
        {1.0f, 1, 128, true, float(1.0 + 1.0 / 127)}, // clamped, then added
        {1.0f + step, 1, 128, true, float(1.0 + 1.0 / 127)},
        {1.0f + step, -1, 128, true, float(1.0 - 1.0 / 127)},
        {0.0f, -1, 128, false, 0.0f},
        {0.5f, 1, 1, false, 0.5f}, // one sample: no step, no division by zero
        {0.5f, -1, 1, true, 0.5f},
        {0.25f, 1, 0, true, 0.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.from << " by " << row.direction << " of "
                                          << row.samples << (row.clampFirst ? " clamp first" : ""));
        EXPECT_EQ(stepSlice(row.from, row.direction, row.samples, row.clampFirst), row.to);
    }
}
