#pragma once
// Orientation of the volume in the 3D view: a unit quaternion and its rotation matrix.
// No GL here.
#include "Vector3.h"

struct Quaternion {
    float w, x, y, z;
};

extern Quaternion volumeRotation; // orientation of the volume; identity (1, 0, 0, 0) at start
extern float rotationMatrix[16];  // rotation of volumeRotation, column-major (GL order)

// Turns the volume by angle radians about a fixed screen axis, after its present orientation.
void rotateVolume(Vector3 axis, float angle);

// Recomputes rotationMatrix from volumeRotation.
void buildRotationMatrix();

// The orientation every newly opened data set starts in: -90 degrees about x, then 30 degrees
// about the screen's vertical axis and -22.5 degrees about its horizontal axis.
void resetVolumeOrientation();
