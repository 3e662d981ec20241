#pragma once
// The volume texture: what size the display can hold, and uploading the samples on its unit.
#include "../volume/Reduction.h"

// Largest number of texels the volume texture is given, whatever the GL would accept: 512 MiB
// at two bytes a texel, beside the full data set that stays in memory.
const std::uint64_t VOLUME_TEXEL_BUDGET = std::uint64_t(1) << 28;

// Texture sizes for a grid of `count` samples: the counts themselves, or with powerOfTwo (a GL
// without non-power-of-two textures) each rounded up to a power of two.
std::array<int, 3> volumeTextureSize(const std::array<int, 3>& count, bool powerOfTwo);

// The factors by which a volume of `count` samples is averaged down to fit the volume texture,
// 1 x 1 x 1 when it fits whole: within GL_MAX_3D_TEXTURE_SIZE along each axis, within
// VOLUME_TEXEL_BUDGET, and of a size the GL says it can hold (a proxy texture of 16-bit
// texels); while it says no, the budget is halved.
Factors displayReduction(const std::array<int, 3>& count, bool powerOfTwo);

// Respecifies the volume texture as W x H x D texels (at least the grid's own counts) and
// writes the samples into its low corner. Reports a GL error and carries on.
void uploadVolumeTexture(const SampleGrid& grid, int W, int H, int D);
