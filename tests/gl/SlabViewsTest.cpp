// Thick slabs in the slice views: a maximum slab shows a bright ball off the plane once it is
// thick enough to reach it, a minimum slab a dark tube, a mean slab of a constant volume the
// plain slice; samples beyond the data's edge are left out; a one-sample slab and Off give the
// plain slice's pixels; the slab image is made anew only when what it shows changed. On turned
// planes the slab follows the plane's normal: a maximum slab shows an oblique rod along its
// length where the plain slice crosses it, and leaves out the samples beyond the data's edge.
#include "../../app/Actions.h"
#include "../../app/Application.h"
#include "../../app/MainWindow.h"
#include "../../app/OpenDataSet.h"
#include "../../render/GlScopes.h"
#include "../../render/GpuResources.h"
#include "../../render/SlabImage.h"
#include "../../render/SliceViews.h"
#include "../../tools/Phantom.h"
#include "../../transfer/TransferFunktion.h"
#include "../../view/SlicePlanes.h"
#include "../../view/ViewLayout.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <GL/freeglut.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;
const int N = 32;            // samples along each axis, 1 mm apart
const int LABEL_HEIGHT = 40; // pixels of a view's label at its top, which names the slab
const std::uint16_t BACKGROUND = 1000;

// N^3 samples of `background` with a ball of `value` and radius 3 about (cx, cy, cz), or, for
// a tube, about the line along x through (cy, cz).
std::vector<std::uint16_t> phantom(std::uint16_t background, std::uint16_t value, int cx, int cy,
                                   int cz, bool tube)
{
    std::vector<std::uint16_t> samples(std::size_t(N) * N * N, background);
    for (int z = 0; z < N; ++z)
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const int dx = tube ? 0 : x - cx, dy = y - cy, dz = z - cz;
                if (dx * dx + dy * dy + dz * dz <= 9)
                    samples[(std::size_t(z) * N + y) * N + x] = value;
            }
    return samples;
}

class SlabViews : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        app.viewer.views.crosshairShown = false; // the slice lines would cover the probes
    }

    // Opens N^3 samples 1 mm apart, or as far apart as `spacing` (a companion ".ini") says.
    void open(const std::vector<std::uint16_t>& samples, const char* spacing = nullptr)
    {
        const std::string path = ::testing::TempDir() + "slab.dat";
        const std::string ini = ::testing::TempDir() + "slab.ini";
        ASSERT_TRUE(writeDatFile(path, N, N, N, samples));
        if (spacing)
            std::ofstream(ini) << spacing;
        const ConsoleCapture console;
        openDataFile(path);
        std::remove(ini.c_str());
        ASSERT_TRUE(app.volume->hasData());
    }

    // Turns the planes by `angle` degrees about slice view `view`'s normal, as its handles do.
    void turn(ViewId view, double angle)
    {
        turnPlanes(app.viewer.views.planes, view, squareCentre(app.viewer), boxExtent(app.viewer),
                   angle * M_PI / 180.0);
    }

    PlaneView planeOf(ViewId view) const
    {
        return planeViewOf(app.viewer, view, viewRect(view, false, W, H));
    }

    // One frame into the off-screen target, no ray casting.
    void drawFrame()
    {
        app.viewer.rayCast.renderRequested = false;
        const ConsoleCapture console;
        display();
    }

    // TopView's slice at sample z, a slab of `mode` `thickness` mm thick.
    void showTop(int z, SlabMode mode, float thickness)
    {
        app.viewer.views.sliceZ = (z + 0.5f) / N;
        app.viewer.views.slabMode = mode;
        app.viewer.views.slabThickness = thickness;
        drawFrame();
    }

    // The red of TopView's pixel at the texture coordinates (s, t): the density under the
    // default ramp.
    float topAt(float s, float t)
    {
        const ViewRect r = viewRect(TopView, app.viewer.views.maximisedView == TopView, W, H);
        const SliceRange& g = app.viewer.layout.topRange;
        const float x = r.left + (s - g.hMin) / (g.hMax - g.hMin) * (r.right - r.left);
        const float y = r.top + (1.0f - (t - g.vMin) / (g.vMax - g.vMin)) * (r.bottom - r.top);
        return readRgba(int(x), H - 1 - int(y)).r;
    }

    // Every pixel of a slice view below its label, RGBA8.
    std::vector<std::uint8_t> viewPixels(ViewId view)
    {
        const ViewRect r = viewRect(view, false, W, H);
        const int x0 = int(std::ceil(r.left)), x1 = int(r.right);
        const int y0 = int(std::ceil(r.top)) + LABEL_HEIGHT, y1 = int(r.bottom);
        std::vector<std::uint8_t> pixels(std::size_t(x1 - x0) * (y1 - y0) * 4);
        glReadPixels(x0, H - y1, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    OffscreenTarget target{W, H};
};

// The largest difference of two images, 0..255.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    int most = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return a.size() == b.size() ? most : 255;
}

