// Proportions of the open data set; see VolumeGeometry.h.
#include "VolumeGeometry.h"

#include "ViewLayout.h"

#include <algorithm>

VolumeGeometry volumeGeometry;

int nextPowerOfTwo(int n)
{
    int power = 1;
    while (power < n)
        power *= 2;
    return power;
}

void fitViewsToVolume(double W, double H, double D)
{
    volumeGeometry.aspectXY = float(W / H);
    volumeGeometry.aspectYZ = float(H / D);
    volumeGeometry.aspectXZ = float(W / D);
    const double M = std::max({W, H, D});
    volumeGeometry.boxHalfExtents = Vector3(float(W / M), float(H / M), float(D / M));
    fitSliceRanges();
}
