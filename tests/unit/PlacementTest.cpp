// Placing an overlay of another grid (spacing, orientation, origin) onto a scan's samples by
// their patient positions, sample by sample against values computed here, and whether two data
// sets' boxes meet.
#include "../../volume/Placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A geometry of `size` samples, `spacing` mm apart, its axes turned by `angle` about z (LPS)
// and its first sample at `origin`.
ScanGeometry geometryOf(const SampleIndex& size, const Triple& spacing, double angle,
                        const Triple& origin)
{
    ScanGeometry g;
    g.oriented = true;
    const double c = std::cos(angle), s = std::sin(angle);
    const double direction[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        g.fileSize[a] = size[std::size_t(a)];
        g.spacing[a] = spacing[std::size_t(a)];
        g.origin[a] = origin[std::size_t(a)];
        for (int p = 0; p < 3; ++p)
            g.direction[p][a] = direction[p][a];
    }
    return g;
}

// The overlay's values: linear in the patient position, so a blend of its samples is exact.
double field(const Triple& p)
{
    return 2.0 * p[0] - p[1] + 0.5 * p[2] + 50.0;
}

} // namespace

TEST(Placement, AnOverlayOfAnotherGridLandsOnTheScansSamplesByPosition)
{
    const SampleIndex scanCount = {10, 12, 8}, overlayCount = {30, 30, 8};
    const ScanGeometry scan = geometryOf(scanCount, {1.0, 1.0, 2.0}, 0.0, {0.0, 0.0, 0.0});
    const ScanGeometry overlay = geometryOf(overlayCount, {0.7, 0.9, 1.3}, 0.5, {0.0, -12.0, -3.0});
    const SampleFrame scanFrame = sampleFrameOf(scan), overlayFrame = sampleFrameOf(overlay);
    // The overlay's samples: the field rounded, so the blend is the field to within half a unit.
    std::vector<std::uint16_t> values;
    for (int z = 0; z < overlayCount[2]; ++z)
        for (int y = 0; y < overlayCount[1]; ++y)
            for (int x = 0; x < overlayCount[0]; ++x)
                values.push_back(std::uint16_t(std::lround(
                    field(patientPositionAt(overlay, {double(x), double(y), double(z)})))));
    std::vector<std::uint16_t> blended, nearest;
    ASSERT_TRUE(placeOverlay(scanFrame, scanCount, overlayFrame, overlayCount, values.data(), false,
                             blended));
    ASSERT_TRUE(placeOverlay(scanFrame, scanCount, overlayFrame, overlayCount, values.data(), true,
                             nearest));
    ASSERT_EQ(blended.size(), std::size_t(10 * 12 * 8));
    int inside = 0, beyond = 0;
    std::size_t n = 0;
    for (int z = 0; z < scanCount[2]; ++z)
        for (int y = 0; y < scanCount[1]; ++y)
            for (int x = 0; x < scanCount[0]; ++x, ++n) {
                const Triple p = patientPositionAt(scan, {double(x), double(y), double(z)});
                // In the overlay's own axes: where the point lies in its samples.
                const double c = std::cos(0.5), s = std::sin(0.5);
                const Triple d = {p[0], p[1] + 12.0, p[2] + 3.0};
                const Triple u = {(c * d[0] + s * d[1]) / 0.7, (-s * d[0] + c * d[1]) / 0.9,
                                  d[2] / 1.3};
                bool within = true, interior = true;
                for (std::size_t a = 0; a < 3; ++a) {
                    within = within && u[a] >= -0.5 && u[a] <= overlayCount[a] - 0.5;
                    interior = interior && u[a] >= 0.0 && u[a] <= overlayCount[a] - 1.0;
                }
                if (!within) {
                    EXPECT_EQ(blended[n], 0);
                    EXPECT_EQ(nearest[n], 0);
                    ++beyond;
                    continue;
                }
                ++inside;
                if (interior) {
                    EXPECT_NEAR((blended[n] - 1) / MAP_CODE_SCALE, field(p), 0.6);
                }
                // The nearest sample's value: the field at the rounded sample.
                const Triple r = {std::round(u[0]), std::round(u[1]), std::round(u[2])};
                bool tie = false;
                for (std::size_t a = 0; a < 3; ++a)
                    tie = tie || std::fabs(std::fabs(u[a] - r[a]) - 0.5) < 1e-6;
                if (!tie) {
                    EXPECT_EQ(nearest[n], std::lround(field(patientPositionAt(overlay, r))));
                }
            }
    EXPECT_GT(inside, 100);
    EXPECT_GT(beyond, 10);

    // Row by row as the point-by-point reading of the overlay, which the readout uses, gives it
    // (away from ties, where the two ways' last bits may round apart).
    n = 0;
    for (int z = 0; z < scanCount[2]; ++z)
        for (int y = 0; y < scanCount[1]; ++y)
            for (int x = 0; x < scanCount[0]; ++x, ++n) {
                const Triple u = *samplesOf(
                    overlayFrame, patientOf(scanFrame, {double(x), double(y), double(z)}));
                bool tie = false;
                for (double c : u)
                    tie = tie || std::fabs(c - std::floor(c) - 0.5) < 1e-6;
                if (tie)
                    continue;
                const std::optional<double> label =
                    overlaySampleAt(overlayCount, values.data(), u, true);
                const std::optional<double> blend =
                    overlaySampleAt(overlayCount, values.data(), u, false);
                EXPECT_EQ(nearest[n], label ? std::uint16_t(*label) : 0);
                EXPECT_EQ(blended[n],
                          blend ? std::uint16_t(1.0 + std::floor(*blend * MAP_CODE_SCALE + 0.5))
                                : 0);
            }
}