const float CENTRE = 16.5f / N; // texture coordinate of sample 16's centre

} // namespace

TEST_F(SlabViews, AMaximumSlabShowsABallOffThePlaneOnceItReachesIt)
{
    // The ball's nearest samples lie three before its centre, at z = 19: three samples from
    // TOP's plane at z = 16.
    open(phantom(BACKGROUND, 4095, 16, 16, 22, false));
    const float background = BACKGROUND / 4095.0f;
    showTop(16, SlabOff, 10.0f);
    EXPECT_NEAR(topAt(CENTRE, CENTRE), background, 0.02f);
    showTop(16, SlabMaximum, 4.0f); // samples 14 .. 18
    EXPECT_NEAR(topAt(CENTRE, CENTRE), background, 0.02f);
    // The ball's one sample at z = 19, blended with its neighbours by the linear filter.
    showTop(16, SlabMaximum, 6.0f); // 13 .. 19
    EXPECT_GT(topAt(CENTRE, CENTRE), 0.9f);
    // Beside the ball the background stays.
    EXPECT_NEAR(topAt(4.5f / N, 4.5f / N), background, 0.02f);
    // Enlarged, in an image grown to the whole view area.
    app.viewer.views.maximisedView = TopView;
    drawFrame();
    EXPECT_GT(topAt(CENTRE, CENTRE), 0.9f);
    EXPECT_NEAR(topAt(4.5f / N, 4.5f / N), background, 0.02f);
    app.viewer.views.maximisedView = NoView;
    // A slab stops at the data's edge: the ball is at the far end of z, and a plane at the last
    // sample with a thick slab reaches back to it.
    showTop(N - 1, SlabMaximum, 24.0f); // 19 .. 31
    EXPECT_GT(topAt(CENTRE, CENTRE), 0.98f);
    showTop(N - 1, SlabMaximum, 10.0f); // 26 .. 31: beyond the ball
    EXPECT_NEAR(topAt(CENTRE, CENTRE), background, 0.02f);
}

TEST_F(SlabViews, AMinimumSlabShowsADarkTube)
{
    // A tube of 0 along x through y = 16, z = 21, in samples of 3000.
    open(phantom(3000, 0, 0, 16, 21, true));
    showTop(16, SlabMaximum, 14.0f);
    EXPECT_NEAR(topAt(CENTRE, CENTRE), 3000 / 4095.0f, 0.02f);
    showTop(16, SlabMinimum, 2.0f); // 15 .. 17
    EXPECT_NEAR(topAt(CENTRE, CENTRE), 3000 / 4095.0f, 0.02f);
    showTop(16, SlabMinimum, 14.0f); // 9 .. 23
    EXPECT_LT(topAt(CENTRE, CENTRE), 0.02f);
    EXPECT_LT(topAt(4.5f / N, CENTRE), 0.02f); // along the whole tube
    EXPECT_NEAR(topAt(CENTRE, 4.5f / N), 3000 / 4095.0f, 0.02f);
}

TEST_F(SlabViews, AMeanSlabOfAConstantVolumeIsThePlainSliceAlsoAtTheEdges)
{
    open(std::vector<std::uint16_t>(std::size_t(N) * N * N, 2000));
    for (int z : {16, 0, N - 1}) {
        SCOPED_TRACE(z);
        showTop(z, SlabOff, 10.0f);
        const std::vector<std::uint8_t> plain = viewPixels(TopView);
        // At the data's first and last samples no sample beyond counts: the border's zeros
        // would darken the mean and the minimum.
        for (SlabMode mode : {SlabMean, SlabMinimum}) {
            showTop(z, mode, 10.0f);
            EXPECT_LE(largestDifference(viewPixels(TopView), plain), 1) << slabModeName(mode);
        }
    }
}

