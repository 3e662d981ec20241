// Proportions of an opened data set: texture sizes, face aspects, the ray-cast box and the
// slice ranges.
#include "../../view/Viewer.h"
#include "../../view/ViewLayout.h"
#include "../../view/VolumeGeometry.h"

#include <gtest/gtest.h>

namespace {
// No fixture resets it in this file, so AspectsBoxAndRanges saves and puts back the view aspect
// itself.
Viewer viewer; // the views' state the computations under test take and write
}

TEST(VolumeGeometry, NextPowerOfTwo)
{
    // Inputs up to 1 give 1, exact powers stay as they are, and anything above a power goes up to
    // the next one, 257 → 512.
    const int rows[][2] = {{-3, 1},    {0, 1},     {1, 1},     {2, 2},        {3, 4},
                           {200, 256}, {256, 256}, {257, 512}, {65535, 65536}};
    for (const auto& row : rows)
        EXPECT_EQ(nextPowerOfTwo(row[0]), row[1]) << "n = " << row[0];
}

TEST(VolumeGeometry, AspectsBoxAndRanges)
{
    struct Row {
        int W, H, D; // texture sizes
        float xy, yz, xz;
        float box[3];
        SliceRange top;
    };
    // Aspects are W / H, H / D and W / D, and each half extent of the box is its size over the
    // largest: 256 × 128 × 64 gives 2, 2, 4 and 1, 0.5, 0.25; the top range then follows
    // fitSliceRange for aspectXY in the 1.25 view.
    const Row rows[] = {
        {256, 256, 128, 1, 2, 2, {1, 1, 0.5f}, {-0.125f, 1.125f, 0, 1}},
        // 200 x 100 x 50 rounded up without non-power-of-two textures.
        {nextPowerOfTwo(200),
         nextPowerOfTwo(100),
         nextPowerOfTwo(50),
         2,
         2,
         4,
         {1, 0.5f, 0.25f},
         {0, 1, -0.3f, 1.3f}},
        {64, 128, 256, 0.5f, 0.5f, 0.25f, {0.25f, 0.5f, 1}, {-0.75f, 1.75f, 0, 1}},
    };
    const float savedAspect = viewer.layout.viewAspect;
    // A fixed 1.25 view, so that the expected ranges do not depend on an aspect left by another
    // test.
    viewer.layout.viewAspect = 1.25f;
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.W << " x " << r.H << " x " << r.D);
        fitViewsToVolume(viewer, r.W, r.H, r.D);
        EXPECT_FLOAT_EQ(viewer.geometry.aspectXY, r.xy);
        EXPECT_FLOAT_EQ(viewer.geometry.aspectYZ, r.yz);
        EXPECT_FLOAT_EQ(viewer.geometry.aspectXZ, r.xz);
        EXPECT_FLOAT_EQ(viewer.geometry.boxHalfExtents.getX(), r.box[0]);
        EXPECT_FLOAT_EQ(viewer.geometry.boxHalfExtents.getY(), r.box[1]);
        EXPECT_FLOAT_EQ(viewer.geometry.boxHalfExtents.getZ(), r.box[2]);
        EXPECT_FLOAT_EQ(viewer.layout.topRange.hMin, r.top.hMin);
        EXPECT_FLOAT_EQ(viewer.layout.topRange.hMax, r.top.hMax);
        EXPECT_FLOAT_EQ(viewer.layout.topRange.vMin, r.top.vMin);
        EXPECT_FLOAT_EQ(viewer.layout.topRange.vMax, r.top.vMax);
    }
    // The side and front ranges are checked only for the last row's aspects.
    EXPECT_EQ(viewer.layout.sideRange.hMin,
              fitSliceRange(viewer.geometry.aspectYZ, viewer.layout.viewAspect).hMin);
    EXPECT_EQ(viewer.layout.frontRange.hMin,
              fitSliceRange(viewer.geometry.aspectXZ, viewer.layout.viewAspect).hMin);
    // Reopening a 1 × 1 × 1 set leaves the geometry and ranges of a cube instead of those of the
    // last row.
    fitViewsToVolume(viewer, 1, 1, 1);
    viewer.layout.viewAspect = savedAspect;
}
