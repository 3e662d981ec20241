#pragma once
// Proportions of the open data set that the views need; 1.0 until a data set is opened.
// No GL here.
#include "Slab.h"
#include "Vector3.h"

struct Viewer;

// One instance, Viewer::geometry; every field is written when a data set is opened, by
// fitViewsToVolume() but the slab grid, which fitSlabsToVolume() writes.
struct VolumeGeometry {
    float aspectXY = 1.0f; // width / height: the face shown in TopView
    float aspectYZ = 1.0f; // height / depth: the face shown in SideView
    float aspectXZ = 1.0f; // width / depth: the face shown in FrontView
    Vector3 boxHalfExtents = Vector3(1.0f, 1.0f, 1.0f); // ray-cast box; 1.0 on the longest axis
    // The volume texture's texels along x, y, z and the data's extent each spans (mm): the grid
    // the slab images step through.
    SlabGrid texels;

    // The start values above.
    void reset() { *this = VolumeGeometry(); }
};

// The smallest power of two not below n; 1 for any n up to 1.
int nextPowerOfTwo(int n);

// Sets the aspects, the box and the three slice ranges for a volume whose extents along x, y
// and z are W, H and D (texel counts times the spacing: the data's true proportions).
void fitViewsToVolume(Viewer& v, double W, double H, double D);

// Sets the slab grid to the volume texture's `texels` and clamps the slab's thickness to its
// range.
void fitSlabsToVolume(Viewer& v, const SlabGrid& texels);
