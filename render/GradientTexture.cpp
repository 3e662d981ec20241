// The gradient's length as a texture: made for the open data set when a lit pass first needs
// it, one slice at a time, so that no second copy of the volume is held on the way.
#include "DrawnScene.h"
#include "GlError.h"
#include "GpuResources.h"
#include "GradientLength.h"
#include "VolumeGeometry.h"
#include "VolumeTexture.h"

#include "../volume/Volume.h"

#include <vector>

namespace {

bool gradientReady = false; // the texture holds the open data set's gradient

} // namespace

void forgetGradientTexture()
{
    gradientReady = false;
}

void refreshGradientTexture()
{
    if (gradientReady)
        return;
    gradientReady = true;
    std::vector<std::uint16_t> reducedSamples;
    Factors factor = {1, 1, 1};
    const SampleGrid shown = displayedSamples(samplesOf(*currentVolume), reducedSamples, factor);
    const std::array<int, 3> size =
        volumeTextureSize(shown.count, !GLEW_ARB_texture_non_power_of_two);
    const GradientSteps steps = gradientSteps(size, volumeGeometry.boxHalfExtents);

    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0 + GRADIENT_UNIT);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_LUMINANCE8, size[0], size[1], size[2], 0, GL_LUMINANCE,
                 GL_UNSIGNED_BYTE, nullptr);
    std::vector<std::uint8_t> slice(std::size_t(size[0]) * size[1]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int z = 0; z < size[2]; ++z) {
        gradientLengthSlice(shown, z, steps.scale, size[0], size[1], slice.data());
        glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, z, size[0], size[1], 1, GL_LUMINANCE,
                        GL_UNSIGNED_BYTE, slice.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glActiveTexture(GLenum(active));
    checkGl("Could not upload the gradient texture: ");
}
