// Proportions of the open data set; see VolumeGeometry.h.
#include "VolumeGeometry.h"

float aspectXY = 1.0f;
float aspectYZ = 1.0f;
float aspectXZ = 1.0f;
