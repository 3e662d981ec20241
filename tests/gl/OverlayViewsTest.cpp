// An overlay over the slice views: a label map's colour blends over the scan where its label
// lies, in each view, and nowhere else; a continuous map shows where its values reach its
// window and not below it.
#include "../../app/Actions.h"
#include "../../app/Application.h"
#include "../../app/OpenDataSet.h"
#include "../../app/MainWindow.h"
#include "../../app/OverlayActions.h"
#include "../../render/GpuResources.h"
#include "../../render/RayCastPass.h"
#include "../../render/ShaderProgram.h"
#include "../../tools/ScanWriter.h"
#include "../../view/MeasurementState.h"
#include "../../view/RayCast.h"
#include "../../view/SlicePlanes.h"
#include "../../view/ViewLayout.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;
const int N = 32; // samples along each axis, 1 mm apart

// `value` in the box from `low` to `high` (samples, inclusive) of N^3 values.
template <typename T>
void fillBox(std::vector<T>& values, T value, const SampleIndex& low, const SampleIndex& high)
{
    for (int z = low[2]; z <= high[2]; ++z)
        for (int y = low[1]; y <= high[1]; ++y)
            for (int x = low[0]; x <= high[0]; ++x)
                values[(std::size_t(z) * N + y) * N + x] = value;
}

// N^3 values of `background`, `value` in the box from `low` to `high`.
template <typename T>
std::vector<T> boxVolume(T background, T value, const SampleIndex& low, const SampleIndex& high)
{
    std::vector<T> values(std::size_t(N) * N * N, background);
    fillBox(values, value, low, high);
    return values;
}

template <typename T>
void writeVolume(const std::string& path, ScanComponent component, const std::vector<T>& values)
{
    ScanImage image;
    image.component = component;
    image.size = {N, N, N};
    image.values = values.data();
    ASSERT_TRUE(writeScanFile(path, image));
}

class OverlayViews : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        app.viewer.views.crosshairShown = false; // the slice lines would cover the probes
        const std::string scan = ::testing::TempDir() + "overlay-scan.nii";
        writeVolume(scan, ScanComponent::Int16, std::vector<std::int16_t>(N * N * N, 1500));
        const ConsoleCapture console;
        openDataFile(scan);
        ASSERT_TRUE(app.volume->hasData());
    }

    void openOverlay(const std::string& path)
    {
        const ConsoleCapture console;
        openOverlayFile(path);
        ASSERT_TRUE(overlayShown(app.viewer.overlay)) << console.err();
    }

    // Each view through the sample (x, y, z); one frame into the off-screen target.
    void showThrough(int x, int y, int z)
    {
        app.viewer.views.sliceX = (x + 0.5f) / N;
        app.viewer.views.sliceY = (y + 0.5f) / N;
        app.viewer.views.sliceZ = (z + 0.5f) / N;
        app.viewer.rayCast.renderRequested = false;
        const ConsoleCapture console;
        display();
    }

    // The pixel of slice view `view` that shows the centre of sample (x, y, z).
    Rgba pixelOf(ViewId view, int x, int y, int z)
    {
        const PlaneView plane = planeViewOf(app.viewer, view, viewRect(view, false, W, H));
        const PixelPoint p =
            planePixelOf(plane, Vector3((x + 0.5f) / N, (y + 0.5f) / N, (z + 0.5f) / N));
        return readRgba(int(p.x), H - 1 - int(p.y));
    }

    // One fine pass of the 3D view and its frame.
    void castOnce()
    {
        requestRender(app.viewer.rayCast, REFINE_ONCE);
        const ConsoleCapture console;
        display();
    }

    // The 3D view's middle pixel after one fine pass.
    Rgba volumeMiddle()
    {
        castOnce();
        const ViewRect r = viewRect(VolumeView, false, W, H);
        return readRgba(int((r.left + r.right) / 2.0f), H - 1 - int((r.top + r.bottom) / 2.0f));
    }

    // The 3D view's pixels after one fine pass, RGBA bytes.
    std::vector<std::uint8_t> volumeImage()
    {
        castOnce();
        const ViewRect r = viewRect(VolumeView, false, W, H);
        const int width = int(r.right - r.left), height = int(r.bottom - r.top);
        std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
        glReadPixels(int(r.left), H - int(r.bottom), width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        return pixels;
    }

    OffscreenTarget target{W, H};
};

