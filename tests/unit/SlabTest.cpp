// Where a slab's samples lie: their count for a thickness, the steps kept within the data at
// its edges, their texture coordinates, the thickness' range, the modes' cycle, and the images of
// slabs in the data's own grid.
#include "../../view/Slab.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Slab, SamplesAcrossTheThicknessCentredOnThePlane)
{
    struct Row {
        float thickness;
        double spacing;
        int count;
    };
    const Row rows[] = {
        {1.0f, 1.0f, 1}, // one sample step: the plane's own sample, as a slice
        {0.1f, 1.0f, 1}, // thinner still: at least one
        {1.9f, 1.0f, 1}, // not yet a whole step to each side
        {2.0f, 1.0f, 3}, // one step each way
        {10.0f, 1.0f, 11}, {10.0f, 0.5f, 21}, {20.0f, 0.5f, 41},
        {0.3f, 0.1f, 3},  // a thickness that is a whole number of steps in decimals
        {10.0f, 0.0f, 1}, // no spacing: no steps
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.thickness);
        EXPECT_EQ(slabSampleCount(row.thickness, row.spacing), row.count);
    }
}

TEST(Slab, StepsOutsideTheDataAreLeftOut)
{
    struct Row {
        float plane; // texture coordinate along an axis of 10 samples
        int first, count;
    };
    const Row rows[] = {
        {0.55f, -2, 5}, // sample 5, in the middle: two steps each way
        {0.05f, 0, 3},  // the first sample: nothing before it
        {0.15f, -1, 4}, // the second: one before it
        {0.95f, -2, 3}, // the last: nothing after it
        {0.5f, -2, 5},  // between samples 4 and 5: 2.5 .. 6.5
        {0.0f, 0, 3},   // the slider's end, half a sample outside: the plane's own counts
        {1.0f, -2, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.plane);
        const SlabSpan span = slabSpan(4.0f, 1.0, row.plane, 10);
        EXPECT_EQ(span.first, row.first);
        EXPECT_EQ(span.count, row.count);
    }
    // A single sample: the plane's alone, however thick.
    const SlabSpan single = slabSpan(100.0f, 1.0, 0.5f, 1);
    EXPECT_EQ(single.first, 0);
    EXPECT_EQ(single.count, 1);
    // The steps' coordinates, one sample apart, and the samples nearest them.
    EXPECT_FLOAT_EQ(slabCoordinate(0.55f, -2, 10), 0.35f);
    EXPECT_FLOAT_EQ(slabCoordinate(0.55f, 2, 10), 0.75f);
    EXPECT_EQ(nearestSample(slabCoordinate(0.55f, -2, 10), 10), 3);
    EXPECT_EQ(nearestSample(1.0f, 10), 9);
    EXPECT_EQ(nearestSample(-0.01f, 10), 0);
}

TEST(Slab, ATurnedSlabStepsOneTexelAlongTheAxisItsNormalCrossesFastest)
{
    SlabGrid grid;
    grid.samples = {256, 128, 40};
    grid.spacing = {0.5, 1.0, 2.5};
    const double r = 1.0 / std::sqrt(2.0);
    const double tilt = std::sqrt(1.0 - 0.1 * 0.1);
    struct Row {
        std::array<double, 3> normal;
        double step; // mm
    };
    const Row rows[] = {
        {{1.0, 0.0, 0.0}, 0.5}, // along an axis: its spacing
        {{0.0, -1.0, 0.0}, 1.0},
        {{0.0, 0.0, 1.0}, 2.5},
        {{r, r, 0.0}, 0.5 / r},         // x's texels are the shorter: x is crossed fastest
        {{0.0, r, -r}, 1.0 / r},        // y is
        {{0.1, 0.0, tilt}, 2.5 / tilt}, // mostly along z: z still, 5 mm a texel along x
        {{0.3, 0.0, std::sqrt(1.0 - 0.09)}, 0.5 / 0.3}, // x overtakes z
        {{0.0, 0.0, 0.0}, 0.0},                         // no normal: no step
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.normal[0] << ", " << row.normal[1] << ", " << row.normal[2]);
        EXPECT_NEAR(turnedSlabStep(grid, row.normal), row.step, 1e-12);
    }
    // A 20 mm slab on a diagonal of 0.5 mm texels: 0.707 mm a step, 14 steps each way.
    SlabGrid fine;
    fine.spacing = {0.5, 0.5, 0.5};
    EXPECT_EQ(slabSampleCount(20.0f, turnedSlabStep(fine, {r, r, 0.0})), 29);
    EXPECT_EQ(slabSampleCount(20.0f, turnedSlabStep(fine, {0.0, 1.0, 0.0})), 41);
    // In texture coordinates each axis over its own extent: one texel along the axis crossed
    // fastest, less along the others, the direction the normal's in mm; centred on the plane.
    for (const Row& row : rows) {
        if (row.step == 0.0)
            continue;
        SCOPED_TRACE(::testing::Message()
                     << row.normal[0] << ", " << row.normal[1] << ", " << row.normal[2]);
        const TurnedSlab slab = turnedSlab(grid, row.normal, 12.0f);
        double texels = 0.0;
        for (std::size_t a = 0; a < 3; ++a) {
            const double extent = grid.samples[a] * grid.spacing[a];
            EXPECT_NEAR(slab.step[a] * extent, row.normal[a] * row.step, 1e-12);
            texels = std::max(texels, std::abs(slab.step[a]) * grid.samples[a]);
        }
        EXPECT_NEAR(texels, 1.0, 1e-12);
        EXPECT_EQ(slab.count, slabSampleCount(12.0f, row.step));
        EXPECT_EQ(slab.first, -(slab.count - 1) / 2);
    }
}

