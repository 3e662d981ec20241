// Turned slice planes: turning about the crosshair keeps the three planes square to each other
// and through its centre, and the dragged view's image where it was; a turned view's pixels map
// to points of its plane and back at any zoom, and read their position and value there; the
// letters name the turned axes; squaring gives the square views back; linked presses and the
// clipping plane's picks land on the turned planes.
#include "../../tools/ScanWriter.h"
#include "../../view/ClipPlane.h"
#include "../../view/Crosshair.h"
#include "../../view/LinkedSlices.h"
#include "../../view/Readout.h"
#include "../../view/SlicePlanes.h"
#include "../../view/Viewer.h"
#include "../../view/VolumeGeometry.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The 2 x 2 views of the drawing area beside the panel of the 768 x 768 window.
const int W = 528, H = 768;
const SampleIndex COUNT = {8, 10, 12};

// An 8 x 10 x 12 axial scan, spacing 1, 1.5, 2 mm, of value x + 10 y + 100 z at file index
// (x, y, z), opened as the program opens a scan: radiological, the views fitted to its box.
class SlicePlanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::int16_t> values(std::size_t(COUNT[0] * COUNT[1] * COUNT[2]));
        for (int z = 0; z < COUNT[2]; ++z)
            for (int y = 0; y < COUNT[1]; ++y)
                for (int x = 0; x < COUNT[0]; ++x)
                    values[std::size_t(x + COUNT[0] * (y + COUNT[1] * z))] =
                        std::int16_t(x + 10 * y + 100 * z);
        ScanImage image;
        image.component = ScanComponent::Int16;
        image.size = {COUNT[0], COUNT[1], COUNT[2]};
        image.spacing = {1.0, 1.5, 2.0};
        image.origin[0] = 10.0;
        image.values = values.data();
        const std::string path = ::testing::TempDir() + "turned.nii";
        ASSERT_TRUE(writeScanFile(path, image));
        const ConsoleCapture console;
        volume.load(path);
        ASSERT_TRUE(volume.hasData());
        viewer.volume = &volume;
        viewer.views.convention = SliceConvention::Radiological;
        viewer.layout.viewportWidth = W;
        viewer.layout.viewportHeight = H;
        updateViewLayout(viewer, W, H);
        fitViewsToVolume(viewer, 8.0, 15.0, 24.0);
        SlabGrid texels;
        texels.samples = {8, 10, 12};
        texels.spacing = {1.0, 1.5, 2.0};
        fitSlabsToVolume(viewer, texels);
    }

    PlaneView plane(ViewId view) const
    {
        return planeViewOf(viewer, view, viewRect(view, false, W, H));
    }
    Point3 centre() const
    {
        return crosshairCentre(viewer.views.planes, squareCentre(viewer), boxExtent(viewer));
    }
    void turn(ViewId view, double angle)
    {
        turnPlanes(viewer.views.planes, view, squareCentre(viewer), boxExtent(viewer), angle);
    }
    Point3 mm(const Vector3& t) const { return millimetresOf(t, boxExtent(viewer)); }

    Volume volume;
    Viewer viewer;
};

const ViewId SLICE_VIEWS[] = {TopView, SideView, FrontView};

double distance(const Point3& a, const Point3& b)
{
    const Point3 d = subtract(a, b);
    return std::sqrt(dot(d, d));
}

} // namespace

