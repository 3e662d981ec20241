// Opening a data set and drawing its slice views: placement and orientation of each view,
// colours from the lookup table, the border outside the volume, a maximised view, labels,
// 16-bit densities, single slices and data thinner than a pixel, volumes beyond the texture
// limit shown averaged down, and a zero count.
#include "../../app/MainWindow.h"
#include "../../app/OpenDataSet.h"
#include "../../core/AppState.h"
#include "../../render/Display.h"
#include "../../render/GpuResources.h"
#include "../../render/LookupTexture.h"
#include "../../render/ShaderProgram.h"
#include "../../tools/Phantom.h"
#include "../../transfer/TransferFunktion.h"
#include "../../view/RayCast.h"
#include "../../view/ViewLayout.h"
#include "../../view/ViewState.h"
#include "../../view/VolumeGeometry.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"
#include "../../app/Application.h"

#include <GL/freeglut.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;

// Opens .dat files written for the test; afterwards the program is back at its start state.
class DataSetViews : public GlTest {
protected:
    // The slice lines would cover probes at the slice positions: these tests look at the
    // slices alone.
    void SetUp() override
    {
        GlTest::SetUp();
        app.viewer.views.crosshairShown = false;
    }

    // Writes the samples as a .dat file and opens it; returns what went to standard error
    // and keeps what went to standard output in `printed`.
    std::string open(int w, int h, int d, const std::vector<std::uint16_t>& samples)
    {
        const std::string path = ::testing::TempDir() + "views.dat";
        EXPECT_TRUE(writeDatFile(path, w, h, d, samples));
        const ConsoleCapture console;
        openDataFile(path);
        printed = console.out();
        return console.err();
    }

    // One frame of the program into an off-screen target of the drawing area's size. No ray
    // casting: its pass ends on the window's framebuffer.
    void drawFrame()
    {
        app.viewer.rayCast.renderRequested = false;
        const ConsoleCapture console;
        display();
    }

    // The colour at a pixel of the drawing area (y down).
    Rgba at(float x, float y) { return readRgba(int(x), H - 1 - int(y)); }

    OffscreenTarget target{W, H};
    std::string printed; // standard output of the last open()
};

// Window position of a texture coordinate in a slice view, from the views' orientation: TopView
// x right and y up, SideView y left and z down, FrontView x right and z down. h and v are the
// coordinates along the view's horizontal and vertical axes.
struct Pixel {
    float x, y;
};
Pixel slicePixel(ViewId view, const ViewRect& rect, const SliceRange& g, float h, float v)
{
    float fx = (h - g.hMin) / (g.hMax - g.hMin);
    float fy = (v - g.vMin) / (g.vMax - g.vMin);
    if (view == SideView)
        fx = 1.0f - fx;
    if (view == TopView)
        fy = 1.0f - fy;
    return {rect.left + fx * (rect.right - rect.left), rect.top + fy * (rect.bottom - rect.top)};
}

// 8 x 4 x 8 volume: value (x >= 4) + 2 (y >= 2) + 4 (z >= 4), stored as 500 times the value.
std::vector<std::uint16_t> octants()
{
    std::vector<std::uint16_t> samples;
    for (int z = 0; z < 8; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                samples.push_back(std::uint16_t(500 * ((x >= 4) + 2 * (y >= 2) + 4 * (z >= 4))));
    return samples;
}

// The default transfer function shows the value's density as grey and opacity.
::testing::AssertionResult showsValue(const Rgba& c, int value)
{
    const float want = 500.0f * value / 4096.0f;
    const float tolerance = 3.0f / 255.0f;
    if (std::fabs(c.r - want) > tolerance || std::fabs(c.g - want) > tolerance ||
        std::fabs(c.b - want) > tolerance || std::fabs(c.a - want) > tolerance)
        return ::testing::AssertionFailure() << "want value " << value << " (" << want << "), got "
                                             << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a;
    return ::testing::AssertionSuccess();
}

bool isYellow(const Rgba& c)
{
    return c.r > 0.9f && c.g > 0.9f && c.b < 0.1f;
}

int yellowPixels(int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += isYellow(readRgba(x, H - 1 - y));
    return count;
}

} // namespace

