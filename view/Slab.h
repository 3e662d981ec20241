#pragma once
// Thick slabs in the slice views: each view combines, at every point of its plane, the samples
// along the plane's normal across the slab's thickness (their maximum, minimum or mean). Where
// those samples lie, how many there are, the range of the thickness and the modes' names; the
// same rules serve the GPU (over the volume texture's texels) and the readout (over the volume's
// samples). No GL here.
#include <array>
#include <cstdint>
#include <vector>

// How a slab combines its samples; SlabOff shows the plane's own sample, as a plain slice.
enum SlabMode { SlabOff, SlabMaximum, SlabMinimum, SlabMean, SLAB_MODES };

const float DEFAULT_SLAB_THICKNESS = 10.0f; // mm

// The mode after `mode` in the cycle Off, Maximum, Minimum, Mean, Off.
SlabMode nextSlabMode(SlabMode mode);
// The panel's name of a mode: "Off", "Maximum", "Minimum", "Mean".
const char* slabModeName(SlabMode mode);
// The label's name of a mode: "MIP", "MinIP", "Mean"; empty for SlabOff.
const char* slabLabelName(SlabMode mode);

// The grid a slab steps through along each data axis x, y, z: how many samples there are and
// how far apart they lie (mm, or the spacing's unit).
struct SlabGrid {
    std::array<int, 3> samples = {1, 1, 1};
    std::array<double, 3> spacing = {1.0, 1.0, 1.0};
};

// The thicknesses a slab may have over a grid: from its smallest step to its largest extent.
struct ThicknessRange {
    float least, most;
};
ThicknessRange thicknessRange(const SlabGrid& grid);
float clampThickness(float thickness, const ThicknessRange& range);

// Samples of a slab `thickness` thick along an axis whose samples lie `spacing` apart, centred on
// the plane's sample: the plane's own and those at whole steps on either side within half the
// thickness. Odd, at least 1.
int slabSampleCount(float thickness, double spacing);

// The step, mm, between the samples of a slab on a turned plane, along its unit `normal` (mm
// along the data's axes x, y, z): one texel of `grid` along the axis the normal crosses
// fastest, the smallest of spacing / |normal| over the axes; exactly an axis' spacing for a
// normal along that axis. 0 for a zero normal. Its samples are slabSampleCount(thickness, step)
// centred on the plane.
double turnedSlabStep(const SlabGrid& grid, const std::array<double, 3>& normal);

// The samples of a slab `thickness` thick on a turned plane with unit `normal` (mm along the
// data's axes): from one to the next in texture coordinates of the grid's box (turnedSlabStep
// along the normal, each axis over its extent: one texel along the axis crossed fastest), and
// the steps first .. first + count - 1 from the plane, centred on it.
struct TurnedSlab {
    std::array<double, 3> step;
    int first, count;
};
TurnedSlab turnedSlab(const SlabGrid& grid, const std::array<double, 3>& normal, float thickness);

// The samples a slab takes along an axis of `samples` samples whose plane lies at the texture
// coordinate `plane` (0..1): steps first .. first + count - 1 from the plane, each one sample.
// Steps whose positions fall outside the data (beyond the outermost samples' centres) are left
// out; the plane's own (step 0) always counts.
struct SlabSpan {
    int first, count;
};
SlabSpan slabSpan(float thickness, double spacing, float plane, int samples);

// The steps first .. first + count - 1 of a slab in the order of their distance from the plane
// (0, 1, -1, 2, -2, ...), so that of equal values the nearest is met first.
std::vector<int> stepsOutwards(int first, int count);

// The texture coordinate along the axis of the sample `step` steps from the plane.
float slabCoordinate(float plane, int step, int samples);
// The index of the sample nearest a texture coordinate along an axis of `samples` samples,
// kept within them.
int nearestSample(float coordinate, int samples);

// The slab of a plane in the data's own grid: at each sample of the plane whose index along
// `normal` (0 x, 1 y, 2 z) is `plane`, the samples at steps span.first .. span.first +
// span.count - 1 from it along `normal`, combined by `mode` (the mean rounded to the nearest
// value). `samples` hold count[0] x count[1] x count[2] values, x fastest; `out` becomes the
// plane's image, its lower in-plane axis fastest. The steps must lie in the data (slabSpan's do).
void combineSlab(const std::uint16_t* samples, const std::array<int, 3>& count, int normal,
                 int plane, const SlabSpan& span, SlabMode mode, std::vector<std::uint16_t>& out);