TEST_F(SlicePlanesTest, TurnsKeepThePlanesSquareThroughTheCentreAndTheDraggedViewsImage)
{
    viewer.views.sliceX = 0.3f; // the centre away from the box's middle
    viewer.views.sliceZ = 0.7f;
    const Point3 start = centre();
    const struct {
        ViewId view;
        double angle;
    } turns[] = {{TopView, 0.4}, {SideView, -0.7}, {FrontView, 0.2}, {TopView, 2.5}};
    for (const auto& t : turns) {
        const PlaneView before = plane(t.view);
        turn(t.view, t.angle);
        EXPECT_TRUE(viewer.views.planes.turned());
        EXPECT_LT(distance(centre(), start), 1e-9);
        // The dragged view shows the same points at its pixels.
        for (const PixelPoint p : {PixelPoint{20.5f, 40.5f}, PixelPoint{200.5f, 250.5f}}) {
            const Point3 was = mm(planeCoordinatesAt(before, p.x, p.y));
            EXPECT_LT(distance(mm(planeCoordinatesAt(plane(t.view), p.x, p.y)), was), 1e-4);
        }
        for (ViewId a : SLICE_VIEWS) {
            const Point3 n = planeNormal(plane(a));
            EXPECT_NEAR(dot(n, n), 1.0, 1e-12);
            for (ViewId b : SLICE_VIEWS) {
                if (b == a)
                    continue;
                EXPECT_NEAR(dot(n, planeNormal(plane(b))), 0.0, 1e-12);
            }
            // Every pixel's point lies in the plane through the centre.
            const Point3 p = mm(planeCoordinatesAt(plane(a), 33.5f, 71.5f));
            EXPECT_NEAR(dot(subtract(p, start), n), 0.0, 1e-4);
        }
    }
}

TEST_F(SlicePlanesTest, PixelsOfATurnedPlaneMapToItsPointsAndBackAtAnyZoom)
{
    turn(TopView, 0.5);
    turn(SideView, 0.3);
    const SliceZoom zooms[] = {{}, {3.0f, 0.1f, -0.05f}, {0.5f, -0.2f, 0.15f}};
    for (const SliceZoom& zoom : zooms)
        for (ViewId view : SLICE_VIEWS) {
            viewer.views.zoomOf(view) = zoom;
            const PlaneView p = plane(view);
            for (const PixelPoint at :
                 {PixelPoint{5.5f, 7.5f}, PixelPoint{131.0f, 152.0f}, PixelPoint{250.5f, 290.5f}}) {
                const ViewRect& r = p.rect;
                const PixelPoint in = {r.left + at.x, r.top + at.y};
                const PixelPoint back = planePixelOf(p, planeCoordinatesAt(p, in.x, in.y));
                EXPECT_NEAR(back.x, in.x, 2e-3) << zoom.scale;
                EXPECT_NEAR(back.y, in.y, 2e-3) << zoom.scale;
            }
        }
}

TEST_F(SlicePlanesTest, ATurnedPlanesPointReadsItsPositionAndTheBlendOfItsSamples)
{
    const ScanGeometry& g = volume.getScanGeometry();
    const auto centreOf = [](const SampleIndex& s) {
        return Vector3((s[0] + 0.5f) / COUNT[0], (s[1] + 0.5f) / COUNT[1],
                       (s[2] + 0.5f) / COUNT[2]);
    };
    const SampleIndex a = {2, 3, 4}, b = {3, 3, 4};
    const std::optional<SampleReadout> atA = readPoint(volume, centreOf(a), false);
    ASSERT_TRUE(atA);
    for (int p = 0; p < 3; ++p)
        EXPECT_NEAR(atA->position[p], patientPositionOf(g, a)[p], 1e-5);
    EXPECT_EQ(atA->fileIndex, fileIndexOf(g, a));
    // Half way between two neighbours: the mean of their positions and values; the nearest of
    // them while the voxels are shown (the one whose voxel holds the point: the second).
    const Vector3 half((3.0f) / COUNT[0], 3.5f / COUNT[1], 4.5f / COUNT[2]);
    const std::optional<SampleReadout> blended = readPoint(volume, half, false);
    const std::optional<SampleReadout> nearest = readPoint(volume, half, true);
    ASSERT_TRUE(blended && nearest);
    for (int p = 0; p < 3; ++p)
        EXPECT_NEAR(blended->position[p],
                    (patientPositionOf(g, a)[p] + patientPositionOf(g, b)[p]) / 2.0, 1e-6);
    const double va = fileValueOf(g, volume.getVoxels()[2 + 8 * (3 + 10 * 4)].sample);
    const double vb = fileValueOf(g, volume.getVoxels()[3 + 8 * (3 + 10 * 4)].sample);
    EXPECT_NEAR(blended->value, (va + vb) / 2.0, 1e-6);
    EXPECT_EQ(nearest->value, vb);
    EXPECT_EQ(nearest->fileIndex, fileIndexOf(g, b));
    EXPECT_FALSE(readPoint(volume, Vector3(0.5f, 1.01f, 0.5f), false));

    // Over a turned view the readout reads the point the pixel shows.
    turn(TopView, 0.6);
    const PlaneView side = plane(SideView);
    const int x = int(side.rect.left) + 120, y = int(side.rect.top) + 150;
    const std::optional<PointerReadout> pointed = readoutAt(viewer, x, y);
    ASSERT_TRUE(pointed);
    EXPECT_EQ(pointed->view, SideView);
    EXPECT_EQ(pointed->readout.position,
              readPoint(volume, planeCoordinatesAt(side, x + 0.5f, y + 0.5f), false)->position);
}

