// Proportions of the open data set; see VolumeGeometry.h.
#include "VolumeGeometry.h"

#include "ViewLayout.h"

#include <algorithm>

float aspectXY = 1.0f;
float aspectYZ = 1.0f;
float aspectXZ = 1.0f;
Vector3 boxHalfExtents(1.0f, 1.0f, 1.0f);

int nextPowerOfTwo(int n)
{
    int power = 1;
    while (power < n)
        power *= 2;
    return power;
}

void fitViewsToVolume(int W, int H, int D)
{
    aspectXY = float(W) / float(H);
    aspectYZ = float(H) / float(D);
    aspectXZ = float(W) / float(D);
    const float M = float(std::max({W, H, D}));
    boxHalfExtents = Vector3(W / M, H / M, D / M);
    fitSliceRanges();
}
