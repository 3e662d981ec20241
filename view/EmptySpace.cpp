// Block ranges of the volume and their occupancy under a lookup table.
#include "EmptySpace.h"

#include "../volume/Volume.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

const int TABLE_ENTRIES = 4096;
// How far a sampled density may stray from the densities it is made of: two steps of the
// 16-bit texture.
const float SAMPLE_SLACK = 2.0f / 65535.0f;
const std::uint8_t MAX_REACH = 254; // rings of empty blocks the occupancy texture can tell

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

// lo = min(lo, inLow) and hi = max(hi, inHigh), element by element: the inputs never overlap
// the outputs, which lets the compiler take many elements at a time.
void minMaxInto(std::uint16_t* __restrict lo, std::uint16_t* __restrict hi,
                const std::uint16_t* __restrict inLow, const std::uint16_t* __restrict inHigh,
                std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k) {
        lo[k] = std::min(lo[k], inLow[k]);
        hi[k] = std::max(hi[k], inHigh[k]);
    }
}

// lo and hi, `inner` values each, become the elementwise minimum and maximum of the runs
// first..last of `inner` values that start at low and high (and of 0 when `outside`). The runs
// are read a chunk at a time, so that the minima and maxima stay in the cache meanwhile.
void reduceRuns(const std::uint16_t* low, const std::uint16_t* high, std::size_t inner, int first,
                int last, bool outside, std::uint16_t* lo, std::uint16_t* hi)
{
    const std::size_t CHUNK = 4096; // values: 8 kB of minima and 8 kB of maxima
    for (std::size_t c = 0; c < inner; c += CHUNK) {
        const std::size_t length = std::min(CHUNK, inner - c);
        std::fill(lo + c, lo + c + length, outside ? 0 : Volume::MAX_SAMPLE);
        std::fill(hi + c, hi + c + length, 0);
        for (int a = first; a <= last; ++a)
            minMaxInto(lo + c, hi + c, low + a * inner + c, high + a * inner + c, length);
    }
}

// Reduces the slowest-but-`inner` axis of a min/max field: the field is `outer` x `n` x `inner`
// values (inner fastest), and each block of the axis takes the elementwise minimum and maximum
// of its runs of `inner` values. Those runs are contiguous, so the loops run over whole rows and
// slices at a time.
void reduceAxis(const std::uint16_t* low, const std::uint16_t* high, std::size_t outer, int n,
                std::size_t inner, const AxisBlocks& blocks, std::vector<std::uint16_t>& outLow,
                std::vector<std::uint16_t>& outHigh)
{
    const std::size_t count = blocks.first.size();
    outLow.resize(outer * count * inner);
    outHigh.resize(outLow.size());
    for (std::size_t o = 0; o < outer; ++o)
        for (std::size_t i = 0; i < count; ++i)
            reduceRuns(low + o * n * inner, high + o * n * inner, inner, blocks.first[i],
                       blocks.last[i], blocks.outside[i], outLow.data() + (o * count + i) * inner,
                       outHigh.data() + (o * count + i) * inner);
}

// Flags of blocks (bytes of 0 or 1) eight at a time, as 64-bit words: no byte carries into the
// next in the operations below.
std::uint64_t eight(const std::uint8_t* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void putEight(std::uint8_t* bytes, std::uint64_t word)
{
    std::memcpy(bytes, &word, sizeof word);
}

// target[k] = a[k] | b[k] | c[k] for k < n.
void orOfThree(std::uint8_t* target, const std::uint8_t* a, const std::uint8_t* b,
               const std::uint8_t* c, std::size_t n)
{
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8)
        putEight(target + k, eight(a + k) | eight(b + k) | eight(c + k));
    for (; k < n; ++k)
        target[k] = a[k] | b[k] | c[k];
}

