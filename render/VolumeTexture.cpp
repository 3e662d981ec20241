// The volume texture upload.
#include "VolumeTexture.h"

#include "../volume/Volume.h"
#include "GpuResources.h"

void uploadVolumeTexture(const Volume& volume, int W, int H, int D)
{
    glActiveTexture(GL_TEXTURE0 + VOLUME_UNIT);
    // 16 bits a texel: every 12-bit density reaches the shader and its own lookup entry
    // (an unsized format may be held in 8 bits).
    glTexImage3D(GL_TEXTURE_3D, 0, GL_LUMINANCE16, W, H, D, 0, GL_LUMINANCE, GL_FLOAT, nullptr);
    glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, volume.getWidth(), volume.getHeight(),
                    volume.getDepth(), GL_LUMINANCE, GL_FLOAT, volume.getVoxels());
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    checkGl("Could not upload 3D texture: ");
}
