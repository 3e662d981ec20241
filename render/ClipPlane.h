#pragma once
// The clipping plane's state: the view its points are picked in and the two points, in the
// volume's texture coordinates.
#include "Vector3.h"

extern int clipView;         // view the plane is being placed in; 0 none
extern Vector3* clipPointA;  // picked first
extern Vector3* clipPointB;  // picked second; the half on its side is cut away
