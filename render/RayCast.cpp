// The render request's state; see RayCast.h.
#include "RayCast.h"

#include <algorithm>

RayCastState rayCastState;

namespace {
const float PASS_STEP = 10.0f; // added to the counter by every pass
}

bool rayCastPassDue(bool sliceViewMaximised)
{
    // Read before the pass adds 10, so REFINE_WHILE_MOVING's -50 yields six passes, the last
    // reaching 10.
    return rayCastState.renderRequested && rayCastState.refinementCounter < PASS_STEP &&
           !sliceViewMaximised;
}

float startRayCastPass(int samplesPerUnit)
{
    rayCastState.refinementCounter += PASS_STEP;
    ++rayCastState.passesRun;
    // Counters up to 1 give 10/samplesPerUnit, the coarse step; REFINE_ONCE's 19 gives 10/19 of
    // the base step.
    return PASS_STEP / std::max(rayCastState.refinementCounter, 1.0f) / float(samplesPerUnit);
}

bool coarseRayCastPass()
{
    return rayCastState.refinementCounter < PASS_STEP;
}

void finishRayCastPass()
{
    // Below 10 the request stands for the next frame.
    if (rayCastState.refinementCounter >= PASS_STEP)
        rayCastState.renderRequested = false;
}
