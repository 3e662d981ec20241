#pragma once
// The occupancy texture of the volume's blocks (view/EmptySpace.h).
#include "../volume/SampleGrid.h"

#include <cstdint>

// Computes the block grid for the samples of a newly opened volume as the volume texture holds them
// and hands its size and largest density to the shader program; the occupancy follows with
// the next refreshEmptySpace().
void fitEmptySpaceToVolume(const SampleGrid& volume, int W, int H, int D);
// Uploads the occupancy of the blocks under the table when the table or the volume changed.
void refreshEmptySpace(const float* table, std::uint64_t tableVersion);
