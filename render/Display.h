#pragma once
// The main window's frames.
#include "../view/ViewLayout.h"

struct Viewer;

// One frame of the main window, swapped onto the screen, with the frame-rate line.
void drawWindowFrame(Viewer& v);

// Whether standard output is a terminal, taken at start: the frame-rate line then follows
// every frame, otherwise at most one a second (frameRateLineDue).
extern bool frameRateToTerminal;

// Everything of a frame but the pointer's readout, the swap and the frame rate, into the bound
// framebuffer and its viewport; without runPendingPass a pending ray-cast pass waits, so the
// frame is the one last shown.
void drawFrame(Viewer& v, bool runPendingPass);

// The frame's baseline, set once at its start; every step finds it and leaves it as it was:
// lookup mode, the pixel projection of the drawing area with an identity modelview (selected),
// and the viewport and framebuffer the caller chose; LUT_UNIT active, with GL_TEXTURE_1D
// enabled on it and GL_TEXTURE_2D and GL_TEXTURE_3D not; GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE
// and GL_SCISSOR_TEST disabled. No target is enabled on another unit (GL's start; steps switch
// targets only on the active unit, in scopes), and each unit holds the textures GpuResources.h
// names for it.
void setFrameBaseline(const ViewLayoutState& layout);

// Steps of the frame that have no file of their own, in the frame's order.
// The outline of each view of the 2 x 2 layout, black.
void drawViewFrames(int W, int H);
// The labels in normalised device coordinates of the drawing area: one at the top left, and
// with the 2 x 2 layout one at the top left of each quadrant.
void drawViewLabels(const Viewer& v, ViewId maximised, int W, int H);
