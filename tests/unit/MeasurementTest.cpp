// Measurements: a ruler's length in mm and an ellipse's statistics over the samples it holds,
// against a direct computation on a phantom, on a square plane and on a turned one.
#include "../../tools/Phantom.h"
#include "../../view/Measurement.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

const int N[3] = {20, 16, 12};
const double SPACING[3] = {1.0, 1.5, 2.0};

// Sample (x, y, z) holds 3 x + 5 y + 7 z + 100: linear, so a blend between samples is exact.
double field(double x, double y, double z)
{
    return 3.0 * x + 5.0 * y + 7.0 * z + 100.0;
}

class Measurement : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::uint16_t> samples;
        for (int z = 0; z < N[2]; ++z)
            for (int y = 0; y < N[1]; ++y)
                for (int x = 0; x < N[0]; ++x)
                    samples.push_back(std::uint16_t(field(x, y, z)));
        const std::string path = ::testing::TempDir() + "measured.dat";
        ASSERT_TRUE(writeDatFile(path, N[0], N[1], N[2], samples));
        std::ofstream(::testing::TempDir() + "measured.ini")
            << "[DatFile]\noldDat Spacing X = 1\noldDat Spacing Y = 1.5\noldDat Spacing Z = 2\n";
        const ConsoleCapture console;
        volume.load(path);
        ASSERT_TRUE(volume.hasData());
    }

    // TOP through the middle of sample layer 5, over the data, turned by `map`.
    PlaneView top(const RigidMap& map = RigidMap()) const
    {
        return {TopView,
                SliceConvention::DataAxes,
                viewRect(TopView, false, 528, 768),
                SliceRange{-0.1f, 1.1f, 0.0f, 1.0f},
                5.5f / N[2],
                map,
                Point3{N[0] * SPACING[0], N[1] * SPACING[1], N[2] * SPACING[2]}};
    }

    Volume volume;
};

// The pixel of TOP's square plane at texture coordinates (s, t).
PixelPoint pixelAt(const PlaneView& plane, double s, double t)
{
    PlaneView square = plane;
    square.map = RigidMap();
    return planePixelOf(square, Vector3(float(s), float(t), plane.slice));
}

} // namespace

TEST_F(Measurement, ARulersLengthIsTheDistanceOnThePlaneTurnedOrNot)
{
    const Point3 centre = {10.0, 12.0, 11.0};
    for (const RigidMap& map : {RigidMap(), rotationAbout(centre, {0.6, 0.0, 0.8}, 0.4)}) {
        const PlaneView plane = top(map);
        // From (2, 3) to (14, 11) samples' centres: 12 mm across, 8 * 1.5 mm down.
        const double length = rulerLength(plane, pixelAt(plane, 2.5 / 20, 3.5 / 16),
                                          pixelAt(plane, 14.5 / 20, 11.5 / 16));
        EXPECT_NEAR(length, std::hypot(12.0, 12.0), 1e-3);
    }
}

TEST_F(Measurement, AnEllipsesStatisticsAreThoseOfTheSamplesItHolds)
{
    // The ellipse within the box (0.13, 0.21) .. (0.81, 0.87) of TOP's texture coordinates.
    const double s0 = 0.13, t0 = 0.21, s1 = 0.81, t1 = 0.87;
    const double cx = (s0 + s1) / 2 * 20, rx = (s1 - s0) / 2 * 20;
    const double cy = (t0 + t1) / 2 * 24, ry = (t1 - t0) / 2 * 24;
    const Point3 middle = {cx, cy, 5.5 * 2.0};
    const RigidMap turned = rotationAbout(middle, {0.0, 0.6, 0.8}, 0.35);
    for (const RigidMap& map : {RigidMap(), turned}) {
        SCOPED_TRACE(map.identity() ? "square" : "turned");
        // Directly: the layer's sample centres inside the ellipse, carried by the turn, read from
        // the linear field.
        long count = 0;
        double sum = 0.0, squares = 0.0, least = 1e9, most = -1e9, closest = 1.0;
        for (int j = 0; j < N[1]; ++j)
            for (int i = 0; i < N[0]; ++i) {
                const double x = (i + 0.5) * 1.0, y = (j + 0.5) * 1.5;
                const double r = std::pow((x - cx) / rx, 2) + std::pow((y - cy) / ry, 2);
                closest = std::min(closest, std::fabs(r - 1.0));
                if (r > 1.0)
                    continue;
                const Point3 p = map.apply({x, y, 5.5 * 2.0});
                const double v = field(p[0] / 1.0 - 0.5, p[1] / 1.5 - 0.5, p[2] / 2.0 - 0.5);
                ++count;
                sum += v;
                squares += v * v;
                least = std::min(least, v);
                most = std::max(most, v);
            }
        ASSERT_GT(closest, 1e-3); // no sample on the edge, where rounding could decide
        const double mean = sum / count;
        const PlaneView plane = top(map);
        const EllipseStatistics s =
            ellipseStatistics(volume, plane, pixelAt(plane, s0, t0), pixelAt(plane, s1, t1), false);
        EXPECT_EQ(s.points, count);
        EXPECT_NEAR(s.mean, mean, 1e-3);
        EXPECT_NEAR(s.deviation, std::sqrt((squares - sum * mean) / (count - 1)), 1e-3);
        EXPECT_NEAR(s.minimum, least, 1e-3);
        EXPECT_NEAR(s.maximum, most, 1e-3);
        EXPECT_NEAR(s.area, M_PI * rx * ry, 1e-3);
    }
    // A box of no height holds no ellipse.
    const PlaneView plane = top();
    EXPECT_EQ(
        ellipseStatistics(volume, plane, pixelAt(plane, 0.2, 0.5), pixelAt(plane, 0.7, 0.5), false)
            .points,
        0);
}
