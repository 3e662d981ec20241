#pragma once
// Writes scan files with the Insight Toolkit, for tests and the benchmark: small volumes with
// known values, spacing and orientation in any format the toolkit writes, and DICOM series.
#include "../volume/ScanSamples.h"

#include <cstdint>
#include <string>
#include <vector>

struct ScanImage {
    ScanComponent component = ScanComponent::UInt16;
    std::vector<std::int64_t> size; // values along each index axis (2 to 4 axes)
    std::vector<double> spacing;    // one per axis; 1.0 when left empty
    // [LPS component][axis]; the standard orientation (z towards the feet) unless changed.
    double direction[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    double origin[3] = {0, 0, 0}; // LPS place of the value at index 0, mm
    int components = 1;           // values per voxel
    const void* values = nullptr; // x fastest
};

// The format follows the file name's extension (".nii", ".nii.gz", ".nrrd", ".mha", ...).
// False, with the toolkit's message on standard error, when it cannot be written.
bool writeScanFile(const std::string& path, const ScanImage& image);

// One DICOM file per slice of a nx x ny x slices volume of 16-bit signed values, all of one
// axial series stacked from the head down: slice k lies at z = -k * spacing[2] and goes to the
// file "slice<order[k]>.dcm" in `folder`; slices whose order is negative are left out.
// `jpegLossless` compresses each file (JPEG lossless, as many scanners store their slices).
bool writeDicomSeries(const std::string& folder, int nx, int ny, int slices,
                      const double spacing[3], const std::int16_t* values,
                      const std::vector<int>& order, bool jpegLossless = false);