TEST_F(DataSetViews, EachSliceViewShowsItsPlaneInPlaceAndOrientation)
{
    ASSERT_EQ(open(8, 4, 8, octants()), "");
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    app.viewer.views.sliceZ = 0.75f; // z >= 4
    app.viewer.views.sliceX = 0.25f; // x < 4
    app.viewer.views.sliceY = 0.75f; // y >= 2
    drawFrame();

    for (float a : {0.25f, 0.75f})
        for (float b : {0.25f, 0.75f}) {
            SCOPED_TRACE(::testing::Message() << "at " << a << ", " << b);
            const int high = a > 0.5f, up = b > 0.5f;
            // TopView: s across, t up, z fixed.
            Pixel p = slicePixel(TopView, viewRect(TopView, false, W, H),
                                 app.viewer.layout.topRange, a, b);
            EXPECT_TRUE(showsValue(at(p.x, p.y), high + 2 * up + 4)) << "TOP";
            // SideView: t across (leftwards), r down, x fixed.
            p = slicePixel(SideView, viewRect(SideView, false, W, H), app.viewer.layout.sideRange,
                           a, b);
            EXPECT_TRUE(showsValue(at(p.x, p.y), 2 * high + 4 * up)) << "SIDE";
            // FrontView: s across, r down, y fixed.
            p = slicePixel(FrontView, viewRect(FrontView, false, W, H),
                           app.viewer.layout.frontRange, a, b);
            EXPECT_TRUE(showsValue(at(p.x, p.y), high + 2 + 4 * up)) << "FRONT";
        }

    // Outside the volume the border shows: density 0, transparent black.
    const Pixel outside = slicePixel(TopView, viewRect(TopView, false, W, H),
                                     app.viewer.layout.topRange, 0.5f, -0.2f);
    ASSERT_LT(app.viewer.layout.topRange.vMin, -0.2f);
    EXPECT_TRUE(showsValue(at(outside.x, outside.y), 0));

    // A black frame on TopView's right edge (x = W/2 - 2), in the grey gap between quadrants.
    const Rgba frame = at(W / 2.0f - 3.0f, 150.0f), gap = at(W / 2.0f, 150.0f);
    EXPECT_LT(frame.r + frame.g + frame.b, 0.05f);
    EXPECT_EQ(frame.a, 1.0f);
    EXPECT_NEAR(gap.r, 200.0f / 255.0f, 1.0f / 255.0f);
}

TEST_F(DataSetViews, LabelsInTheFourViewLayoutAndAMaximisedView)
{
    ASSERT_EQ(open(8, 4, 8, octants()), "");
    drawFrame();
    // Each quadrant's label at its top left, in yellow.
    EXPECT_GT(yellowPixels(0, 0, 60, 40), 20);             // TOP / 0.50
    EXPECT_GT(yellowPixels(W / 2, 0, W / 2 + 70, 40), 20); // 3D VIEW
    EXPECT_GT(yellowPixels(0, 307, 60, 347), 20);          // SIDE / 0.50
    EXPECT_GT(yellowPixels(W / 2, 307, W / 2 + 60, 347), 20);
    // The slice positions on the second lines, the last label's too.
    EXPECT_GT(yellowPixels(0, 324, 60, 347), 5);
    EXPECT_GT(yellowPixels(W / 2, 324, W / 2 + 60, 347), 5);

    app.viewer.views.maximisedView = TopView;
    app.viewer.views.sliceZ = 0.75f;
    drawFrame();
    // The TopView fills the whole four-view area, with its one label.
    const ViewRect whole = viewRect(TopView, true, W, H);
    EXPECT_FLOAT_EQ(whole.bottom, 614.4f);
    for (float a : {0.25f, 0.75f})
        for (float b : {0.25f, 0.75f}) {
            const Pixel p = slicePixel(TopView, whole, app.viewer.layout.topRange, a, b);
            EXPECT_TRUE(showsValue(at(p.x, p.y), (a > 0.5f) + 2 * (b > 0.5f) + 4))
                << "at " << a << ", " << b;
        }
    EXPECT_GT(yellowPixels(0, 0, 60, 40), 20);
    EXPECT_EQ(yellowPixels(W / 2, 0, W / 2 + 70, 40), 0);
    EXPECT_EQ(yellowPixels(0, 307, 60, 347), 0);
    EXPECT_EQ(yellowPixels(W / 2, 307, W / 2 + 60, 347), 0);
}

