// The gradient's light on the additive projection: a lit sphere turns its bright side to the
// viewer whichever way it is turned, and the inside of a constant slab, which has no gradient,
// looks as it does unlit.
#include "../../app/Application.h"
#include "../../app/Keyboard.h"
#include "../../render/RayCastPass.h"
#include "../../render/ShaderProgram.h"
#include "../../view/Rotation.h"
#include "../../view/ViewState.h"
#include "../../view/VolumeGeometry.h"
#include "RayCastFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using Shading = RayCastFixture;

float grey(const Rgba& c)
{
    return (c.r + c.g + c.b) / 3.0f;
}

// A sphere of constant density 2000, radius 18 samples, in a 48^3 volume of zeros, its edge
// smoothed over three samples so that its gradient is true to the sphere.
std::vector<std::uint16_t> smoothSphere()
{
    const int n = 48;
    std::vector<std::uint16_t> sphere;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double dx = x - 23.5, dy = y - 23.5, dz = z - 23.5;
                const double inside = 18.0 - std::sqrt(dx * dx + dy * dy + dz * dz);
                sphere.push_back(std::uint16_t(2000 * std::clamp(inside / 3.0 + 0.5, 0.0, 1.0)));
            }
    return sphere;
}

// The mean difference of the two images' pixels, grey; the largest in worst, if given.
double meanDifference(const Image& a, const Image& b, float* worst)
{
    double sum = 0.0;
    for (std::size_t p = 0; p < a.pixels.size(); ++p) {
        const float d = std::fabs(grey(a.pixels[p]) - grey(b.pixels[p]));
        sum += d;
        if (worst)
            *worst = std::max(*worst, d);
    }
    return sum / double(a.pixels.size());
}

// Only density 2000 and above shows, mid-grey and opaque.
const std::vector<unsigned char> OPAQUE_GREY = {2, 0,   0,   128, 128, 128, 232, 3, 0,
                                                0, 255, 128, 128, 128, 233, 3,   0, 0};

} // namespace

TEST_F(Shading, ALitSphereIsBrightestWhereItFacesTheViewerWhicheverWayItTurns)
{
    // Under the table only the sphere shows, mid-grey and opaque: the image is its surface.
    const int n = 48;
    const double radius = 18.0;
    open(n, n, n, smoothSphere());
    loadTable(OPAQUE_GREY);

    // Pixels along the image's horizontal middle at a fraction of the sphere's radius from its
    // centre, the extents -1..1 over the image.
    const float sphereRadius = float(radius / n * 2.0 * app.viewer.geometry.boxHalfExtents.getX());
    const auto along = [&](const Image& image, float fraction) {
        const float x = fraction * sphereRadius;
        return grey(image(int((x + 1.0f) / 2.0f * image.width), image.height / 2));
    };

    const Image unlit = cast(REFINE_ONCE);
    EXPECT_NEAR(along(unlit, 0.0f), 128.0f / 255.0f, TOLERANCE);
    EXPECT_NEAR(along(unlit, 0.85f), 128.0f / 255.0f, TOLERANCE);

    KeyboardHandler('s', 0, 0);
    ASSERT_TRUE(app.viewer.rayCast.shading);
    ASSERT_TRUE(app.viewer.rayCast.renderRequested);
    const char* turns[] = {"facing", "turned about y", "turned about x and y"};
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turns[turn]);
        if (turn == 1)
            rotateVolume(app.viewer.camera, Vector3(0.0f, 1.0f, 0.0f), 1.2f);
        if (turn == 2)
            rotateVolume(app.viewer.camera, Vector3(1.0f, 0.0f, 0.0f), 0.7f);
        const Image lit = cast(REFINE_ONCE);
        const float centre = along(lit, 0.0f), half = along(lit, 0.5f), rim = along(lit, 0.95f);
        // Facing the light at the viewer: ambient and diffuse in full, and the highlight.
        EXPECT_GT(centre, 128.0f / 255.0f + 0.15f);
        EXPECT_GT(centre, half + 0.1f);
        EXPECT_GT(half, rim + 0.1f) << centre << " " << half << " " << rim;
        EXPECT_LT(rim, 128.0f / 255.0f - 0.1f);
        EXPECT_NEAR(along(lit, -0.5f), half, 0.05f); // the other side alike
    }

    KeyboardHandler('S', 0, 0);
    EXPECT_FALSE(app.viewer.rayCast.shading);
    EXPECT_NEAR(along(cast(REFINE_ONCE), 0.85f), 128.0f / 255.0f, TOLERANCE);
}

