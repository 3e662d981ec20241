// Linked slices in the program: the slice lines drawn where the other slices cut each view, a
// left press or drag in a slice view moving the other two slices, and the clipping plane's
// picks taking the press instead while the plane is being placed.
#include "../../app/Application.h"
#include "../../app/MainWindow.h"
#include "../../app/OpenDataSet.h"
#include "../../app/PointerHandlers.h"
#include "../../render/Display.h"
#include "../../tools/Phantom.h"
#include "../../view/Crosshair.h"
#include "../../view/Pointer.h"
#include "../../view/RayCast.h"
#include "../../view/ViewLayout.h"
#include "../../view/ViewState.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <GL/freeglut.h>

#include <cmath>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;

// An 8 x 8 x 8 volume of one dark value, opened for each test.
class LinkedSlices : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        const std::string path = ::testing::TempDir() + "linked.dat";
        ASSERT_TRUE(writeDatFile(path, 8, 8, 8, std::vector<std::uint16_t>(8 * 8 * 8, 400)));
        const ConsoleCapture console;
        openDataFile(path);
    }

    // One frame into an off-screen target of the drawing area's size, without ray casting.
    void drawFrame()
    {
        app.viewer.rayCast.renderRequested = false;
        const ConsoleCapture console;
        display();
    }

    // The colour at a pixel of the drawing area (y down).
    Rgba at(int x, int y) { return readRgba(x, H - 1 - y); }

    const ConsoleCapture console; // the frames' rate lines of the pointer handlers
};

bool shows(const Rgba& c, ViewId slice)
{
    const LineColour want = sliceColour(slice);
    const float tolerance = 3.0f / 255.0f;
    return std::fabs(c.r - want.r) <= tolerance && std::fabs(c.g - want.g) <= tolerance &&
           std::fabs(c.b - want.b) <= tolerance;
}

// The window column or row of a texture coordinate along a view's axis, from the views'
// orientation: across from `low` to `high` over the rectangle's side, or reversed.
int pixelOf(float coordinate, float rangeLow, float rangeHigh, float low, float high, bool reversed)
{
    float f = (coordinate - rangeLow) / (rangeHigh - rangeLow);
    if (reversed)
        f = 1.0f - f;
    return int(std::floor(low + f * (high - low)));
}

} // namespace

TEST_F(LinkedSlices, LinesSitWhereTheOtherSlicesCutEachView)
{
    app.viewer.views.sliceX = 0.3f;
    app.viewer.views.sliceY = 0.6f;
    app.viewer.views.sliceZ = 0.8f;
    struct Row {
        ViewId view;
        float across, down; // the slice positions along the view's axes
        ViewId acrossSlice, downSlice;
        bool leftwards, upwards; // TOP: x right, y up; SIDE: y left, z down; FRONT: x right, z down
    };
    const Row rows[] = {
        {TopView, 0.3f, 0.6f, SideView, FrontView, false, true},
        {SideView, 0.6f, 0.8f, FrontView, TopView, true, false},
        {FrontView, 0.3f, 0.8f, SideView, TopView, false, false},
    };
    for (bool maximised : {false, true}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message()
                         << "view " << r.view << (maximised ? " enlarged" : ""));
            app.viewer.views.maximisedView = maximised ? r.view : NoView;
            const OffscreenTarget target(W, H);
            drawFrame();
            const ViewRect rect = viewRect(r.view, maximised, W, H);
            const SliceRange& g = app.viewer.layout.rangeOf(r.view);
            const int x = pixelOf(r.across, g.hMin, g.hMax, rect.left, rect.right, r.leftwards);
            const int y = pixelOf(r.down, g.vMin, g.vMax, rect.top, rect.bottom, r.upwards);
            // A quarter of the data's extent away from the crossing, on each line.
            const int alongX = pixelOf(0.1f, g.hMin, g.hMax, rect.left, rect.right, r.leftwards);
            const int alongY = pixelOf(0.1f, g.vMin, g.vMax, rect.top, rect.bottom, r.upwards);
            EXPECT_TRUE(shows(at(x, alongY), r.acrossSlice)) << "vertical line at " << x;
            EXPECT_TRUE(shows(at(alongX, y), r.downSlice)) << "horizontal line at " << y;
            // One line each: the columns and rows beside them show the data.
            EXPECT_FALSE(shows(at(x - 2, alongY), r.acrossSlice));
            EXPECT_FALSE(shows(at(x + 2, alongY), r.acrossSlice));
            EXPECT_FALSE(shows(at(alongX, y - 2), r.downSlice));
            EXPECT_FALSE(shows(at(alongX, y + 2), r.downSlice));

            // Hidden with 'c', drawn again with the next.
            app.viewer.views.crosshairShown = false;
            drawFrame();
            EXPECT_FALSE(shows(at(x, alongY), r.acrossSlice));
            EXPECT_FALSE(shows(at(alongX, y), r.downSlice));
            app.viewer.views.crosshairShown = true;
        }
    }
}