TEST_F(SlabViews, AOneSampleSlabAndOffGiveThePlainSlicesPixels)
{
    // A head phantom, detailed enough that a pixel out of place shows.
    std::vector<std::uint16_t> head = makePhantom(N);
    open(head);
    // Planes at samples' centres, where the slice shows the plane's own samples.
    app.viewer.views.sliceX = 12.5f / N;
    app.viewer.views.sliceY = 19.5f / N;
    showTop(13, SlabOff, 1.0f);
    std::vector<std::uint8_t> plain[3];
    const ViewId views[3] = {TopView, SideView, FrontView};
    for (int i = 0; i < 3; ++i)
        plain[i] = viewPixels(views[i]);
    // One sample: the plane's own, through the slab image. Its texture coordinates may round
    // otherwise in the last bit, which moves a few colours by one step where the data changes
    // sharply; a pixel out of place would differ by far more at the head's edges.
    showTop(13, SlabMaximum, 1.0f);
    for (int i = 0; i < 3; ++i) {
        const std::vector<std::uint8_t> slab = viewPixels(views[i]);
        EXPECT_LE(largestDifference(slab, plain[i]), 1) << viewLabel(views[i], 0);
        int differing = 0;
        for (std::size_t k = 0; k < slab.size(); ++k)
            differing += slab[k] != plain[i][k];
        EXPECT_LT(differing, int(slab.size() / 100)) << viewLabel(views[i], 0);
    }
    showTop(13, SlabMaximum, 8.0f);
    EXPECT_GT(largestDifference(viewPixels(TopView), plain[0]), 10); // a slab is not a slice
    showTop(13, SlabOff, 8.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(viewPixels(views[i]), plain[i]) << viewLabel(views[i], 0);
}

TEST_F(SlabViews, TheImageIsMadeAnewOnlyWhenWhatItShowsChanges)
{
    open(phantom(BACKGROUND, 4095, 16, 16, 22, false));
    const auto renders = [] { return slabTarget(TopView).renders; };
    showTop(16, SlabMaximum, 10.0f);
    ASSERT_TRUE(slabsInDataGrid(app.viewer));
    const long first = renders();
    drawFrame(); // idle
    drawFrame();
    EXPECT_EQ(renders(), first);
    // The program's image in the data's grid is made anew by a change of its samples; the
    // GPU's at the view's pixels by any change of what the view shows. Each makes it once.
    const struct {
        const char* what;
        void (*change)();
        bool gridAnew;
    } changes[] = {
        {"the plane", [] { app.viewer.views.sliceZ = 17.5f / N; }, true},
        {"the thickness", [] { app.viewer.views.slabThickness = 4.0f; }, true},
        {"the mode", [] { app.viewer.views.slabMode = SlabMean; }, true},
        {"the table", [] { runAction(FitContrast); }, false},
        {"the view's quad", [] { app.viewer.layout.topRange.hMin -= 0.1f; }, false},
        {"the view's size", [] { app.viewer.views.maximisedView = TopView; }, false},
    };
    for (bool grid : {true, false}) {
        // The GPU's image drawn on its own over the frame's TopView.
        const auto draw = [&] {
            if (grid) {
                drawFrame();
                return;
            }
            const ViewRect r = viewRect(TopView, app.viewer.views.maximisedView == TopView, W, H);
            const EnableScope volume(GL_TEXTURE_3D, true);
            drawGpuSlab(app.viewer, TopView, r, sliceQuads(app.viewer, TopView, r));
        };
        showTop(16, SlabMaximum, 10.0f);
        app.viewer.views.maximisedView = NoView;
        app.viewer.layout.topRange.hMin += 0.1f;
        app.transfer->resetPunkte(); // so that the fit changes the table in each round
        draw();
        for (const auto& c : changes) {
            SCOPED_TRACE(::testing::Message() << c.what << (grid ? " in the grid" : " by the GPU"));
            const long before = renders();
            const ConsoleCapture console;
            c.change();
            draw();
            const long anew = grid && !c.gridAnew ? 0 : 1;
            EXPECT_EQ(renders(), before + anew);
            draw();
            EXPECT_EQ(renders(), before + anew);
        }
        // A thickness that takes the same samples keeps the image.
        const long before = renders();
        app.viewer.views.slabThickness = 4.5f;
        draw();
        EXPECT_EQ(renders(), before);
    }
    // Opening a data set makes it anew.
    open(phantom(BACKGROUND, 4095, 16, 16, 22, false));
    app.viewer.views.slabMode = SlabMaximum;
    const long before = renders();
    drawFrame();
    EXPECT_EQ(renders(), before + 1);
}

TEST_F(SlabViews, TheProgramsSlabInTheDataGridIsTheGpusAtTheViewsPixels)
{
    // On planes at samples' centres both take the same samples. Shown by voxels, each pixel
    // combines the same samples either way; blended, the mean is the same either way (the blend
    // of means is the mean of blends), while the program's maximum and minimum blend the
    // combined samples and the GPU's combine blended ones, which differ at sharp edges.
    open(makePhantom(N));
    app.viewer.views.sliceX = 12.5f / N;
    app.viewer.views.sliceY = 19.5f / N;
    const ViewId views[3] = {TopView, SideView, FrontView};
    const struct {
        SlabMode mode;
        bool voxels;
    } cases[] = {{SlabMaximum, true}, {SlabMinimum, true}, {SlabMean, true}, {SlabMean, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << slabModeName(c.mode) << (c.voxels ? ", voxels" : ""));
        app.viewer.views.voxelsShown = c.voxels;
        showTop(13, c.mode, 7.0f);
        ASSERT_TRUE(slabsInDataGrid(app.viewer));
        std::vector<std::uint8_t> grid[3];
        for (int i = 0; i < 3; ++i)
            grid[i] = viewPixels(views[i]);
        {
            const EnableScope volume(GL_TEXTURE_3D, true);
            std::optional<TextureFilterScope> voxels;
            if (c.voxels)
                voxels.emplace(VOLUME_UNIT, GL_TEXTURE_3D, GL_NEAREST);
            for (ViewId view : views) {
                const ViewRect r = viewRect(view, false, W, H);
                drawGpuSlab(app.viewer, view, r, sliceQuads(app.viewer, view, r));
            }
        }
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(viewLabel(views[i], 0));
            const std::vector<std::uint8_t> gpuImage = viewPixels(views[i]);
            int differing = 0; // colour channels more than rounding apart
            for (std::size_t k = 0; k < gpuImage.size(); ++k)
                differing += k % 4 != 3 && std::abs(int(gpuImage[k]) - int(grid[i][k])) > 1;
            EXPECT_LT(differing, int(gpuImage.size() / 200));
            EXPECT_GT(largestDifference(gpuImage, std::vector<std::uint8_t>(gpuImage.size())),
                      40); // the head shows, dim as its minimum may be
        }
    }
}

