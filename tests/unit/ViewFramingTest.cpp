// Framing the 3D view: the turned box centred, taking 80 % of the view's shorter side, and the
// reset to the start-up view.
#include "../../view/Camera.h"
#include "../../view/RayCast.h"
#include "../../view/Rotation.h"
#include "../../view/ViewFraming.h"
#include "../../view/VolumeGeometry.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

class ViewFraming : public ::testing::Test {
protected:
    void TearDown() override
    {
        camera.reset();
        layout.reset();
        volumeGeometry.reset();
        rayCastState.reset();
    }
};

// The half width and height on the screen of the box's turned corners.
void projectedHalfSizes(const float (&m)[16], const Vector3& box, float& halfWidth,
                        float& halfHeight)
{
    halfWidth = halfHeight = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const float x = (corner & 1 ? 1 : -1) * box.getX();
        const float y = (corner & 2 ? 1 : -1) * box.getY();
        const float z = (corner & 4 ? 1 : -1) * box.getZ();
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
        camera.reset();
        rotateVolume(Vector3(0.0f, 0.0f, 1.0f), r.turnAboutZ);
        rotateVolume(Vector3(0.0f, 1.0f, 0.0f), r.turnAboutY);
        buildRotationMatrix();
        const ViewExtents e = framedExtents(camera.rotationMatrix, r.box, r.aspect, 0.8f);
        // Centred, with the view's proportions.
        EXPECT_FLOAT_EQ(e.left, -e.right);
        EXPECT_FLOAT_EQ(e.bottom, -e.top);
        EXPECT_FLOAT_EQ((e.right - e.left) / (e.top - e.bottom), r.aspect);
        // The box's larger projected side is 80 % of the shorter side, and it fits across.
        float halfWidth = 0.0f, halfHeight = 0.0f;
        projectedHalfSizes(camera.rotationMatrix, r.box, halfWidth, halfHeight);
        EXPECT_NEAR(std::max(halfWidth, halfHeight), 0.8f * std::min(e.right, e.top), 1e-5f);
        EXPECT_LE(halfWidth, e.right);
        EXPECT_LE(halfHeight, e.top);
    }
}

TEST_F(ViewFraming, ResetBringsBackTheStartOrientationFramedWithANewImage)
{
    layout.viewAspect = 1.25f;
    volumeGeometry.boxHalfExtents = Vector3(1.0f, 0.75f, 0.5f);
    resetVolumeOrientation();
    const Quaternion start = camera.volumeRotation;

    // Turned and zoomed away, then reset.
    rotateVolume(Vector3(0.0f, 1.0f, 0.0f), 1.0f);
    buildRotationMatrix();
    camera.volumeViewExtents = {-0.3f, 0.1f, 0.2f, 0.5f};
    rayCastState.renderRequested = false;
    resetVolumeView();

    EXPECT_FLOAT_EQ(camera.volumeRotation.w, start.w);
    EXPECT_FLOAT_EQ(camera.volumeRotation.x, start.x);
    EXPECT_FLOAT_EQ(camera.volumeRotation.y, start.y);
    EXPECT_FLOAT_EQ(camera.volumeRotation.z, start.z);
    const ViewExtents e = camera.volumeViewExtents;
    float halfWidth = 0.0f, halfHeight = 0.0f;
    projectedHalfSizes(camera.rotationMatrix, volumeGeometry.boxHalfExtents, halfWidth, halfHeight);
    EXPECT_FLOAT_EQ(e.left, -e.right);
    EXPECT_NEAR(std::max(halfWidth, halfHeight), 0.8f * e.top, 1e-5f);
    EXPECT_FLOAT_EQ(e.right / e.top, 1.25f);
    EXPECT_TRUE(rayCastState.renderRequested);
    EXPECT_EQ(rayCastState.refinementCounter, REFINE_ONCE);
}
