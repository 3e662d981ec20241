#pragma once
// Orientation of the volume in the 3D view: turns of the camera's unit quaternion and the
// rotation matrix built from it (Camera.h). No GL here.
#include "Vector3.h"
#include "ViewAxes.h"

struct Camera;

struct Quaternion {
    float w, x, y, z;
};

// Turns the volume by angle radians about a fixed screen axis, after its present orientation.
void rotateVolume(Camera& camera, Vector3 axis, float angle);

// Recomputes the camera's rotationMatrix from its volumeRotation.
void buildRotationMatrix(Camera& camera);

// The orientation every newly opened data set starts in: -90 degrees about x, so that the data's
// y runs into the screen; then, for a ".dat" file (the data's own axes), 30 degrees about the
// screen's vertical axis and -22.5 degrees about its horizontal axis. A scan stops after the
// first turn: the patient stands upright, facing the viewer (with the ray caster's reversed
// depth, RayCastPass.h).
void resetVolumeOrientation(Camera& camera, SliceConvention convention);