TEST_F(SlicePlanesTest, ATurnedSlabCombinesItsSamplesAlongThePlanesNormal)
{
    // The scan's values are linear in the position (x + 10 y + 100 z over its samples), so the
    // blend is exact and the slab's samples step evenly: the maximum and the minimum lie at its
    // two ends, the mean at its middle.
    turn(SideView, 0.3);
    turn(TopView, 0.2);
    const PlaneView top = plane(TopView);
    const Vector3 point = textureOf(centre(), boxExtent(viewer));
    const TurnedSlab slab = turnedSlab(viewer.geometry.texels, planeNormal(top), 6.0f);
    ASSERT_GT(slab.count, 1);
    const double at = readPoint(volume, point, false)->value;
    const double perStep =
        std::fabs(8.0 * slab.step[0] + 100.0 * slab.step[1] + 1200.0 * slab.step[2]);
    const double reach = (slab.count - 1) / 2 * perStep;
    EXPECT_GT(reach, 50.0);
    EXPECT_NEAR(readPointSlab(volume, point, slab, SlabMaximum, false)->value, at + reach, 1e-3);
    EXPECT_NEAR(readPointSlab(volume, point, slab, SlabMinimum, false)->value, at - reach, 1e-3);
    EXPECT_NEAR(readPointSlab(volume, point, slab, SlabMean, false)->value, at, 1e-3);
    EXPECT_EQ(readPointSlab(volume, point, slab, SlabOff, false)->value, at);
}

TEST_F(SlicePlanesTest, LettersNameTheTurnedAxesDominantFirst)
{
    const struct {
        std::array<double, 3> lps;
        const char* letters;
    } rows[] = {{{0, -1, 0}, "A"},          {{0.3, -0.95, 0}, "AL"}, {{0.2, -0.98, 0}, "A"},
                {{0.6, 0.6, -0.53}, "LPI"}, {{0, 0, 0}, ""},         {{-2, 0, 0}, "R"}};
    for (const auto& row : rows)
        EXPECT_EQ(directionLetters(row.lps), row.letters);

    const auto lettersOf = [&](ViewId view) {
        const EdgeTexts e = edgeTexts(viewer, view, viewRect(view, false, W, H));
        return e.left + "," + e.right + "," + e.top + "," + e.bottom;
    };
    EXPECT_EQ(lettersOf(SideView), "A,P,S,I");
    // Turned by 30 degrees about TOP's normal (towards the feet): SIDE's rightward axis turns
    // from P towards R; TOP keeps its own.
    turn(TopView, M_PI / 6.0);
    EXPECT_EQ(lettersOf(SideView), "AL,PR,S,I");
    EXPECT_EQ(lettersOf(TopView), "R,L,A,P");
    // A quarter turn: SIDE shows what FRONT showed, mirrored.
    turn(TopView, M_PI / 3.0);
    EXPECT_EQ(lettersOf(SideView), "L,R,S,I");
}

TEST_F(SlicePlanesTest, SquaringGivesTheSlicesBackAndKeepsTheCentre)
{
    viewer.views.sliceY = 0.25f;
    const ViewState start = viewer.views;
    turn(TopView, 0.45);
    turn(FrontView, -1.1);
    squareSlicePlanes(viewer);
    EXPECT_FALSE(viewer.views.planes.turned());
    EXPECT_EQ(viewer.views.sliceX, start.sliceX);
    EXPECT_EQ(viewer.views.sliceY, start.sliceY);
    EXPECT_EQ(viewer.views.sliceZ, start.sliceZ);

    // A slice moved on turned planes moves the centre along its plane's normal; squaring keeps
    // the centre where that put it.
    turn(TopView, 0.45);
    const Point3 before = centre();
    viewer.views.sliceX += 0.125f;
    const Point3 n = planeNormal(plane(SideView));
    const Point3 moved = centre();
    EXPECT_LT(distance(moved, add(before, scale(n, 0.125 * 8.0))), 1e-9);
    squareSlicePlanes(viewer);
    EXPECT_LT(distance(centre(), moved), 1e-5);
}

