#pragma once
// Empty space of the volume for the ray caster: the volume texture divided into blocks of
// about 8^3 texels, each with the range of densities that a trilinear sample inside it can
// take. A block whose whole range is transparent under the lookup table can be skipped.
// No GL here.
#include "../volume/SampleGrid.h"

#include <cstdint>
#include <vector>

const int BLOCK_SIZE = 8; // texels along each axis of a block

struct BlockGrid {
    int count[3] = {1, 1, 1};      // blocks along s, t, r; block i spans [i, i + 1] / count
    std::vector<float> low{0.0f};  // per block (s fastest): smallest density a sample may take
    std::vector<float> high{1.0f}; // ... and the largest
    // ... and the largest over the block and the ring of blocks around it: the same for every
    // table, so made once with the grid
    std::vector<float> ringHigh{1.0f};
    float maxDensity = 1.0f; // largest density of the volume
};

// The blocks of the samples held in a W x H x D texture (their own counts in the low corner;
// the rest of the texture and the border count as density 0).
BlockGrid computeBlockGrid(const SampleGrid& volume, int W, int H, int D);

// Per block of a grid of count blocks: the largest of `high` over the block and the ring of
// blocks around it (the grid's ringHigh).
std::vector<float> highestWithRing(const int count[3], const std::vector<float>& high);

// Four bytes per block for the occupancy texture: 255 when some density in the block's range
// is visible (opacity above 0 in the first 4096 entries of the table), else 0; then for an
// empty block its reach, how many rings of blocks around it are empty as well (0..254; blocks
// beyond the grid count as empty, and a visible block has 0); the largest density of the block
// and the ring of blocks around it; the block's largest density. Densities in 1/255 steps,
// rounded up.
std::vector<std::uint8_t> blockTexels(const BlockGrid& grid, const float* table);
