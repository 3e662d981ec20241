// The turned slice planes' outlines in the 3D view: each plane's outline in its view's slice
// colour where the plane cuts the box as the 3D view shows the box (turned, panned and zoomed,
// a scan's depth reversed), in the 2 x 2 layout and enlarged, cut to the view's rectangle;
// none while the slice lines are hidden or the planes are square.
#include "../../app/Application.h"
#include "../../app/MainWindow.h"
#include "../../app/OpenDataSet.h"
#include "../../tools/ScanWriter.h"
#include "../../view/Camera.h"
#include "../../view/Crosshair.h"
#include "../../view/Rotation.h"
#include "../../view/SlicePlanes.h"
#include "../../view/ViewState.h"
#include "../../view/VolumeGeometry.h"
#include "RayCastFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;
const ViewId SLICE_VIEWS[3] = {TopView, SideView, FrontView};

// The drawing area as the last frame left it, read once.
struct Frame {
    std::vector<unsigned char> rgba;

    Frame() : rgba(std::size_t(W) * H * 4)
    {
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    // The pixel at (x, y), drawing-area pixels, y down.
    const unsigned char* at(int x, int y) const
    {
        return &rgba[(std::size_t(H - 1 - y) * W + std::size_t(x)) * 4];
    }
    // Whether it shows `view`'s slice colour.
    bool coloured(int x, int y, ViewId view) const
    {
        if (x < 0 || x >= W || y < 0 || y >= H)
            return false;
        const unsigned char* p = at(x, y);
        const LineColour c = sliceColour(view);
        const auto near = [](unsigned char got, float want) {
            return std::fabs(float(got) / 255.0f - want) <= 3.0f / 255.0f;
        };
        return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
    }
    bool colouredNear(float x, float y, ViewId view, int reach) const
    {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (coloured(int(std::floor(x)) + dx, int(std::floor(y)) + dy, view))
                    return true;
        return false;
    }
    // The pixels of any slice colour in x0 <= x < x1, y0 <= y < y1.
    int colouredIn(int x0, int x1, int y0, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (ViewId view : SLICE_VIEWS)
                    count += coloured(x, y, view);
        return count;
    }
    // The bounds of the ray-cast box's grey pixels in a rectangle: left, right, top, bottom.
    ViewRect greyBounds(const ViewRect& r) const
    {
        ViewRect bounds = {r.right, r.left, r.bottom, r.top};
        for (int y = int(r.top); y < int(r.bottom); ++y)
            for (int x = int(r.left); x < int(r.right); ++x) {
                const unsigned char* p = at(x, y);
                if (p[0] > 40 && std::abs(p[0] - p[1]) <= 3 && std::abs(p[0] - p[2]) <= 3)
                    bounds = {std::min(bounds.left, float(x)), std::max(bounds.right, float(x + 1)),
                              std::min(bounds.top, float(y)),
                              std::max(bounds.bottom, float(y + 1))};
            }
        return bounds;
    }
    int colouredIn(const ViewRect& r) const
    {
        return colouredIn(int(r.left), int(r.right), int(r.top), int(r.bottom));
    }
};

// Densities of 1001 and above opaque mid-grey: the box shows with sharp edges and no slice
// colour.
const std::vector<unsigned char> OPAQUE_GREY = {2, 0,   0,   128, 128, 128, 232, 3, 0,
                                                0, 255, 128, 128, 128, 233, 3,   0, 0};
const std::vector<std::uint16_t> BOX_VALUES(32 * 24 * 16, 3000);

class PlaneOutlines : public RayCastFixture {
protected:
    // A box of unequal sides.
    void openDataSet()
    {
        open(32, 24, 16, BOX_VALUES);
        loadTable(OPAQUE_GREY);
    }

