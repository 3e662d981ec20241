#pragma once
// Drawing the slice views' crosshair lines (view/Crosshair.h).
#include "../view/ViewLayout.h"

struct Viewer;

// The lines of every slice view shown, the enlarged one or the
// three of the 2 x 2 layout. Leaves the GL state it found.
void drawCrosshairs(const Viewer& viewer, ViewId maximised, int W, int H);
