// The 3D view's camera, at its start values; see Camera.h.
#include "Camera.h"

Camera camera;