TEST(Placement, AnOverlayOnTheScansOwnGridIsCopiedAsThePointByPointPlacementWouldPlaceIt)
{
    const SampleIndex count = {7, 5, 4}, wider = {8, 5, 4};
    const SampleFrame frame =
        sampleFrameOf(geometryOf(count, {0.8, 0.8, 2.5}, 0.3, {-40.0, 10.0, 5.0}));
    std::vector<std::uint16_t> values;
    for (int n = 0; n < 7 * 5 * 4; ++n)
        values.push_back(std::uint16_t(n * 37 % 4096));
    for (bool labels : {true, false}) {
        // The same grid is copied; a grid one sample wider takes every point the plain way.
        std::vector<std::uint16_t> copied, placed;
        ASSERT_TRUE(placeOverlay(frame, count, frame, count, values.data(), labels, copied));
        ASSERT_TRUE(placeOverlay(frame, wider, frame, count, values.data(), labels, placed));
        for (int z = 0; z < 4; ++z)
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 7; ++x)
                    EXPECT_EQ(copied[std::size_t(x + 7 * (y + 5 * z))],
                              placed[std::size_t(x + 8 * (y + 5 * z))])
                        << labels;
                EXPECT_EQ(placed[std::size_t(7 + 8 * (y + 5 * z))], 0);
            }
    }
    // A reduced grid's points lie at the centres of the samples they stand for.
    const SampleFrame halved = gridFrame(frame, {2.0, 1.0, 1.0});
    const Triple first = patientOf(halved, {0.0, 0.0, 0.0});
    const Triple between = patientOf(frame, {0.5, 0.0, 0.0});
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(first[c], between[c], 1e-9);
}

TEST(Placement, BoxesMeetWhenTheyShareVolume)
{
    const SampleIndex count = {10, 10, 10};
    const SampleFrame a = sampleFrameOf(geometryOf(count, {1, 1, 1}, 0.0, {0, 0, 0}));
    const struct {
        const char* name;
        Triple origin;
        double angle;
        bool meet;
    } rows[] = {
        {"overlapping", {5, 5, 5}, 0.0, true},
        {"face to face", {10, 0, 0}, 0.0, false},
        {"apart", {30, 0, 0}, 0.0, false},
        {"turned, reaching in by a corner", {11.5, -3, 0}, M_PI / 4, true},
        {"turned, clear of the corner", {20, -3, 0}, M_PI / 4, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(boxesMeet(a, count,
                            sampleFrameOf(geometryOf(count, {1, 1, 1}, row.angle, row.origin)),
                            count),
                  row.meet)
            << row.name;
    // A frame whose axes are degenerate has no inverse.
    SampleFrame flat = a;
    flat.axes[2] = flat.axes[0];
    EXPECT_FALSE(samplesOf(flat, {1, 2, 3}));
}
