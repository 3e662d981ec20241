#pragma once
// Texture-coordinate range that a slice view spreads over its rectangle; values outside 0..1
// lie outside the volume.
struct SliceRange {
    float hMin = 0.0f; // texture coordinate of the horizontal axis at its low end
    float hMax = 1.0f; // ... at its high end
    float vMin = 0.0f; // texture coordinate of the vertical axis at its low end
    float vMax = 1.0f; // ... at its high end
};

// The texture coordinate of a slice position along an axis of `samples` samples: the position
// itself, but the middle of the one sample where there is only one, so that a single slice
// shows whole wherever its slider stands.
inline float sliceCoordinate(float position, int samples)
{
    return samples == 1 ? 0.5f : position;
}
