// Colour maps; see ColourMap.h.
#include "ColourMap.h"

#include <algorithm>
#include <cmath>

namespace {

using Rgb = std::array<float, 3>;

// Colours at evenly spaced places 0..1, blended linearly between.
Rgb blend(const std::vector<Rgb>& stops, double t)
{
    // Scales t to a stop index; low is capped at size - 2 so that t = 1 blends the last pair with
    // f = 1 instead of reading past the end. With 4 stops, t = 0.5 gives at = 1.5, low = 1, f =
    // 0.5. Needs at least two stops.
    const double at = std::clamp(t, 0.0, 1.0) * double(stops.size() - 1);
    const std::size_t low = std::min(std::size_t(at), stops.size() - 2);
    const float f = float(at - double(low));
    Rgb c;
    for (std::size_t i = 0; i < 3; ++i)
        c[i] = stops[low][i] + (stops[low + 1][i] - stops[low][i]) * f;
    return c;
}

} // namespace

// The empty name is returned only for a value outside the enumeration.
const char* colourMapName(ColourMap map)
{
    switch (map) {
    case ColourMap::Hot: return "Hot";
    case ColourMap::Cool: return "Cool";
    case ColourMap::Viridis: return "Viridis";
    case ColourMap::Grey: return "Grey";
    }
    return "";
}

Rgb colourMapColour(ColourMap map, double t)
{
    switch (map) {
    // Three equal segments: t = 0.5 falls halfway between red and yellow, (1, 0.5, 0).
    case ColourMap::Hot: // black through red and yellow to white
        return blend(
            {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}, t);
    case ColourMap::Cool: return blend({{0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}}, t);
    case ColourMap::Viridis: // dark violet through blue and green to yellow, even in lightness
        // Eleven stops, so each segment spans 0.1 of t.
        return blend({{0.267f, 0.005f, 0.329f},
                      {0.283f, 0.141f, 0.458f},
                      {0.254f, 0.265f, 0.530f},
                      {0.207f, 0.372f, 0.553f},
                      {0.164f, 0.471f, 0.558f},
                      {0.128f, 0.567f, 0.551f},
                      {0.135f, 0.659f, 0.518f},
                      {0.267f, 0.749f, 0.441f},
                      {0.478f, 0.821f, 0.318f},
                      {0.741f, 0.873f, 0.150f},
                      {0.993f, 0.906f, 0.144f}},
                     t);
    case ColourMap::Grey: return blend({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}, t);
    }
    return {0.0f, 0.0f, 0.0f};
}

// Four bytes per entry with alpha 255; a single entry takes t = 0, and zero or fewer entries give
// an empty vector.
std::vector<std::uint8_t> colourMapBytes(ColourMap map, int entries)
{
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < entries; ++n) {
        // Entry n sits at n / (entries - 1): with 256 entries, entry 255 is t = 1.
        const Rgb c = colourMapColour(map, entries > 1 ? double(n) / (entries - 1) : 0.0);
        for (float channel : c)
            bytes.push_back(std::uint8_t(std::lround(channel * 255.0f)));
        bytes.push_back(255);
    }
    return bytes;
}
