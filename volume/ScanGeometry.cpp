// Mappings from a sample back to its file and its patient; see ScanGeometry.h.
#include "ScanGeometry.h"

#include <algorithm>
#include <cmath>

// Sample axis a came from file axis source[a]. A flipped axis counts from the far end: with
// fileSize 100, sample 0 is file index 99.
std::array<std::int64_t, 3> fileIndexOf(const ScanGeometry& geometry, const SampleIndex& sample)
{
    std::array<std::int64_t, 3> index = {0, 0, 0};
    for (int a = 0; a < 3; ++a) {
        const int s = geometry.order.source[a];
        index[s] = geometry.order.flip[a] ? geometry.fileSize[s] - 1 - sample[a] : sample[a];
    }
    return index;
}

std::array<double, 3> patientPositionOf(const ScanGeometry& geometry, const SampleIndex& sample)
{
    return patientPositionAt(geometry, {double(sample[0]), double(sample[1]), double(sample[2])});
}

std::array<double, 3> patientPositionAt(const ScanGeometry& geometry,
                                        const std::array<double, 3>& sample)
{
    // The position is the origin plus, for each sample axis, its file axis's direction times
    // spacing times file index. With identity directions, spacing 0.5 and no flip, sample (10, 0,
    // 0) lies 5 mm from the origin along L.
    std::array<double, 3> position = {geometry.origin[0], geometry.origin[1], geometry.origin[2]};
    for (int a = 0; a < 3; ++a) {
        // The file's own index along the axis the sample axis came from.
        const int s = geometry.order.source[a];
        const double index = geometry.order.flip[a]
                                 ? double(geometry.fileSize[s] - 1) - sample[std::size_t(a)]
                                 : sample[std::size_t(a)];
        for (int p = 0; p < 3; ++p)
            position[std::size_t(p)] += geometry.direction[p][s] * geometry.spacing[s] * index;
    }
    return position;
}

std::array<double, 3> patientDirectionOf(const ScanGeometry& geometry,
                                         const std::array<double, 3>& along)
{
    std::array<double, 3> direction = {0.0, 0.0, 0.0};
    for (int a = 0; a < 3; ++a) {
        const int s = geometry.order.source[a];
        // This maps a direction, not a point, so there is no origin or spacing. A flip only
        // negates the component.
        const double d = geometry.order.flip[a] ? -along[std::size_t(a)] : along[std::size_t(a)];
        for (int p = 0; p < 3; ++p)
            direction[std::size_t(p)] += geometry.direction[p][s] * d;
    }
    return direction;
}

double fileValueOf(const ScanGeometry& geometry, std::uint16_t sample)
{
    const double value = fileValueAt(geometry, sample);
    // Rounding is applied only when whole file values span no more steps than there are samples,
    // so the nearest whole number is the file value.
    return geometry.mapping.mapped && exactFileValues(geometry) ? std::round(value) : value;
}

double fileValueAt(const ScanGeometry& geometry, double sample)
{
    const SampleMapping& m = geometry.mapping;
    if (m.inverted)
        sample = LARGEST_SAMPLE - std::min(sample, double(LARGEST_SAMPLE));
    if (!m.mapped)
        return sample;
    // Sample 0 gives lo and LARGEST_SAMPLE gives hi.
    return m.lo + sample * (m.hi - m.lo) / LARGEST_SAMPLE;
}

bool exactFileValues(const ScanGeometry& geometry)
{
    const SampleMapping& m = geometry.mapping;
    return geometry.wholeValues && (!m.mapped || m.hi - m.lo <= LARGEST_SAMPLE);
}

PatientAxis patientAxisOf(const ScanGeometry& geometry, int sampleAxis)
{
    const int a = geometry.order.source[sampleAxis];
    // The patient component with the largest magnitude in the file axis's direction wins. Ties
    // keep the lower axis, since the comparison is strict.
    PatientAxis nearest = {0, 1};
    for (int p = 1; p < 3; ++p)
        if (std::fabs(geometry.direction[p][a]) > std::fabs(geometry.direction[nearest.axis][a]))
            nearest.axis = p;
    const bool towards = geometry.direction[nearest.axis][a] >= 0.0;
    // The sign is positive when the direction points towards L, P or S and the axis is unflipped,
    // or away and flipped: a component of -0.9 with a flip gives +1.
    nearest.sign = towards != geometry.order.flip[sampleAxis] ? 1 : -1;
    return nearest;
}

char patientDirectionLetter(const ScanGeometry& geometry, int sampleAxis, int sign)
{
    // Zero is returned when the scan has no orientation.
    if (!geometry.oriented)
        return 0;
    const PatientAxis nearest = patientAxisOf(geometry, sampleAxis);
    const char towards[3] = {'L', 'P', 'S'}, from[3] = {'R', 'A', 'I'};
    // The sign argument asks for the opposite end when negative.
    return nearest.sign * sign > 0 ? towards[nearest.axis] : from[nearest.axis];
}
