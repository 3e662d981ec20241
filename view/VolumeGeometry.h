#pragma once
// Proportions of the open data set that the views need; 1.0 until a data set is opened.
// No GL here.
#include "Vector3.h"

struct Viewer;

// One instance, Viewer::geometry; every field is written by fitViewsToVolume() only, when a
// data set is opened.
struct VolumeGeometry {
    float aspectXY = 1.0f; // width / height: the face shown in TopView
    float aspectYZ = 1.0f; // height / depth: the face shown in SideView
    float aspectXZ = 1.0f; // width / depth: the face shown in FrontView
    Vector3 boxHalfExtents = Vector3(1.0f, 1.0f, 1.0f); // ray-cast box; 1.0 on the longest axis

    // The start values above.
    void reset() { *this = VolumeGeometry(); }
};

// The smallest power of two not below n; 1 for any n up to 1.
int nextPowerOfTwo(int n);

// Sets the aspects, the box and the three slice ranges for a volume whose extents along x, y
// and z are W, H and D (texel counts times the spacing: the data's true proportions).
void fitViewsToVolume(Viewer& v, double W, double H, double D);
