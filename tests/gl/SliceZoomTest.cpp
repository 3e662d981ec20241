// Zoom, pan and voxels of the slice views in the program: the voxel display's hard edges, a
// zoomed view's picture, slice lines and clipping overlay where the shown range puts them, and
// the gestures (CTRL + wheel, middle and SHIFT + left drags, 'r', opening a data set).
#include "../../app/Application.h"
#include "../../app/Keyboard.h"
#include "../../app/MainWindow.h"
#include "../../app/OpenDataSet.h"
#include "../../app/PointerHandlers.h"
#include "../../render/Display.h"
#include "../../render/GpuResources.h"
#include "../../tools/Phantom.h"
#include "../../view/ClipPlane.h"
#include "../../view/Crosshair.h"
#include "../../view/Rotation.h"
#include "../../view/Readout.h"
#include "../../view/SlicePointer.h"
#include "../../view/SliceZoom.h"
#include "../../view/ViewLayout.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <GL/freeglut.h>

#include <gmock/gmock.h>

#include <cmath>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;
const HeldKeys CTRL = {true, false}, SHIFT = {false, true};

class ZoomedSliceViews : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        app.viewer.views.crosshairShown = false;
    }

    void open(int w, int h, int d, const std::vector<std::uint16_t>& samples)
    {
        const std::string path = ::testing::TempDir() + "zoom.dat";
        ASSERT_TRUE(writeDatFile(path, w, h, d, samples));
        const ConsoleCapture console;
        openDataFile(path);
    }

    void drawFrame()
    {
        app.viewer.rayCast.renderRequested = false;
        const ConsoleCapture console;
        display();
    }

    // The grey of a pixel of the drawing area (y down).
    float grey(float x, float y) { return readRgba(int(x), H - 1 - int(y)).r; }

    OffscreenTarget target{W, H};
    const ConsoleCapture console; // the handlers' frames
};

// The pixel where texture coordinate c lies along a view's axis (alongAxis inverted).
float pixelOf(int sign, float low, float high, float c, float from, float to)
{
    const float f = (c - low) / (high - low);
    return from + (sign > 0 ? f : 1.0f - f) * (to - from);
}

// 16 x 16 x 16 samples of 0 with a marker of 4000 at (11, 5, 8).
std::vector<std::uint16_t> marker()
{
    std::vector<std::uint16_t> samples(16 * 16 * 16, 0);
    samples[11 + 16 * (5 + 16 * 8)] = 4000;
    return samples;
}

// Where TOP shows the marker's voxel: its pixel box.
struct Box {
    float left, right, top, bottom;
};
Box markerBox(const ViewRect& rect, const SliceRange& r)
{
    const ViewAxes a = app.viewer.views.axesOf(TopView);
    const float x0 = pixelOf(a.acrossSign, r.hMin, r.hMax, 11 / 16.0f, rect.left, rect.right);
    const float x1 = pixelOf(a.acrossSign, r.hMin, r.hMax, 12 / 16.0f, rect.left, rect.right);
    const float y0 = pixelOf(a.downSign, r.vMin, r.vMax, 5 / 16.0f, rect.top, rect.bottom);
    const float y1 = pixelOf(a.downSign, r.vMin, r.vMax, 6 / 16.0f, rect.top, rect.bottom);
    return {std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
}

} // namespace

TEST_F(ZoomedSliceViews, VoxelsShowHardEdgesWhereBlendingShowsGreys)
{
    // A 4 x 4 x 4 checkerboard of 0 and 4000; TOP at the middle of layer 1.
    std::vector<std::uint16_t> board;
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                board.push_back(std::uint16_t((x + y + z) % 2 * 4000));
    open(4, 4, 4, board);
    app.viewer.views.sliceZ = slicePositionOf(1, 4);
    const ViewRect rect = viewRect(TopView, false, W, H);
    const SliceRange& r = app.viewer.layout.topRange;
    // Along the middle of the row y = 1, across the data (short of the view's black frame).
    const float y = pixelOf(-1, r.vMin, r.vMax, 1.5f / 4, rect.top, rect.bottom);
    const float x0 = pixelOf(1, r.hMin, r.hMax, 0.0f, rect.left, rect.right) + 2;
    const float x1 = pixelOf(1, r.hMin, r.hMax, 1.0f, rect.left, rect.right) - 3;
    const float full = 4000.0f / 4096.0f;
    struct Row {
        int between, steps, hard; // greys between, adjacent pixels that differ, by a full step
    };
    const auto scan = [&] {
        drawFrame();
        Row row = {0, 0, 0};
        float before = grey(x0, y);
        for (float x = x0; x <= x1; ++x) {
            const float g = grey(x, y);
            row.between += g > 0.1f * full && g < 0.9f * full;
            if (std::fabs(g - before) > 2.0f / 255.0f) {
                ++row.steps;
                row.hard += std::fabs(g - before) > 0.95f * full;
            }
            before = g;
        }
        return row;
    };
    const Row blended = scan();
    EXPECT_GT(blended.between, 20);
    runAction(ToggleVoxels);
    ASSERT_TRUE(app.viewer.views.voxelsShown);
    const Row voxels = scan();

    EXPECT_EQ(voxels.between, 0);
    EXPECT_EQ(voxels.steps, 3); // four samples across, three edges, each a full step
    EXPECT_EQ(voxels.hard, 3);
    // Zoomed in, still hard edges: sampled at the zoomed pixel size.
    app.viewer.views.topZoom.scale = 2.0f;
    EXPECT_EQ(scan().between, 0);
    // The volume texture keeps its blending for the 3D view.
    GLint filter = 0;
    glActiveTexture(GL_TEXTURE0 + VOLUME_UNIT);
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, &filter);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(filter, GL_LINEAR);
}