    // The same box as a NIfTI scan, its depth reversed in the 3D view.
    void openScan()
    {
        ScanImage image;
        image.size = {32, 24, 16};
        image.values = BOX_VALUES.data();
        const std::string path = ::testing::TempDir() + "outline.nii";
        ASSERT_TRUE(writeScanFile(path, image));
        quietly([&] { openDataFile(path); });
        ASSERT_NE(app.viewer.views.convention, SliceConvention::DataAxes);
        loadTable(OPAQUE_GREY);
    }

    // Moves the crosshair's centre off the box's middle and turns the planes about TOP's and
    // SIDE's normals, so that no outline is symmetric.
    void turnOffCentre()
    {
        ViewState& v = app.viewer.views;
        v.sliceX = 0.35f;
        v.sliceY = 0.6f;
        v.sliceZ = 0.45f;
        turnPlanes(v.planes, TopView, squareCentre(app.viewer), boxExtent(app.viewer), 0.5);
        turnPlanes(v.planes, SideView, squareCentre(app.viewer), boxExtent(app.viewer), -0.35);
        ASSERT_TRUE(v.planes.turned());
    }

    Frame frameShown()
    {
        requestRender(app.viewer.rayCast, REFINE_ONCE);
        quietly([] { display(); });
        return Frame();
    }

    // Where texture coordinate t of the box lies in the 3D view's rectangle, drawing-area
    // pixels: the pass's orthographic projection of the camera's rotation and extents, its
    // image shown with its first row at the top.
    static PixelPoint projected(const Vector3& t, const ViewRect& rect)
    {
        const Viewer& v = app.viewer;
        const Vector3& half = v.geometry.boxHalfExtents;
        const float depth = v.views.convention == SliceConvention::DataAxes ? 1.0f : -1.0f;
        const float p[3] = {(2.0f * t.getX() - 1.0f) * half.getX(),
                            (2.0f * t.getY() - 1.0f) * half.getY(),
                            depth * (2.0f * t.getZ() - 1.0f) * half.getZ()};
        const float* m = v.camera.rotationMatrix; // column-major
        const float x = m[0] * p[0] + m[4] * p[1] + m[8] * p[2];
        const float y = m[1] * p[0] + m[5] * p[1] + m[9] * p[2];
        const ViewExtents& e = v.camera.volumeViewExtents;
        return {rect.left + (x - e.left) / (e.right - e.left) * (rect.right - rect.left),
                rect.top + (y - e.bottom) / (e.top - e.bottom) * (rect.bottom - rect.top)};
    }

    // The box's eight corners where the test projects them bound the box the pass drew.
    static void expectBoxWhereProjected(const Frame& frame, const ViewRect& rect)
    {
        ViewRect want = {rect.right, rect.left, rect.bottom, rect.top};
        for (int corner = 0; corner < 8; ++corner) {
            const PixelPoint p = projected(
                Vector3(float(corner & 1), float((corner >> 1) & 1), float(corner >> 2)), rect);
            want = {std::min(want.left, p.x), std::max(want.right, p.x), std::min(want.top, p.y),
                    std::max(want.bottom, p.y)};
        }
        const ViewRect got = frame.greyBounds(rect);
        EXPECT_NEAR(got.left, want.left, 2.0f);
        EXPECT_NEAR(got.right, want.right, 2.0f);
        EXPECT_NEAR(got.top, want.top, 2.0f);
        EXPECT_NEAR(got.bottom, want.bottom, 2.0f);
    }

