#pragma once
// Orientation of the volume in the 3D view: turns of the camera's unit quaternion and the
// rotation matrix built from it (Camera.h). No GL here.
#include "Vector3.h"

struct Camera;

struct Quaternion {
    float w, x, y, z;
};

// Turns the volume by angle radians about a fixed screen axis, after its present orientation.
void rotateVolume(Camera& camera, Vector3 axis, float angle);

// Recomputes the camera's rotationMatrix from its volumeRotation.
void buildRotationMatrix(Camera& camera);

// The orientation every newly opened data set starts in: -90 degrees about x, then 30 degrees
// about the screen's vertical axis and -22.5 degrees about its horizontal axis.
void resetVolumeOrientation(Camera& camera);
