// Framing the 3D view; see ViewFraming.h.
#include "ViewFraming.h"

#include "Viewer.h"

#include "Camera.h"
#include "RayCast.h"
#include "Rotation.h"
#include "VolumeGeometry.h"

#include <algorithm>
#include <cmath>

ViewExtents framedExtents(const float (&rotation)[16], const Vector3& boxHalfExtents, float aspect,
                          float fill)
{
    const float* m = rotation;
    const float bx = boxHalfExtents.getX(), by = boxHalfExtents.getY(), bz = boxHalfExtents.getZ();
    // Half the width and height of the turned box on the screen: its farthest corner along
    // the screen's x and y axes (rows 0 and 1 of the matrix).
    const float halfWidth = std::fabs(m[0]) * bx + std::fabs(m[4]) * by + std::fabs(m[8]) * bz;
    const float halfHeight = std::fabs(m[1]) * bx + std::fabs(m[5]) * by + std::fabs(m[9]) * bz;
    // Half the shorter side, in model units.
    const float half = std::max(halfWidth, halfHeight) / fill;
    const float across = aspect >= 1.0f ? half * aspect : half;
    const float up = aspect >= 1.0f ? half : half / aspect;
    return {-across, across, -up, up};
}

void frameVolumeView(Viewer& v)
{
    v.camera.volumeViewExtents = framedExtents(v.camera.rotationMatrix, v.geometry.boxHalfExtents,
                                               v.layout.viewAspect, FRAMED_FILL);
}

void resetVolumeView(Viewer& v)
{
    resetVolumeOrientation(v.camera, v.views.convention);
    frameVolumeView(v);
    requestRender(v.rayCast, REFINE_ONCE);
}
