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

// The values of `overlay` (samples x fastest, `overlayCount` along each axis) at the centres of
// the scan's samples (`scanCount`), found by their LPS positions: the nearest sample's value for
// labels, else the blend of the eight around the point (kept to the overlay's data at its
// faces). A point beyond the overlay's box takes `outside`.
std::vector<float> placeOverlay(const SampleFrame& scan, const SampleIndex& scanCount,
                                const SampleFrame& overlay, const SampleIndex& overlayCount,
                                const std::vector<float>& values, bool labels, float outside);
