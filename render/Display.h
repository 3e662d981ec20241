#pragma once
// The display callback of the main window: one frame per call.

void display();

// Whether standard output is a terminal, taken at start: the frame-rate line then follows
// every frame, otherwise at most one a second (frameRateLineDue).
extern bool frameRateToTerminal;

// Everything of a frame but the swap and the frame rate, into the bound framebuffer; without
// runPendingPass a pending ray-cast pass waits, so the frame is the one last shown.
void drawFrame(bool runPendingPass);
