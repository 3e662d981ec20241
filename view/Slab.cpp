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
    // The cast relies on SLAB_MODES being the count of the real modes, so SlabMean (3) + 1 = 4
    // wraps to 4 % 4 = 0, SlabOff.
    return SlabMode((mode + 1) % SLAB_MODES);
}

const char* slabModeName(SlabMode mode)
{
    switch (mode) {
    case SlabMaximum: return "Maximum";
    case SlabMinimum: return "Minimum";
    case SlabMean: return "Mean";
    // Covers SlabOff and any other value out of the named modes, SLAB_MODES among them.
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
    // `least` starts from x's spacing so the loop only lowers it. For spacings 0.5, 1, 2 and 100
    // samples on each axis this gives least 0.5 and most 200; max(least, most) keeps most >=
    // least, as std::clamp needs.
    double least = grid.spacing[0], most = 0.0;
    for (int a = 0; a < 3; ++a) {
        least = std::min(least, grid.spacing[std::size_t(a)]);
        most = std::max(most, grid.samples[std::size_t(a)] * grid.spacing[std::size_t(a)]);
    }
    return {float(least), float(std::max(least, most))};
}

float clampThickness(float thickness, const ThicknessRange& range)
{
    // NaN is the only value unequal to itself, so a NaN thickness becomes the least thickness.
    if (!(thickness == thickness))
        return range.least;
    return std::clamp(thickness, range.least, range.most);
}

int slabSampleCount(float thickness, double spacing)
{
    // A zero, negative or NaN spacing or thickness fails these tests and leaves only the plane's
    // own sample.
    if (!(spacing > 0.0) || !(thickness > 0.0f))
        return 1;
    // Whole steps within half the thickness: thickness 10 at spacing 2 gives floor(2.5) = 2, so 5
    // samples. EPSILON lets thickness 8 reach 2 despite rounding; the 1e6 cap keeps the int
    // conversion in range.
    const double half = std::floor(thickness / (2.0 * spacing) + EPSILON);
    return 2 * int(std::min(half, 1e6)) + 1;
}

double turnedSlabStep(const SlabGrid& grid, const std::array<double, 3>& normal)
{
    double step = 0.0;
    for (std::size_t a = 0; a < 3; ++a) {
        const double along = std::abs(normal[a]);
        // spacing < step * along compares spacing / along with step without dividing. For normal
        // (0.6, 0.8, 0) and spacings (1, 1, 2), x gives 1.67 and y gives 1.25, so step is 1.25.
        if (along > 0.0 && grid.spacing[a] > 0.0 && (step == 0.0 || grid.spacing[a] < step * along))
            step = grid.spacing[a] / along;
    }
    return step;
}

TurnedSlab turnedSlab(const SlabGrid& grid, const std::array<double, 3>& normal, float thickness)
{
    const double mm = turnedSlabStep(grid, normal);
    TurnedSlab slab;
    for (std::size_t a = 0; a < 3; ++a) {
        const double extent = std::max(grid.samples[a], 1) * grid.spacing[a];
        // Dividing by the axis' extent turns mm into texture coordinates, where the box spans
        // 0..1.
        slab.step[a] = extent > 0.0 ? normal[a] * mm / extent : 0.0;
    }
    slab.count = slabSampleCount(thickness, mm);
    // count is odd, so count 5 gives first -2 and steps -2..2.
    slab.first = -(slab.count - 1) / 2;
    return slab;
}

SlabSpan slabSpan(float thickness, double spacing, float plane, int samples)
{
    const int reach = slabSampleCount(thickness, spacing) / 2;
    // The plane in samples: sample i's centre lies at i + 0.5 of `samples`.
    const double at = double(plane) * samples - 0.5;
    // The lowest and highest steps whose centres at + step stay within 0..samples - 1, clamped to
    // -reach..0 and 0..reach. Plane 0.05 of 10 samples gives at 0; with reach 2 the span is {0,
    // 3}.
    const int first = std::clamp(int(std::ceil(-at - EPSILON)), -reach, 0);
    const int last = std::clamp(int(std::floor(samples - 1 - at + EPSILON)), 0, reach);
    return {first, last - first + 1};
}

std::vector<int> stepsOutwards(int first, int count)
{
    std::vector<int> steps;
    const int last = first + count - 1;
    const auto take = [&](int step) {
        if (step >= first && step <= last)
            steps.push_back(step);
    };
    take(0);
    // Runs to the farther end so each step in range is met once; `take` drops those past the
    // nearer end. first -1, count 4 gives 0, 1, -1, 2.
    for (int distance = 1; distance <= std::max(-first, last); ++distance) {
        take(distance);
        take(-distance);
    }
    return steps;
}

float slabCoordinate(float plane, int step, int samples)
{
    return plane + float(step) / float(std::max(samples, 1));
}

int nearestSample(float coordinate, int samples)
{
    // Values past 1 fall to the last sample and values below 0 fall to sample 0; zero samples give
    // 0.
    return std::clamp(int(std::floor(coordinate * samples)), 0, std::max(samples - 1, 0));
}

void combineSlab(const std::uint16_t* samples, const std::array<int, 3>& count, int normal,
                 int plane, const SlabSpan& span, SlabMode mode, std::vector<std::uint16_t>& out)
{
    // The two axes besides `normal`, lower first: normal 0 gives (1, 2), 1 gives (0, 2), 2 gives
    // (0, 1).
    const auto across = std::size_t(normal == 0 ? 1 : 0), down = std::size_t(normal == 2 ? 1 : 2);
    const std::size_t stride[3] = {1, std::size_t(count[0]),
                                   std::size_t(count[0]) * std::size_t(count[1])};
    const auto width = std::size_t(count[across]), height = std::size_t(count[down]);
    // Along the image's rows the samples lie stride[across] apart: 1 but for SideView's.
    const std::size_t step = stride[across];
    // SlabOff ignores the span and reads only the plane.
    const int first = mode == SlabOff ? 0 : span.first;
    const int layers = mode == SlabOff ? 1 : std::max(1, span.count);
    out.resize(width * height);
    std::vector<std::uint32_t> sums(mode == SlabMean ? out.size() : 0, 0u);
    // Layer by layer over each row of the image, so that the rows of TopView and FrontView are
    // read in the samples' own order.
    for (std::size_t j = 0; j < height; ++j) {
        std::uint16_t* o = out.data() + j * width;
        std::uint32_t* sum = mode == SlabMean ? sums.data() + j * width : nullptr;
        for (int layer = 0; layer < layers; ++layer) {
            const std::uint16_t* line =
                samples + j * stride[down] + std::size_t(plane + first + layer) * stride[normal];
            if (sum)
                for (std::size_t i = 0; i < width; ++i)
                    sum[i] += line[i * step];
            else if (layer == 0)
                for (std::size_t i = 0; i < width; ++i)
                    o[i] = line[i * step];
            else if (mode == SlabMaximum)
                for (std::size_t i = 0; i < width; ++i)
                    o[i] = std::max(o[i], line[i * step]);
            else
                for (std::size_t i = 0; i < width; ++i)
                    o[i] = std::min(o[i], line[i * step]);
        }
    }
    const auto n = std::uint32_t(layers);
    for (std::size_t k = 0; k < sums.size(); ++k)
        out[k] = std::uint16_t((sums[k] + n / 2u) / n);
}
