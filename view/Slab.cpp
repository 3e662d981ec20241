// Where a slab's samples lie; see Slab.h.
#include "Slab.h"

#include <algorithm>
#include <cmath>

namespace {
// Slack for positions that land on a sample's centre or a thickness on a whole step.
const double EPSILON = 1e-4;
} // namespace

SlabMode nextSlabMode(SlabMode mode)
{
    return SlabMode((mode + 1) % SLAB_MODES);
}

const char* slabModeName(SlabMode mode)
{
    switch (mode) {
    case SlabMaximum: return "Maximum";
    case SlabMinimum: return "Minimum";
    case SlabMean: return "Mean";
    default: return "Off";
    }
}

const char* slabLabelName(SlabMode mode)
{
    switch (mode) {
    case SlabMaximum: return "MIP";
    case SlabMinimum: return "MinIP";
    case SlabMean: return "Mean";
    default: return "";
    }
}

ThicknessRange thicknessRange(const SlabGrid& grid)
{
    double least = grid.spacing[0], most = 0.0;
    for (int a = 0; a < 3; ++a) {
        least = std::min(least, grid.spacing[std::size_t(a)]);
        most = std::max(most, grid.samples[std::size_t(a)] * grid.spacing[std::size_t(a)]);
    }
    return {float(least), float(std::max(least, most))};
}

float clampThickness(float thickness, const ThicknessRange& range)
{
    if (!(thickness == thickness))
        return range.least;
    return std::clamp(thickness, range.least, range.most);
}

int slabSampleCount(float thickness, double spacing)
{
    if (!(spacing > 0.0) || !(thickness > 0.0f))
        return 1;
    const double half = std::floor(thickness / (2.0 * spacing) + EPSILON);
    return 2 * int(std::min(half, 1e6)) + 1;
}

SlabSpan slabSpan(float thickness, double spacing, float plane, int samples)
{
    const int reach = slabSampleCount(thickness, spacing) / 2;
    // The plane in samples: sample i's centre lies at i + 0.5 of `samples`.
    const double at = double(plane) * samples - 0.5;
    const int first = std::clamp(int(std::ceil(-at - EPSILON)), -reach, 0);
    const int last = std::clamp(int(std::floor(samples - 1 - at + EPSILON)), 0, reach);
    return {first, last - first + 1};
}

float slabCoordinate(float plane, int step, int samples)
{
    return plane + float(step) / float(std::max(samples, 1));
}

int nearestSample(float coordinate, int samples)
{
    return std::clamp(int(std::floor(coordinate * samples)), 0, std::max(samples - 1, 0));
}
