// Proportions of the open data set; see VolumeGeometry.h.
#include "VolumeGeometry.h"

#include "Viewer.h"

#include "ViewLayout.h"

#include <algorithm>

int nextPowerOfTwo(int n)
{
    int power = 1;
    // Doubles from 1 until the power is not below n, so n = 100 gives 128, and an n of 0 or less
    // returns 1 at once.
    while (power < n)
        power *= 2;
    return power;
}

void fitViewsToVolume(Viewer& v, double W, double H, double D)
{
    v.geometry.aspectXY = float(W / H);
    v.geometry.aspectYZ = float(H / D);
    v.geometry.aspectXZ = float(W / D);
    // Dividing by the longest extent puts it at 1.0: W 200, H 100, D 50 give half-extents 1, 0.5,
    // 0.25.
    const double M = std::max({W, H, D});
    v.geometry.boxHalfExtents = Vector3(float(W / M), float(H / M), float(D / M));
    // Called after the aspects are set, as it fits the slice ranges to them.
    fitSliceRanges(v);
}

void fitSlabsToVolume(Viewer& v, const SlabGrid& texels)
{
    v.geometry.texels = texels;
    v.views.slabThickness = clampThickness(v.views.slabThickness, thicknessRange(texels));
}
