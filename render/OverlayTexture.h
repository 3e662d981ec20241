#pragma once
// The overlay's textures: its values on the volume texture's texels (OVERLAY_UNIT) and its
// colours (OVERLAY_COLOUR_UNIT), made the first time they are given.
#include <array>
#include <cstdint>
#include <vector>

// Respecifies the overlay texture as size[0] x size[1] x size[2] texels (at least `count`)
// holding the placed values (count[0] * count[1] * count[2] of them, x fastest) in its low
// corner; 0 around them. Labels are taken from their nearest texel, maps blended. Reports a GL
// error and carries on.
void uploadOverlayTexture(const std::uint16_t* placed, const std::array<int, 3>& count,
                          const std::array<int, 3>& size, bool labels);

// Respecifies the colours: `width` x `height` RGBA bytes, each texel taken as it is.
void uploadOverlayColours(const std::vector<std::uint8_t>& rgba, int width, int height);
