#pragma once
// Frame rates of the program's own display in a 768 x 768 window, against a frame that only
// clears and swaps. Needs an X display.
#include <string>

// Prints the median frames per second of both, with the data set at datPath opened, then the
// median times of the ray-cast passes against a shader that takes every sample. loadSeconds,
// the time of Volume::load on the same file, is what the upload and block grid compare with.
// With passesOnly, only the ray-cast passes are timed (loadSeconds is then not used).
void benchmarkFrames(const std::string& datPath, double loadSeconds, bool passesOnly);

// Prints the median times of the fine additive pass with and without shading, in turns, on
// the data set open now, and the peak resident memory of a pass of each; dataSet names it.
void benchmarkShading(const std::string& dataSet);
