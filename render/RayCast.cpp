// The render request's state; see RayCast.h.
#include "RayCast.h"

bool renderRequested = false;
float refinementCounter = 0.0f;
