#pragma once
// Where a data set's samples lie in its file and in the patient, and what values of the file
// they stand for: the record a loaded volume keeps of how its samples were made, and the
// mappings back from a sample. No file access here.
#include "ScanSamples.h"

#include <array>
#include <cstdint>

struct ScanGeometry {
    // Whether the file records the patient's orientation: every scan does, a ".dat" does not.
    bool oriented = false;
    std::int64_t fileSize[3] = {1, 1, 1}; // values along the file's own index axes i, j, k
    AxisOrder order;                      // how the samples' x, y, z come from i, j, k
    double spacing[3] = {1.0, 1.0, 1.0};  // mm between values along i, j, k
    // direction[p][a]: component p (LPS) of the unit direction of the file's index axis a.
    double direction[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double origin[3] = {0.0, 0.0, 0.0}; // LPS position of the value at i = j = k = 0, mm
    SampleMapping mapping;              // how the file's values became samples
    // Whether the file's values in its units are whole numbers: an integer type with a whole
    // slope and intercept.
    bool wholeValues = true;
    // Whether the file's units are Hounsfield units: a DICOM CT whose rescale gives them.
    bool hounsfield = false;
};

using SampleIndex = std::array<int, 3>; // a sample's x, y, z, from 0

// The file's own indices i, j, k of the value a sample came from.
std::array<std::int64_t, 3> fileIndexOf(const ScanGeometry& geometry, const SampleIndex& sample);

// The sample's position in the patient's LPS coordinates, mm: x towards the patient's left,
// y towards the back, z towards the head. For a file without orientation: index * spacing.
std::array<double, 3> patientPositionOf(const ScanGeometry& geometry, const SampleIndex& sample);

// The same for a point between samples: `sample` holds its x, y, z in samples, 0 at the first
// sample's centre.
std::array<double, 3> patientPositionAt(const ScanGeometry& geometry,
                                        const std::array<double, 3>& sample);

// A direction along the samples' axes (x, y, z, mm) as a direction in the patient's LPS
// coordinates; for a file without orientation the same direction.
std::array<double, 3> patientDirectionOf(const ScanGeometry& geometry,
                                         const std::array<double, 3>& along);

// The value in the file's units (after its rescale) that a sample stands for: the sample itself
// where samples hold the file's values, else the mapping undone, to within one 4095th of the
// mapped range.
double fileValueOf(const ScanGeometry& geometry, std::uint16_t sample);
// The same for a value between samples (a blend of them), linear in it and never rounded.
double fileValueAt(const ScanGeometry& geometry, double sample);

// Whether fileValueOf gives back the file's values exactly (whole numbers within 4096 values).
bool exactFileValues(const ScanGeometry& geometry);

// The patient axis (0 left-right, 1 back-front, 2 head-feet) nearest the sample axis (0 x,
// 1 y, 2 z), and the sign of the direction along it.
struct PatientAxis {
    int axis;
    int sign; // +1 when the sample axis runs towards L, P or S; -1 towards R, A or I
};
PatientAxis patientAxisOf(const ScanGeometry& geometry, int sampleAxis);

// The patient direction, 'L', 'R', 'P', 'A', 'S' or 'I', in which the sample axis runs
// (towards: sign +1) or from which it comes (sign -1); 0 for a file without orientation.
char patientDirectionLetter(const ScanGeometry& geometry, int sampleAxis, int sign);
