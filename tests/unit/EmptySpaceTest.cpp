// Block ranges of a volume for skipping empty space, and their occupancy under a table.
#include "../../view/EmptySpace.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// A 16 x 8 x 8 volume of zeros with the given samples set.
Volume volumeWith(const std::vector<std::pair<int, unsigned>>& samples)
{
    std::vector<unsigned> values(16 * 8 * 8, 0);
    for (const auto& s : samples)
        values[s.first] = s.second;
    std::string bytes = {16, 0, 8, 0, 8, 0};
    for (unsigned v : values)
        bytes += std::string{char(v & 0xFF), char(v >> 8)};
    Volume volume;
    ConsoleCapture console;
    volume.load(writeTempFile("blocks.dat", bytes));
    return volume;
}

int at(int x, int y, int z)
{
    return x + 16 * (y + 8 * z);
}

} // namespace

TEST(EmptySpace, BlocksHoldWhatTrilinearSamplesCanReach)
{
    struct Row {
        int x;         // of one sample of density 1.0 at (x, 3, 3)
        float high[2]; // the two blocks' largest density
    };
    const Row rows[] = {
        {3, {1.0f, 0.0f}},
        {7, {1.0f, 1.0f}}, // the last texel of block 0 is read by samples of block 1 too
        {8, {1.0f, 1.0f}},
        {9, {0.0f, 1.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "bright sample at x = " << row.x);
        const BlockGrid grid =
            computeBlockGrid(samplesOf(volumeWith({{at(row.x, 3, 3), 4095}})), 16, 8, 8);
        ASSERT_EQ(grid.count[0], 2);
        ASSERT_EQ(grid.count[1], 1);
        ASSERT_EQ(grid.count[2], 1);
        EXPECT_EQ(grid.high[0], row.high[0]);
        EXPECT_EQ(grid.high[1], row.high[1]);
        EXPECT_EQ(grid.low[0], 0.0f); // the border is 0
        EXPECT_EQ(grid.maxDensity, 1.0f);
    }
}

TEST(EmptySpace, OccupancyFollowsTheTable)
{
    // Everything at density 2048/4095 except one sample of 1.0.
    std::vector<std::pair<int, unsigned>> samples;
    for (int i = 0; i < 16 * 8 * 8; ++i)
        samples.push_back({i, 2048});
    samples.push_back({at(12, 4, 4), 4095});
    const BlockGrid grid = computeBlockGrid(samplesOf(volumeWith(samples)), 16, 8, 8);
    ASSERT_EQ(grid.low.size(), 2u);

    // Opacity only from entry 3000 up: block 0 (0..0.5) is empty, block 1 reaches 1.0.
    std::vector<float> table(4097 * 4, 0.0f);
    for (int d = 3000; d < 4096; ++d)
        table[4 * d + 3] = 0.5f;
    std::vector<std::uint8_t> texels = blockTexels(grid, table.data());
    // 2048/4095 of 255 is 127.56: rounded up. Block 0's neighbour is visible: no reach.
    EXPECT_EQ(texels, (std::vector<std::uint8_t>{0, 0, 255, 128, 255, 0, 255, 255}));

    // Opacity at density 0 only: the border makes every block visible.
    std::fill(table.begin(), table.end(), 0.0f);
    table[3] = 1.0f;
    texels = blockTexels(grid, table.data());
    EXPECT_EQ(texels[0], 255);
    EXPECT_EQ(texels[4], 255);
}

TEST(EmptySpace, ReachAndRingDensityTellHowFarARayMaySkip)
{
    // 7 x 3 x 2 blocks; only block (1, 2, 0) holds a visible density.
    BlockGrid grid;
    grid.count[0] = 7;
    grid.count[1] = 3;
    grid.count[2] = 2;
    grid.low.assign(7 * 3 * 2, 0.0f);
    grid.high.assign(7 * 3 * 2, 0.0f);
    grid.high[1 + 7 * 2] = 1.0f;
    grid.ringHigh = highestWithRing(grid.count, grid.high);
    std::vector<float> table(4097 * 4, 0.0f);
    table[4 * 4095 + 3] = 1.0f;
    const auto reachAt = [](const std::vector<std::uint8_t>& texels, int x, int y, int z) {
        return texels[4 * (x + 7 * (y + 3 * z)) + 1];
    };
    std::vector<std::uint8_t> texels = blockTexels(grid, table.data());
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) {
                SCOPED_TRACE(::testing::Message() << "block " << x << ", " << y << ", " << z);
                // Chebyshev distance to the visible block, less one; 0 for the block itself.
                const int rings = std::max({std::abs(x - 1), std::abs(y - 2), z}) - 1;
                EXPECT_EQ(reachAt(texels, x, y, z), std::max(rings, 0));
                const std::uint8_t* texel = &texels[4 * (x + 7 * (y + 3 * z))];
                EXPECT_EQ(texel[0], x == 1 && y == 2 && z == 0 ? 255 : 0);
                // The largest density of the block and its ring, then of the block alone.
                EXPECT_EQ(texel[2], rings <= 0 ? 255 : 0);
                EXPECT_EQ(texel[3], x == 1 && y == 2 && z == 0 ? 255 : 0);
            }

    // Nothing visible: every block reaches as far as the texture can tell.
    grid.high[1 + 7 * 2] = 0.0f;
    texels = blockTexels(grid, table.data());
    EXPECT_EQ(reachAt(texels, 0, 0, 0), 254);
    EXPECT_EQ(reachAt(texels, 6, 2, 1), 254);
}

TEST(EmptySpace, ReachIsTheDistanceToTheNearestVisibleBlockOnLargerGrids)
{
    // Grids wider than the eight blocks taken at a time, a few scattered visible blocks each,
    // against the distance found by looking at every pair.
    struct Row {
        int count[3];
        std::vector<std::array<int, 3>> visible;
    };
    const Row rows[] = {{{19, 11, 9}, {{0, 0, 0}, {18, 10, 8}}},
                        {{33, 17, 5}, {{16, 8, 2}}},
                        {{40, 3, 12}, {{3, 1, 11}, {35, 0, 0}, {20, 2, 6}}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.count[0] << " x " << row.count[1] << " x " << row.count[2]);
        const int n = row.count[0] * row.count[1] * row.count[2];
        BlockGrid grid;
        std::copy(row.count, row.count + 3, grid.count);
        grid.low.assign(std::size_t(n), 0.0f);
        grid.high.assign(std::size_t(n), 0.0f);
        for (const auto& v : row.visible)
            grid.high[std::size_t(v[0] + row.count[0] * (v[1] + row.count[1] * v[2]))] = 1.0f;
        grid.ringHigh = highestWithRing(grid.count, grid.high);
        std::vector<float> table(4097 * 4, 0.0f);
        table[4 * 4095 + 3] = 1.0f;
        const std::vector<std::uint8_t> texels = blockTexels(grid, table.data());
        int wrong = 0;
        for (int z = 0; z < row.count[2]; ++z)
            for (int y = 0; y < row.count[1]; ++y)
                for (int x = 0; x < row.count[0]; ++x) {
                    int nearest = 1 << 20;
                    for (const auto& v : row.visible)
                        nearest = std::min(
                            nearest,
                            std::max({std::abs(x - v[0]), std::abs(y - v[1]), std::abs(z - v[2])}));
                    const int b = x + row.count[0] * (y + row.count[1] * z);
                    wrong += texels[std::size_t(4 * b + 1)] != std::max(nearest - 1, 0);
                }
        EXPECT_EQ(wrong, 0);
    }
}