// One ring more of `in` (1 for a block, 0 for none) into `out`: each block and its 26
// neighbours, as three passes along x, y and z over whole rows or slices at a time.
// `between` holds the passes' partial results.
void growByARing(const int count[3], const std::vector<std::uint8_t>& in,
                 std::vector<std::uint8_t>& between, std::vector<std::uint8_t>& out)
{
    const std::size_t row = std::size_t(count[0]), slice = row * std::size_t(count[1]);
    const std::size_t rows = std::size_t(count[1]) * std::size_t(count[2]);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::uint8_t* a = in.data() + r * row;
        std::uint8_t* b = between.data() + r * row;
        if (row == 1) {
            b[0] = a[0];
            continue;
        }
        b[0] = a[0] | a[1];
        orOfThree(b + 1, a, a + 1, a + 2, row - 2);
        b[row - 1] = a[row - 2] | a[row - 1];
    }
    // Lines of `stride` blocks, `lines` in a group, each with its neighbours before and after.
    const auto alongAxis = [](const std::uint8_t* a, std::uint8_t* b, std::size_t lines,
                              std::size_t stride, std::size_t groups, std::size_t groupStride) {
        for (std::size_t g = 0; g < groups; ++g)
            for (std::size_t l = 0; l < lines; ++l) {
                const std::uint8_t* line = a + g * groupStride + l * stride;
                orOfThree(b + g * groupStride + l * stride, l > 0 ? line - stride : line, line,
                          l + 1 < lines ? line + stride : line, stride);
            }
    };
    // Along y into out, then along z back into between, which then changes place with out.
    alongAxis(between.data(), out.data(), std::size_t(count[1]), row, std::size_t(count[2]), slice);
    alongAxis(out.data(), between.data(), std::size_t(count[2]), slice, 1, 0);
    out.swap(between);
}

// Per block (s fastest) of a grid of count blocks: 0 for a visible block, else its Chebyshev
// distance to the nearest visible block less one, capped at MAX_REACH; the blocks within that
// many rings around an empty block are all empty. The visible blocks grow ring by ring; the
// blocks a ring reaches first lie that many rings away.
std::vector<std::uint8_t> emptyReach(const int count[3], const std::vector<std::uint8_t>& visible)
{
    std::vector<std::uint8_t> reach(visible.size(), MAX_REACH);
    std::vector<std::uint8_t> reached(visible.size()), grown(visible.size()),
        between(visible.size());
    for (std::size_t b = 0; b < visible.size(); ++b) {
        reached[b] = visible[b] ? 1 : 0;
        if (visible[b])
            reach[b] = 0;
    }
    for (int rings = 1; rings - 1 < MAX_REACH; ++rings) {
        growByARing(count, reached, between, grown);
        // The blocks grown that were not reached before take the distance, eight at a time.
        const std::uint64_t distance = std::uint64_t(rings - 1) * 0x0101010101010101u;
        std::uint64_t more = 0;
        std::size_t b = 0;
        for (; b + 8 <= visible.size(); b += 8) {
            const std::uint64_t fresh = eight(&grown[b]) & ~eight(&reached[b]);
            const std::uint64_t mask = fresh * 0xFF;
            putEight(&reach[b], (eight(&reach[b]) & ~mask) | (distance & mask));
            more |= fresh;
        }
        for (; b < visible.size(); ++b)
            if (grown[b] && !reached[b]) {
                reach[b] = std::uint8_t(rings - 1);
                more = 1;
            }
        if (!more)
            break;
        reached.swap(grown);
    }
    return reach;
}

// A density in 1/255 steps, rounded up: never below the density it stands for.
std::uint8_t densityTexel(float density)
{
    // Densities are not negative: a whole number below the product, plus one when it is below.
    const float steps = std::min(255.0f, std::max(density * 255.0f, 0.0f));
    const int whole = int(steps);
    return std::uint8_t(whole + (float(whole) < steps));
}

// The table entry of a density, 0..TABLE_ENTRIES - 1: for densities not below 0 the
// conversion to int truncates as floor would.
int tableEntry(float density)
{
    return std::min(int(std::max(density * TABLE_ENTRIES, 0.0f)), TABLE_ENTRIES - 1);
}

} // namespace

std::vector<float> highestWithRing(const int count[3], const std::vector<float>& high)
{
    std::vector<float> ring(high.size());
    const int row = count[0], slice = count[0] * count[1];
    for (int z = 0; z < count[2]; ++z)
        for (int y = 0; y < count[1]; ++y)
            for (int x = 0; x < count[0]; ++x) {
                float largest = 0.0f;
                for (int dz = std::max(z - 1, 0); dz <= std::min(z + 1, count[2] - 1); ++dz)
                    for (int dy = std::max(y - 1, 0); dy <= std::min(y + 1, count[1] - 1); ++dy)
                        for (int dx = std::max(x - 1, 0); dx <= std::min(x + 1, count[0] - 1); ++dx)
                            largest = std::max(largest, high[dx + dy * row + dz * slice]);
                ring[x + y * row + z * slice] = largest;
            }
    return ring;
}

