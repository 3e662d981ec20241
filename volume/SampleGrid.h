#pragma once
// A grid of 12-bit samples held in 16 bits, x fastest, then y, then z: a volume's own samples
// or a reduced copy of them. It owns nothing. No GL here.
#include "Volume.h"

#include <array>
#include <cstdint>

struct SampleGrid {
    const std::uint16_t* samples; // count[0] * count[1] * count[2] samples
    std::array<int, 3> count;     // samples along x, y, z
};

// The samples of a volume, as they are.
inline SampleGrid samplesOf(const Volume& volume)
{
    return {reinterpret_cast<const std::uint16_t*>(volume.getVoxels()),
            {volume.getWidth(), volume.getHeight(), volume.getDepth()}};
}