TEST_F(LinkedSlices, LeftPressInTopMovesTheOtherTwoSlices)
{
    // TOP's data fill its height; the 8 voxels across span its middle 262 / 1.25 pixels.
    const ViewRect top = viewRect(TopView, false, W, H);
    const SliceRange& g = app.viewer.layout.topRange;
    const auto xOf = [&](float s) {
        return pixelOf(s, g.hMin, g.hMax, top.left, top.right, false);
    };
    const auto yOf = [&](float t) { return pixelOf(t, g.vMin, g.vMax, top.top, top.bottom, true); };
    app.viewer.views.sliceZ = 0.4f;

    // Over voxel (1, 6): the slices go to the centres of its column and row.
    pointerMotion(xOf(0.19f), yOf(0.8f));
    mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, xOf(0.19f), yOf(0.8f));
    EXPECT_FLOAT_EQ(app.viewer.views.sliceX, 1.5f / 8);
    EXPECT_FLOAT_EQ(app.viewer.views.sliceY, 6.5f / 8);
    EXPECT_FLOAT_EQ(app.viewer.views.sliceZ, 0.4f);
    // Dragging follows the pointer, across the data only.
    pointerMotion(xOf(0.9f), yOf(0.05f));
    EXPECT_FLOAT_EQ(app.viewer.views.sliceX, 7.5f / 8);
    EXPECT_FLOAT_EQ(app.viewer.views.sliceY, 0.5f / 8);
    pointerMotion(xOf(-0.05f), yOf(0.5f)); // beside the data
    EXPECT_FLOAT_EQ(app.viewer.views.sliceX, 7.5f / 8);
    EXPECT_FLOAT_EQ(app.viewer.views.sliceY, 0.5f / 8);
    mouseButton(GLUT_LEFT_BUTTON, GLUT_UP, xOf(-0.05f), yOf(0.5f));
    // Once released, the pointer moves nothing.
    pointerMotion(xOf(0.5f), yOf(0.5f));
    EXPECT_FLOAT_EQ(app.viewer.views.sliceX, 7.5f / 8);
    EXPECT_FLOAT_EQ(app.viewer.views.sliceZ, 0.4f);
    EXPECT_FALSE(app.viewer.rayCast.renderRequested); // the 3D view does not change
}

TEST_F(LinkedSlices, WhileAClippingPlaneIsPlacedThePressOnlyPicks)
{
    const ViewRect top = viewRect(TopView, false, W, H);
    const int x = int(top.right / 3), y = int(top.bottom / 4);
    app.viewer.views.clipState = PickFirstA;
    pointerMotion(x, y);
    mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    pointerMotion(x + 20, y + 20);
    mouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x + 20, y + 20);
    // The release picked A's x and y in TOP; no slice moved.
    EXPECT_EQ(app.viewer.views.clipState, PickSecondA);
    EXPECT_EQ(app.viewer.views.clipView, TopView);
    EXPECT_EQ(app.viewer.views.sliceX, 0.5f);
    EXPECT_EQ(app.viewer.views.sliceY, 0.5f);
    EXPECT_EQ(app.viewer.views.sliceZ, 0.5f);
}
