// The ray-cast pass, checked against references computed on the CPU: maximum intensity along
// an axis, front-to-back compositing of a uniform slab, the black around the cube, clipping,
// coarse against fine passes, and empty-space skipping against taking every sample.
#include "../../app/Actions.h"
#include "../../app/MainWindow.h"
#include "../../app/ControlPanel.h"
#include "../../app/Keyboard.h"
#include "../../app/OpenDataSet.h"
#include "../../app/PointerHandlers.h"
#include "../../app/Application.h"
#include "../../core/AppState.h"
#include "../../render/ClipPlaneDraw.h"
#include "../../render/Display.h"
#include "../../render/GpuResources.h"
#include "../../render/Reshape.h"
#include "../../render/ShaderProgram.h"
#include "../../tools/Phantom.h"
#include "../../transfer/TransferFunktion.h"
#include "../../view/Camera.h"
#include "../../view/ClipPlane.h"
#include "../../view/Pointer.h"
#include "../../view/RayCast.h"
#include "../../view/Rotation.h"
#include "../../view/ViewLayout.h"
#include "../../view/ViewState.h"
#include "../../view/VolumeGeometry.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"
#include "RayCastFixture.h"

#include <GL/freeglut.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <fstream>

namespace {

using RayCast = RayCastFixture;

} // namespace

TEST_F(RayCast, MaximumIntensityAlongZMatchesTheCpu)
{
    // f(x, y) across, and along z a plateau of 1 at z = 7 and 8 over 0.5 elsewhere: every
    // ray's largest density is f bilinearly interpolated at its (s, t).
    const int n = 16;
    auto f = [](int x, int y) { return (x + 3 * y) / 60.0; };
    std::vector<std::uint16_t> samples;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                samples.push_back(
                    std::uint16_t(std::lround(f(x, y) * (z == 7 || z == 8 ? 1.0 : 0.5) * 4095)));
    open(n, n, n, samples);
    setMode(1);
    const Image image = cast(REFINE_ONCE);

    for (float s = 0.1f; s < 0.95f; s += 0.1f)
        for (float t = 0.1f; t < 0.95f; t += 0.1f) {
            // The pixel's own texture coordinate, and the four texels around it.
            const int i = int(s * image.width), j = int(t * image.height);
            const double u = (i + 0.5) / image.width * n - 0.5,
                         v = (j + 0.5) / image.height * n - 0.5;
            const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
            const double a = u - x0, b = v - y0;
            auto texel = [&](int x, int y) { return std::lround(f(x, y) * 4095) / 4095.0; };
            const double d = (1 - a) * (1 - b) * texel(x0, y0) + a * (1 - b) * texel(x0 + 1, y0) +
                             (1 - a) * b * texel(x0, y0 + 1) + a * b * texel(x0 + 1, y0 + 1);
            const float grey = float(std::floor(d * 4096) / 4096); // the default table
            EXPECT_TRUE(near(at(image, s, t), {grey, grey, grey, grey}, TOLERANCE + 1.0f / 255))
                << "at s " << s << " t " << t;
        }
}

