#pragma once
// Proportions of the open data set that the views need; 1.0 until a data set is opened.
// No GL here.
#include "Vector3.h"

extern float aspectXY;         // width / height: the face shown in TopView
extern float aspectYZ;         // height / depth: the face shown in SideView
extern float aspectXZ;         // width / depth: the face shown in FrontView
extern Vector3 boxHalfExtents; // ray-cast box; 1.0 on the longest axis

// The smallest power of two not below n; 1 for any n up to 1.
int nextPowerOfTwo(int n);

// Sets the aspects, the box and the three slice ranges for a volume whose extents along x, y
// and z are W, H and D (texel counts times the spacing: the data's true proportions).
void fitViewsToVolume(double W, double H, double D);