namespace {

// The whole drawing area, RGBA8, and the red of its pixel (x, y), y down.
struct Frame {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(std::size_t(W) * H * 4);
    Frame() { glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()); }
    int red(int x, int y) const { return pixels[(std::size_t(H - 1 - y) * W + x) * 4]; }
};

// The pixels of a slice view clear of its label and of the letters along its edges.
template <typename F> void forViewPixels(ViewId view, F f)
{
    const ViewRect r = viewRect(view, false, W, H);
    for (int y = int(r.top) + LABEL_HEIGHT; y < int(r.bottom) - 20; ++y)
        for (int x = int(r.left) + 20; x < int(r.right) - 20; ++x)
            f(x, y);
}

} // namespace

TEST_F(SlabViews, ATurnedMaximumSlabShowsAnObliqueRodAlongItsLength)
{
    // Samples 1 x 1 x 1.5 mm. TOP's plane turned by 30 degrees about SIDE's normal; the rod
    // runs through the box's centre at 25 degrees to that plane, oblique to every data axis.
    const Point3 extent = {N * 1.0, N * 1.0, N * 1.5};
    const Point3 normal =
        rotationAbout({0.0, 0.0, 0.0}, axisVector(0), M_PI / 6.0).turn(axisVector(2));
    const Point3 inPlane =
        scale(add(axisVector(0), cross(normal, axisVector(0))), 1.0 / std::sqrt(2.0));
    const double tilt = 25.0 * M_PI / 180.0;
    const Point3 rod = add(scale(inPlane, std::cos(tilt)), scale(normal, std::sin(tilt)));
    const Point3 centre = scale(extent, 0.5);
    const double radius = 2.0; // mm
    std::vector<std::uint16_t> samples(std::size_t(N) * N * N, BACKGROUND);
    for (int z = 0; z < N; ++z)
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const Point3 d = subtract({x + 0.5, y + 0.5, (z + 0.5) * 1.5}, centre);
                const Point3 across = subtract(d, scale(rod, dot(d, rod)));
                if (dot(across, across) <= radius * radius)
                    samples[(std::size_t(z) * N + y) * N + x] = 4095;
            }
    open(samples, "[DatFile]\noldDat Spacing Z = 1.5\n");
    turn(SideView, 30.0);
    const PlaneView top = planeOf(TopView);
    const Point3 shown = planeNormal(top);
    ASSERT_NEAR(std::abs(dot(shown, normal)), 1.0, 1e-9);
    for (int a = 0; a < 3; ++a)
        ASSERT_GT(std::abs(rod[std::size_t(a)]), 0.2) << "the rod is oblique to axis " << a;
    // The rod's points s mm from the centre, at the pixels of their feet on TOP's plane, and
    // points beside them: the plain slice crosses the rod about s = 0 only (beyond 8 mm the
    // plane passes the rod more than its radius and half a texel away); a 24 mm slab takes
    // samples up to 10 mm off the plane, and s = 14 lies 6 mm off it.
    const auto redAlongRod = [&](const Frame& frame, double s, double aside) {
        const Point3 p = add(add(centre, scale(rod, s)), scale(cross(normal, inPlane), aside));
        const PixelPoint pixel = planePixelOf(top, textureOf(p, extent));
        return frame.red(int(pixel.x), int(pixel.y)) / 255.0f;
    };
    const float background = BACKGROUND / 4095.0f;
    app.viewer.views.sliceZ = 0.5f;
    app.viewer.views.slabThickness = 24.0f;
    for (SlabMode mode : {SlabOff, SlabMaximum}) {
        SCOPED_TRACE(slabModeName(mode));
        app.viewer.views.slabMode = mode;
        drawFrame();
        const Frame frame;
        EXPECT_GT(redAlongRod(frame, 0.0, 0.0), 0.9f);
        for (double s : {-14.0, -10.0, 10.0, 14.0}) {
            SCOPED_TRACE(s);
            if (mode == SlabOff)
                EXPECT_NEAR(redAlongRod(frame, s, 0.0), background, 0.02f);
            else
                EXPECT_GT(redAlongRod(frame, s, 0.0), 0.9f);
            // Beside the rod's line the background, in the slab as well.
            EXPECT_NEAR(redAlongRod(frame, s, 8.0), background, 0.02f);
        }
    }
}

