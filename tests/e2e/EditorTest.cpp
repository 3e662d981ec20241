// The transfer-function editor in the real program: the histogram's bars and the end markers
// after opening a data set, adding and dragging a point, the colour dialog on a right press.
#include "Viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The editor strip of the 768 x 768 window: the plot area spans x 10..518, y 624..757.
const int PLOT_LEFT = 10, PLOT_RIGHT = DRAWING_WIDTH - 10, PLOT_TOP = 624, PLOT_BOTTOM = 757;

int grey(unsigned long pixel)
{
    return int(pixel & 0xFF);
}

// Pixels of one-pixel-wide vertical bars: darker than both neighbours in the row. The band
// changes smoothly along a row and the opacity curve is pure black, so neither counts.
int barPixels(const std::vector<unsigned long>& plot, int width)
{
    int count = 0;
    for (std::size_t i = 1; i + 1 < plot.size(); ++i) {
        if (int(i % width) == 0 || int(i % width) == width - 1 || plot[i] == 0)
            continue;
        const int v = grey(plot[i]);
        count += v + 0x18 < grey(plot[i - 1]) && v + 0x18 < grey(plot[i + 1]);
    }
    return count;
}

int count(const std::vector<unsigned long>& pixels, unsigned long colour)
{
    int n = 0;
    for (unsigned long p : pixels)
        n += p == colour;
    return n;
}

} // namespace

TEST(Editor, BarsMarkersAddingDraggingAndTheColourDialog)
{
    Viewer run(32);
    ASSERT_FALSE(run.settledVolumeView().empty());
    const Window w = run.window;
    const int plotWidth = PLOT_RIGHT - PLOT_LEFT - 20;
    EXPECT_GT(barPixels(run.nimbara.region(w, PLOT_LEFT + 10, PLOT_TOP + 1, plotWidth,
                                           PLOT_BOTTOM - PLOT_TOP - 1),
                        plotWidth),
              10);
    // The end markers' outlines beside the plot area, on the grey background: white around
    // the first (black) point at the bottom left, black around the last (white) at the top
    // right.
    EXPECT_GT(count(run.nimbara.region(w, 1, PLOT_BOTTOM - 8, 7, 16), 0xFFFFFF), 0);
    EXPECT_GT(count(run.nimbara.region(w, PLOT_RIGHT + 3, PLOT_TOP - 8, 6, 16), 0x000000), 0);

    // A left press on empty plot area adds a marker there.
    const auto around = [&](int x, int y) { return run.nimbara.region(w, x - 12, y - 12, 25, 25); };
    const auto empty = around(300, 700);
    ASSERT_TRUE(run.nimbara.click(w, 300, 700));
    EXPECT_TRUE(eventually([&] { return around(300, 700) != empty; }));
    const auto added = run.settledVolumeView();
    ASSERT_FALSE(added.empty());

    // Dragging it moves the marker and casts the 3D view anew.
    const auto target = around(380, 660);
    ASSERT_TRUE(run.nimbara.drag(w, 300, 700, 380, 660));
    EXPECT_TRUE(eventually([&] { return around(380, 660) != target; }));
    const auto moved = run.settledVolumeView();
    ASSERT_FALSE(moved.empty());
    EXPECT_NE(moved, added);

    // A right press on it opens the colour dialog; cancelled, the colours stay.
    const auto stripNow = [&] {
        return run.nimbara.region(w, 1, PLOT_TOP - 9, DRAWING_WIDTH - 1, 140);
    };
    const auto strip = stripNow();
    ASSERT_FALSE(strip.empty());
    ASSERT_TRUE(
        run.nimbara.xdotool("mousemove --window " + std::to_string(w) + " 380 660 click 3"));
    const Window dialog = run.nimbara.waitForTitled("Colour");
    ASSERT_NE(dialog, 0u);
    // GTK takes keys only once the pointer's arrival has been handled.
    ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(dialog) + " 100 100"));
    waitMilliseconds(500);
    ASSERT_TRUE(run.nimbara.key("Escape"));
    EXPECT_TRUE(eventually([&] { return !run.nimbara.hasWindowTitled("Colour"); }));
    // No readout of where the pointer was before the dialog, until it moves again.
    waitMilliseconds(300);
    EXPECT_NE(stripNow(), strip);
    // Back over the marker, the strip reads out the same density and opacity as before.
    ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(w) + " 380 660"));
    waitMilliseconds(300);
    EXPECT_EQ(stripNow(), strip);

    ASSERT_TRUE(run.nimbara.pressKey(w, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}
