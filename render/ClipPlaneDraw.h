#pragma once
// The clipping plane's overlay over the slice views; its geometry and picks are in
// view/ClipPlane.h.
#include "../view/ClipPlane.h"

struct Viewer;

// The overlay step of the frame. Leaves the GL state it found and the view state as it is.
void drawClipOverlay(const Viewer& viewer);
