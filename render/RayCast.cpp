// The render request's state; see RayCast.h.
#include "RayCast.h"

bool renderRequested = false;
float refinementCounter = 10.0f; // 10 or more: no pass due
