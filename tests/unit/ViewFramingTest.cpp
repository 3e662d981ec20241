// Framing the 3D view: the turned box centred, taking 80 % of the view's shorter side, and the
// reset to the start-up view.
#include "../../view/Viewer.h"
#include "../../view/Camera.h"
#include "../../view/RayCast.h"
#include "../../view/Rotation.h"
#include "../../view/ViewFraming.h"
#include "../../view/VolumeGeometry.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {
// Shared by both tests in this file, so TearDown puts back every part of it that they change.
Viewer viewer; // the views' state the computations under test take and write
}

namespace {

class ViewFraming : public ::testing::Test {
protected:
    // Resetting all four parts after each test keeps a turned camera, a set box or a cleared
    // render request from carrying into the next test.
    void TearDown() override
    {
        viewer.camera.reset();
        viewer.layout.reset();
        viewer.geometry.reset();
        viewer.rayCast.reset();
    }
};

// The half width and height on the screen of the box's turned corners.
void projectedHalfSizes(const float (&m)[16], const Vector3& box, float& halfWidth,
                        float& halfHeight)
{
    halfWidth = halfHeight = 0.0f;
    // Bits 0, 1 and 2 of corner pick the sign of x, y and z, so the eight values of corner reach
    // every corner of a box centred on the origin.
    for (int corner = 0; corner < 8; ++corner) {
        const float x = (corner & 1 ? 1 : -1) * box.getX();
        const float y = (corner & 2 ? 1 : -1) * box.getY();
        const float z = (corner & 4 ? 1 : -1) * box.getZ();
        // m is read as column-major: m[0], m[4] and m[8] give a point's screen x, and m[1], m[5]
        // and m[9] its screen y; with the identity and box (1, 0.5, 0.25) the half sizes come out
        // 1 and 0.5.
        halfWidth = std::max(halfWidth, std::fabs(m[0] * x + m[4] * y + m[8] * z));
        halfHeight = std::max(halfHeight, std::fabs(m[1] * x + m[5] * y + m[9] * z));
    }
}

} // namespace

TEST_F(ViewFraming, TheTurnedBoxTakesTheFillOfTheShorterSide)
{
    struct Row {
        const char* name;
        float turnAboutZ, turnAboutY; // radians, from the identity
        Vector3 box;
        float aspect;
    };
    const Row rows[] = {
        {"flat box, wide view", 0.0f, 0.0f, Vector3(1.0f, 0.5f, 0.25f), 1.25f},
        {"flat box, tall view", 0.0f, 0.0f, Vector3(1.0f, 0.5f, 0.25f), 0.5f},
        {"tall box, wide view", 0.0f, 0.0f, Vector3(0.25f, 1.0f, 0.5f), 1.25f},
        {"cube turned about z", 0.7853982f, 0.0f, Vector3(1.0f, 1.0f, 1.0f), 1.25f},
        {"deep box turned about y", 0.0f, 1.0f, Vector3(0.5f, 0.5f, 1.0f), 1.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Reset per row so that the turns of one row do not add to those of the next.
        viewer.camera.reset();
        rotateVolume(viewer.camera, Vector3(0.0f, 0.0f, 1.0f), r.turnAboutZ);
        rotateVolume(viewer.camera, Vector3(0.0f, 1.0f, 0.0f), r.turnAboutY);
        // framedExtents and projectedHalfSizes read the matrix, not the turns, so it is built from
        // them before either is called.
        buildRotationMatrix(viewer.camera);
        const ViewExtents e = framedExtents(viewer.camera.rotationMatrix, r.box, r.aspect, 0.8f);
        // Centred, with the view's proportions.
        EXPECT_FLOAT_EQ(e.left, -e.right);
        EXPECT_FLOAT_EQ(e.bottom, -e.top);
        EXPECT_FLOAT_EQ((e.right - e.left) / (e.top - e.bottom), r.aspect);
        // The box's larger projected side is 80 % of the shorter side, and it fits across.
        float halfWidth = 0.0f, halfHeight = 0.0f;
        projectedHalfSizes(viewer.camera.rotationMatrix, r.box, halfWidth, halfHeight);
        // For the flat box in the wide view the larger half size is 1, so the shorter half side
        // top is 1 / 0.8 = 1.25 and right is 1.25 × 1.25 = 1.5625; in the tall view (aspect 0.5)
        // right is the shorter one, 1.25, and top is 2.5.
        EXPECT_NEAR(std::max(halfWidth, halfHeight), 0.8f * std::min(e.right, e.top), 1e-5f);
        EXPECT_LE(halfWidth, e.right);
        EXPECT_LE(halfHeight, e.top);
    }
}

TEST_F(ViewFraming, ResetBringsBackTheStartOrientationFramedWithANewImage)
{
    // resetVolumeView takes the whole viewer, so the aspect and box it frames with are set on the
    // viewer here.
    viewer.layout.viewAspect = 1.25f;
    viewer.geometry.boxHalfExtents = Vector3(1.0f, 0.75f, 0.5f);
    resetVolumeOrientation(viewer.camera, SliceConvention::DataAxes);
    // The start orientation, recorded before any turn, is what the reset must bring back.
    const Quaternion start = viewer.camera.volumeRotation;

    // Turned and zoomed away, then reset.
    rotateVolume(viewer.camera, Vector3(0.0f, 1.0f, 0.0f), 1.0f);
    buildRotationMatrix(viewer.camera);
    // Off-centre extents, so that only a reframing can make them centred again.
    viewer.camera.volumeViewExtents = {-0.3f, 0.1f, 0.2f, 0.5f};
    // Cleared so that the check below shows resetVolumeView asked for the new image.
    viewer.rayCast.renderRequested = false;
    resetVolumeView(viewer);

    EXPECT_FLOAT_EQ(viewer.camera.volumeRotation.w, start.w);
    EXPECT_FLOAT_EQ(viewer.camera.volumeRotation.x, start.x);
    EXPECT_FLOAT_EQ(viewer.camera.volumeRotation.y, start.y);
    EXPECT_FLOAT_EQ(viewer.camera.volumeRotation.z, start.z);
    const ViewExtents e = viewer.camera.volumeViewExtents;
    float halfWidth = 0.0f, halfHeight = 0.0f;
    projectedHalfSizes(viewer.camera.rotationMatrix, viewer.geometry.boxHalfExtents, halfWidth,
                       halfHeight);
    EXPECT_FLOAT_EQ(e.left, -e.right);
    // With aspect 1.25 the top half side is the shorter one, so the 80 % fill is measured against
    // e.top.
    EXPECT_NEAR(std::max(halfWidth, halfHeight), 0.8f * e.top, 1e-5f);
    EXPECT_FLOAT_EQ(e.right / e.top, 1.25f);
    EXPECT_TRUE(viewer.rayCast.renderRequested);
    EXPECT_EQ(viewer.rayCast.refinementCounter, REFINE_ONCE);
}