    // Every corner of each plane's outline, and the middle of every side, that lies within
    // the rectangle shows in the plane's colour; returns how many points were checked.
    static int expectOutlines(const Frame& frame, const ViewRect& rect)
    {
        const SlicePlanes& planes = app.viewer.views.planes;
        const Point3 extent = boxExtent(app.viewer);
        const Point3 centre = crosshairCentre(planes, squareCentre(app.viewer), extent);
        int checked = 0;
        for (ViewId view : SLICE_VIEWS) {
            const PlaneOutline outline =
                planeOutline(centre, planes.frame.turn(axisVector(normalAxisOf(view))), extent);
            EXPECT_GE(outline.count, 3) << "view " << view;
            for (int n = 0; n < outline.count; ++n) {
                const PixelPoint a = projected(outline.corners[std::size_t(n)], rect);
                const PixelPoint b =
                    projected(outline.corners[std::size_t((n + 1) % outline.count)], rect);
                for (const PixelPoint& p : {a, PixelPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}}) {
                    if (p.x < rect.left + 3 || p.x > rect.right - 3 || p.y < rect.top + 3 ||
                        p.y > rect.bottom - 3)
                        continue;
                    ++checked;
                    EXPECT_TRUE(frame.colouredNear(p.x, p.y, view, 2))
                        << "view " << view << " at " << p.x << ", " << p.y;
                }
            }
        }
        return checked;
    }

    OffscreenTarget target{W, H};
};

} // namespace

TEST_F(PlaneOutlines, EachPlaneWhereItCutsTheBoxAsThe3DViewShowsIt)
{
    struct Case {
        const char* name;
        bool scan;
        ViewId maximised;
        ViewExtents extents;
    };
    const Case cases[] = {
        {"data set, 2 x 2", false, NoView, {-1.5f, 1.3f, -1.4f, 1.6f}},
        {"scan, 2 x 2", true, NoView, {-1.3f, 1.5f, -1.6f, 1.4f}},
        {"scan, enlarged", true, VolumeView, {-1.8f, 1.6f, -1.4f, 1.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.scan ? openScan() : openDataSet();
        Camera& camera = app.viewer.camera;
        resetVolumeOrientation(camera, app.viewer.views.convention);
        rotateVolume(camera, Vector3(0.6f, 0.8f, 0.0f), 0.4f);
        buildRotationMatrix(camera);
        camera.volumeViewExtents = c.extents;
        app.viewer.views.maximisedView = c.maximised;
        turnOffCentre();
        const Frame frame = frameShown();
        const ViewRect rect = viewRect(VolumeView, c.maximised == VolumeView, W, H);
        expectBoxWhereProjected(frame, rect);
        EXPECT_GE(expectOutlines(frame, rect), 20);
    }
}

TEST_F(PlaneOutlines, CutToThe3DView)
{
    openDataSet();
    rotateVolume(app.viewer.camera, Vector3(1.0f, 1.0f, 0.0f), 0.6f);
    buildRotationMatrix(app.viewer.camera);
    // Zoomed in about a point off the middle: the outlines run out of the view over its left
    // and bottom edges, towards TOP and FRONT across the gaps between the views.
    app.viewer.camera.volumeViewExtents = {-0.2f, 0.3f, -0.35f, 0.15f};
    turnOffCentre();
    const Frame frame = frameShown();
    const ViewRect rect = viewRect(VolumeView, false, W, H);
    EXPECT_GE(expectOutlines(frame, rect), 1);
    EXPECT_GT(frame.colouredIn(rect), 0);
    const ViewRect top = viewRect(TopView, false, W, H), front = viewRect(FrontView, false, W, H);
    EXPECT_EQ(frame.colouredIn(int(top.right) + 1, int(rect.left) - 1, 0, H), 0);
    EXPECT_EQ(frame.colouredIn(0, W, int(rect.bottom) + 1, int(front.top) - 1), 0);
}

TEST_F(PlaneOutlines, NoneWithTheSliceLinesHiddenOrThePlanesSquare)
{
    openDataSet();
    turnOffCentre();
    const ViewRect rect = viewRect(VolumeView, false, W, H);
    ASSERT_GT(frameShown().colouredIn(rect), 0);
    app.viewer.views.crosshairShown = false;
    EXPECT_EQ(frameShown().colouredIn(rect), 0);
    app.viewer.views.crosshairShown = true;
    squareSlicePlanes(app.viewer);
    EXPECT_EQ(frameShown().colouredIn(rect), 0);
}
