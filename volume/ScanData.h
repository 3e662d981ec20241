#pragma once
// A scan as its reader describes it: the value type, sizes, axes and units of the values a file
// holds, before they are turned into samples (ScanSamples.h).
#include "ScanSamples.h"

#include <cstdint>
#include <string>
#include <vector>

// A name and colour a file gives one of its values: a segmentation's segment.
struct ScanLabel {
    unsigned value = 0; // the value it names
    std::string name;   // may be empty
    bool hasColour = false;
    std::uint8_t rgb[3] = {0, 0, 0}; // sRGB, when it has a colour
};

struct ScanData {
    ScanComponent component = ScanComponent::UInt16;
    std::int64_t size[3] = {1, 1, 1};    // values along the file's three index axes
    double spacing[3] = {1.0, 1.0, 1.0}; // distance between values along each, mm
    // direction[p][a]: component p (LPS) of the direction of index axis a.
    double direction[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double origin[3] = {0.0, 0.0, 0.0}; // LPS position of the value at index 0, 0, 0, mm
    std::int64_t volumes = 1;           // volumes in the file (4D); only the first is read
    Rescale rescale;                    // stored values to the file's units
    bool hounsfield = false;            // the file's units are Hounsfield units (a CT)
    bool inverted = false;              // the lowest value is shown white (DICOM's MONOCHROME1)
    std::vector<ScanLabel> labels;      // names and colours of its values; mostly none
};
