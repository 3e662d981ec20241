// The volume texture upload.
#include "VolumeTexture.h"

#include "../volume/Volume.h"
#include "GpuResources.h"

void uploadVolumeTexture(const Volume& volume, int W, int H, int D)
{
    glActiveTexture(GL_TEXTURE0 + VOLUME_UNIT);
    // The samples as they are, 16 bits a texel with no conversion on the way: the shaders
    // scale a texel (sample / 65535) to its density (sample / 4095). Every 12-bit sample keeps
    // its own lookup entry (an unsized format may be held in 8 bits).
    glTexImage3D(GL_TEXTURE_3D, 0, GL_LUMINANCE16, W, H, D, 0, GL_LUMINANCE, GL_UNSIGNED_SHORT,
                 nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, volume.getWidth(), volume.getHeight(),
                    volume.getDepth(), GL_LUMINANCE, GL_UNSIGNED_SHORT, volume.getVoxels());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    checkGl("Could not upload 3D texture: ");
}
