// The gradient's light on the additive projection: a lit sphere turns its bright side to the
// viewer whichever way it is turned, and the inside of a constant slab, which has no gradient,
// looks as it does unlit.
#include "../../app/Keyboard.h"
#include "../../render/Rotation.h"
#include "../../render/VolumeGeometry.h"
#include "RayCastFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using Shading = RayCastFixture;

float grey(const Rgba& c)
{
    return (c.r + c.g + c.b) / 3.0f;
}

} // namespace

TEST_F(Shading, ALitSphereIsBrightestWhereItFacesTheViewerWhicheverWayItTurns)
{
    // A sphere of constant density, radius 18 samples, in a 48^3 volume of zeros, its edge
    // smoothed over three samples so that its gradient is true to the sphere; under the table
    // only the sphere shows, mid-grey and opaque: the image is its surface.
    const int n = 48;
    const double radius = 18.0;
    std::vector<std::uint16_t> sphere;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double dx = x - 23.5, dy = y - 23.5, dz = z - 23.5;
                const double inside = radius - std::sqrt(dx * dx + dy * dy + dz * dz);
                sphere.push_back(std::uint16_t(2000 * std::clamp(inside / 3.0 + 0.5, 0.0, 1.0)));
            }
    open(n, n, n, sphere);
    loadTable({2, 0, 0, 128, 128, 128, 232, 3, 0, 0, 255, 128, 128, 128, 233, 3, 0, 0});

    // Pixels along the image's horizontal middle at a fraction of the sphere's radius from its
    // centre, the extents -1..1 over the image.
    const float sphereRadius = float(radius / n * 2.0 * volumeGeometry.boxHalfExtents.getX());
    const auto along = [&](const Image& image, float fraction) {
        const float x = fraction * sphereRadius;
        return grey(image(int((x + 1.0f) / 2.0f * image.width), image.height / 2));
    };

    const Image unlit = cast(REFINE_ONCE);
    EXPECT_NEAR(along(unlit, 0.0f), 128.0f / 255.0f, TOLERANCE);
    EXPECT_NEAR(along(unlit, 0.85f), 128.0f / 255.0f, TOLERANCE);

    KeyboardHandler('s', 0, 0);
    ASSERT_TRUE(rayCastState.shading);
    ASSERT_TRUE(rayCastState.renderRequested);
    const char* turns[] = {"facing", "turned about y", "turned about x and y"};
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turns[turn]);
        if (turn == 1)
            rotateVolume(Vector3(0.0f, 1.0f, 0.0f), 1.2f);
        if (turn == 2)
            rotateVolume(Vector3(1.0f, 0.0f, 0.0f), 0.7f);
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
    EXPECT_FALSE(rayCastState.shading);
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