// Samples of an image of 16 x 16 along its two axes a and b: value 1 + (a >= 8) + 2 (b >= 8),
// stored as 500 times the value, a fastest.
std::vector<std::uint16_t> quadrants16()
{
    std::vector<std::uint16_t> samples;
    for (int b = 0; b < 16; ++b)
        for (int a = 0; a < 16; ++a)
            samples.push_back(std::uint16_t(500 * (1 + (a >= 8) + 2 * (b >= 8))));
    return samples;
}

TEST_F(DataSetViews, ASingleSliceShowsWholeInTopAsLinesInSideAndFrontAndIn3D)
{
    ASSERT_EQ(open(16, 16, 1, quadrants16()), "");
    // The one slice shows wherever the top slider stands; a one-texel depth with the border
    // and linear filtering must still give the samples themselves.
    app.viewer.views.sliceZ = 0.1f;
    app.viewer.views.sliceX = 0.25f; // x < 8
    app.viewer.views.sliceY = 0.75f; // y >= 8
    drawFrame();
    for (float a : {0.25f, 0.75f}) {
        SCOPED_TRACE(::testing::Message() << "at " << a);
        const int high = a > 0.5f;
        for (float b : {0.25f, 0.75f}) {
            const Pixel p = slicePixel(TopView, viewRect(TopView, false, W, H),
                                       app.viewer.layout.topRange, a, b);
            EXPECT_TRUE(showsValue(at(p.x, p.y), 1 + high + 2 * (b > 0.5f))) << "TOP at " << b;
        }
        // Lines of the slice's depth showing the samples all through, and nothing a depth
        // above or below.
        for (float z : {-1.0f, 0.1f, 0.5f, 0.9f, 2.0f}) {
            SCOPED_TRACE(::testing::Message() << "z " << z);
            const bool inside = z > 0.0f && z < 1.0f;
            Pixel p = slicePixel(SideView, viewRect(SideView, false, W, H),
                                 app.viewer.layout.sideRange, a, z);
            EXPECT_TRUE(showsValue(at(p.x, p.y), inside ? 1 + 2 * high : 0)) << "SIDE";
            p = slicePixel(FrontView, viewRect(FrontView, false, W, H),
                           app.viewer.layout.frontRange, a, z);
            EXPECT_TRUE(showsValue(at(p.x, p.y), inside ? 1 + high + 2 : 0)) << "FRONT";
        }
    }

    // The 3D view at its starting orientation sees the thin slab at a slant: its rays cross the
    // whole depth of the texture, and many of them meet the samples.
    requestRender(app.viewer.rayCast, REFINE_ONCE);
    {
        const ConsoleCapture console;
        display(); // with a pass into the ray-cast target
    }
    const ImageSize n = app.viewer.rayCast.image;
    std::vector<Rgba> image(std::size_t(n.width) * n.height);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, gpu.rayCastTargets.rayCastFramebuffer);
    glReadPixels(0, 0, n.width, n.height, GL_RGBA, GL_FLOAT, image.data());
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    const auto shown = std::count_if(image.begin(), image.end(),
                                     [](const Rgba& c) { return c.r + c.g + c.b > 0.1f; });
    EXPECT_GT(shown, long(image.size()) / 50) << "pixels of the slab";
}

TEST_F(DataSetViews, AOneSampleWideVolumeShowsInSide)
{
    ASSERT_EQ(open(1, 16, 16, quadrants16()), "");
    app.viewer.views.sliceX = 0.9f;  // the one slice whatever the slider
    app.viewer.views.sliceZ = 0.75f; // z >= 8
    drawFrame();
    for (float a : {0.25f, 0.75f})
        for (float b : {0.25f, 0.75f}) {
            SCOPED_TRACE(::testing::Message() << "at " << a << ", " << b);
            const Pixel p = slicePixel(SideView, viewRect(SideView, false, W, H),
                                       app.viewer.layout.sideRange, a, b);
            EXPECT_TRUE(showsValue(at(p.x, p.y), 1 + (a > 0.5f) + 2 * (b > 0.5f)));
            // The top view's line: x is thin, y across.
            const Pixel q = slicePixel(TopView, viewRect(TopView, false, W, H),
                                       app.viewer.layout.topRange, 0.5f, b);
            EXPECT_TRUE(showsValue(at(q.x, q.y), 3 + (b > 0.5f))) << "TOP";
        }
}