TEST_F(ZoomedSliceViews, CtrlWheelZoomsAboutThePointerAndTheMarkerGrowsWhereComputed)
{
    open(16, 16, 16, marker());
    app.viewer.views.sliceZ = slicePositionOf(8, 16);
    app.viewer.views.voxelsShown = true; // the marker's edges exact
    for (bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "enlarged" : "2 x 2");
        app.viewer.views.topZoom = {};
        app.viewer.views.maximisedView = maximised ? TopView : NoView;
        const ViewRect rect = viewRect(TopView, maximised, W, H);
        const Box fitted = markerBox(rect, app.viewer.layout.topRange);
        // Point just inside the marker's lower left and zoom in two notches.
        const int px = int(fitted.left) + 1, py = int(fitted.bottom) - 2;
        pointerMotion(px, py);
        const std::optional<PointedSample> before =
            sampleUnderPointer(px, py, app.viewer.views, app.viewer.layout, {16, 16, 16});
        ASSERT_TRUE(before);
        EXPECT_EQ(before->sample, (SampleIndex{11, 5, 8}));
        mouseWheel(0, 2, px, py, CTRL);
        EXPECT_FLOAT_EQ(app.viewer.views.topZoom.scale, SLICE_ZOOM_STEP * SLICE_ZOOM_STEP);
        EXPECT_EQ(app.viewer.views.sliceZ, slicePositionOf(8, 16)) << "the slice stays";
        // The readout still names the marker under the pointer.
        const std::optional<PointedSample> after =
            sampleUnderPointer(px, py, app.viewer.views, app.viewer.layout, {16, 16, 16});
        ASSERT_TRUE(after);
        EXPECT_EQ(after->sample, before->sample);

        // The marker takes the box the shown range computes, scale times as wide.
        drawFrame();
        const Box b =
            markerBox(rect, shownSliceRange(TopView, app.viewer.layout, app.viewer.views));
        EXPECT_NEAR(b.right - b.left, (fitted.right - fitted.left) * 1.5625f, 1e-3);
        const float midY = (b.top + b.bottom) / 2, midX = (b.left + b.right) / 2;
        for (float x : {b.left + 1, midX, b.right - 1})
            EXPECT_GT(grey(x, midY), 0.9f) << "marker at " << x;
        EXPECT_LT(grey(b.left - 2, midY), 0.05f);
        EXPECT_LT(grey(b.right + 1, midY), 0.05f);
        EXPECT_GT(grey(midX, b.top + 1), 0.9f);
        EXPECT_LT(grey(midX, b.top - 2), 0.05f);
        EXPECT_LT(grey(midX, b.bottom + 1), 0.05f);
        // SIDE and FRONT keep their zooms.
        EXPECT_EQ(app.viewer.views.sideZoom.scale, 1.0f);
        EXPECT_EQ(app.viewer.views.frontZoom.scale, 1.0f);
    }
}

