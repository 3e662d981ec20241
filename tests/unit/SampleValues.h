#pragma once
// The samples a volume holds, x fastest, for comparing with what a test expects.
#include "../../volume/Volume.h"

#include <cstdint>
#include <vector>

inline std::vector<std::uint16_t> sampleValues(const Volume& volume)
{
    const std::size_t n = std::size_t(volume.getWidth()) * volume.getHeight() * volume.getDepth();
    std::vector<std::uint16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = volume.getVoxels()[i].sample;
    return samples;
}
