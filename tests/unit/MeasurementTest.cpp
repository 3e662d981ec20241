// Measurements: a ruler's length in mm and an ellipse's statistics over the samples it holds,
// against a direct computation on a phantom, on a square plane and on a turned one; where a
// measurement shows (on its data through zoom, pan and enlarging; on its own plane alone), its
// handles and moves, and its texts.
#include "../../tools/Phantom.h"
#include "../../view/Measurement.h"
#include "../../view/MeasurementText.h"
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

class Measuring : public ::testing::Test {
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

// The point of the plane shown there, mm.
Point3 pointAt(const PlaneView& plane, double s, double t)
{
    return planePointAt(plane, pixelAt(plane, s, t));
}

// A measurement of `kind` drawn on `plane` from texture coordinates (s0, t0) to (s1, t1).
Measurement drawn(MeasurementKind kind, const PlaneView& plane, double s0, double t0, double s1,
                  double t1)
{
    Measurement m;
    m.kind = kind;
    m.view = plane.view;
    m.map = plane.map;
    m.slice = plane.slice;
    m.from = pointAt(plane, s0, t0);
    m.to = pointAt(plane, s1, t1);
    return m;
}

void expectNear(const Point3& got, const Point3& want)
{
    for (std::size_t a = 0; a < 3; ++a)
        EXPECT_NEAR(got[a], want[a], 1e-3) << "axis " << a;
}

const SampleIndex COUNT = {N[0], N[1], N[2]};

} // namespace

TEST_F(Measuring, ARulersLengthIsTheDistanceOnThePlaneTurnedOrNot)
{
    const Point3 centre = {10.0, 12.0, 11.0};
    for (const RigidMap& map : {RigidMap(), rotationAbout(centre, {0.6, 0.0, 0.8}, 0.4)}) {
        const PlaneView plane = top(map);
        // From (2, 3) to (14, 11) samples' centres: 12 mm across, 8 * 1.5 mm down.
        const double length =
            rulerLength(pointAt(plane, 2.5 / 20, 3.5 / 16), pointAt(plane, 14.5 / 20, 11.5 / 16));
        EXPECT_NEAR(length, std::hypot(12.0, 12.0), 1e-3);
    }
}

TEST_F(Measuring, AnEllipsesStatisticsAreThoseOfTheSamplesItHolds)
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
            ellipseStatistics(volume, plane, pointAt(plane, s0, t0), pointAt(plane, s1, t1), false);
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
        ellipseStatistics(volume, plane, pointAt(plane, 0.2, 0.5), pointAt(plane, 0.7, 0.5), false)
            .points,
        0);
}

TEST_F(Measuring, AMeasurementStaysOnItsDataThroughZoomPanAndEnlarging)
{
    const PlaneView plane = top();
    Measurement ruler = drawn(MeasurementKind::Ruler, plane, 0.2, 0.3, 0.7, 0.6);
    measure(ruler, plane, volume, false);
    const double length = ruler.length;
    // Where it was drawn: its ends at the pixels of the drag.
    const MeasurementShape shape = measurementShape(ruler, plane);
    EXPECT_NEAR(shape.grip[1].x, pixelAt(plane, 0.7, 0.6).x, 1e-2);
    EXPECT_NEAR(shape.grip[1].y, pixelAt(plane, 0.7, 0.6).y, 1e-2);
    PlaneView zoomed = plane;
    zoomed.range = {0.3f, 0.8f, 0.35f, 0.85f};
    PlaneView enlarged = plane;
    enlarged.rect = viewRect(TopView, true, 1000, 900);
    for (const PlaneView& shown : {zoomed, enlarged}) {
        // Its ends show the same points of the data, and its length stays.
        const MeasurementShape moved = measurementShape(ruler, shown);
        expectNear(planePointAt(shown, moved.grip[0]), ruler.from);
        expectNear(planePointAt(shown, moved.grip[1]), ruler.to);
        measure(ruler, shown, volume, false);
        EXPECT_NEAR(ruler.length, length, 1e-9);
    }
}

