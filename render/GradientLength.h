#pragma once
// The length of the volume's gradient at every sample, for the shading: one byte a sample in a
// texture of its own, made when a lit pass first needs it after a data set was opened. The
// shading takes the gradient's direction from the rays' own samples; this gives its length.
// No GL here.
#include "../volume/SampleGrid.h"

#include <array>
#include <cstdint>

// One slice z of the gradient's length over a texture of width x height samples holding the
// grid in its low corner (0 beyond it): central differences of the densities (one-sided at the
// grid's faces), each axis's difference of a sample's two neighbours times scale[axis], so in
// the data's true proportions. Stored as 255 * sqrt(min(length, 1)), rounded: fine steps for
// the faint gradients where the light begins.
void gradientLengthSlice(const SampleGrid& grid, int z, const float scale[3], int width, int height,
                         std::uint8_t* out);
// The length a stored byte stands for.
inline float gradientLengthOf(std::uint8_t stored)
{
    const float root = stored / 255.0f;
    return root * root;
}

// GL side (GradientTexture.cpp):
// The open data set's gradient is to be made anew when a lit pass needs it.
void forgetGradientTexture();
// Makes the gradient texture for the open data set, as its samples are shown, unless it holds
// it already.
void refreshGradientTexture();