TEST_F(RayCast, EachModeAndProjectionDrawsWhatItsProgramMust)
{
    // A uniform volume at 2048 under a faint white table: entry 2048 is (1, 1, 1, 2/255).
    open(2, 2, 2, std::vector<std::uint16_t>(8, 2048));
    faintWhite();
    app.viewer.camera.volumeViewExtents = {-8.0f, 8.0f, -8.0f,
                                           8.0f}; // a small cube: few rays, its centre the same
    quietly([] { display(); });                   // the table and the opening's pass
    const float faint = 2.0f / 255.0f;
    const float opacity = float(1.0 - std::pow(1.0 - faint, 200.0)); // a depth of 1
    struct Row {
        const char* name;
        ShaderMode mode;
        int projection;
        float s; // texture coordinate across: 0.25 in a white square of the pattern, 0.75 grey
        Rgba want;
    };
    const Row rows[] = {
        {"plain: the colour times the white of the pattern",
         PlainMode,
         0,
         0.25f,
         {0.2f, 0.4f, 0.6f, 1.0f}},
        {"lookup: the table at the density", LookupMode, 0, 0.25f, {1.0f, 1.0f, 1.0f, faint}},
        {"back-face: the colour, no texture", BackFaceMode, 0, 0.75f, {0.3f, 0.6f, 0.9f, 1.0f}},
        {"ray-cast, additive: the slab composed",
         RayCastMode,
         0,
         0.0f,
         {opacity, opacity, opacity, opacity}},
        {"ray-cast, maximum intensity: the table at the largest density",
         RayCastMode,
         1,
         0.0f,
         {1.0f, 1.0f, 1.0f, faint}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setMode(row.projection);
        if (row.mode == RayCastMode) {
            EXPECT_TRUE(near(at(cast(REFINE_ONCE), 0.5f, 0.5f), row.want, TOLERANCE));
            continue;
        }
        // One quad over a small target, in the row's mode.
        OffscreenTarget target(8, 8);
        glViewport(0, 0, 8, 8);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        useShaderMode(row.mode);
        glEnable(GL_TEXTURE_3D);
        glColor4f(row.want.r, row.want.g, row.want.b, 1.0f);
        glBegin(GL_QUADS);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            glTexCoord3f(row.s, 0.25f, 0.5f);
            glVertex2f(corner[0], corner[1]);
        }
        glEnd();
        glDisable(GL_TEXTURE_3D);
        EXPECT_TRUE(near(readRgba(4, 4), row.want, TOLERANCE));
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    useShaderMode(LookupMode);
    reshape(768, 768);
}

TEST_F(RayCast, AdditiveSlabComposesFrontToBackAtAnyDistance)
{
    open(8, 8, 8, std::vector<std::uint16_t>(512, 2000));
    faintWhite();
    // Opacity 2/255 per base distance 1/200 over a depth of 1: 200 base distances.
    const float opacity = float(1.0 - std::pow(1.0 - 2.0 / 255.0, 200.0));
    const Rgba want = {opacity, opacity, opacity, opacity};
    const Image fine = cast(REFINE_ONCE);
    const Image coarse = cast(REFINE_WHILE_MOVING); // the first, at 10 / 200
    for (float s : {0.2f, 0.5f, 0.8f})
        for (float t : {0.3f, 0.7f}) {
            EXPECT_TRUE(near(at(fine, s, t), want, TOLERANCE)) << "fine at " << s << ", " << t;
            EXPECT_TRUE(near(at(coarse, s, t), want, TOLERANCE)) << "coarse at " << s << ", " << t;
        }
}

TEST_F(RayCast, OutsideTheCubeOpaqueBlackInsideTransparentWhereNothingShows)
{
    open(8, 8, 8, std::vector<std::uint16_t>(512, 0));
    app.viewer.camera.volumeViewExtents = {-3.0f, 3.0f, -3.0f, 3.0f};
    const Image image = cast(REFINE_ONCE);
    EXPECT_TRUE(near(image(5, 5), {0, 0, 0, 1}, 0.0f));
    EXPECT_TRUE(near(image(image.width - 3, image.height - 1), {0, 0, 0, 1}, 0.0f));
    EXPECT_TRUE(near(image(image.width / 2, image.height / 2), {0, 0, 0, 0}, 0.0f));
}

TEST_F(RayCast, ClippingLeavesOutTheHalfOnTheSecondPointsSide)
{
    // A box twice as wide as high: the plane is measured in these proportions.
    open(16, 8, 16, std::vector<std::uint16_t>(16 * 8 * 16, 2000));
    faintWhite();
    app.viewer.views.clipPointA = Vector3(0.5f, 0.5f, 0.5f);
    app.viewer.views.clipPointB = Vector3(0.75f, 0.75f, 0.5f);
    app.viewer.views.clipState = ClipPlaneOn;
    const Image image = cast(REFINE_ONCE);
    const float opacity = float(1.0 - std::pow(1.0 - 2.0 / 255.0, 200.0));
    struct Row {
        float s, t;
        bool kept;
    };
    // (0.6, 0.2) lies on the first point's side in texture coordinates, on the second's in
    // the data's proportions.
    const Row rows[] = {{0.4f, 0.8f, true},  {0.4f, 0.2f, true},  {0.6f, 0.5f, false},
                        {0.6f, 0.2f, false}, {0.9f, 0.9f, false}, {0.1f, 0.1f, true}};
    for (const Row& row : rows) {
        const float v = row.kept ? opacity : 0.0f;
        EXPECT_TRUE(near(at(image, row.s, row.t), {v, v, v, v}, TOLERANCE))
            << "at " << row.s << ", " << row.t;
    }
}

TEST_F(RayCast, PicksInTheSliceViewsCutTheVolumeAndTheKeyGivesItBack)
{
    open(16, 16, 16, std::vector<std::uint16_t>(16 * 16 * 16, 2000));
    faintWhite();
    app.viewer.rayCast.renderRequested = false; // the picks' own frames need no pass
    const float opacity = float(1.0 - std::pow(1.0 - 2.0 / 255.0, 200.0));
    // A at the centre, B right of it along x: each picked first in TopView, then its depth
    // in SideView or FrontView, with a press and a release where the marker would be.
    const Vector3 a(0.5f, 0.5f, 0.5f), b(0.75f, 0.5f, 0.5f);
    const auto pick = [](int view, const Vector3& p) {
        const PixelPoint at =
            clipMarker(view, p, sliceGeometryOf(app.viewer.layout, app.viewer.views));
        const int x = int(std::lround(at.x)), y = int(std::lround(at.y));
        quietly([&] {
            pointerMotion(x, y);
            mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
            mouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
        });
    };
    KeyboardHandler('a', 0, 0);
    ASSERT_EQ(app.viewer.views.clipState, PickFirstA);
    pick(TopView, a);
    pick(SideView, a);
    pick(TopView, b);
    pick(FrontView, b);
    // The release's own frame showed both points; the update step after it completed the plane.
    EXPECT_EQ(app.viewer.views.clipState, ClipPlaneOn);
    EXPECT_NEAR(app.viewer.views.clipPointA.getX(), 0.5f, 0.01f);
    EXPECT_NEAR(app.viewer.views.clipPointA.getZ(), 0.5f, 0.01f);
    EXPECT_NEAR(app.viewer.views.clipPointB.getX(), 0.75f, 0.01f);

    Image image = cast(REFINE_ONCE);
    EXPECT_TRUE(near(at(image, 0.25f, 0.5f), {opacity, opacity, opacity, opacity}, TOLERANCE));
    EXPECT_TRUE(near(at(image, 0.75f, 0.5f), {0, 0, 0, 0}, TOLERANCE));

    // 'a' ends clipping and asks for a pass: the whole volume again.
    KeyboardHandler('A', 0, 0);
    EXPECT_EQ(app.viewer.views.clipState, NoClipPlane);
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    image = cast(REFINE_ONCE);
    EXPECT_TRUE(near(at(image, 0.75f, 0.5f), {opacity, opacity, opacity, opacity}, TOLERANCE));
}

TEST_F(RayCast, CoarseAndFinePassesAgreeInBrightness)
{
    // A smooth blob, so that the coarse samples miss no thin feature: what is left is the
    // opacity correction between the two distances.
    const int n = 32;
    std::vector<std::uint16_t> blob;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double dx = x - 15.5, dy = y - 15.5, dz = z - 15.5;
                blob.push_back(
                    std::uint16_t(2500 * std::exp(-(dx * dx + dy * dy + dz * dz) / 60.0)));
            }
    open(n, n, n, blob);
    resetVolumeOrientation(app.viewer.camera);
    const float fine = meanBrightness(cast(REFINE_ONCE));
    // The first pass of an interaction: a quarter of the view's width and height.
    const Image coarse = cast(REFINE_WHILE_MOVING);
    const ViewRect view = viewRect(VolumeView, false, app.viewer.layout.viewportWidth,
                                   app.viewer.layout.viewportHeight);
    EXPECT_EQ(coarse.width, int(std::ceil(std::ceil(view.right - view.left) / 4)));
    EXPECT_EQ(coarse.height, int(std::ceil(std::ceil(view.bottom - view.top) / 4)));
    ASSERT_GT(fine, 0.05f);
    EXPECT_NEAR(meanBrightness(coarse) / fine, 1.0f, 0.03f);

    // Four more coarse passes, then the settled one: the whole target again, as bright as a
    // single request's pass.
    for (int frame = 0; frame < 4; ++frame)
        nextFrame();
    const Image settled = nextFrame();
    EXPECT_FALSE(app.viewer.rayCast.renderRequested);
    EXPECT_EQ(settled.width, int(std::ceil(view.right - view.left)));
    EXPECT_EQ(settled.height, int(std::ceil(view.bottom - view.top)));
    EXPECT_NEAR(meanBrightness(settled) / fine, 1.0f, 0.01f);
}

