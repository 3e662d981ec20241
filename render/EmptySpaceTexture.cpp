// The occupancy texture of the ray caster: rebuilt when a data set is opened or the lookup
// table changes, never per frame otherwise.
#include "../view/EmptySpace.h"

#include "EmptySpaceTexture.h"
#include "GlScopes.h"
#include "GpuResources.h"
#include "ShaderProgram.h"

namespace {

BlockGrid blockGrid;               // of the volume last opened; fitEmptySpaceToVolume()
bool occupancyStale = true;        // the volume changed since the last upload
std::uint64_t uploadedVersion = 0; // version of the table the occupancy was made for

// Hands blockGrid's size and largest density to the shader programs.
void setEmptySpaceUniforms()
{
    setUniform(MaxDensityUniform, blockGrid.maxDensity);
    setUniform(BlockCountUniform, float(blockGrid.count[0]), float(blockGrid.count[1]),
               float(blockGrid.count[2]));
}

} // namespace

void fitEmptySpaceToVolume(const SampleGrid& volume, int W, int H, int D)
{
    blockGrid = computeBlockGrid(volume, W, H, D);
    setEmptySpaceUniforms();
    occupancyStale = true;
}

void refreshEmptySpace(const float* table, std::uint64_t tableVersion)
{
    if (!occupancyStale && tableVersion == uploadedVersion)
        return;
    occupancyStale = false;
    uploadedVersion = tableVersion;
    const std::vector<std::uint8_t> texels = blockTexels(blockGrid, table);
    const TextureUnitScope unit(EMPTY_SPACE_UNIT);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, blockGrid.count[0], blockGrid.count[1],
                 blockGrid.count[2], 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}
