// The gradient's length per sample for the shading: central differences inside the grid,
// one-sided at its faces, in the data's proportions, zero over the texture's padding.
#include "../../render/GradientLength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(GradientLength, CentralInsideOneSidedAtTheFacesZeroBeyondTheGrid)
{
    // A ramp of 100 a sample along x over 4 x 3 x 2 samples, held in a 5 x 4 texture slice.
    std::vector<std::uint16_t> samples;
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                samples.push_back(std::uint16_t(1000 + 100 * x));
    const SampleGrid grid = {samples.data(), {4, 3, 2}};
    const float scale[3] = {0.5f, 0.5f, 0.5f}; // cubic voxels
    std::vector<std::uint8_t> slice(5 * 4, 7);
    gradientLengthSlice(grid, 1, scale, 5, 4, slice.data());
    // 100 / 4095 per voxel edge everywhere on the ramp, faces too; stored as 255 sqrt(length).
    const std::uint8_t ramp = std::uint8_t(std::lround(255.0 * std::sqrt(100.0 / 4095.0)));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(slice[std::size_t(y) * 5 + x], x < 4 && y < 3 ? ramp : 0)
                << "at " << x << ", " << y;
    EXPECT_NEAR(gradientLengthOf(ramp), 100.0 / 4095.0, 0.001);

    // A slice beyond the grid's depth is all padding.
    gradientLengthSlice(grid, 2, scale, 5, 4, slice.data());
    for (std::uint8_t stored : slice)
        EXPECT_EQ(stored, 0);
}
