// The editor's histogram columns and bar heights.
#include "../../transfer/HistogramColumns.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

TEST(HistogramColumns, BarHeightsOnTheOpacityScale)
{
    struct Row {
        std::int64_t sum, max;
        int logarithmic, linear;
    };
    const Row rows[] = {
        {1000, 1000, 255, 255},                 // the fullest column reaches the top
        {500, 1000, 240, 127},                  // 255 + ln 0.5 / ln 1.05 = 240.8
        {1, 1000, 113, 0},                      // small counts stay visible on the log scale
        {10000000, 20000000, 240, 127},         // the product is taken in 64 bits
        {3000000000LL, 3000000000LL, 255, 255}, // sums beyond 32 bits
        {1, 1000000000000LL, 0, 0},             // more than 255 steps of 1.05 below: 0
        {0, 0, 0, 0},                           // all counts zero: nothing divides
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "sum " << r.sum << " of max " << r.max);
        EXPECT_EQ(logarithmicHeight(r.sum, r.max), r.logarithmic);
        EXPECT_EQ(linearHeight(r.sum, r.max), r.linear);
    }
}

TEST(HistogramColumns, BinsSpreadOverColumnsWithBoundaryBinsSplit)
{
    struct Row {
        const char* name;
        std::vector<std::int64_t> histogram;
        std::int32_t maxDichte;
        int plotWidth;
        std::vector<std::int64_t> sums;
        std::int64_t max;
    };
    const Row rows[] = {
        // 2.5 bins a column: bin 3 closes the first column with its share 2.5 - 2 and opens
        // the second with 3 - 2.5; bin 5 falls on a boundary and goes wholly to the second;
        // bin 9 is left over and forms no column.
        {"split", std::vector<std::int64_t>(10, 100), 10, 4, {350, 250, 250}, 350},
        // 2 bins a column: a bin on a boundary goes wholly to the column it closes.
        {"whole bins", {1, 2, 3, 4, 5, 6, 7}, 6, 3, {6, 9, 13}, 13},
        {"all zero", std::vector<std::int64_t>(4096, 0), 4096, 508,
         std::vector<std::int64_t>(507, 0), 0},
        {"no plot area", {1, 2, 3}, 3, 0, {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const HistogramColumns columns = histogramColumns(r.histogram, r.maxDichte, r.plotWidth);
        EXPECT_THAT(columns.sums, ::testing::ElementsAreArray(r.sums));
        EXPECT_EQ(columns.max, r.max);
    }
}

TEST(HistogramColumns, EveryCountLandsInOneColumnOrTheLeftover)
{
    // A full 4096-bin histogram over the program's 508-pixel plot: the shares of a split bin
    // add up to it, so the columns hold all counts but those after the last boundary.
    std::vector<std::int64_t> histogram(4096);
    for (int i = 0; i < 4096; ++i)
        histogram[i] = 1000 + (i * 37) % 1000;
    const HistogramColumns columns = histogramColumns(histogram, 4096, 508);
    std::int64_t total = 0, inColumns = 0;
    for (std::int32_t h : histogram)
        total += h;
    for (std::int64_t s : columns.sums)
        inColumns += s;
    ASSERT_EQ(columns.sums.size(), 507u);
    EXPECT_GT(inColumns, total - 2 * 8 * 2000); // at most the last column's bins are left
    EXPECT_LE(inColumns, total);
}
