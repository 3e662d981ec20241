// The 3D view's orientation: quaternion turns and the matrix built from them.
#include "../../view/Viewer.h"
#include "../../view/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Both tests share this viewer, so each one sets volumeRotation itself before it turns or resets
// the volume, and nothing depends on what the other test left behind.
Viewer viewer; // the views' state the computations under test take and write
}

TEST(Orientation, QuarterTurnAboutYPointsXAway)
{
    // Starting from the identity turn means the matrix below holds the quarter turn alone.
    viewer.camera.volumeRotation = {1.0f, 0.0f, 0.0f, 0.0f};
    rotateVolume(viewer.camera, Vector3(0.0f, 1.0f, 0.0f), float(M_PI / 2.0));
    buildRotationMatrix(viewer.camera);
    // The matrix is stored 4 * column + row, as the loop in the next test reads it, so entries
    // 0..2 are the image of x: after a quarter turn about y it lands on -z; entry 5 shows y
    // unchanged, and entry 15 is the homogeneous corner.
    EXPECT_NEAR(viewer.camera.rotationMatrix[0], 0.0f, 1e-6f);
    EXPECT_NEAR(viewer.camera.rotationMatrix[1], 0.0f, 1e-6f);
    EXPECT_NEAR(viewer.camera.rotationMatrix[2], -1.0f, 1e-6f);
    EXPECT_NEAR(viewer.camera.rotationMatrix[5], 1.0f, 1e-6f);
    EXPECT_EQ(viewer.camera.rotationMatrix[15], 1.0f);
}

TEST(Orientation, ResetGivesTheStartOrientationFromAnyOther)
{
    // The second start is far from unit length (squared sum 4.94), so the reset must not build on
    // the previous rotation at all.
    for (const Quaternion& before : {Quaternion{1, 0, 0, 0}, Quaternion{0.2f, 0.9f, -0.3f, 2.0f}}) {
        SCOPED_TRACE(::testing::Message() << "from w " << before.w << " x " << before.x);
        viewer.camera.volumeRotation = before;
        // The expected quaternion is of unit length (its squares sum to about 1), and the reset
        // must also rebuild rotationMatrix, which is checked below.
        resetVolumeOrientation(viewer.camera, SliceConvention::DataAxes);
        EXPECT_NEAR(viewer.camera.volumeRotation.w, 0.536640f, 1e-5f);
        EXPECT_NEAR(viewer.camera.volumeRotation.x, -0.803138f, 1e-5f);
        EXPECT_NEAR(viewer.camera.volumeRotation.y, 0.215200f, 1e-5f);
        EXPECT_NEAR(viewer.camera.volumeRotation.z, 0.143792f, 1e-5f);
        // The expected values are given to three places, hence the 1e-3 tolerance.
        const float columns[3][3] = {
            {0.866f, -0.191f, -0.462f}, {-0.5f, -0.331f, -0.800f}, {0.0f, 0.924f, -0.383f}};
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR(viewer.camera.rotationMatrix[4 * c + r], columns[c][r], 1e-3f)
                    << "column " << c << " row " << r;
    }
}