TEST_F(Shading, AConstantSlabLooksTheSameLitAwayFromItsFaces)
{
    // A slab of constant density across x = 16..47 of 64, through the whole depth; faintly
    // white everywhere. Its rays along z meet no gradient but at its faces across x.
    std::vector<std::uint16_t> slab(64 * 16 * 16, 0);
    for (std::size_t i = 0; i < slab.size(); ++i)
        if (i % 64 >= 16 && i % 64 < 48)
            slab[i] = 2000;
    open(64, 16, 16, slab);
    faintWhite();
    const Image unlit = cast(REFINE_ONCE);
    KeyboardHandler('s', 0, 0);
    const Image lit = cast(REFINE_ONCE);
    for (float s : {0.35f, 0.5f, 0.65f})
        for (float t : {0.25f, 0.5f, 0.75f})
            EXPECT_TRUE(near(at(lit, s, t), at(unlit, s, t), TOLERANCE)) << "at " << s << ", " << t;
    // At its faces the rays run along the surface, which the light at the viewer grazes.
    for (float s : {0.25f, 0.75f})
        EXPECT_LT(grey(at(lit, s, 0.5f)), grey(at(unlit, s, 0.5f)) - 0.05f) << "at " << s;
}

TEST_F(Shading, TheRaysOwnGradientLightsAsCentralDifferencesAtEverySampleDo)
{
    // The lit pass takes the gradient from the ray's own samples and one more fetch a sample;
    // the plain way takes central differences of six samples at every sample. On a smooth
    // surface reached across empty space the images agree but for a few levels; on smooth
    // waves that fill the box, where every ray starts in the data, lit by less than the light
    // itself changes them.
    const ProgramSet central = buildProgramSet("#define CENTRAL_DIFFERENCES\n", false);
    ASSERT_NE(central.programs[ShadedAdditiveProgram], 0u);
    const char* scenes[3] = {"sphere", "waves", "clipped waves"};
    for (int scene = 0; scene < 3; ++scene) {
        SCOPED_TRACE(scenes[scene]);
        if (scene == 0) {
            open(48, 48, 48, smoothSphere());
            loadTable(OPAQUE_GREY);
        } else {
            // Smooth waves filling the box under the default table: every ray starts in the
            // data, at a face of the box or at the cut.
            std::vector<std::uint16_t> waves;
            for (int z = 0; z < 32; ++z)
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        waves.push_back(
                            std::uint16_t(2000 + 1500 * std::sin(x / 4.0) * std::sin(y / 5.0) *
                                                     std::sin(z / 3.0)));
            open(32, 32, 32, waves);
        }
        if (scene == 2) {
            app.viewer.views.clipPointA = Vector3(0.5f, 0.5f, 0.5f);
            app.viewer.views.clipPointB = Vector3(0.6f, 0.55f, 0.7f);
            app.viewer.views.clipState = ClipPlaneOn;
        }
        rotateVolume(app.viewer.camera, Vector3(1.0f, 1.0f, 0.0f), 0.6f);
        const Image unlit = cast(REFINE_ONCE);
        app.viewer.rayCast.shading = true;
        activateProgramSet(shaderPrograms);
        applyRayCastSettings(app.viewer.rayCast);
        const Image fast = cast(REFINE_ONCE);
        activateProgramSet(central);
        applyRayCastSettings(app.viewer.rayCast);
        const Image plain = cast(REFINE_ONCE);
        activateProgramSet(shaderPrograms);
        app.viewer.rayCast.shading = false;
        applyRayCastSettings(app.viewer.rayCast);
        float worst = 0.0f;
        const double apart = meanDifference(fast, plain, &worst);
        const double light = meanDifference(plain, unlit, nullptr);
        if (scene == 0) {
            EXPECT_LT(apart, 3.0 / 255.0);
            EXPECT_LT(worst, 0.12f);
        } else {
            // The light changes the waves by a quarter of the range; the two ways of lighting
            // them differ by less than a third of that (at the faces and the cut one-sided
            // differences of the data meet clamped central ones).
            EXPECT_LT(apart, 0.3 * light);
        }
        EXPECT_GT(light, 0.03);
    }
    deleteProgramSet(central);
}
