#pragma once
// The fixture of the GL tests of the ray-cast pass: a data set opened from samples, tables
// loaded from ".tff" bytes, and the image the next frame's pass leaves in the targets.
#include "../../view/RayCast.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <cstdint>
#include <vector>

const float TOLERANCE = 3.0f / 255.0f; // RGBA8 target

// A ray-cast image as the pass left it, bottom row first.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    const Rgba& operator()(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

class RayCastFixture : public GlTest {
protected:
    // Opens the samples as a data set, looking along -z at the box with the extents -1..1,
    // which the box fills exactly when it is a cube.
    void open(int w, int h, int d, const std::vector<std::uint16_t>& samples);
    // Loads a transfer function from the bytes of a ".tff" file.
    void loadTable(const std::vector<unsigned char>& bytes);
    // White at every density with opacity 2/255 per base distance.
    void faintWhite();
    void setMode(int mode);

    // Runs the next frame (with its pass, if one is due) and reads the ray-cast image: the
    // part of the targets that the pass filled.
    Image cast(float refinement);
    // Runs the next frame and reads the ray-cast image as cast() does.
    Image nextFrame();
    static Image readImage();

    // The pixel whose ray runs through texture coordinates (s, t), with the extents -1..1.
    static const Rgba& at(const Image& image, float s, float t);

    template <typename F> static void quietly(F f)
    {
        const ConsoleCapture console;
        f();
    }
};

::testing::AssertionResult near(const Rgba& got, const Rgba& want, float tolerance);
float meanBrightness(const Image& image);
