// Block ranges of the volume and their occupancy under a lookup table.
#include "EmptySpace.h"

#include "../volume/Volume.h"

#include <algorithm>
#include <cmath>

BlockGrid blockGrid;

namespace {

const int TABLE_ENTRIES = 4096;
// How far a sampled density may stray from the densities it is made of: two steps of the
// 16-bit texture.
const float SAMPLE_SLACK = 2.0f / 65535.0f;

// The texels a trilinear sample inside each block of one axis reads: the block's own texels
// and one more on each side.
struct AxisBlocks {
    std::vector<int> first, last; // texel range, clamped to the volume's own texels
    std::vector<bool> outside;    // the range reaches past them: density 0 is possible
};

AxisBlocks axisBlocks(int own, int size)
{
    const int count = (size + BLOCK_SIZE - 1) / BLOCK_SIZE;
    AxisBlocks blocks;
    for (int i = 0; i < count; ++i) {
        // Block i holds texture coordinates [i, i + 1] / count, texel positions u - 0.5.
        const int first = int(std::floor(double(i) * size / count - 0.5));
        const int last = int(std::floor(double(i + 1) * size / count - 0.5)) + 1;
        blocks.first.push_back(std::max(first, 0));
        blocks.last.push_back(std::min(last, own - 1));
        blocks.outside.push_back(first < 0 || last > own - 1);
    }
    return blocks;
}

// Reduces one axis of a (n0 x n1 x n2, axis 0 fastest) min/max field to blocks along the
// given axis, moving that axis to the end: the result is laid out with the remaining two axes
// first, in order, so three calls turn texels into blocks with s fastest.
void reduceAxis(const float* low, const float* high, const int n[3], const AxisBlocks& blocks,
                std::vector<float>& outLow, std::vector<float>& outHigh)
{
    const int count = int(blocks.first.size());
    outLow.assign(std::size_t(n[1]) * n[2] * count, 0.0f);
    outHigh.assign(outLow.size(), 0.0f);
    for (int c = 0; c < n[2]; ++c)
        for (int b = 0; b < n[1]; ++b) {
            const std::size_t row = (std::size_t(c) * n[1] + b) * n[0];
            for (int i = 0; i < count; ++i) {
                float lo = blocks.outside[i] ? 0.0f : 1.0f;
                float hi = 0.0f;
                for (int a = blocks.first[i]; a <= blocks.last[i]; ++a) {
                    lo = std::min(lo, low[row + a]);
                    hi = std::max(hi, high[row + a]);
                }
                const std::size_t out = (std::size_t(i) * n[2] + c) * n[1] + b;
                outLow[out] = lo;
                outHigh[out] = hi;
            }
        }
}

} // namespace

BlockGrid computeBlockGrid(const Volume& volume, int W, int H, int D)
{
    const int own[3] = {volume.getWidth(), volume.getHeight(), volume.getDepth()};
    const int size[3] = {W, H, D};
    AxisBlocks axes[3];
    for (int a = 0; a < 3; ++a)
        axes[a] = axisBlocks(own[a], size[a]);

    // x, then y, then z: each pass reduces the fastest axis and rotates it to the back. The
    // voxels are plain floats.
    const float* densities = reinterpret_cast<const float*>(volume.getVoxels());
    int n[3] = {own[0], own[1], own[2]};
    std::vector<float> low, high, nextLow, nextHigh;
    for (int a = 0; a < 3; ++a) {
        reduceAxis(a == 0 ? densities : low.data(), a == 0 ? densities : high.data(), n, axes[a],
                   nextLow, nextHigh);
        low.swap(nextLow);
        high.swap(nextHigh);
        n[0] = n[1];
        n[1] = n[2];
        n[2] = int(axes[a].first.size());
    }

    BlockGrid grid;
    for (int a = 0; a < 3; ++a)
        grid.count[a] = int(axes[a].first.size());
    grid.low.swap(low);
    grid.high.swap(high);
    grid.maxDensity = *std::max_element(grid.high.begin(), grid.high.end());
    return grid;
}

std::vector<std::uint8_t> blockTexels(const BlockGrid& grid, const float* table)
{
    // visibleBefore[i]: how many of the entries below i have an opacity above 0.
    std::vector<int> visibleBefore(TABLE_ENTRIES + 1, 0);
    for (int i = 0; i < TABLE_ENTRIES; ++i)
        visibleBefore[i + 1] = visibleBefore[i] + (table[4 * i + 3] > 0.0f);

    std::vector<std::uint8_t> texels;
    texels.reserve(grid.low.size() * 2);
    for (std::size_t b = 0; b < grid.low.size(); ++b) {
        const int first = std::clamp(int(std::floor((grid.low[b] - SAMPLE_SLACK) * TABLE_ENTRIES)),
                                     0, TABLE_ENTRIES - 1);
        const int last = std::clamp(int(std::floor((grid.high[b] + SAMPLE_SLACK) * TABLE_ENTRIES)),
                                    0, TABLE_ENTRIES - 1);
        texels.push_back(visibleBefore[last + 1] > visibleBefore[first] ? 255 : 0);
        texels.push_back(std::uint8_t(std::min(255.0f, std::ceil(grid.high[b] * 255.0f))));
    }
    return texels;
}