TEST_F(SlabViews, OnTurnedPlanesAOneSampleSlabIsThePlainSliceAndAMeanLeavesOutTheOutside)
{
    open(makePhantom(N));
    turn(TopView, 20.0);
    turn(SideView, 20.0);
    const ViewId views[3] = {TopView, SideView, FrontView};
    // A slab of one sample takes each pixel's own sample, as the plain slice does, blended or
    // by voxels; its coordinates may round otherwise in the last bit (see above).
    for (bool voxels : {false, true}) {
        SCOPED_TRACE(voxels ? "voxels" : "blended");
        app.viewer.views.voxelsShown = voxels;
        showTop(13, SlabOff, 0.5f);
        std::vector<std::uint8_t> plain[3];
        for (int i = 0; i < 3; ++i)
            plain[i] = viewPixels(views[i]);
        showTop(13, SlabMaximum, 0.5f);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(viewLabel(views[i], 0));
            const std::vector<std::uint8_t> slab = viewPixels(views[i]);
            EXPECT_LE(largestDifference(slab, plain[i]), 1);
            int differing = 0;
            for (std::size_t k = 0; k < slab.size(); ++k)
                differing += slab[k] != plain[i][k];
            EXPECT_LT(differing, int(slab.size() / 100));
        }
    }
    app.viewer.views.voxelsShown = false;

    // A constant volume, TOP's plane through sample 28 of 32 and tilted by 20 degrees: a 12 mm
    // slab reaches beyond the data's last samples over much of the view. The mean and the minimum
    // of the samples within are the constant wherever the plane lies within the data; where none of
    // a pixel's samples does (TOP shows half the data's width beyond each side) the slab shows what
    // the plain slice shows there.
    open(std::vector<std::uint16_t>(std::size_t(N) * N * N, 2000));
    turn(TopView, 20.0);
    turn(SideView, 20.0);
    SliceRange& range = app.viewer.layout.topRange;
    range = {range.hMin - 0.5f, range.hMax + 0.5f, range.vMin - 0.5f, range.vMax + 0.5f};
    showTop(28, SlabOff, 12.0f);
    const Frame plain;
    const PlaneView top = planeOf(TopView);
    const int constant = int(std::lround(2000.0 / 4095.0 * 255.0));
    for (SlabMode mode : {SlabMean, SlabMinimum}) {
        SCOPED_TRACE(slabModeName(mode));
        showTop(28, mode, 12.0f);
        const Frame slab;
        int inside = 0, outside = 0, wrong = 0;
        forViewPixels(TopView, [&](int x, int y) {
            const Vector3 t = planeCoordinatesAt(top, x + 0.5f, y + 0.5f);
            const float c[3] = {t.getX(), t.getY(), t.getZ()};
            bool within = true, beyond = false;
            for (float v : c) {
                within = within && v > 1.0f / N && v < 1.0f - 1.0f / N;
                beyond = beyond || v < -7.0f / N || v > 1.0f + 7.0f / N;
            }
            if (within) {
                ++inside;
                wrong += std::abs(slab.red(x, y) - constant) > 1;
            } else if (beyond) {
                ++outside;
                wrong += std::abs(slab.red(x, y) - plain.red(x, y)) > 1;
            }
        });
        EXPECT_GT(inside, 10000);
        EXPECT_GT(outside, 1000);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SlabViews, AHandleTurnMakesOnlyTheTurnedPlanesImagesAnew)
{
    open(makePhantom(N));
    turn(TopView, 20.0);
    turn(SideView, 20.0);
    showTop(13, SlabMaximum, 10.0f);
    const long top = slabTarget(TopView).renders, side = slabTarget(SideView).renders,
               front = slabTarget(FrontView).renders;
    for (int step = 1; step <= 3; ++step) {
        turn(TopView, 1.0); // SIDE's and FRONT's planes turn; TOP's stays
        drawFrame();
        EXPECT_EQ(slabTarget(TopView).renders, top);
        EXPECT_EQ(slabTarget(SideView).renders, side + step);
        EXPECT_EQ(slabTarget(FrontView).renders, front + step);
    }
}

