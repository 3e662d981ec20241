// The measurements in the slice views: a ruler's line and an ellipse's outline are drawn in their
// colour where their points map in TOP, and neither in SIDE nor in TOP once its slice moves a
// sample on.
#include "../../app/Application.h"
#include "../../app/MainWindow.h"
#include "../../app/OpenDataSet.h"
#include "../../tools/Phantom.h"
#include "../../view/MeasurementState.h"
#include "../../view/Pointer.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <cmath>
#include <vector>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;
const int N = 24;

class MeasurementDraw : public GlTest {
protected:
    // A black 24^3 ".dat" under the default ramp, the slice lines hidden: only the measurements
    // are coloured.
    void SetUp() override
    {
        GlTest::SetUp();
        const std::string path = ::testing::TempDir() + "measured.dat";
        ASSERT_TRUE(writeDatFile(path, N, N, N, std::vector<std::uint16_t>(N * N * N, 0)));
        const ConsoleCapture console;
        openDataFile(path);
        app.viewer.views.crosshairShown = false;
    }

    // A measurement drawn in TOP from texture coordinates (s0, t0) to (s1, t1) of its plane.
    void add(MeasurementKind kind, float s0, float t0, float s1, float t1)
    {
        const PlaneView plane = shownPlane(app.viewer, TopView);
        Measurement m;
        m.kind = kind;
        m.view = TopView;
        m.map = plane.map;
        m.slice = plane.slice;
        m.from = millimetresOf(Vector3(s0, t0, plane.slice), plane.extent);
        m.to = millimetresOf(Vector3(s1, t1, plane.slice), plane.extent);
        measure(m, plane, *app.volume, false);
        numberMeasurement(app.viewer.measurements, m);
        app.viewer.measurements.items.push_back(m);
    }

    // The pixel TOP shows texture coordinates (s, t) of its plane at.
    static PixelPoint pixelOf(float s, float t)
    {
        const PlaneView plane = shownPlane(app.viewer, TopView);
        return planePixelOf(plane, Vector3(s, t, plane.slice));
    }

    void drawFrame()
    {
        app.viewer.rayCast.renderRequested = false;
        const ConsoleCapture console;
        display();
        pixels.resize(std::size_t(W) * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    bool measurementColoured(int x, int y) const
    {
        const unsigned char* p = &pixels[(std::size_t(H - 1 - y) * W + std::size_t(x)) * 4];
        const LineColour c = MEASUREMENT_COLOUR;
        const auto near = [](unsigned char got, float want) {
            return std::fabs(float(got) / 255.0f - want) <= 3.0f / 255.0f;
        };
        return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
    }
    // Whether a pixel within a pixel of `at` shows the measurements' colour.
    bool colouredAt(PixelPoint at) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (measurementColoured(int(at.x) + dx, int(at.y) + dy))
                    return true;
        return false;
    }
    int colouredIn(ViewId view) const
    {
        const ViewRect r = viewRect(view, false, W, H);
        int count = 0;
        for (int y = int(r.top); y < int(r.bottom); ++y)
            for (int x = int(r.left); x < int(r.right); ++x)
                count += measurementColoured(x, y);
        return count;
    }

    OffscreenTarget target{W, H};
    std::vector<unsigned char> pixels;
};

} // namespace

TEST_F(MeasurementDraw, ARulerAndAnEllipseShowWhereTheirPointsMapOnTheirSliceAlone)
{
    add(MeasurementKind::Ruler, 0.15f, 0.3f, 0.4f, 0.3f);
    add(MeasurementKind::Ellipse, 0.55f, 0.6f, 0.85f, 0.9f);
    drawFrame();
    EXPECT_TRUE(colouredAt(pixelOf(0.275f, 0.3f))) << "the ruler's middle";
    EXPECT_FALSE(colouredAt(pixelOf(0.275f, 0.2f))) << "beside the ruler";
    EXPECT_TRUE(colouredAt(pixelOf(0.55f, 0.75f))) << "the ellipse's left end";
    EXPECT_TRUE(colouredAt(pixelOf(0.7f, 0.9f))) << "the ellipse's end along the other axis";
    EXPECT_FALSE(colouredAt(pixelOf(0.7f, 0.75f))) << "the ellipse's middle";
    EXPECT_FALSE(colouredAt(pixelOf(0.57f, 0.62f))) << "the corner of the ellipse's box";
    EXPECT_EQ(colouredIn(SideView), 0);
    EXPECT_EQ(colouredIn(FrontView), 0);

    // TOP's slice a sample on: neither shows.
    app.viewer.views.sliceZ = stepSlice(app.viewer.views.sliceZ, 1, N, true);
    drawFrame();
    EXPECT_EQ(colouredIn(TopView), 0);
}