TEST_F(DataSetViews, DataThinnerThanAPixelIsDrawnWider)
{
    // 1000 samples along x, one along y and z: in the front and top views far less than a
    // pixel high. Values 2 and 6 in the left and right halves.
    std::vector<std::uint16_t> samples;
    for (int x = 0; x < 1000; ++x)
        samples.push_back(std::uint16_t(x < 500 ? 1000 : 3000));
    ASSERT_EQ(open(1000, 1, 1, samples), "");
    drawFrame();
    for (ViewId view : {TopView, FrontView}) {
        SCOPED_TRACE(view == TopView ? "TOP" : "FRONT");
        const ViewRect rect = viewRect(view, false, W, H);
        const SliceRange& range =
            view == TopView ? app.viewer.layout.topRange : app.viewer.layout.frontRange;
        ASSERT_LT(rect.bottom - rect.top, (range.vMax - range.vMin) * 0.5f) << "under 0.5 pixels";
        for (float a : {0.25f, 0.75f}) {
            const Pixel p = slicePixel(view, rect, range, a, 0.5f);
            EXPECT_TRUE(showsValue(at(p.x, p.y), a < 0.5f ? 2 : 6)) << "at " << a;
        }
    }
}

TEST_F(DataSetViews, DensitiesOneStepApartReachDifferentTableEntries)
{
    // x = 0 holds sample 1000, x = 1 sample 1001.
    ASSERT_EQ(open(2, 1, 2, {1000, 1001, 1000, 1001}), "");
    // Even entries red, odd entries green.
    std::vector<float> table(4096 * 4, 0.0f);
    for (int d = 0; d < 4096; ++d) {
        table[4 * d + (d % 2)] = 1.0f;
        table[4 * d + 3] = 1.0f;
    }
    glActiveTexture(GL_TEXTURE0 + LUT_UNIT);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 4096, 0, GL_RGBA, GL_FLOAT, table.data());
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    useShaderMode(LookupMode);
    glEnable(GL_TEXTURE_3D);
    // Two quads at the centres of the two texel columns.
    for (int x = 0; x < 2; ++x) {
        glBegin(GL_QUADS);
        glTexCoord3f(0.25f + 0.5f * x, 0.5f, 0.25f);
        glVertex2f(100.0f * x, 0.0f);
        glVertex2f(100.0f * x + 100.0f, 0.0f);
        glVertex2f(100.0f * x + 100.0f, 100.0f);
        glVertex2f(100.0f * x, 100.0f);
        glEnd();
    }
    const Rgba first = at(50, 50), second = at(150, 50);
    EXPECT_EQ(first.r, 1.0f) << "sample 1000 reaches entry 1000";
    EXPECT_EQ(first.g, 0.0f);
    EXPECT_EQ(second.r, 0.0f);
    EXPECT_EQ(second.g, 1.0f) << "sample 1001 reaches entry 1001";
}

TEST_F(DataSetViews, AVolumeBeyondTheTextureLimitIsShownAveragedDown)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &maxSize);
    if (maxSize >= 2100)
        GTEST_SKIP() << "this GL holds 2100 texels along an axis";
    // 2100 x 8 x 8: samples 1000 and 2000 alternate along x in the left half, 3000 and 4000
    // in the right half; pairs average to 1500 and 3500, neither of them a sample.
    std::vector<std::uint16_t> samples;
    for (int i = 0; i < 2100 * 8 * 8; ++i) {
        const int x = i % 2100;
        samples.push_back(std::uint16_t((x < 1050 ? 1000 : 3000) + 1000 * (x % 2)));
    }
    ASSERT_EQ(open(2100, 8, 8, samples), "");
    EXPECT_THAT(printed, ::testing::HasSubstr(
                             "- Showing the volume reduced by 2 × 1 × 1 to fit the display.\n"));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint texels[3] = {};
    glActiveTexture(GL_TEXTURE0 + VOLUME_UNIT);
    glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_WIDTH, &texels[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_HEIGHT, &texels[1]);
    glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_DEPTH, &texels[2]);
    EXPECT_THAT(texels, ::testing::ElementsAre(1050, 8, 8));

    // The volume, its histogram and the proportions are the full data's.
    EXPECT_EQ(app.volume->getWidth(), 2100);
    const std::vector<int64_t>& histogram = *app.volume->getHistogram();
    EXPECT_EQ(std::accumulate(histogram.begin(), histogram.end(), int64_t(0)), 2100 * 8 * 8);
    for (int sample : {1000, 2000, 3000, 4000})
        EXPECT_EQ(histogram[sample], 525 * 8 * 8) << "sample " << sample;
    EXPECT_FLOAT_EQ(app.viewer.geometry.aspectXY, 2100.0f / 8.0f);
    EXPECT_FLOAT_EQ(app.viewer.geometry.boxHalfExtents.getY(), 8.0f / 2100.0f);

    // The side view, square, shows the averages left and right of the middle.
    for (float x : {0.25f, 0.75f}) {
        SCOPED_TRACE(::testing::Message() << "side slice at " << x);
        app.viewer.views.sliceX = x;
        drawFrame();
        const Pixel p = slicePixel(SideView, viewRect(SideView, false, W, H),
                                   app.viewer.layout.sideRange, 0.5f, 0.5f);
        EXPECT_TRUE(showsValue(at(p.x, p.y), x < 0.5f ? 3 : 7)); // 1500 and 3500
    }
}