// The largest difference of two images' bytes.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    int largest = 0;
    for (std::size_t n = 0; n < a.size(); ++n)
        largest = std::max(largest, std::abs(int(a[n]) - int(b[n])));
    return largest;
}

} // namespace

TEST_F(OverlayViews, ALabelsColourBlendsOverTheScanWhereItLiesInEachView)
{
    // Label 7 in a box about (6, 6, 16); label 5000, beyond 12 bits, in another about (24, 24, 16).
    std::vector<std::uint16_t> labels = boxVolume<std::uint16_t>(0, 7, {4, 4, 12}, {9, 9, 19});
    fillBox<std::uint16_t>(labels, 5000, {22, 22, 12}, {26, 26, 19});
    const std::string path = ::testing::TempDir() + "overlay-labels.nii";
    writeVolume(path, ScanComponent::UInt16, labels);
    openOverlay(path);
    ASSERT_EQ(app.viewer.overlay.kind, OverlayKind::Labels);

    for (const auto& spot : {SampleIndex{6, 6, 16}, SampleIndex{24, 24, 16}}) {
        const unsigned label = spot[0] == 6 ? 7 : 5000;
        const LabelLook look = builtInLook(label);
        const float colour[3] = {look.r, look.g, look.b};
        SCOPED_TRACE(label);
        app.viewer.overlay.opacity = 0.0f;
        showThrough(spot[0], spot[1], spot[2]);
        Rgba plain[3], outside[3];
        int n = 0;
        for (ViewId view : {TopView, SideView, FrontView}) {
            plain[n] = pixelOf(view, spot[0], spot[1], spot[2]);
            outside[n++] = pixelOf(view, 16, 16, 2);
        }
        app.viewer.overlay.opacity = 0.5f;
        showThrough(spot[0], spot[1], spot[2]);
        n = 0;
        for (ViewId view : {TopView, SideView, FrontView}) {
            const Rgba shown = pixelOf(view, spot[0], spot[1], spot[2]);
            const float got[3] = {shown.r, shown.g, shown.b};
            const float under[3] = {plain[n].r, plain[n].g, plain[n].b};
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], 0.5f * under[c] + 0.5f * colour[c], 0.02f)
                    << "view " << view << " channel " << c;
            // Away from the labels, and beyond the slice's label, the scan as it is.
            const Rgba away = pixelOf(view, 16, 16, 2);
            EXPECT_NEAR(away.r, outside[n].r, 1.0f / 255.0f);
            EXPECT_NEAR(away.g, outside[n].g, 1.0f / 255.0f);
            ++n;
        }
    }
    // An ellipse within label 7's box counts all of its points as the label's, one reaching
    // beyond it some of them.
    const PlaneView top = shownPlane(app.viewer, TopView);
    const auto pointOf = [&](float x, float y) {
        return planePointAt(
            top, planePixelOf(top, Vector3((x + 0.5f) / N, (y + 0.5f) / N, (16 + 0.5f) / N)));
    };
    for (const bool beyond : {false, true}) {
        Measurement ellipse;
        ellipse.kind = MeasurementKind::Ellipse;
        ellipse.map = top.map;
        ellipse.slice = top.slice;
        ellipse.from = beyond ? pointOf(1.0f, 1.0f) : pointOf(4.6f, 4.6f);
        ellipse.to = beyond ? pointOf(11.0f, 11.0f) : pointOf(8.4f, 8.4f);
        measure(ellipse, top, *app.volume, false, &app.viewer.overlay);
        const EllipseStatistics& s = ellipse.statistics;
        ASSERT_GT(s.points, 8);
        ASSERT_EQ(s.labels.size(), 1u);
        EXPECT_EQ(s.labels[0].label, 7u);
        if (beyond)
            EXPECT_LT(s.labels[0].points, s.points);
        else
            EXPECT_EQ(s.labels[0].points, s.points);
    }

    // A slice beside the boxes shows none of their colour.
    app.viewer.overlay.opacity = 1.0f;
    showThrough(6, 6, 25);
    const Rgba beside = pixelOf(TopView, 6, 6, 25);
    EXPECT_NEAR(beside.r, beside.g, 1.0f / 255.0f);
    EXPECT_NEAR(beside.g, beside.b, 1.0f / 255.0f);
}