TEST_F(RayCast, BrightnessDoesNotFollowTheSampleRate)
{
    // A slab across the middle quarter of the depth, faintly white; the zeros around it are
    // transparent. Small in the target, so that 1000 samples a unit stay quick.
    std::vector<std::uint16_t> slab(16 * 16 * 16, 0);
    std::fill(slab.begin() + 6 * 256, slab.begin() + 10 * 256, 2000);
    open(16, 16, 16, slab);
    const std::string path = ::testing::TempDir() + "slab.tff";
    const unsigned char bytes[] = {2, 0, 0,   255, 255, 255, 232, 3, 0,
                                   0, 2, 255, 255, 255, 233, 3,   0, 0};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    quietly([&] { app.transfer->load(path); });
    app.viewer.camera.volumeViewExtents = {-4.0f, 4.0f, -4.0f, 4.0f};
    float means[3] = {};
    const int rates[3] = {20, 200, 1000};
    for (int i = 0; i < 3; ++i) {
        app.viewer.rayCast.samplesPerUnit = rates[i];
        rayCastSettingsChanged();
        means[i] = meanBrightness(cast(REFINE_ONCE));
    }
    ASSERT_GT(means[1], 0.001f);
    EXPECT_NEAR(means[0] / means[1], 1.0f, 0.05f);
    EXPECT_NEAR(means[2] / means[1], 1.0f, 0.05f);
}

