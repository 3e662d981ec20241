// The render request's state; see RayCast.h.
#include "RayCast.h"

#include <algorithm>
#include <cmath>

RayCastState rayCastState;

namespace {
const float PASS_STEP = 10.0f; // added to the counter by every pass
}

bool rayCastPassDue(bool sliceViewMaximised)
{
    return rayCastState.renderRequested && rayCastState.refinementCounter < PASS_STEP &&
           !sliceViewMaximised;
}

float startRayCastPass(int samplesPerUnit)
{
    rayCastState.refinementCounter += PASS_STEP;
    ++rayCastState.passesRun;
    return PASS_STEP / std::max(rayCastState.refinementCounter, 1.0f) / float(samplesPerUnit);
}

bool coarseRayCastPass()
{
    return rayCastState.refinementCounter < PASS_STEP;
}

void finishRayCastPass()
{
    if (rayCastState.refinementCounter >= PASS_STEP)
        rayCastState.renderRequested = false;
}

ImageSize rayCastImageSize(const ViewRect& view, bool coarse, int limit)
{
    const int divisor = coarse ? COARSE_TARGET_DIVISOR : 1;
    const auto side = [&](float pixels) {
        const int whole = int(std::ceil(pixels));
        return std::clamp((whole + divisor - 1) / divisor, 1, limit);
    };
    return {side(view.right - view.left), side(view.bottom - view.top)};
}

int grownTargetSide(int held, int needed, int limit)
{
    if (needed <= held)
        return held;
    return std::min((needed + TARGET_GRANULE - 1) / TARGET_GRANULE * TARGET_GRANULE, limit);
}

ImageSpan imageSpan(ImageSize image, bool coarse, int targetWidth, int targetHeight)
{
    const float inset = coarse ? 0.5f : 0.0f;
    return {{inset / targetWidth, inset / targetHeight},
            {(image.width - inset) / targetWidth, (image.height - inset) / targetHeight}};
}
