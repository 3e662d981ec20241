#pragma once
// Where the frames of a stack of DICOM files lie: each frame's place and rescale, ordered along
// the slices' normal, and the even grid square to the slices that shows them. Frames that lie
// on such a grid are shown as they are; tilted ones (a gantry tilt) and unevenly spaced ones are
// resampled onto one, with a warning. The placed frames are then described as a scan. No file
// access here.
#include "DicomHeader.h"
#include "ScanData.h"
#include "ScanSamples.h"
#include "SliceResampling.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct DicomFrame {
    std::size_t file = 0;          // index of its file's header
    std::int64_t index = 0;        // the frame within its file
    std::array<double, 3> place{}; // LPS position of its first value, mm
    double position = 0.0;         // along the slices' normal, mm
    Rescale rescale;               // its stored values to the file's units
};

struct DicomPlacement {
    std::vector<DicomFrame> frames; // ordered along the normal
    // The grid of the volume shown: values along its three axes (columns, rows, slices), the
    // distance between them (mm), the axes' LPS directions (direction[p][a]) and the LPS
    // position of its first value.
    std::int64_t size[3] = {1, 1, 1};
    double spacing[3] = {1.0, 1.0, 1.0};
    double direction[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double origin[3] = {0.0, 0.0, 0.0};
    // Set when the frames do not lie on the grid: where each one lies on it.
    bool resampled = false;
    std::vector<SlicePlace> places;
    SliceGrid grid;
    std::vector<std::string> warnings; // what was resampled and why, one line each
};

// Places the frames of the files whose headers are given (a multi-frame file alone, or single
// frames of one geometry). Empty on success, else why they cannot be shown.
std::string placeFrames(const std::vector<const DicomHeader*>& headers, DicomPlacement& placement);

// Whether every frame has the first one's rescale, which is then kept beside the stored values;
// frames that differ in it are brought to the file's units one by one.
bool sameRescale(const std::vector<DicomFrame>& frames);

// The scan the placed frames show: the grid's sizes and axes, the type of the values read (the
// stored one, or the one rescaledComponent picks where the rescales differ) and their units, the
// first file's header telling a CT's Hounsfield units and MONOCHROME1.
ScanData placedScan(const DicomPlacement& placement, const DicomHeader& first,
                    ScanComponent stored);