TEST_F(RayCast, SkippingEmptySpaceAndStoppingEarlyChangeNothing)
{
    // Specks: small bright cubes far apart in a 64^3 volume of zeros, so that most rays leave
    // several rings of empty blocks at once and pass close by a visible block.
    std::vector<std::uint16_t> specks(64 * 64 * 64, 0);
    for (const std::array<int, 3>& corner : std::vector<std::array<int, 3>>{
             {5, 5, 5}, {40, 20, 58}, {60, 60, 30}, {30, 45, 10}, {31, 31, 31}, {17, 50, 40}})
        for (int z = 0; z < 2; ++z)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    specks[(corner[0] + x) + 64 * ((corner[1] + y) + 64 * (corner[2] + z))] = 4095;
    const std::vector<std::uint16_t> scenes[2] = {makePhantom(64), specks};
    const ProgramSet everySample = buildProgramSet("#define NO_ACCELERATION\n", false);
    ASSERT_NE(everySample.programs[AdditiveProgram], 0u);
    // Additive stops at 99 % opacity: what is left out is at most 1 %.
    const float tolerances[2] = {TOLERANCE + 0.01f, TOLERANCE};
    for (int scene : {0, 1}) {
        open(64, 64, 64, scenes[scene]);
        resetVolumeOrientation(app.viewer.camera); // turned: the rays cross the blocks at a slant
        app.viewer.camera.volumeViewExtents = {-1.2f, 1.2f, -1.2f, 1.2f};
        for (int mode : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << (scene == 0 ? "phantom, " : "specks, ")
                                              << (mode == 0 ? "additive" : "maximum intensity"));
            activateProgramSet(shaderPrograms);
            setMode(mode);
            const Image fast = cast(REFINE_ONCE);
            activateProgramSet(everySample);
            setMode(mode);
            const Image full = cast(REFINE_ONCE);
            float worst = 0.0f;
            for (std::size_t p = 0; p < fast.pixels.size(); ++p) {
                const Rgba &a = fast.pixels[p], &b = full.pixels[p];
                worst = std::max(
                    {worst, std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
            }
            EXPECT_LE(worst, tolerances[mode]);
            EXPECT_GT(meanBrightness(full), 0.001f);
        }
    }
    activateProgramSet(shaderPrograms);
    deleteProgramSet(everySample);
}