TEST_F(OverlayViews, AContinuousMapBelowItsWindowIsInvisible)
{
    // 10 in a box about (6, 6, 16), 2 in one about (24, 24, 16): fractions make it a map.
    std::vector<float> values = boxVolume<float>(0.0f, 10.0f, {4, 4, 12}, {9, 9, 19});
    fillBox(values, 2.5f, {22, 22, 12}, {26, 26, 19});
    const std::string path = ::testing::TempDir() + "overlay-map.nii";
    writeVolume(path, ScanComponent::Float32, values);
    openOverlay(path);
    ASSERT_EQ(app.viewer.overlay.kind, OverlayKind::Map);
    app.viewer.overlay.low = 5.0;
    app.viewer.overlay.high = 20.0;
    app.viewer.overlay.opacity = 0.0f;
    showThrough(16, 16, 16);
    const Rgba plainHigh = pixelOf(TopView, 6, 6, 16), plainLow = pixelOf(TopView, 24, 24, 16);
    app.viewer.overlay.opacity = 1.0f;
    showThrough(16, 16, 16);
    // 10 lies a third into the window: the "Hot" map's red there, opaque.
    const std::array<float, 3> hot = colourMapColour(ColourMap::Hot, 5.0 / 15.0);
    const Rgba high = pixelOf(TopView, 6, 6, 16);
    EXPECT_NEAR(high.r, hot[0], 0.03f);
    EXPECT_NEAR(high.g, hot[1], 0.03f);
    EXPECT_GT(std::abs(high.g - plainHigh.g), 0.1f);
    // 2.5 is below the window: the scan as it is.
    const Rgba low = pixelOf(TopView, 24, 24, 16);
    EXPECT_NEAR(low.r, plainLow.r, 1.0f / 255.0f);
    EXPECT_NEAR(low.g, plainLow.g, 1.0f / 255.0f);
    EXPECT_NEAR(low.b, plainLow.b, 1.0f / 255.0f);
}

TEST_F(OverlayViews, ALabelColoursTheSamplesItCoversInThe3DView)
{
    // Label 9 over a bright box in the middle of faint data, where the 3D view's middle ray
    // runs through it: it is what both projections show there.
    const std::string scan = ::testing::TempDir() + "overlay-bright.nii";
    writeVolume(scan, ScanComponent::Int16,
                boxVolume<std::int16_t>(200, 3000, {10, 10, 10}, {21, 21, 21}));
    {
        // The default ramp: the box bright and opaque, the rest faint.
        const ConsoleCapture console;
        openDataFile(scan);
        runAction(DefaultFunction);
    }
    const std::string path = ::testing::TempDir() + "overlay-middle.nii";
    writeVolume(path, ScanComponent::UInt16,
                boxVolume<std::uint16_t>(0, 9, {10, 10, 10}, {21, 21, 21}));
    openOverlay(path);
    const LabelLook look = builtInLook(9);
    for (int projection : {0, 1}) {
        SCOPED_TRACE(projection);
        app.viewer.rayCast.projectionMode = projection;
        applyRayCastSettings(app.viewer.rayCast);
        app.viewer.overlay.opacity = 0.0f;
        const Rgba grey = volumeMiddle();
        EXPECT_NEAR(grey.r, grey.g, 1.0f / 255.0f);
        app.viewer.overlay.opacity = 1.0f;
        const Rgba tinted = volumeMiddle();
        // The label's hue where the grey had none: its strongest channel the image's strongest,
        // its weakest the weakest, apart by a tenth of the image's brightness at least (the
        // additive image is faint: the box shows through faint data).
        const float got[3] = {tinted.r, tinted.g, tinted.b};
        const float want[3] = {look.r, look.g, look.b};
        const int strongest = int(std::max_element(want, want + 3) - want);
        const int weakest = int(std::min_element(want, want + 3) - want);
        EXPECT_EQ(std::max_element(got, got + 3) - got, strongest);
        EXPECT_GT(got[strongest] - got[weakest], 0.1f * got[strongest]);
    }
}