TEST_F(DataSetViews, AZeroCountIsReported)
{
    ASSERT_EQ(open(8, 4, 8, octants()), "");
    // Nothing uploaded.
    EXPECT_EQ(open(0, 4, 4, {}), "Could not upload 3D texture: size equals zero\n");
    drawFrame(); // and the program draws on, without views: the old texture is not shown
    EXPECT_NEAR(at(100, 100).r, 200.0f / 255.0f, 1.0f / 255.0f);
    EXPECT_EQ(yellowPixels(0, 0, 60, 40), 0);
}

TEST_F(DataSetViews, CompanionSpacingGivesTheBoxAndTheSliceViewsTheirTrueProportions)
{
    // 4 x 4 x 2 samples; slices twice as far apart as the samples in a slice make a cube.
    const std::vector<std::uint16_t> samples(4 * 4 * 2, 1000);
    struct Row {
        const char* ini; // null: no companion file
        float boxZ;      // half-extent along z
        bool warns;
    };
    const Row rows[] = {
        {nullptr, 0.5f, false},
        {"[DatFile]\noldDat Spacing Z = 2.0\n", 1.0f, false},
        {"[DatFile]\noldDat Spacing X = 0.5\noldDat Spacing Y = 0.5\n", 1.0f, false},
        {"[DatFile]\noldDat Spacing Z = -2\n", 0.5f, true}};
    const std::string ini = ::testing::TempDir() + "views.ini";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ini ? row.ini : "no companion");
        std::filesystem::remove(ini);
        if (row.ini)
            std::ofstream(ini) << row.ini;
        const std::string err = open(4, 4, 2, samples);
        EXPECT_EQ(err.find("is not a positive number") != std::string::npos, row.warns) << err;
        const float largest = std::max({app.viewer.geometry.boxHalfExtents.getX(),
                                        app.viewer.geometry.boxHalfExtents.getY(),
                                        app.viewer.geometry.boxHalfExtents.getZ()});
        EXPECT_FLOAT_EQ(app.viewer.geometry.boxHalfExtents.getZ() / largest, row.boxZ);
        EXPECT_FLOAT_EQ(app.viewer.geometry.boxHalfExtents.getX(),
                        app.viewer.geometry.boxHalfExtents.getY());
        // The side and front views show a square face for the cube, a 2:1 one otherwise.
        EXPECT_FLOAT_EQ(app.viewer.geometry.aspectYZ, 1.0f / row.boxZ);
        EXPECT_FLOAT_EQ(app.viewer.geometry.aspectXZ, 1.0f / row.boxZ);
        const SliceRange expected = fitSliceRange(1.0f / row.boxZ, app.viewer.layout.viewAspect);
        EXPECT_FLOAT_EQ(app.viewer.layout.sideRange.hMin, expected.hMin);
        EXPECT_FLOAT_EQ(app.viewer.layout.sideRange.vMax, expected.vMax);
        EXPECT_FLOAT_EQ(app.viewer.layout.frontRange.hMin, expected.hMin);
        EXPECT_FLOAT_EQ(app.viewer.layout.frontRange.vMax, expected.vMax);
    }
    std::filesystem::remove(ini);
}