// While a handle drag runs, the slabs of the two planes it turns are coarser images; the release
// makes them full, exactly as a turn without a drag makes them.
TEST_F(SlabViews, ADragsCoarseSlabImagesGiveWayToTheFullOnesOnRelease)
{
    open(makePhantom(N));
    turn(TopView, 20.0);
    turn(SideView, 20.0);
    showTop(13, SlabMaximum, 10.0f);
    const std::vector<std::uint8_t> full = viewPixels(SideView);
    const long made = slabTarget(SideView).renders, topMade = slabTarget(TopView).renders;
    app.viewer.pointer.turningView = TopView;
    drawFrame();
    EXPECT_EQ(slabTarget(SideView).renders, made + 1);
    EXPECT_EQ(slabTarget(TopView).renders, topMade); // the dragged view's plane stays
    const std::vector<std::uint8_t> coarse = viewPixels(SideView);
    EXPECT_GT(largestDifference(coarse, full), 0);
    // Close all the same: the same slab, at half the pixels.
    long far = 0;
    for (std::size_t i = 0; i < full.size(); ++i)
        far += std::abs(int(coarse[i]) - int(full[i])) > 64;
    EXPECT_LT(far, long(full.size() / 20));
    app.viewer.pointer.turningView = NoView;
    drawFrame();
    EXPECT_EQ(slabTarget(SideView).renders, made + 2);
    EXPECT_EQ(viewPixels(SideView), full);
}
