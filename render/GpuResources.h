#pragma once
// The view and GPU set-up that the start-up sequence runs once, after DevIL is initialised.

// Takes the first layout of the drawing area (viewport, viewAspect, the 3D view's start
// extents), then clears the window, removing the start-up message.
void setUpGpuResources();
