// Finding one's way in the real program: a press on a bright marker in TOP brings SIDE and FRONT
// to it, 'c' hides the slice lines, 'r' brings back the 3D view's start image, 'h' shows and
// hides the help.
#include "../../tools/Phantom.h"
#include "Viewer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const int VIEWS_HEIGHT = 768 * 4 / 5;
// A slice view of the 2 x 2 layout is 262 x 305.2 pixels of the 528 x 614.4 four-view area; a
// cube's face fills its width, centred between margins above and below, each of this part of
// the face: the face's aspect over the area's, less one, halved.
const double QUADRANT_WIDTH = DRAWING_WIDTH / 2.0 - 2.0;
const double QUADRANT_HEIGHT = 768 * 4.0 / 5.0 / 2.0 - 2.0;
const double MARGIN = (768 * 4.0 / 5.0 / DRAWING_WIDTH - 1.0) / 2.0;

// The pixel of a quadrant showing the coordinates a (across, 0..1 from the left) and b (down,
// 0..1 from the top of the data), from the quadrant's top left corner.
int across(double a)
{
    return int(a * QUADRANT_WIDTH);
}
int down(double b)
{
    return int((b + MARGIN) / (1.0 + 2.0 * MARGIN) * QUADRANT_HEIGHT);
}

const int N = 32; // samples along each axis
// The marker: a bright block of 2 x 2 x 2 voxels from (8, 20, 15), so that the linear filter
// shows it at full brightness where its voxels meet, and TOP's start slice (z = 0.5) cuts it.
const int MARKER_X = 8, MARKER_Y = 20, MARKER_Z = 15;
// Where the marker's voxels meet along an axis, 0..1.
double middle(int first)
{
    return (first + 1.0) / N;
}

const unsigned long WHITE = 0xFFFFFF; // the marker under the default transfer function

} // namespace

TEST(Navigation, APressOnAMarkerInTopBringsSideAndFrontToIt)
{
    NimbaraProcess nimbara;
    std::vector<std::uint16_t> samples(N * N * N, 800);
    for (int z = MARKER_Z; z < MARKER_Z + 2; ++z)
        for (int y = MARKER_Y; y < MARKER_Y + 2; ++y)
            for (int x = MARKER_X; x < MARKER_X + 2; ++x)
                samples[(z * N + y) * N + x] = 4095;
    ASSERT_TRUE(writeDatFile(nimbara.workDir() + "/marker.dat", N, N, N, samples));
    nimbara.start({"-datafile", "marker.dat"});
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));

    // TOP: x to the right, y upwards; SIDE: y to the left, z down; FRONT: x to the right, z
    // down. The lower views start 4 pixels below the upper ones' bottom.
    const int lower = int(QUADRANT_HEIGHT) + 4, right = DRAWING_WIDTH / 2 + 2;
    const int topX = across(middle(MARKER_X)), topY = down(1.0 - middle(MARKER_Y));
    const int sideX = across(1.0 - middle(MARKER_Y)), sideY = lower + down(middle(MARKER_Z));
    const int frontX = right + across(middle(MARKER_X)), frontY = sideY;
    // The slice lines cross on the marker once it is pressed: 'c' hides them. Until then TOP
    // shows SIDE's slice as a red line.
    const auto redLineInTop = [&] {
        for (unsigned long p : nimbara.region(window, 1, 1, int(QUADRANT_WIDTH) - 2, 280))
            if (p >> 16 == 0xFF && (p >> 8 & 0xFF) < 0x60 && (p & 0xFF) < 0x60)
                return true;
        return false;
    };
    EXPECT_TRUE(eventually(redLineInTop));
    ASSERT_TRUE(nimbara.pressKey(window, "c"));
    EXPECT_TRUE(eventually([&] { return !redLineInTop(); }));

    EXPECT_TRUE(eventually([&] { return nimbara.pixel(window, topX, topY) == WHITE; }));
    EXPECT_NE(nimbara.pixel(window, sideX, sideY), WHITE);
    EXPECT_NE(nimbara.pixel(window, frontX, frontY), WHITE);

    ASSERT_TRUE(nimbara.click(window, topX, topY));
    // SIDE and FRONT now cut the marker's voxels and show it; TOP stays where it was.
    EXPECT_TRUE(eventually([&] { return nimbara.pixel(window, sideX, sideY) == WHITE; }));
    EXPECT_TRUE(eventually([&] { return nimbara.pixel(window, frontX, frontY) == WHITE; }));
    EXPECT_EQ(nimbara.pixel(window, topX, topY), WHITE);

    ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
    EXPECT_EQ(nimbara.waitForExit(), 0);
}

TEST(Navigation, ResetAfterAZoomBringsBackTheStartImage)
{
    Viewer run(32);
    const auto start = run.settledVolumeView();
    ASSERT_FALSE(start.empty());
    ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(run.window) + " " +
                                    std::to_string(3 * DRAWING_WIDTH / 4 + 30) +
                                    " 120 click 4 click 4 click 4"));
    const auto zoomed = run.settledVolumeView();
    ASSERT_FALSE(zoomed.empty());
    EXPECT_NE(zoomed, start);

    ASSERT_TRUE(run.nimbara.key("r"));
    EXPECT_TRUE(eventually([&] { return run.volumeView() == start; }, 20.0));

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Navigation, HelpShowsWithHAndHidesWithHOrEscape)
{
    Viewer run(32);
    // The grey gap between FRONT and SIDE, below the help's last line.
    const int x = DRAWING_WIDTH / 2, y = VIEWS_HEIGHT - 3;
    const unsigned long grey = 0xC8C8C8;
    const auto darkened = [&] { return (run.nimbara.pixel(run.window, x, y) & 0xFF) < 0x40; };
    ASSERT_TRUE(eventually([&] { return run.nimbara.pixel(run.window, x, y) == grey; }));

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "h"));
    EXPECT_TRUE(eventually(darkened));
    ASSERT_TRUE(run.nimbara.key("h"));
    EXPECT_TRUE(eventually([&] { return run.nimbara.pixel(run.window, x, y) == grey; }));

    // Escape hides it and leaves the program running; the next Escape quits.
    ASSERT_TRUE(run.nimbara.key("h"));
    EXPECT_TRUE(eventually(darkened));
    ASSERT_TRUE(run.nimbara.key("Escape"));
    EXPECT_TRUE(eventually([&] { return run.nimbara.pixel(run.window, x, y) == grey; }));
    EXPECT_EQ(run.nimbara.waitForExit(1.0), -1);
    ASSERT_TRUE(run.nimbara.key("Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}