TEST_F(OverlayViews, AnOverlayBesideTheDataSetIsRefusedWithItsReason)
{
    // The same grid 100 mm to the patient's left of the scan: no point shared.
    std::vector<std::uint16_t> labels(std::size_t(N) * N * N, 1);
    ScanImage image;
    image.component = ScanComponent::UInt16;
    image.size = {N, N, N};
    image.origin[0] = 100.0;
    image.values = labels.data();
    const std::string path = ::testing::TempDir() + "overlay-beside.nii";
    ASSERT_TRUE(writeScanFile(path, image));
    const ConsoleCapture console;
    openOverlayFile(path);
    EXPECT_FALSE(overlayShown(app.viewer.overlay));
    EXPECT_NE(console.err().find("+ Error loading overlay.\nThe overlay lies wholly outside "
                                 "the data set"),
              std::string::npos)
        << console.err();
}

TEST_F(OverlayViews, ASegmentationNamesAndColoursItsLabelsBySegment)
{
    // pydicom's segmentation of the reader's tests, over the scan: segments 1 "Liver" (sRGB
    // 188, 167, 153) and 2 "Tumour" (red); segment 3, without a colour, keeps its built-in one.
    // The scan from S 31 down to S 0, so that it holds the segmentation's S 10 .. 19.
    std::vector<std::int16_t> values(std::size_t(N) * N * N, 1500);
    ScanImage image;
    image.component = ScanComponent::Int16;
    image.size = {N, N, N};
    image.origin[2] = 31.0;
    image.values = values.data();
    const std::string scan = ::testing::TempDir() + "overlay-scan-above.nii";
    ASSERT_TRUE(writeScanFile(scan, image));
    {
        const ConsoleCapture console;
        openDataFile(scan);
    }
    const std::string path = ::testing::TempDir() + "overlay-segmentation.dcm";
    const std::string command = "/usr/bin/python3 " NIMBARA_SOURCE_DIR
                                "/tests/unit/segmentation-fixtures.py " +
                                path + " binary";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const ConsoleCapture console;
    openOverlayFile(path);
    ASSERT_TRUE(overlayShown(app.viewer.overlay)) << console.err();
    EXPECT_EQ(app.viewer.overlay.kind, OverlayKind::Labels);
    EXPECT_NE(console.out().find("a label map of 2 labels."), std::string::npos) << console.out();
    const LabelLook liver = lookOf(app.labels, 1), tumour = lookOf(app.labels, 2);
    EXPECT_EQ(liver.name, "Liver");
    EXPECT_NEAR(liver.r * 255.0f, 188.0f, 1.0f);
    EXPECT_NEAR(liver.b * 255.0f, 153.0f, 1.0f);
    EXPECT_EQ(tumour.name, "Tumour");
    EXPECT_NEAR(tumour.r, 1.0f, 0.01f);
    EXPECT_NEAR(tumour.g, 0.0f, 0.01f);
    const LabelLook third = lookOf(app.labels, 3), builtIn = builtInLook(3);
    EXPECT_EQ(third.name, "3");
    EXPECT_EQ(std::tie(third.r, third.g, third.b), std::tie(builtIn.r, builtIn.g, builtIn.b));
}

