// The volume texture: the size it can have and the upload.
#include "VolumeTexture.h"

#include "../view/VolumeGeometry.h"
#include "GlError.h"
#include "GpuResources.h"

namespace {

std::uint64_t texelCount(const std::array<int, 3>& size)
{
    return std::uint64_t(size[0]) * std::uint64_t(size[1]) * std::uint64_t(size[2]);
}

// Whether the GL can hold a volume texture of this size: a proxy texture keeps its width only
// then. It touches no texture object.
bool volumeTextureFits(const std::array<int, 3>& size)
{
    glTexImage3D(GL_PROXY_TEXTURE_3D, 0, GL_LUMINANCE16, size[0], size[1], size[2], 0, GL_LUMINANCE,
                 GL_UNSIGNED_SHORT, nullptr);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_3D, 0, GL_TEXTURE_WIDTH, &width);
    return width != 0;
}

} // namespace

std::array<int, 3> volumeTextureSize(const std::array<int, 3>& count, bool powerOfTwo)
{
    if (!powerOfTwo)
        return count;
    return {nextPowerOfTwo(count[0]), nextPowerOfTwo(count[1]), nextPowerOfTwo(count[2])};
}

Factors displayReduction(const std::array<int, 3>& count, bool powerOfTwo)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &maxSize);
    std::uint64_t budget = VOLUME_TEXEL_BUDGET;
    for (;;) {
        const Factors factor = reductionFactors(count, maxSize, budget);
        const std::array<int, 3> reduced = reducedCounts(count, factor);
        // A single texel is the least there is to show.
        if (volumeTextureFits(volumeTextureSize(reduced, powerOfTwo)) || texelCount(reduced) == 1)
            return factor;
        budget = texelCount(reduced) / 2;
    }
}

void uploadVolumeTexture(const SampleGrid& grid, int W, int H, int D)
{
    ++gpu.volumeUploads;
    glActiveTexture(GL_TEXTURE0 + VOLUME_UNIT);
    // The samples as they are, 16 bits a texel with no conversion on the way: the shaders
    // scale a texel (sample / 65535) to its density (sample / 4095). Every 12-bit sample keeps
    // its own lookup entry (an unsized format may be held in 8 bits).
    glTexImage3D(GL_TEXTURE_3D, 0, GL_LUMINANCE16, W, H, D, 0, GL_LUMINANCE, GL_UNSIGNED_SHORT,
                 nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, grid.count[0], grid.count[1], grid.count[2],
                    GL_LUMINANCE, GL_UNSIGNED_SHORT, grid.samples);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    checkGl("Could not upload 3D texture: ");
}
