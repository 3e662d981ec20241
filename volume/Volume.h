#pragma once
// The data set in memory: sample counts, one density per grid point (x fastest, then y, then z)
// and a histogram of the raw 12-bit sample values. Filled once by load().
#include <cstdint>
#include <string>
#include <vector>

#include "SpacingFile.h"

class Volume {
public:
    // One density; exactly one float so that the voxel array is a plain float array for GL.
    struct Voxel {
        Voxel() : value(0.0f) {}
        explicit Voxel(float density) : value(density) {}
        float value; // density 0..1
    };

    static const int HISTOGRAM_BINS = 4096; // one bin per raw sample value 0..4095

    Volume();

    // Reads the ".dat" file at path, reporting progress and errors on the console. On any
    // error the volume keeps its 1 x 1 x 1 start state.
    void load(const std::string& path);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getDepth() const { return depth; }
    const Voxel* getVoxels() const { return voxels.data(); }
    std::vector<int32_t>* getHistogram() { return &histogram; }
    const Spacing& getSpacing() const { return spacing; }

private:
    // Turns raw samples into densities and histogram counts, reporting each z slice.
    void prepare(const std::vector<uint16_t>& vecData);

    std::vector<Voxel> voxels;      // width * height * depth densities, x fastest
    int32_t width;                  // samples along x
    int32_t height;                 // samples along y
    int32_t depth;                  // samples along z
    std::vector<int32_t> histogram; // HISTOGRAM_BINS counts; its address never changes
    Spacing spacing;                // voxel spacing from the companion ".ini" (unused so far)
};
