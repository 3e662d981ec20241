#pragma once
// Slices that do not lie on an even grid square to them (a gantry tilt shifts each slice within
// its plane; uneven or missing steps along the normal) resampled onto one: linearly between the
// two nearest slices along the normal and within each slice's plane. No file access here.
#include "ScanSamples.h"

#include <cstdint>
#include <vector>

// Where one slice lies on the grid.
struct SlicePlace {
    double column = 0.0;   // grid column (fractional) of the slice's first value
    double row = 0.0;      // grid row (fractional) of the slice's first value
    double position = 0.0; // mm along the grid's normal from its first slice
};

struct SliceGrid {
    std::int64_t columns = 1, rows = 1, slices = 1;
    double step = 1.0; // mm between the grid's slices
};

// Writes the grid's values, columns fastest, from `slices` (places.size() slices of columns x
// rows values each, ordered along the normal, their places ascending). Integers are rounded to
// the nearest; grid points no slice covers take the smallest value of the slices.
void resampleSlices(ScanComponent component, const unsigned char* slices, std::int64_t columns,
                    std::int64_t rows, const std::vector<SlicePlace>& places, const SliceGrid& grid,
                    unsigned char* out);