TEST_F(SlicePlanesTest, PressesAndClippingPicksLandOnTheTurnedPlanes)
{
    turn(TopView, 0.5);
    turn(SideView, -0.4);
    const SampleIndex count = COUNT;
    // A press in FRONT moves the other two planes through the point under the pointer.
    const PlaneView front = plane(FrontView);
    const int x = int(front.rect.left) + 140, y = int(front.rect.top) + 160;
    const Point3 pressed = mm(planeCoordinatesAt(front, x + 0.5f, y + 0.5f));
    viewer.pointer.linkingView = FrontView;
    ASSERT_TRUE(linkSlicesAt(viewer, FrontView, x, y, count));
    for (ViewId other : {TopView, SideView})
        EXPECT_NEAR(dot(subtract(pressed, centre()), planeNormal(plane(other))), 0.0, 1e-4);

    // Two picks (in the picks' own 2 x 2 geometry): A's foot in the first view stays where it
    // was picked, and the second pick gives its place along that view's normal.
    ViewState& v = viewer.views;
    v.clipState = PickFirstA;
    const PixelPoint first = {60.0f, 80.0f};
    const PixelPoint second = {100.0f, 400.0f};
    v.viewUnderPointer = TopView;
    viewer.pointer.pointerX = int(first.x);
    viewer.pointer.pointerY = int(first.y);
    pickClipPoint(viewer, true);
    v.viewUnderPointer = SideView;
    viewer.pointer.pointerX = int(second.x);
    viewer.pointer.pointerY = int(second.y);
    pickClipPoint(viewer, true);
    ASSERT_EQ(v.clipState, PickFirstB);
    const SliceGeometry g = sliceGeometryOf(viewer);
    const PixelPoint foot = clipMarker(TopView, v.clipPointA, g);
    EXPECT_NEAR(foot.x, first.x, 1e-3);
    EXPECT_NEAR(foot.y, first.y, 1e-3);
    EXPECT_NEAR(
        dot(subtract(mm(v.clipPointA), mm(pickedCoordinates(SideView, second.x, second.y, g))),
            planeNormal(plane(TopView))),
        0.0, 1e-4);
}

TEST(SliceHandles, NearEachEndOfEachLineAndShownNearTheLines)
{
    CrosshairLines lines;
    lines.count = 2;
    lines.lines[0] = {SideView, 100.0f, 0.0f, 100.0f, 200.0f}; // long: 30 pixels in
    lines.lines[1] = {FrontView, 80.0f, 50.0f, 120.0f, 50.0f}; // short: a quarter in
    const SliceHandles handles = sliceHandles(lines);
    ASSERT_EQ(handles.count, 4);
    const float want[4][2] = {{100, 30}, {100, 170}, {90, 50}, {110, 50}};
    for (int n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(handles.handles[std::size_t(n)].at.x, want[n][0]);
        EXPECT_FLOAT_EQ(handles.handles[std::size_t(n)].at.y, want[n][1]);
    }
    // A press takes the nearest handle within reach.
    EXPECT_FLOAT_EQ(handleAt(handles, 104.0f, 35.0f)->at.y, 30.0f);
    EXPECT_EQ(handleAt(handles, 107.0f, 51.0f)->slice, FrontView);
    EXPECT_FALSE(handleAt(handles, 100.0f, 100.0f));
    EXPECT_TRUE(nearLines(lines, 120.0f, 150.0f, HANDLE_SHOWN_NEAR));
    EXPECT_FALSE(nearLines(lines, 130.0f, 150.0f, HANDLE_SHOWN_NEAR));
    EXPECT_FALSE(nearLines(lines, 100.0f, 230.0f, HANDLE_SHOWN_NEAR)); // beyond the line's end
}
