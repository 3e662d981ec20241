// Reduced copies of volumes too large to show whole: the factors chosen and the averaging.
#include "../../volume/Reduction.h"

#include <gmock/gmock.h>

// Each row names the factors that reductionFactors must pick and the counts that follow from them;
// for 301 x 100 within 10000 texels, factor 3 leaves 101 x 100 = 10100, still over, so x, the
// longest axis, steps to 4 and 301 becomes 76.
TEST(Reduction, SmallestFactorsThatFitTheSizeAndTheBudget)
{
    struct Row {
        std::array<int, 3> count;
        int maxSize;
        std::uint64_t maxTexels;
        Factors factor;
        std::array<int, 3> reduced;
    };
    // A budget of 2^40 texels exceeds every row's total, so in those rows only maxSize limits the
    // factors.
    const std::uint64_t ANY = std::uint64_t(1) << 40;
    const Row rows[] = {
        {{2100, 8, 8}, 2048, ANY, {2, 1, 1}, {1050, 8, 8}},
        {{2048, 2048, 1}, 2048, ANY, {1, 1, 1}, {2048, 2048, 1}}, // at the limit
        {{2049, 5000, 4097}, 2048, ANY, {2, 3, 3}, {1025, 1667, 1366}},
        // The budget takes the axis with the most samples left a step at a time, x first.
        {{1024, 1024, 1024}, 2048, 1u << 28, {2, 2, 1}, {512, 512, 1024}},
        {{300, 100, 1}, 2048, 10000, {3, 1, 1}, {100, 100, 1}},
        {{301, 100, 1}, 2048, 10000, {4, 1, 1}, {76, 100, 1}},
        // Both limits at once: the size first, then the budget.
        {{4000, 30, 30}, 2048, 1000 * 30 * 30, {4, 1, 1}, {1000, 30, 30}},
        {{5, 3, 2}, 2048, 1, {5, 3, 2}, {1, 1, 1}}, // down to a single sample
        {{1, 1, 1}, 2048, 1, {1, 1, 1}, {1, 1, 1}},
        {{4, 4, 4}, 0, ANY, {4, 4, 4}, {1, 1, 1}}, // a GL without 3D textures reports 0
    };
    // A maxSize of 0 forces every axis down to one sample, as the last row shows.
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.count[0] << " x " << row.count[1] << " x " << row.count[2] << " within "
                     << row.maxSize << " and " << row.maxTexels);
        // Reduced counts round up, 4097 over 3 giving 1366, so a block at the end may hold fewer
        // samples than its factor.
        const Factors factor = reductionFactors(row.count, row.maxSize, row.maxTexels);
        EXPECT_THAT(factor, ::testing::ElementsAreArray(row.factor));
        EXPECT_THAT(reducedCounts(row.count, factor), ::testing::ElementsAreArray(row.reduced));
    }
}

TEST(Reduction, BlocksAreAveragedAndTheLastTakesOnlyTheSamplesItHas)
{
    struct Row {
        const char* what;
        std::array<int, 3> count;
        Factors factor;
        // Samples run x fastest, then y, then z; in the 3 x 3 slice the first 2 x 2 block averages
        // 0, 100, 300 and 400 to 200.
        std::vector<std::uint16_t> samples, want;
    };
    const Row rows[] = {
        {"pairs along x, the last block one sample",
         {5, 1, 1},
         {2, 1, 1},
         {10, 20, 30, 40, 55},
         {15, 35, 55}},
        {"2 x 2 blocks of a 3 x 3 slice",
         {3, 3, 1},
         {2, 2, 1},
         {0, 100, 200, 300, 400, 500, 600, 700, 800},
         {200, 350, 650, 800}},
        {"pairs of slices, the last one alone",
         {2, 1, 3},
         {1, 1, 2},
         {100, 200, 300, 400, 1000, 4095},
         {200, 300, 1000, 4095}},
        {"halves round up", {4, 1, 1}, {2, 1, 1}, {1, 2, 4094, 4095}, {2, 4095}},
        {"a factor of 1 keeps every sample", {2, 2, 1}, {1, 1, 1}, {7, 8, 9, 10}, {7, 8, 9, 10}},
        {"one block of everything",
         {3, 2, 2},
         {3, 2, 2},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1200},
         {100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A row's samples must number exactly the product of its counts, or the grid would
        // describe more samples than its vector holds.
        ASSERT_EQ(row.samples.size(), std::size_t(row.count[0] * row.count[1] * row.count[2]));
        const SampleGrid grid = {row.samples.data(), row.count};
        // The averages round halves up: 1 and 2 give 2, and 4094 and 4095 give 4095.
        EXPECT_THAT(averageSamples(grid, row.factor), ::testing::ElementsAreArray(row.want));
    }
}
