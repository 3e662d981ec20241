#pragma once
// Framing the 3D view: extents that show the whole volume box centred at a chosen size, and
// the reset to the start-up view. No GL here.
#include "Vector3.h"
#include "ViewLayout.h"

struct Viewer;

// How much of the 3D view's shorter side the volume's box takes when framed.
const float FRAMED_FILL = 0.8f;

// Orthographic extents that show the box of the given half extents, turned by `rotation`
// (column-major, as the camera keeps it), centred, with the larger of its projected width and
// height taking `fill` of the shorter side of a view of `aspect` (width over height).
ViewExtents framedExtents(const float (&rotation)[16], const Vector3& boxHalfExtents, float aspect,
                          float fill);

// Frames the open data set's box in the 3D view as it is turned now (opening a data set).
void frameVolumeView(Viewer& v);

// The 3D view as after start-up: the start orientation, the box framed, and a new image.
void resetVolumeView(Viewer& v);
