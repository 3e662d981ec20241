#pragma once
// Texture-coordinate range that a slice view spreads over its rectangle; values outside 0..1
// lie outside the volume.
struct SliceRange {
    float hMin = 0.0f; // texture coordinate of the horizontal axis at its low end
    float hMax = 1.0f; // ... at its high end
    float vMin = 0.0f; // texture coordinate of the vertical axis at its low end
    float vMax = 1.0f; // ... at its high end
};
