#pragma once
// Uploading the densities into the volume texture on its unit.

class Volume;

// Respecifies the volume texture as W x H x D texels (at least the volume's own counts) and
// writes the densities into its low corner. Reports a GL error and carries on.
void uploadVolumeTexture(const Volume& volume, int W, int H, int D);
