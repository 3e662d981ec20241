#pragma once
// Frame rates of the program's own display in a 768 x 768 window, against a frame that only
// clears and swaps. Needs an X display.
#include <string>

// What benchmarkFrames times: everything, the ray-cast passes alone, the slabs alone, or the
// overlays alone.
enum FrameParts { AllFrameParts, PassesOnly, SlabsOnly, OverlaysOnly };

// Prints the median frames per second of both, with the data set at datPath opened, then the
// median times of the ray-cast passes against a shader that takes every sample, and the slabs'
// frames (benchmarkSlabs). loadSeconds, the time of Volume::load on the same file, is what the
// upload and block grid compare with (not used for PassesOnly and SlabsOnly).
void benchmarkFrames(const std::string& datPath, double loadSeconds, FrameParts parts);

// On a 256^3 head phantom at 0.5 mm written as NIfTI into a temporary folder: the idle frame
// with a 20 mm maximum slab in the three slice views against the idle frame without one, and
// a step that moves all three planes (three slab images made anew) against the fine additive
// pass of the start-up window; then, the planes turned, a rotation step (a degree about TOP's
// normal, as a handle drag turns them) and its frame without a slab and with one (two slab
// images made anew), against an idle frame and the same pass.
void benchmarkSlabs();

// Prints the median times of the fine additive pass with and without shading, in turns, on
// the data set open now, and the peak resident memory of a pass of each; dataSet names it.
void benchmarkShading(const std::string& dataSet);
// On a 256^3 head phantom at 0.5 mm: opening it, and opening a label map of its size on its grid
// and a continuous map on a turned grid as overlays; the idle frame with the label map shown
// against without; the fine additive pass with the label map against without.
void benchmarkOverlays();