TEST_F(OverlayViews, ALabelOffThePlaneShowsOnceASlabReachesIt)
{
    // Label 6 in a box at z 20..22, four samples or more from TOP's plane at z 16.
    const std::string path = ::testing::TempDir() + "overlay-off-plane.nii";
    writeVolume(path, ScanComponent::UInt16,
                boxVolume<std::uint16_t>(0, 6, {10, 10, 20}, {21, 21, 22}));
    openOverlay(path);
    app.viewer.overlay.opacity = 1.0f;
    const LabelLook look = builtInLook(6);
    const auto labelShown = [&] {
        const Rgba p = pixelOf(TopView, 15, 15, 16);
        return std::abs(p.r - look.r) < 0.02f && std::abs(p.g - look.g) < 0.02f &&
               std::abs(p.b - look.b) < 0.02f;
    };
    for (const auto& [mode, thickness, shown] :
         {std::tuple{SlabOff, 10.0f, false}, std::tuple{SlabMaximum, 4.0f, false},
          std::tuple{SlabMaximum, 10.0f, true}, std::tuple{SlabMean, 10.0f, true}}) {
        SCOPED_TRACE(std::string(slabModeName(mode)) + " " + std::to_string(thickness));
        app.viewer.views.slabMode = mode;
        app.viewer.views.slabThickness = thickness;
        showThrough(15, 15, 16);
        EXPECT_EQ(labelShown(), shown);
    }
    app.viewer.views.slabMode = SlabOff;
}

TEST_F(OverlayViews, The3DViewsProgramsOfEachOverlayKindShowWhatTheChoiceByUniformShows)
{
    // A bright box in faint data; labels 9 and 5000 (beyond a row of the colour table), or a
    // map's values, over parts of it, where the rays run through.
    const std::string scan = ::testing::TempDir() + "overlay-kinds-scan.nii";
    writeVolume(scan, ScanComponent::Int16,
                boxVolume<std::int16_t>(200, 3000, {8, 8, 8}, {23, 23, 23}));
    {
        const ConsoleCapture console;
        openDataFile(scan);
        runAction(DefaultFunction);
    }
    std::vector<std::uint16_t> labels = boxVolume<std::uint16_t>(0, 9, {6, 6, 6}, {15, 25, 25});
    fillBox<std::uint16_t>(labels, 5000, {16, 6, 6}, {25, 25, 25});
    std::vector<float> map = boxVolume<float>(0.0f, 10.0f, {6, 6, 6}, {15, 25, 25});
    fillBox(map, 2.5f, {16, 6, 6}, {25, 25, 25});
    const std::string labelPath = ::testing::TempDir() + "overlay-kinds-labels.nii";
    const std::string mapPath = ::testing::TempDir() + "overlay-kinds-map.nii";
    writeVolume(labelPath, ScanComponent::UInt16, labels);
    writeVolume(mapPath, ScanComponent::Float32, map);

    // The reference: the overlay's ray casters without a kind, choosing it by overlayLabels.
    char* vertex = readTextFile((shaderFolder + "vertex.sh").c_str());
    char* fragment = readTextFile((shaderFolder + "fragment.sh").c_str());
    ASSERT_TRUE(vertex && fragment);
    const char* const projections[3] = {"#define ADDITIVE_PROJECTION\n",
                                        "#define MAXIMUM_INTENSITY_PROJECTION\n",
                                        "#define ADDITIVE_PROJECTION\n#define SHADING\n"};
    const ProgramVariant variants[2][3] = {
        {LabelsAdditiveProgram, LabelsMaximumIntensityProgram, LabelsShadedAdditiveProgram},
        {MapAdditiveProgram, MapMaximumIntensityProgram, MapShadedAdditiveProgram}};
    ProgramSet byUniform = shaderPrograms;
    GLuint reference[3] = {};
    for (int p = 0; p < 3; ++p) {
        reference[p] = buildProgram(
            vertex, fragment,
            std::string("#define RAY_CAST_MODE\n#define OVERLAY\n") + projections[p], false);
        ASSERT_NE(reference[p], 0u);
        byUniform.programs[variants[0][p]] = byUniform.programs[variants[1][p]] = reference[p];
    }
    delete[] vertex;
    delete[] fragment;

    for (const std::string& path : {labelPath, mapPath}) {
        openOverlay(path);
        OverlayView& overlay = app.viewer.overlay;
        overlay.opacity = 0.8f;
        if (overlay.kind == OverlayKind::Map) {
            overlay.low = 5.0;
            overlay.high = 20.0;
        }
        for (int projection : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << path << ", projection " << projection);
            app.viewer.rayCast.projectionMode = projection == 1 ? 1 : 0;
            app.viewer.rayCast.shading = projection == 2;
            applyRayCastSettings(app.viewer.rayCast);
            activateProgramSet(shaderPrograms);
            const std::vector<std::uint8_t> own = volumeImage();
            activateProgramSet(byUniform);
            const std::vector<std::uint8_t> chosen = volumeImage();
            EXPECT_LE(largestDifference(own, chosen), 1);
            // Not for want of an overlay: without it the image is another (the additive one is
            // faint).
            const OverlayKind kind = overlay.kind;
            overlay.kind = OverlayKind::None;
            EXPECT_GT(largestDifference(own, volumeImage()), 16);
            overlay.kind = kind;
        }
    }
    activateProgramSet(shaderPrograms);
    for (GLuint program : reference)
        glDeleteProgram(program);
}

