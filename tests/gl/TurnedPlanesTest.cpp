// Turned slice planes in the program: a quarter turn shows the samples the square view of the
// other axis shows, and squaring the planes gives the start image back pixel for pixel.
#include "../../app/Actions.h"
#include "../../app/Application.h"
#include "../../app/MainWindow.h"
#include "../../app/OpenDataSet.h"
#include "../../tools/Phantom.h"
#include "../../view/SlicePlanes.h"
#include "../../view/ViewLayout.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;
const int LABEL_ROWS = 32; // a view's two label lines

class TurnedPlanes : public GlTest {
protected:
    // A 24^3 ".dat" whose samples grow along x, y and z at different rates, so that any
    // mirroring or shift of a view shows.
    void SetUp() override
    {
        GlTest::SetUp();
        std::vector<std::uint16_t> samples;
        for (int z = 0; z < 24; ++z)
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                    samples.push_back(std::uint16_t(40 * x + 90 * y + 20 * z + (x * y) % 7 * 30));
        const std::string path = ::testing::TempDir() + "turned.dat";
        ASSERT_TRUE(writeDatFile(path, 24, 24, 24, samples));
        const ConsoleCapture console;
        openDataFile(path);
    }

    void turn(ViewId view, double angle)
    {
        turnPlanes(app.viewer.views.planes, view, squareCentre(app.viewer), boxExtent(app.viewer),
                   angle);
    }

    // The drawing area's pixels after a frame, RGBA, rows from the bottom.
    std::vector<unsigned char> frame()
    {
        app.viewer.rayCast.renderRequested = false;
        {
            const ConsoleCapture console;
            display();
        }
        std::vector<unsigned char> pixels(std::size_t(W) * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The pixels of a view's rectangle within a frame's, below its label, as rows of bytes from
    // the top.
    static std::vector<unsigned char> part(const std::vector<unsigned char>& pixels, ViewId view)
    {
        const ViewRect r = viewRect(view, false, W, H);
        std::vector<unsigned char> out;
        for (int y = int(r.top) + LABEL_ROWS; y < int(r.bottom) - 1; ++y)
            for (int x = int(r.left) + 1; x < int(r.right) - 1; ++x)
                for (int c = 0; c < 4; ++c)
                    out.push_back(pixels[(std::size_t(H - 1 - y) * W + std::size_t(x)) * 4 + c]);
        return out;
    }

    OffscreenTarget target{W, H};
};

} // namespace

TEST_F(TurnedPlanes, AQuarterTurnAboutTopsNormalShowsFrontsSamplesInSide)
{
    app.viewer.views.crosshairShown = false;
    const std::vector<unsigned char> front = part(frame(), FrontView);
    const std::vector<unsigned char> side = part(frame(), SideView);
    ASSERT_EQ(front.size(), side.size()); // the cube's two faces fill views of one size
    ASSERT_NE(front, side);
    // A quarter turn carries SIDE's leftward y onto x to the right: FRONT's plane, as FRONT
    // lays it out; TOP keeps its image.
    const std::vector<unsigned char> top = part(frame(), TopView);
    turn(TopView, M_PI / 2.0);
    const std::vector<unsigned char> turned = frame();
    const std::vector<unsigned char> turnedSide = part(turned, SideView);
    int differing = 0;
    for (std::size_t i = 0; i < front.size(); ++i)
        differing += std::abs(int(turnedSide[i]) - int(front[i])) > 2;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(part(turned, TopView), top);
}

TEST_F(TurnedPlanes, SquaringGivesTheStartImageBackPixelForPixel)
{
    const std::vector<unsigned char> start = frame();
    turn(TopView, 0.3);
    turn(SideView, -0.5);
    const std::vector<unsigned char> turned = frame();
    for (ViewId view : {TopView, SideView, FrontView})
        EXPECT_NE(part(turned, view), part(start, view)) << view;
    runAction(SquarePlanes);
    EXPECT_FALSE(app.viewer.views.planes.turned());
    EXPECT_TRUE(frame() == start);
}
