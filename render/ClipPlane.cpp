// The clipping plane's state; see ClipPlane.h.
#include "ClipPlane.h"

int clipView = 0;
Vector3* clipPointA = new Vector3();
Vector3* clipPointB = new Vector3();