TEST_F(OverlayViews, ALabelMapInEightBitsShowsAsInSixteen)
{
    // Labels 9 and 200 over a bright box in faint data go up in 8 bits; with one more texel of
    // label 300, which its table makes clear, in 16. Every view shows the same either way.
    const std::string scan = ::testing::TempDir() + "overlay-narrow-scan.nii";
    writeVolume(scan, ScanComponent::Int16,
                boxVolume<std::int16_t>(200, 3000, {8, 8, 8}, {23, 23, 23}));
    {
        const ConsoleCapture console;
        openDataFile(scan);
        runAction(DefaultFunction);
    }
    std::vector<std::uint16_t> labels = boxVolume<std::uint16_t>(0, 9, {6, 6, 6}, {15, 25, 25});
    fillBox<std::uint16_t>(labels, 200, {16, 6, 6}, {25, 25, 25});
    const std::string narrow = ::testing::TempDir() + "overlay-narrow.nii";
    writeVolume(narrow, ScanComponent::UInt16, labels);
    labels[0] = 300;
    const std::string wide = ::testing::TempDir() + "overlay-wide.nii";
    writeVolume(wide, ScanComponent::UInt16, labels);
    std::ofstream(labelTablePathFor(wide)) << "300 255 255 255 0 clear\n";
    const auto window = [] {
        std::vector<std::uint8_t> pixels(std::size_t(W) * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    for (int projection : {0, 1}) {
        SCOPED_TRACE(projection);
        app.viewer.rayCast.projectionMode = projection;
        applyRayCastSettings(app.viewer.rayCast);
        openOverlay(narrow);
        EXPECT_EQ(gpu.overlayCodeScale, 255.0f);
        app.viewer.overlay.opacity = 0.8f;
        castOnce();
        const std::vector<std::uint8_t> eight = window();
        openOverlay(wide);
        EXPECT_EQ(gpu.overlayCodeScale, 65535.0f);
        app.viewer.overlay.opacity = 0.8f;
        castOnce();
        EXPECT_LE(largestDifference(eight, window()), 1);
    }
    std::remove(labelTablePathFor(wide).c_str());
}
