// The pointer's readout in the real program: over a bright marker of a scan, the line at the
// bottom of TOP names the marker's file indices, position and value, also after TOP was zoomed
// and panned. The expected line is drawn here with the same bitmap fonts and compared pixel for
// pixel with the white text on screen.
#include "../../view/Readout.h"
#include "MarkerScan.h"
#include "ScreenText.h"
#include "Viewer.h"

#include <GL/freeglut.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const char* const MARKER_LINE = "[20 9 4]  (20.0, 9.0, -4.0) mm  3000  d 1.000";

// Whether the readout line at the bottom of TOP names the marker.
bool namesMarker(NimbaraProcess& nimbara, Window window)
{
    const ViewRect top = viewRect(TopView, false, DRAWING_WIDTH, 768);
    const int width = int(top.right) - 1, height = int(top.bottom) - 1;
    static const TextMask large = textMask(GLUT_BITMAP_HELVETICA_12, MARKER_LINE);
    static const TextMask small = textMask(GLUT_BITMAP_HELVETICA_10, MARKER_LINE);
    const std::vector<unsigned long> band =
        nimbara.region(window, 1, height + 1 - TEXT_ROWS, width, TEXT_ROWS);
    return showsText(band, width, large) || showsText(band, width, small);
}

} // namespace

TEST(Readout, TheLineOverAMarkerNamesItsIndicesPositionAndValue)
{
    NimbaraProcess nimbara;
    const Window window = startOnMarkerScan(nimbara);
    ASSERT_NE(window, 0u);
    const auto pointAt = [&](int x, int y) { return movePointer(nimbara, window, x, y); };
    ASSERT_TRUE(pointAt(DRAWING_WIDTH * 3 / 4, 100)); // over the 3D view: no readout in TOP

    // The marker is the bright spot of TOP: point at its middle.
    Spot spot;
    ASSERT_TRUE(eventually([&] { return (spot = brightSpot(nimbara, window)).pixels > 0; }));
    ASSERT_TRUE(pointAt(spot.x, spot.y));

    ASSERT_EQ(sampleLine({{20, 9, 4}, {20.0, 9.0, -4.0}, 3000.0, 0, 1.0f, SpecialValue::Finite}),
              MARKER_LINE);
    EXPECT_TRUE(eventually([&] { return namesMarker(nimbara, window); }))
        << "the line \"" << MARKER_LINE << "\" is not shown at the bottom of TOP";

    // Over the 3D view the line goes.
    ASSERT_TRUE(pointAt(DRAWING_WIDTH * 3 / 4, 100));
    const ViewRect top = viewRect(TopView, false, DRAWING_WIDTH, 768);
    EXPECT_TRUE(eventually([&] {
        const std::vector<unsigned long> band =
            nimbara.region(window, 1, int(top.bottom) - TEXT_ROWS, int(top.right) - 1, TEXT_ROWS);
        return std::count(band.begin(), band.end(), 0xFFFFFFul) == 0;
    }));
}

TEST(Readout, ZoomAndPanInTopKeepTheLineOnTheMarkerAndRResetsThem)
{
    NimbaraProcess nimbara;
    const Window window = startOnMarkerScan(nimbara);
    ASSERT_NE(window, 0u);
    const auto pointAt = [&](int x, int y) { return movePointer(nimbara, window, x, y); };
    // Voxels ('i'): the marker a square of its voxel's pixels, about 8 x 8 at first.
    ASSERT_TRUE(pointAt(100, 100));
    ASSERT_TRUE(nimbara.key("i"));
    Spot fitted;
    ASSERT_TRUE(eventually([&] { return (fitted = brightSpot(nimbara, window)).pixels > 40; }));

    // Two CTRL + wheel notches up over the marker: it grows about the pointer, 1.25 times each
    // way per notch, and the readout still names it.
    ASSERT_TRUE(pointAt(fitted.x, fitted.y));
    ASSERT_TRUE(nimbara.xdotool("keydown ctrl click 4 click 4 keyup ctrl"));
    Spot zoomed;
    EXPECT_TRUE(eventually([&] {
        zoomed = brightSpot(nimbara, window);
        return zoomed.pixels > fitted.pixels * 2;
    })) << "the marker took "
        << fitted.pixels << " pixels, zoomed " << zoomed.pixels;
    EXPECT_LE(std::abs(zoomed.x - fitted.x), 3);
    EXPECT_LE(std::abs(zoomed.y - fitted.y), 3);
    EXPECT_TRUE(eventually([&] { return namesMarker(nimbara, window); }));

    // A middle drag moves it with the pointer; pointed at there, the line names it.
    ASSERT_TRUE(nimbara.drag(window, fitted.x, fitted.y, fitted.x + 40, fitted.y + 30, 2));
    Spot panned;
    EXPECT_TRUE(eventually([&] {
        panned = brightSpot(nimbara, window);
        return std::abs(panned.x - (zoomed.x + 40)) <= 2 &&
               std::abs(panned.y - (zoomed.y + 30)) <= 2;
    })) << "the marker is at "
        << panned.x << ", " << panned.y;
    EXPECT_NEAR(panned.pixels, zoomed.pixels, zoomed.pixels / 8);
    ASSERT_TRUE(pointAt(panned.x, panned.y));
    EXPECT_TRUE(eventually([&] { return namesMarker(nimbara, window); }));

    // 'r' over TOP shows it fitted again.
    ASSERT_TRUE(nimbara.key("r"));
    Spot reset;
    EXPECT_TRUE(eventually([&] {
        reset = brightSpot(nimbara, window);
        return std::abs(reset.pixels - fitted.pixels) <= 2 && reset.x == fitted.x &&
               reset.y == fitted.y;
    })) << "the marker is at "
        << reset.x << ", " << reset.y << ", " << reset.pixels << " pixels";
}
