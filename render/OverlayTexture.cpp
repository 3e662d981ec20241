// The overlay's textures; see OverlayTexture.h.
#include "OverlayTexture.h"

#include "GlError.h"
#include "GlScopes.h"
#include "GpuResources.h"

#include <algorithm>

void uploadOverlayTexture(const std::uint16_t* placed, const std::array<int, 3>& count,
                          const std::array<int, 3>& size, bool labels)
{
    if (gpu.overlayTexture == 0)
        glGenTextures(1, &gpu.overlayTexture);
    ++gpu.overlayUploads;
    // It stays bound on its unit, as the volume texture does; the active unit comes back.
    const TextureUnitScope unit(OVERLAY_UNIT);
    glBindTexture(GL_TEXTURE_3D, gpu.overlayTexture);
    // 16 bits a texel as the codes are, so that every label keeps its own value; a label map
    // whose labels all lie below 256 in 8 bits, half the memory each ray sample reads.
    const std::size_t slice = std::size_t(count[0]) * std::size_t(count[1]);
    const std::size_t total = slice * std::size_t(count[2]);
    const bool narrow = labels && std::all_of(placed, placed + total,
                                              [](std::uint16_t code) { return code < 256; });
    gpu.overlayCodeScale = narrow ? 255.0f : 65535.0f;
    glTexImage3D(GL_TEXTURE_3D, 0, narrow ? GL_LUMINANCE8 : GL_LUMINANCE16, size[0], size[1],
                 size[2], 0, GL_LUMINANCE, GL_UNSIGNED_SHORT, nullptr);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    if (narrow) {
        // A slice at a time as bytes: GL would scale the codes instead.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        std::vector<std::uint8_t> bytes(slice);
        for (int z = 0; z < count[2]; ++z) {
            std::copy(placed + std::size_t(z) * slice, placed + std::size_t(z + 1) * slice,
                      bytes.begin());
            glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, z, count[0], count[1], 1, GL_LUMINANCE,
                            GL_UNSIGNED_BYTE, bytes.data());
        }
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, count[0], count[1], count[2], GL_LUMINANCE,
                        GL_UNSIGNED_SHORT, placed);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    const GLint filter = labels ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, filter);
    // Beyond the data nothing: the border's 0 is no label and below every map's window.
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_3D, wrap, GL_CLAMP_TO_BORDER);
    checkGl("Could not upload the overlay: ");
}

void uploadOverlayColours(const std::vector<std::uint8_t>& rgba, int width, int height)
{
    if (gpu.overlayColourTexture == 0)
        glGenTextures(1, &gpu.overlayColourTexture);
    ++gpu.overlayColourUploads;
    const TextureUnitScope unit(OVERLAY_COLOUR_UNIT);
    glBindTexture(GL_TEXTURE_2D, gpu.overlayColourTexture);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    checkGl("Could not upload the overlay's colours: ");
}
