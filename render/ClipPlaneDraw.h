#pragma once
// The clipping plane on the program's state: its picks, its overlay over the slice views and
// its start once both points were shown. The geometry is in view/ClipPlane.h.
#include "../view/ClipPlane.h"

// The slice geometry of the present layout.
SliceGeometry currentSliceGeometry();
// The pick step of a left release, at the pointer's last position.
void pickClipPoint();
// The overlay step of the frame. Leaves the GL state it found and the view state as it is.
void drawClipOverlay();
// The update step after a frame, before the next one is drawn: once the four-view layout has
// shown both points (BothPicked), the plane begins to clip and asks for a pass.
void advanceClipPlane(bool fourViewsShown);
