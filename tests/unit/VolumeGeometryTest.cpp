// Proportions of an opened data set: texture sizes, face aspects, the ray-cast box and the
// slice ranges.
#include "../../view/ViewLayout.h"
#include "../../view/VolumeGeometry.h"

#include <gtest/gtest.h>

TEST(VolumeGeometry, NextPowerOfTwo)
{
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
    const float savedAspect = layout.viewAspect;
    layout.viewAspect = 1.25f;
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.W << " x " << r.H << " x " << r.D);
        fitViewsToVolume(r.W, r.H, r.D);
        EXPECT_FLOAT_EQ(volumeGeometry.aspectXY, r.xy);
        EXPECT_FLOAT_EQ(volumeGeometry.aspectYZ, r.yz);
        EXPECT_FLOAT_EQ(volumeGeometry.aspectXZ, r.xz);
        EXPECT_FLOAT_EQ(volumeGeometry.boxHalfExtents.getX(), r.box[0]);
        EXPECT_FLOAT_EQ(volumeGeometry.boxHalfExtents.getY(), r.box[1]);
        EXPECT_FLOAT_EQ(volumeGeometry.boxHalfExtents.getZ(), r.box[2]);
        EXPECT_FLOAT_EQ(layout.topRange.hMin, r.top.hMin);
        EXPECT_FLOAT_EQ(layout.topRange.hMax, r.top.hMax);
        EXPECT_FLOAT_EQ(layout.topRange.vMin, r.top.vMin);
        EXPECT_FLOAT_EQ(layout.topRange.vMax, r.top.vMax);
    }
    EXPECT_EQ(layout.sideRange.hMin, fitSliceRange(volumeGeometry.aspectYZ).hMin);
    EXPECT_EQ(layout.frontRange.hMin, fitSliceRange(volumeGeometry.aspectXZ).hMin);
    fitViewsToVolume(1, 1, 1);
    layout.viewAspect = savedAspect;
}
