#pragma once
// The turned slice planes' outlines over the 3D view's image.
#include "../view/ViewLayout.h"

struct Viewer;

// While the slice planes are turned and the 3D view is shown (in the 2 x 2 layout or enlarged),
// the outline of each slice plane where it cuts the volume's box, in that view's slice colour,
// placed as the ray-cast pass places the box (the camera's rotation and extents, a scan's
// reversed depth) and cut to the 3D view's rectangle; drawn over everything. Nothing while the
// planes are square. Leaves the GL state it found.
void drawPlaneOutlines(const Viewer& viewer, ViewId maximised, int W, int H);