TEST_F(Measuring, AMeasurementShowsOnItsOwnPlaneAlone)
{
    const Measurement m = drawn(MeasurementKind::Ellipse, top(), 0.2, 0.3, 0.7, 0.6);
    const Point3 centre = {10.0, 12.0, 11.0};
    const auto slid = [&](double samples) { // along the normal: 2 mm a sample
        PlaneView p = top();
        p.slice = float((5.5 + samples) / N[2]);
        return p;
    };
    PlaneView side = top();
    side.view = SideView;
    side.slice = 0.5f;
    const struct {
        const char* what;
        PlaneView plane;
        bool shown;
    } cases[] = {
        {"its own", top(), true},
        {"0.4 samples on", slid(0.4), true},
        {"0.6 samples on", slid(0.6), false},
        {"another view's", side, false},
        {"turned about its normal", top(rotationAbout(centre, {0.0, 0.0, 1.0}, 0.3)), true},
        {"tilted", top(rotationAbout(centre, {1.0, 0.0, 0.0}, 0.3)), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownOn(m, c.plane, COUNT), c.shown) << c.what;
}

TEST_F(Measuring, HandlesMoveTheirPointTheLineMovesAllAndNumbersAreNotReused)
{
    const PlaneView plane = top();
    MeasurementState state;
    const auto keep = [&](Measurement m) {
        numberMeasurement(state, m);
        state.items.push_back(m);
    };
    keep(drawn(MeasurementKind::Ruler, plane, 0.1, 0.1, 0.5, 0.1));
    keep(drawn(MeasurementKind::Ellipse, plane, 0.5, 0.5, 0.9, 0.8));
    const auto hitAt = [&](double s, double t, float dx, float dy) {
        const PixelPoint p = pixelAt(plane, s, t);
        return measurementAt(state, plane, COUNT, {p.x + dx, p.y + dy}, HANDLE_REACH);
    };
    const struct {
        const char* what;
        double s, t;
        std::optional<std::size_t> index;
        int grip;
    } cases[] = {
        {"the ruler's far end", 0.5, 0.1, 0, 1},
        {"the ruler's middle", 0.3, 0.1, 0, WHOLE_MEASUREMENT},
        {"the ellipse's corner across", 0.9, 0.5, 1, 2},
        {"the ellipse's top", 0.7, 0.5, 1, WHOLE_MEASUREMENT},
        {"the ellipse's middle", 0.7, 0.65, std::nullopt, 0},
        {"beside both", 0.3, 0.3, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<MeasurementHit> hit = hitAt(c.s, c.t, 3.0f, 2.0f);
        ASSERT_EQ(hit.has_value(), c.index.has_value()) << c.what;
        if (hit) {
            EXPECT_EQ(hit->index, *c.index) << c.what;
            EXPECT_EQ(hit->grip, c.grip) << c.what;
        }
    }

    // The ruler's end moves alone; a drag of its line moves both ends by the pointer's way, on
    // the plane even where the pointer's point lies off it.
    Measurement& ruler = state.items[0];
    const Point3 start = ruler.from;
    EXPECT_EQ(moveMeasurement(ruler, 1, pointAt(plane, 0.5, 0.1), pointAt(plane, 0.6, 0.2)), 1);
    expectNear(ruler.from, start);
    expectNear(ruler.to, pointAt(plane, 0.6, 0.2));
    const Point3 way = subtract(pointAt(plane, 0.4, 0.3), pointAt(plane, 0.3, 0.1));
    moveMeasurement(ruler, WHOLE_MEASUREMENT, pointAt(plane, 0.3, 0.1),
                    add(pointAt(plane, 0.4, 0.3), {0.0, 0.0, 3.0}));
    expectNear(ruler.from, add(start, way));
    expectNear(ruler.to, add(pointAt(plane, 0.6, 0.2), way));

    // The ellipse's corner across from `from` moves; the corner across the box from it stays.
    Measurement& ellipse = state.items[1];
    EXPECT_EQ(moveMeasurement(ellipse, 2, pointAt(plane, 0.9, 0.5), pointAt(plane, 0.95, 0.4)), 1);
    expectNear(ellipse.from, pointAt(plane, 0.5, 0.8));
    expectNear(ellipse.to, pointAt(plane, 0.95, 0.4));

    // Deleted, the ruler's number is not given again.
    state.items.erase(state.items.begin());
    keep(drawn(MeasurementKind::Ruler, plane, 0.1, 0.1, 0.5, 0.1));
    EXPECT_EQ(state.items.back().number, 2);
}

TEST(MeasurementText, TheLinesAndTheCsvTableOfARulerAndAnEllipse)
{
    // A CT of 20 x 16 x 12 samples 1, 1.5 and 2 mm apart, its first sample at (-10, 20, 5) mm.
    ScanGeometry g;
    g.oriented = true;
    g.hounsfield = true;
    g.spacing[1] = 1.5;
    g.spacing[2] = 2.0;
    g.origin[0] = -10.0;
    g.origin[1] = 20.0;
    g.origin[2] = 5.0;
    const Point3 extent = {20.0, 24.0, 24.0};
    MeasurementState state;
    Measurement ruler;
    ruler.from = {2.5, 3.0, 11.0};
    ruler.to = {14.5, 15.0, 11.0};
    ruler.length = rulerLength(ruler.from, ruler.to);
    numberMeasurement(state, ruler);
    Measurement ellipse;
    ellipse.kind = MeasurementKind::Ellipse;
    ellipse.view = SideView;
    ellipse.from = {10.5, 3.0, 5.0};
    ellipse.to = {10.5, 9.0, 13.0};
    // An overlay's labels inside, one named with a comma.
    ellipse.statistics = {20,   12.26, 4.5,    1.0,
                          20.0, 0,     123.44, {{3, "Liver, left", 12}, {5, "5", 4}}};
    numberMeasurement(state, ellipse);
    Measurement unfinished = ruler; // still being drawn: in neither
    unfinished.number = 0;
    state.items = {ruler, ellipse, unfinished};

    EXPECT_EQ(measurementLines(state, g),
              (std::vector<std::string>{
                  "Ruler 1: 17.0 mm",
                  "Ellipse 1: mean 12.3 HU, SD 4.5 HU, min 1 HU, max 20 HU, area 123.4 mm\u00B2, "
                  "label 3 Liver, left: 12, label 5: 4"}));
    EXPECT_EQ(measurementsCsv(state, g, COUNT, extent),
              "name,kind,plane,x1,y1,z1,x2,y2,z2,length_mm,mean,sd,min,max,area_mm2,labels\n"
              "Ruler 1,ruler,TOP,-8.000,22.250,15.000,4.000,34.250,15.000,16.971,,,,,,\n"
              "Ellipse 1,ellipse,SIDE,0.000,22.250,9.000,0.000,28.250,17.000,,12.260,4.500,"
              "1.000,20.000,123.440,\"3 Liver, left: 12; 5: 4\"\n");
    // Without samples inside, and in a file of no named units.
    state.items[1].statistics = {0, 0.0, 0.0, 0.0, 0.0, 0, 2.0, {}};
    g.hounsfield = false;
    EXPECT_EQ(measurementLine(state.items[1], g), "Ellipse 1: no samples, area 2.0 mm\u00B2");
}
