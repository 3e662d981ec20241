// The render request's state; see RayCast.h.
#include "RayCast.h"

#include <algorithm>

bool renderRequested = false;
float refinementCounter = 10.0f; // 10 or more: no pass due

namespace {
const float PASS_STEP = 10.0f; // added to the counter by every pass
}

bool rayCastPassDue(bool sliceViewMaximised)
{
    return renderRequested && refinementCounter < PASS_STEP && !sliceViewMaximised;
}

float startRayCastPass(int samplesPerUnit)
{
    refinementCounter += PASS_STEP;
    return PASS_STEP / std::max(refinementCounter, 1.0f) / float(samplesPerUnit);
}

bool coarseRayCastPass()
{
    return refinementCounter < PASS_STEP;
}

void finishRayCastPass()
{
    if (refinementCounter >= PASS_STEP)
        renderRequested = false;
}
