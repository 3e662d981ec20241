// Quaternion orientation of the 3D view.
#include "Rotation.h"

#include "Camera.h"

#include <cmath>

namespace {

Quaternion normalised(const Quaternion& q)
{
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    return {q.w / length, q.x / length, q.y / length, q.z / length};
}

} // namespace

// The turn's quaternion is (cos(a/2), sin(a/2)·axis). For example, an angle of 0.5235987 rad (30
// degrees) gives w = cos(15°) and a vector part of sin(15°) times the axis. Normalising r
// afterwards lets an axis of any nonzero length give a unit quaternion.
void rotateVolume(Camera& camera, Vector3 axis, float angle)
{
    const float s = std::sin(angle / 2.0f);
    const Quaternion r =
        normalised({std::cos(angle / 2.0f), s * axis.getX(), s * axis.getY(), s * axis.getZ()});
    // The stored orientation is renormalised before each product, so rounding from many small
    // drags does not build up into a scaling of the matrix.
    const Quaternion q = normalised(camera.volumeRotation);
    // r * q: the increment on the left, so it turns about the fixed screen axes.
    camera.volumeRotation = {r.w * q.w - r.x * q.x - r.y * q.y - r.z * q.z,
                             r.w * q.x + r.x * q.w + r.y * q.z - r.z * q.y,
                             r.w * q.y - r.x * q.z + r.y * q.w + r.z * q.x,
                             r.w * q.z + r.x * q.y - r.y * q.x + r.z * q.w};
}

void buildRotationMatrix(Camera& camera)
{
    const Quaternion& q = camera.volumeRotation;
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    float* m = camera.rotationMatrix;
    // This is the rotation matrix of a unit quaternion, stored column after column: m[1] is row 1
    // of column 0 and m[4] is row 0 of column 1. The fourth row and column are left as those of
    // the identity.
    m[0] = 1 - 2 * (y * y + z * z);
    m[1] = 2 * (x * y + z * w);
    m[2] = 2 * (x * z - y * w);
    m[3] = 0;
    m[4] = 2 * (x * y - z * w);
    m[5] = 1 - 2 * (x * x + z * z);
    m[6] = 2 * (y * z + x * w);
    m[7] = 0;
    m[8] = 2 * (x * z + y * w);
    m[9] = 2 * (y * z - x * w);
    m[10] = 1 - 2 * (x * x + y * y);
    m[11] = 0;
    m[12] = 0;
    m[13] = 0;
    m[14] = 0;
    m[15] = 1;
}

void resetVolumeOrientation(Camera& camera, SliceConvention convention)
{
    // -0.785398 rad is half of -90 degrees, so w = cos(-45°) and x = sin(-45°) form a turn of -90
    // degrees about x. This replaces any previous orientation instead of composing with it.
    camera.volumeRotation = {std::cos(-0.785398f), std::sin(-0.785398f), 0.0f, 0.0f};
    if (convention != SliceConvention::DataAxes) {
        buildRotationMatrix(camera);
        return;
    }
    // Each turn goes on the left of the one before, so both turns are about fixed screen axes and
    // are applied after the -90 degree start.
    rotateVolume(camera, Vector3(0.0f, 1.0f, 0.0f), 0.5235987f);
    rotateVolume(camera, Vector3(1.0f, 0.0f, 0.0f), -0.3926990f);
    buildRotationMatrix(camera);
}
