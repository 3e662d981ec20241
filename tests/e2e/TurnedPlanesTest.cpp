// Turned planes in the real program: a drag on a handle of TOP's slice line turns SIDE and FRONT
// but not TOP, the readout over the turned SIDE names the marker's sample, and 'o' gives the
// square views back.
#include "../../view/Crosshair.h"
#include "../../view/SlicePointer.h"
#include "MarkerScan.h"
#include "ScreenText.h"
#include "Viewer.h"

#include <GL/freeglut.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

const int LABEL_ROWS = 32; // a view's label, from its top down

// A slice view's pixels below its label and above its readout band.
std::vector<unsigned long> viewPixels(NimbaraProcess& nimbara, Window window, ViewId view)
{
    const ViewRect r = viewRect(view, false, DRAWING_WIDTH, 768);
    const int left = int(r.left) + 2, top = int(r.top) + LABEL_ROWS;
    return nimbara.region(window, left, top, int(r.right) - 2 - left,
                          int(r.bottom) - TEXT_ROWS - top);
}

} // namespace

TEST(TurnedPlanes, AHandleDragInTopTurnsSideAndFrontTheReadoutNamesTheMarkerAndOSquares)
{
    NimbaraProcess nimbara;
    const Window window = startOnMarkerScan(nimbara, true);
    ASSERT_NE(window, 0u);
    const auto pointAt = [&](int x, int y) { return movePointer(nimbara, window, x, y); };
    const auto offTheSlices = [&] { return pointAt(DRAWING_WIDTH * 3 / 4, 100); };
    // The default ramp: the background dark greys, the marker white. A click on the marker in
    // TOP brings SIDE and FRONT through it.
    ASSERT_TRUE(offTheSlices());
    ASSERT_TRUE(nimbara.key("d"));
    // Before 'd' takes effect the start-up function shows the ramp's bright end as thousands of
    // pixels: wait for the marker alone, at most a sample's square.
    Spot marker;
    ASSERT_TRUE(eventually([&] {
        marker = brightSpot(nimbara, window);
        return marker.pixels > 0 && marker.pixels < 100;
    }));
    ASSERT_TRUE(nimbara.drag(window, marker.x, marker.y, marker.x, marker.y));
    ASSERT_TRUE(eventually([&] { return brightSpot(nimbara, window, SideView).pixels > 0; }));

    // The views without their lines, square.
    const auto views = [&] {
        std::vector<std::vector<unsigned long>> shown;
        for (ViewId view : {TopView, SideView, FrontView})
            shown.push_back(viewPixels(nimbara, window, view));
        return shown;
    };
    // Once 'c' has taken the lines away: the views differ from those with the lines, and stay.
    ASSERT_TRUE(offTheSlices());
    const std::vector<std::vector<unsigned long>> withLines = views();
    ASSERT_TRUE(nimbara.key("c"));
    std::vector<std::vector<unsigned long>> square;
    ASSERT_TRUE(eventually([&] {
        const auto before = views();
        waitMilliseconds(300);
        square = views();
        return square == before && square[0] != withLines[0];
    }));

    // The top handle of TOP's vertical line (SIDE's slice), where the lines through the marker
    // put it, dragged 60 pixels to the right: about 50 degrees about the marker.
    ASSERT_TRUE(nimbara.key("c"));
    const ViewRect top = viewRect(TopView, false, DRAWING_WIDTH, 768);
    const SliceRange range = fitSliceRange(1.0f, viewAspectOf(DRAWING_WIDTH, 768));
    const SliceHandles handles =
        sliceHandles(crosshairLines(TopView, SliceConvention::Radiological, top, range,
                                    slicePositionOf(20, 32), slicePositionOf(9, 32), 0.5f));
    ASSERT_EQ(handles.count, 4);
    const PixelPoint handle = handles.handles[0].at;
    ASSERT_EQ(handles.handles[0].slice, SideView);
    ASSERT_TRUE(pointAt(int(handle.x), int(handle.y)));
    ASSERT_TRUE(
        nimbara.drag(window, int(handle.x), int(handle.y), int(handle.x) + 60, int(handle.y)));
    ASSERT_TRUE(offTheSlices());
    ASSERT_TRUE(nimbara.key("c"));
    // TOP as it was once 'c' has taken the lines away again: a TOP that changed never matches.
    std::vector<std::vector<unsigned long>> turned;
    EXPECT_TRUE(eventually([&] {
        turned = views();
        return turned[0] == square[0] && turned[1] != square[1] && turned[2] != square[2];
    })) << "SIDE and FRONT did not turn, or TOP's image changed";

    // The turned SIDE still shows the marker (the turn is about it): pointed at, the readout
    // names its sample.
    Spot side;
    ASSERT_TRUE(
        eventually([&] { return (side = brightSpot(nimbara, window, SideView)).pixels > 0; }));
    ASSERT_TRUE(pointAt(side.x, side.y));
    const ViewRect r = viewRect(SideView, false, DRAWING_WIDTH, 768);
    const TextMask large = textMask(GLUT_BITMAP_HELVETICA_12, "[20 9 4]");
    const TextMask small = textMask(GLUT_BITMAP_HELVETICA_10, "[20 9 4]");
    EXPECT_TRUE(eventually([&] {
        const int width = int(r.right) - 1;
        const std::vector<unsigned long> band =
            nimbara.region(window, 1, int(r.bottom) - TEXT_ROWS, width, TEXT_ROWS);
        return startsWithText(band, width, large) || startsWithText(band, width, small);
    })) << "the readout over the turned SIDE does not begin with the marker's \"[20 9 4]\"";

    // 'o': the square views again, exactly.
    ASSERT_TRUE(nimbara.key("o"));
    ASSERT_TRUE(offTheSlices());
    EXPECT_TRUE(eventually([&] { return views() == square; })) << "'o' did not square the planes";
}
