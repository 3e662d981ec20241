// The render request's state; see RayCast.h.
#include "RayCast.h"

#include <algorithm>
#include <cmath>

namespace {
const float PASS_STEP = 10.0f; // added to the counter by every pass
}

bool rayCastPassDue(const RayCastState& rayCast, bool sliceViewMaximised)
{
    // Due only while a request stands and the counter is still below 10; requestRender() sets it
    // below 10.
    return rayCast.renderRequested && rayCast.refinementCounter < PASS_STEP && !sliceViewMaximised;
}

float nextPassStep(const RayCastState& rayCast, int samplesPerUnit)
{
    // The counter passed to max() is the one after the pass's own step of 10. From -50
    // (REFINE_WHILE_MOVING) the first five passes give 10 / samplesPerUnit and the sixth, from 0,
    // gives 1 / samplesPerUnit; from 9 (REFINE_ONCE) one pass gives 10 / 19 / samplesPerUnit.
    return PASS_STEP / std::max(rayCast.refinementCounter + PASS_STEP, 1.0f) /
           float(samplesPerUnit);
}

float startRayCastPass(RayCastState& rayCast, int samplesPerUnit)
{
    const float step = nextPassStep(rayCast, samplesPerUnit);
    rayCast.refinementCounter += PASS_STEP;
    ++rayCast.passesRun;
    return step;
}

bool coarseRayCastPass(const RayCastState& rayCast)
{
    return rayCast.refinementCounter < PASS_STEP;
}

void finishRayCastPass(RayCastState& rayCast)
{
    // Reached 10: the last, fine pass of the request has run.
    if (rayCast.refinementCounter >= PASS_STEP)
        rayCast.renderRequested = false;
}

ImageSize rayCastImageSize(const ViewRect& view, bool coarse, int limit)
{
    const int divisor = coarse ? COARSE_TARGET_DIVISOR : 1;
    const auto side = [&](float pixels) {
        const int whole = int(std::ceil(pixels));
        // Sides round up at both steps: 801.2 px is 802 whole, and for a coarse pass (802 + 3) / 4
        // = 201.
        return std::clamp((whole + divisor - 1) / divisor, 1, limit);
    };
    return {side(view.right - view.left), side(view.bottom - view.top)};
}

int grownTargetSide(int held, int needed, int limit)
{
    if (needed <= held)
        return held;
    // Never shrinks: needing 130 with 64 held grows the side to 192.
    return std::min((needed + TARGET_GRANULE - 1) / TARGET_GRANULE * TARGET_GRANULE, limit);
}

ImageSpan imageSpan(ImageSize image, bool coarse, int targetWidth, int targetHeight)
{
    // Half a texel inside each edge of a coarse image, none for a fine one.
    const float inset = coarse ? 0.5f : 0.0f;
    return {{inset / targetWidth, inset / targetHeight},
            {(image.width - inset) / targetWidth, (image.height - inset) / targetHeight}};
}
