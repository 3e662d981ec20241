#pragma once
// Where one data set's samples lie in another's: the affine map from a data set's samples to the
// patient's LPS coordinates and back, and a second data set's values placed onto the first's
// samples by those coordinates, whatever its own grid, spacing or orientation. No file access.
#include "ScanGeometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

using Triple = std::array<double, 3>;

// The samples' frame in the patient: LPS = origin + axes[a] * u[a] summed over the sample axes
// a, where u holds a point's x, y, z in samples (0 at the first sample's centre).
struct SampleFrame {
    Triple origin = {0.0, 0.0, 0.0};
    std::array<Triple, 3> axes = {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
};
SampleFrame sampleFrameOf(const ScanGeometry& geometry);

// The LPS position of a point in samples, and the point in samples of an LPS position (none
// where the frame's axes are degenerate).
Triple patientOf(const SampleFrame& frame, const Triple& samples);
std::optional<Triple> samplesOf(const SampleFrame& frame, const Triple& patient);

// Whether the boxes of two data sets (their samples' voxels, `count` samples along each axis)
// share any volume in the patient.
bool boxesMeet(const SampleFrame& a, const SampleIndex& countA, const SampleFrame& b,
               const SampleIndex& countB);

// The frame of a grid that stands for a data set's samples `ratio` of them a point along each
// axis (a reduced or padded texture's texels): its first point at the centre of the first
// `ratio` samples' span.
SampleFrame gridFrame(const SampleFrame& samples, const Triple& ratio);

// How an overlay's values are placed: a label map's labels as they are, from the nearest
// sample; a continuous map's 12-bit samples blended from the eight around the point (kept to
// the overlay's data at its faces) and coded as 1 + sample * MAP_CODE_SCALE, rounded, so that 0
// stays free for the points beyond the overlay's box.
const double MAP_CODE_SCALE = 65534.0 / 4095.0;

// The overlay's value at a point of its own samples (x, y, z; 0 at the first sample's centre),
// as placeOverlay places it (a label, or the blended sample before it is coded); none beyond its
// box.
std::optional<double> overlaySampleAt(const SampleIndex& overlayCount, const std::uint16_t* values,
                                      const Triple& at, bool labels);

// Whether two grids are the same: as many points along each axis, each in the same place to
// well within a sample.
bool sameGrid(const SampleFrame& a, const SampleIndex& countA, const SampleFrame& b,
              const SampleIndex& countB);

// The overlay's values (samples x fastest, `overlayCount` along each axis) at the points of a
// target grid (`targetCount` along each axis, x fastest) found by their LPS positions, into
// `placed`: labels as they are, map samples coded; 0 beyond the overlay's box. Where the two
// grids are the same, the values are copied. False when the memory cannot be had.
bool placeOverlay(const SampleFrame& target, const SampleIndex& targetCount,
                  const SampleFrame& overlay, const SampleIndex& overlayCount,
                  const std::uint16_t* values, bool labels, std::vector<std::uint16_t>& placed);
