// Proportions of the open data set; see VolumeGeometry.h.
#include "VolumeGeometry.h"

#include "ViewLayout.h"

#include <algorithm>

// Set from the open data set's extents by fitViewsToVolume; holds the aspects and the ray-cast box
// the views read.
VolumeGeometry volumeGeometry;

// Doubles from 1 until it reaches n, e.g. n = 100 gives 1, 2, 4 … 128; zero or negative n gives 1.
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
    // Each extent over the largest, e.g. W = 256, H = 256, D = 128 gives (1, 1, 0.5).
    volumeGeometry.boxHalfExtents = Vector3(float(W / M), float(H / M), float(D / M));
    fitSliceRanges();
}

GradientSteps gradientSteps(const std::array<int, 3>& textureSize, const Vector3& boxHalfExtents)
{
    const float half[3] = {boxHalfExtents.getX(), boxHalfExtents.getY(), boxHalfExtents.getZ()};
    float edge[3]; // a voxel's edge along each axis, box units
    for (int a = 0; a < 3; ++a)
        edge[a] = 2.0f * half[a] / float(std::max(textureSize[a], 1));
    // Each axis's scale is shortest / (2 × edge). For half extents (1, 1, 0.5) and a 256 × 256 ×
    // 64 texture, the edges are 1/128, 1/128 and 1/64, so the scales are 0.5, 0.5 and 0.25.
    const float shortest = std::min({edge[0], edge[1], edge[2]});
    GradientSteps steps;
    for (int a = 0; a < 3; ++a) {
        steps.step[a] = 1.0f / float(std::max(textureSize[a], 1));
        steps.scale[a] = shortest / (2.0f * edge[a]);
    }
    return steps;
}