BlockGrid computeBlockGrid(const SampleGrid& volume, int W, int H, int D)
{
    const int own[3] = {volume.count[0], volume.count[1], volume.count[2]};
    const int size[3] = {W, H, D};
    AxisBlocks axes[3];
    for (int a = 0; a < 3; ++a)
        axes[a] = axisBlocks(own[a], size[a]);

    // A slab of slices at a time: z, then y, then x, each step reducing one axis and keeping
    // the others in place, x fastest throughout. The samples are read once, and the buffers
    // between the steps, a slice's size at most, are reused from slab to slab. Two threads take
    // half of the slabs each.
    const std::uint16_t* samples = volume.samples;
    const std::size_t slice = std::size_t(own[0]) * own[1];
    const std::size_t slabs = axes[2].first.size();
    const std::size_t perSlab = axes[1].first.size() * axes[0].first.size();
    std::vector<std::uint16_t> low(slabs * perSlab), high(low.size());
    const auto reduceSlabs = [&](std::size_t begin, std::size_t end) {
        std::vector<std::uint16_t> slabLow(slice), slabHigh(slice), rowsLow, rowsHigh, blocksLow,
            blocksHigh;
        for (std::size_t i = begin; i < end; ++i) {
            reduceRuns(samples, samples, slice, axes[2].first[i], axes[2].last[i],
                       axes[2].outside[i], slabLow.data(), slabHigh.data());
            reduceAxis(slabLow.data(), slabHigh.data(), 1, own[1], own[0], axes[1], rowsLow,
                       rowsHigh);
            reduceAxis(rowsLow.data(), rowsHigh.data(), axes[1].first.size(), own[0], 1, axes[0],
                       blocksLow, blocksHigh);
            std::copy(blocksLow.begin(), blocksLow.end(), low.begin() + i * perSlab);
            std::copy(blocksHigh.begin(), blocksHigh.end(), high.begin() + i * perSlab);
        }
    };
    std::thread helper(reduceSlabs, slabs / 2, slabs);
    reduceSlabs(0, slabs / 2);
    helper.join();

    BlockGrid grid;
    for (int a = 0; a < 3; ++a)
        grid.count[a] = int(axes[a].first.size());
    grid.low.resize(low.size());
    grid.high.resize(high.size());
    std::transform(low.begin(), low.end(), grid.low.begin(), Volume::densityOf);
    std::transform(high.begin(), high.end(), grid.high.begin(), Volume::densityOf);
    grid.maxDensity = *std::max_element(grid.high.begin(), grid.high.end());
    grid.ringHigh = highestWithRing(grid.count, grid.high);
    return grid;
}

std::vector<std::uint8_t> blockTexels(const BlockGrid& grid, const float* table)
{
    // visibleBefore[i]: how many of the entries below i have an opacity above 0.
    std::vector<int> visibleBefore(TABLE_ENTRIES + 1, 0);
    for (int i = 0; i < TABLE_ENTRIES; ++i)
        visibleBefore[i + 1] = visibleBefore[i] + (table[4 * i + 3] > 0.0f);

    std::vector<std::uint8_t> visible(grid.low.size());
    for (std::size_t b = 0; b < grid.low.size(); ++b) {
        const int first = tableEntry(grid.low[b] - SAMPLE_SLACK);
        const int last = tableEntry(grid.high[b] + SAMPLE_SLACK);
        visible[b] = visibleBefore[last + 1] > visibleBefore[first];
    }
    const std::vector<std::uint8_t> reach = emptyReach(grid.count, visible);

    std::vector<std::uint8_t> texels(grid.low.size() * 4);
    for (std::size_t b = 0; b < grid.low.size(); ++b) {
        std::uint8_t* texel = &texels[4 * b];
        texel[0] = visible[b] ? 255 : 0;
        texel[1] = reach[b];
        texel[2] = densityTexel(grid.ringHigh[b]);
        texel[3] = densityTexel(grid.high[b]);
    }
    return texels;
}
