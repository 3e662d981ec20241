#pragma once
// The 3D view's camera: the volume's orientation and the orthographic extents it is seen
// through. One instance, Viewer::camera; each field names who writes it. No GL here.
#include "Rotation.h"
#include "ViewLayout.h"

struct Camera {
    // Orientation of the volume, identity at start; the pointer's turns, opening a data set, the
    // reset action ('r').
    Quaternion volumeRotation = {1.0f, 0.0f, 0.0f, 0.0f};
    // Rotation of volumeRotation, column-major (GL order); buildRotationMatrix() only.
    float rotationMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Extents in model units; the first layout, reshape, panning, zooming, framing the volume.
    ViewExtents volumeViewExtents = {-1.0f, 1.0f, -1.0f, 1.0f};

    // The start values above.
    void reset() { *this = Camera(); }
};
