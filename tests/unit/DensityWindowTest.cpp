// The transfer function's shape put into a density window, and the fit of the window to a
// histogram's percentiles.
#include "../../transfer/DensityWindow.h"
#include "../../transfer/PercentileFit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Punkte = std::list<TransferFunktionPunkt>;

// Builds a point from a density and an RGBA colour.
TransferFunktionPunkt punkt(std::int32_t dichte, int r, int g, int b, int a)
{
    return TransferFunktionPunkt(Farbe(r, g, b, a), dichte);
}

// Turns the points into text so that a failure shows both lists. The colour channels are cast to
// int so they print as numbers.
std::string describe(const Punkte& punkte)
{
    std::ostringstream text;
    for (const TransferFunktionPunkt& p : punkte)
        text << p.dichte << ':' << int(p.farbe.red) << ',' << int(p.farbe.green) << ','
             << int(p.farbe.blue) << ',' << int(p.farbe.alfa) << ' ';
    return text.str();
}

} // namespace

// windowedPunkte maps the shape's range 0..4096 linearly onto the window and adds points at 0 and
// 4096 that hold the shape's values at the window's edges.
TEST(DensityWindow, ShapeMovesIntoTheWindowAndTheEndsTakeItsValuesAtTheEdges)
{
    const Punkte ramp = TransferFunktion::defaultPunkte(4096);
    const Punkte three = {punkt(0, 0, 0, 0, 0), punkt(2048, 255, 0, 0, 128),
                          punkt(4096, 255, 255, 255, 255)};
    struct Row {
        const char* what;
        Punkte shape;
        DensityWindow window;
        Punkte want;
    };
    // In the row "beyond both ends", the window −2048..6144 puts 2048 at 2048. Density 0 then lies
    // halfway between black and (255,0,0,128), which gives 127.5 → 128 and alpha 64. Halves round
    // up.
    const Row rows[] = {
        {"the ramp, unchanged", ramp, {0, 4096}, ramp},
        {"the ramp into 1000..2000",
         ramp,
         {1000, 2000},
         {punkt(0, 0, 0, 0, 0), punkt(1000, 0, 0, 0, 0), punkt(2000, 255, 255, 255, 255),
          punkt(4096, 255, 255, 255, 255)}},
        {"three points into 1024..3072",
         three,
         {1024, 3072},
         {punkt(0, 0, 0, 0, 0), punkt(1024, 0, 0, 0, 0), punkt(2048, 255, 0, 0, 128),
          punkt(3072, 255, 255, 255, 255), punkt(4096, 255, 255, 255, 255)}},
        {"three points beyond both ends: the ends interpolate",
         three,
         {-2048, 6144},
         {punkt(0, 128, 0, 0, 64), punkt(2048, 255, 0, 0, 128), punkt(4096, 255, 128, 128, 192)}},
        {"the ramp beyond the data's range",
         ramp,
         {-4096, 4096},
         {punkt(0, 128, 128, 128, 128), punkt(4096, 255, 255, 255, 255)}},
        {"a zero-width window: a step",
         ramp,
         {2000, 2000},
         {punkt(0, 0, 0, 0, 0), punkt(2000, 0, 0, 0, 0), punkt(2000, 255, 255, 255, 255),
          punkt(4096, 255, 255, 255, 255)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(describe(windowedPunkte(row.shape, row.window, 4096)), describe(row.want));
    }
}

TEST(DensityWindow, NextWindowStartsFromTheLastOneUntilTheFunctionIsEditedOtherwise)
{
    TransferFunktion tf;
    ContrastWindow contrast;
    contrast.follow(tf);
    // follow must come before apply so that the current points become the shape.
    contrast.apply(tf, {1000, 2000});
    // Narrower still: the points the first window left are the shape's, none was lost.
    contrast.follow(tf);
    EXPECT_EQ(contrast.window.low, 1000);
    contrast.apply(tf, {-4096, 4096});
    EXPECT_EQ(describe(tf.getPunkte()),
              describe(windowedPunkte(TransferFunktion::defaultPunkte(4096), {-4096, 4096}, 4096)));
    // An edit of another kind: the function as it is becomes the shape, in the whole range.
    tf.resetPunkte();
    contrast.follow(tf);
    EXPECT_EQ(contrast.window.low, 0);
    EXPECT_EQ(contrast.window.high, 4096);
}

TEST(PercentileFit, WindowHoldsAllButTheTailsAndTheBackgroundPeak)
{
    struct Row {
        const char* what;
        std::vector<std::pair<int, std::int64_t>> counts; // density, count
        double low, high;
    };
    // In the third row, 5 % of the range 0..1999 is 100, so the peak at 60 counts as background.
    // The single count at 0 moves the low end from 1005 to 1004.
    const Row rows[] = {
        // 100 000 counts: 0.5 % is 500, passed at 1005; 99.5 % reached at 1994.
        {"no background", {{1000, 100}}, 1005, 1994},
        {"a background peak at the low end left out", {{0, 1000000}, {1000, 100}}, 1005, 1994},
        // Of 0..1999, 60 lies in the lowest 5 %; the count at 0 moves the low end by one.
        {"a peak within the lowest 5 % of the range",
         {{0, 1}, {60, 1000000}, {1000, 100}},
         1004,
         1994},
        {"the most frequent density above the low end counts",
         {{0, 100}, {3000, 1000000}},
         3000,
         3000},
        {"nothing but the peak: the peak", {{7, 5000}}, 7, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::int64_t> histogram(4096, 0);
        for (const auto& [density, count] : row.counts)
            // 1000 stands for the run 1000..1999 of equal counts.
            for (int d = density; d < (density == 1000 ? 2000 : density + 1); ++d)
                histogram[std::size_t(d)] = count;
        const std::optional<DensityWindow> window = percentileWindow(histogram);
        ASSERT_TRUE(window.has_value());
        EXPECT_EQ(window->low, row.low);
        EXPECT_EQ(window->high, row.high);
    }
    // An all-zero histogram has no percentiles, so no window is given.
    EXPECT_FALSE(percentileWindow(std::vector<std::int64_t>(4096, 0)).has_value());
}