TEST(Slab, ThicknessFromTheSmallestStepToTheLargestExtent)
{
    SlabGrid grid;
    grid.samples = {256, 128, 40};
    grid.spacing = {0.5, 1.0, 2.5};
    const ThicknessRange range = thicknessRange(grid);
    EXPECT_FLOAT_EQ(range.least, 0.5f);
    EXPECT_FLOAT_EQ(range.most, 128.0f);
    EXPECT_FLOAT_EQ(clampThickness(10.0f, range), 10.0f);
    EXPECT_FLOAT_EQ(clampThickness(0.1f, range), 0.5f);
    EXPECT_FLOAT_EQ(clampThickness(1000.0f, range), 128.0f);
    EXPECT_FLOAT_EQ(clampThickness(0.0f / 0.0f, range), 0.5f);
    // A single sample: the range is its step.
    SlabGrid one;
    one.samples = {1, 1, 1};
    one.spacing = {2.0, 2.0, 2.0};
    EXPECT_FLOAT_EQ(thicknessRange(one).most, 2.0f);
}

TEST(Slab, ModesCycleAndAreNamed)
{
    SlabMode mode = SlabOff;
    const char* const panel[] = {"Off", "Maximum", "Minimum", "Mean"};
    const char* const label[] = {"", "MIP", "MinIP", "Mean"};
    for (int n = 0; n < SLAB_MODES; ++n) {
        EXPECT_EQ(mode, SlabMode(n));
        EXPECT_STREQ(slabModeName(mode), panel[n]);
        EXPECT_STREQ(slabLabelName(mode), label[n]);
        mode = nextSlabMode(mode);
    }
    EXPECT_EQ(mode, SlabOff);
}

// The image of a slab in the data's own grid against each sample combined on its own, for every
// normal and mode, over a volume of unequal sides and values that differ everywhere.
TEST(Slab, ImagesInTheDataGridCombineEachPixelsSamples)
{
    const std::array<int, 3> count = {5, 6, 7};
    std::vector<std::uint16_t> samples(5 * 6 * 7);
    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] = std::uint16_t((n * 2654435761u) % 4096);
    const auto at = [&](int x, int y, int z) { return samples[std::size_t(x + 5 * (y + 6 * z))]; };
    for (int normal = 0; normal < 3; ++normal)
        for (SlabMode mode : {SlabOff, SlabMaximum, SlabMinimum, SlabMean})
            for (const SlabSpan& span : {SlabSpan{0, 1}, SlabSpan{-1, 3}, SlabSpan{-2, 4}}) {
                SCOPED_TRACE(::testing::Message() << "normal " << normal << " mode " << mode
                                                  << " span " << span.first << "+" << span.count);
                const int plane = 2;
                std::vector<std::uint16_t> image;
                combineSlab(samples.data(), count, normal, plane, span, mode, image);
                const int across = normal == 0 ? 1 : 0, down = normal == 2 ? 1 : 2;
                ASSERT_EQ(image.size(), std::size_t(count[across] * count[down]));
                for (int j = 0; j < count[down]; ++j)
                    for (int i = 0; i < count[across]; ++i) {
                        int most = 0, least = 4096, sum = 0;
                        const int layers = mode == SlabOff ? 1 : span.count;
                        for (int k = 0; k < layers; ++k) {
                            int p[3];
                            p[across] = i;
                            p[down] = j;
                            p[normal] = plane + (mode == SlabOff ? 0 : span.first) + k;
                            const int value = at(p[0], p[1], p[2]);
                            most = std::max(most, value);
                            least = std::min(least, value);
                            sum += value;
                        }
                        const int want = mode == SlabMaximum   ? most
                                         : mode == SlabMinimum ? least
                                         : mode == SlabMean    ? (sum + layers / 2) / layers
                                                               : sum;
                        EXPECT_EQ(image[std::size_t(i + j * count[across])], want)
                            << "at " << i << ", " << j;
                    }
            }
}
