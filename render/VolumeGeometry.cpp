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

void fitViewsToVolume(double W, double H, double D)
{
    aspectXY = float(W / H);
    aspectYZ = float(H / D);
    aspectXZ = float(W / D);
    const double M = std::max({W, H, D});
    boxHalfExtents = Vector3(float(W / M), float(H / M), float(D / M));
    fitSliceRanges();
}