TEST_F(ZoomedSliceViews, SliceLinesAndTheClippingOverlayFollowTheZoom)
{
    open(16, 16, 16, marker());
    ViewState& v = app.viewer.views;
    v.crosshairShown = true;
    v.sliceX = slicePositionOf(11, 16); // SIDE's slice through the marker: a red line in TOP
    v.topZoom = {3.0f, 0.2f, -0.1f};
    const ViewRect rect = viewRect(TopView, false, W, H);
    const SliceRange shown = shownSliceRange(TopView, app.viewer.layout, v);
    const float x = std::floor(pixelOf(1, shown.hMin, shown.hMax, v.sliceX, rect.left, rect.right));
    const float fittedX =
        std::floor(pixelOf(1, app.viewer.layout.topRange.hMin, app.viewer.layout.topRange.hMax,
                           v.sliceX, rect.left, rect.right));
    ASSERT_GT(std::fabs(x - fittedX), 20.0f);
    drawFrame();
    const auto red = [&](float px, float py) {
        const Rgba c = readRgba(int(px), H - 1 - int(py));
        return c.r > 0.9f && c.g < 0.4f && c.b < 0.4f;
    };
    EXPECT_TRUE(red(x, 100));
    EXPECT_FALSE(red(fittedX, 100));
    // The line stays within TOP: none below it, over SIDE's label row.
    EXPECT_FALSE(red(x, rect.bottom + 10));

    // The clipping plane's first point, green in each view at the zoomed place.
    v.crosshairShown = false;
    v.clipState = PickFirstB;
    v.clipPointA = Vector3(11.5f / 16, 5.5f / 16, 8.5f / 16);
    v.viewUnderPointer = VolumeView;
    drawFrame();
    const PixelPoint marked = clipMarker(TopView, v.clipPointA, sliceGeometryOf(app.viewer));
    const Rgba c = readRgba(int(marked.x), H - 1 - int(marked.y));
    EXPECT_TRUE(c.g > 0.9f && c.r < 0.1f && c.b < 0.1f) << c.r << ' ' << c.g << ' ' << c.b;
    Viewer unzoomedViewer = app.viewer;
    unzoomedViewer.views.resetZooms();
    const PixelPoint unzoomed = clipMarker(TopView, v.clipPointA, sliceGeometryOf(unzoomedViewer));
    ASSERT_GT(std::fabs(unzoomed.x - marked.x), 10.0f);
    EXPECT_LT(readRgba(int(unzoomed.x), H - 1 - int(unzoomed.y)).g, 0.5f);
}

TEST_F(ZoomedSliceViews, DragsPanWithoutStartingAnythingElseAndRAndOpeningReset)
{
    open(16, 16, 16, marker());
    ViewState& v = app.viewer.views;
    const SampleIndex count = {16, 16, 16};
    v.topZoom.scale = 2.0f;
    const float sliceX = v.sliceX, sliceY = v.sliceY;
    v.clipState = PickFirstA;
    // A middle drag, then a SHIFT + left drag, in TOP: the sample under the pointer follows it.
    for (int button : {GLUT_MIDDLE_BUTTON, GLUT_LEFT_BUTTON}) {
        SCOPED_TRACE(button == GLUT_MIDDLE_BUTTON ? "middle" : "SHIFT + left");
        const auto sampleAt = [&](int x, int y) {
            return sampleUnderPointer(x, y, v, app.viewer.layout, count)->sample;
        };
        const SampleIndex grabbed = sampleAt(120, 150);
        pointerMotion(120, 150);
        mouseButton(button, GLUT_DOWN, 120, 150, button == GLUT_LEFT_BUTTON ? SHIFT : HeldKeys());
        EXPECT_EQ(app.viewer.pointer.panningView, TopView);
        pointerMotion(150, 130);
        pointerMotion(170, 110);
        EXPECT_EQ(sampleAt(170, 110), grabbed);
        mouseButton(button, GLUT_UP, 170, 110);
        EXPECT_EQ(app.viewer.pointer.panningView, NoView);
        EXPECT_EQ(v.sliceX, sliceX) << "no linked slices";
        EXPECT_EQ(v.sliceY, sliceY);
        EXPECT_EQ(v.clipState, PickFirstA) << "no clipping pick";
        EXPECT_FALSE(app.viewer.pointer.leftDragActive);
    }
    EXPECT_NE(v.topZoom.panH, 0.0f);

    // 'r' over the 3D view turns it back and leaves TOP zoomed; over TOP it resets TOP alone.
    v.sideZoom.scale = 1.5f;
    app.viewer.camera.volumeRotation = {0.5f, 0.5f, 0.5f, 0.5f};
    pointerMotion(W * 3 / 4, 100);
    KeyboardHandler('r', 0, 0);
    EXPECT_EQ(v.topZoom.scale, 2.0f);
    Camera start;
    resetVolumeOrientation(start, app.viewer.views.convention);
    EXPECT_EQ(app.viewer.camera.volumeRotation.w, start.volumeRotation.w);
    pointerMotion(100, 100);
    KeyboardHandler('r', 0, 0);
    EXPECT_EQ(v.topZoom.scale, 1.0f);
    EXPECT_EQ(v.topZoom.panH, 0.0f);
    EXPECT_EQ(v.sideZoom.scale, 1.5f);

    // Opening a data set shows every view fitted.
    v.frontZoom = {4.0f, 0.1f, 0.1f};
    open(16, 16, 16, marker());
    EXPECT_EQ(v.sideZoom.scale, 1.0f);
    EXPECT_EQ(v.frontZoom.scale, 1.0f);
    EXPECT_EQ(v.frontZoom.panV, 0.0f);
}
