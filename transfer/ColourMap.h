#pragma once
// Colour maps for continuous overlays: a value's place 0..1 in its window to a colour. No GL.
#include <array>
#include <cstdint>
#include <vector>

enum class ColourMap { Hot, Cool, Viridis, Grey };
const int COLOUR_MAPS = 4;

// The names the panel shows, in the enumeration's order.
const char* colourMapName(ColourMap map);

// Red, green and blue 0..1 of the map at t (clamped to 0..1).
std::array<float, 3> colourMapColour(ColourMap map, double t);

// The map as `entries` opaque RGBA bytes from t = 0 to t = 1, for a texture.
std::vector<std::uint8_t> colourMapBytes(ColourMap map, int entries);
